#include "cadPrazosPagamento.h"
#include "dtmOrvanel.h"

TcadPrazosPagamento::TcadPrazosPagamento(QWidget *parent)
    : TcadPrazos(QStringLiteral("cadPrazosPagamento"), QStringLiteral("Prazos de Pagamento"), dtmOrvanel->tblPrazosPagamento,
                 dtmOrvanel->tblPrazosPagamentoParc, dtmOrvanel->tblPrazosPagamentoFixo, parent)
{
}
