#include "cadTiposPagamento.h"
#include "dtmOrvanel.h"

TcadTiposPagamento::TcadTiposPagamento(QWidget *parent)
    : TcadTabelaCodigos(QStringLiteral("cadTiposPagamento"), QStringLiteral("Tipos de Pagamento"), dtmOrvanel->tblTiposPagamento,
                        {{QStringLiteral("TX_DESCRICAO"), QStringLiteral("Descrição"), 300, {}, false},
                         {QStringLiteral("TP_SITUACAO"), QStringLiteral("Situação"), 80, EscolhasSituacao(), false}},
                        parent, true)
{
}
