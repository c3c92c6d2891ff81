#include "cadFinanciamentos.h"
#include "dtmOrvanel.h"

TcadFinanciamentos::TcadFinanciamentos(QWidget *parent)
    : TcadTabelaCodigos(QStringLiteral("cadFinanciamentos"), QStringLiteral("Índices de Financiamento"), dtmOrvanel->tblFinanciamentos,
                        {{QStringLiteral("TX_DESCRICAO"), QStringLiteral("Descrição"), 260, {}, false},
                         {QStringLiteral("PR_FINANCIAMENTO"), QStringLiteral("Índice Mensal"), 100, {}, false},
                         {QStringLiteral("VL_TAC"), QStringLiteral("Valor TAC"), 100, {}, false},
                         {QStringLiteral("TP_SITUACAO"), QStringLiteral("Situação"), 80, EscolhasSituacao(), false}},
                        parent, false)
{
}
