#include "movConferenciaPagamentos.h"
#include "ui/DBGrid.h"

TmovConferenciaPagamentos::TmovConferenciaPagamentos(QWidget *parent)
    : TMarcacaoTitulos(QStringLiteral("movConferenciaPagamentos"), Tipo::ConferenciaPagamentos, parent)
{
    setWindowTitle(QStringLiteral("Conferência de Pagamentos"));
    resize(800, 480);
    Colunas({QStringLiteral("DT_VENCIMENTO"), QStringLiteral("CD_CREDITO"), QStringLiteral("TX_FAVORECIDO"),
             QStringLiteral("VL_DOCUMENTO"), QStringLiteral("TP_CONFERIDO"), QStringLiteral("TP_APROVADO")},
            {QStringLiteral("Vencimento"), QStringLiteral("Documento"), QStringLiteral("Favorecido"),
             QStringLiteral("Valor Documento"), QStringLiteral("Conferido"), QStringLiteral("Aprovado")},
            {QStringLiteral("TP_CONFERIDO"), QStringLiteral("TP_APROVADO")});
    grdTitulos->setCheckColumn(QStringLiteral("TP_CONFERIDO"));
    grdTitulos->setCheckColumn(QStringLiteral("TP_APROVADO"));
}
