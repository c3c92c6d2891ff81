#include "cadPerfisFornecedores.h"
#include "dtmMirelda.h"

TcadPerfisFornecedores::TcadPerfisFornecedores(QWidget *parent)
    : TcadTabelaCodigos(QStringLiteral("cadPerfisFornecedores"), QStringLiteral("Perfis de Fornecedores"), dtmMirelda->tblPerfisFornecedores,
                        {{QStringLiteral("TX_DESCRICAO"), QStringLiteral("Descrição"), 280, {}, false},
                         {QStringLiteral("CD_PERFIL"), QStringLiteral("Código"), 80, {}, false},
                         {QStringLiteral("TP_SITUACAO"), QStringLiteral("Situação"), 80, EscolhasSituacao(), false}},
                        parent, true)
{
}
