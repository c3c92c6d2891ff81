#include "cadFormasPagamento.h"
#include "dtmOrvanel.h"

TcadFormasPagamento::TcadFormasPagamento(QWidget *parent)
    : TcadTabelaCodigos(QStringLiteral("cadFormasPagamento"), QStringLiteral("Formas de Pagamento"), dtmOrvanel->tblFormasPagamento,
                        {{QStringLiteral("TX_DESCRICAO"), QStringLiteral("Descrição"), 300, {}, false},
                         {QStringLiteral("TP_SITUACAO"), QStringLiteral("Situação"), 80, EscolhasSituacao(), false}},
                        parent, true)
{
}
