#include "movConferenciaRecebimentos.h"
#include "dtmOrvanel.h"
#include "ui/DBGrid.h"

TmovConferenciaRecebimentos::TmovConferenciaRecebimentos(QWidget *parent)
    : TMarcacaoTitulos(QStringLiteral("movConferenciaRecebimentos"), Tipo::ConferenciaRecebimentos, parent)
{
    setWindowTitle(QStringLiteral("Conferência de Recebimentos"));
    resize(800, 480);
    Colunas({QStringLiteral("DT_VENCIMENTO"), QStringLiteral("CD_CREDITO"), QStringLiteral("ID_CONTA_DEBITO"),
             QStringLiteral("VL_DOCUMENTO"), QStringLiteral("TP_CONFERIDO")},
            {QStringLiteral("Vencimento"), QStringLiteral("Documento"), QStringLiteral("Cliente"),
             QStringLiteral("Valor Documento"), QStringLiteral("Conferido")},
            {QStringLiteral("ID_CONTA_DEBITO"), QStringLiteral("TP_CONFERIDO")});
    grdTitulos->setPickList(QStringLiteral("ID_CONTA_DEBITO"),
                            ItensLista(dtmOrvanel->tblContasDebito, QStringLiteral("ID_PLANOCONTA"),
                                       QStringLiteral("TX_TITULO")));
    grdTitulos->setCheckColumn(QStringLiteral("TP_CONFERIDO"));
}
