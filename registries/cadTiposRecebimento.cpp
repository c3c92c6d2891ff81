#include "cadTiposRecebimento.h"
#include "dtmOrvanel.h"

TcadTiposRecebimento::TcadTiposRecebimento(QWidget *parent)
    : TcadTabelaCodigos(QStringLiteral("cadTiposRecebimento"), QStringLiteral("Tipos de Recebimento"), dtmOrvanel->tblTiposRecebimento,
                        {{QStringLiteral("TX_DESCRICAO"), QStringLiteral("Descrição"), 300, {}, false},
                         {QStringLiteral("TP_SITUACAO"), QStringLiteral("Situação"), 80, EscolhasSituacao(), false}},
                        parent, true)
{
}
