#include "cadPerfisClientes.h"
#include "dtmMirelda.h"

TcadPerfisClientes::TcadPerfisClientes(QWidget *parent)
    : TcadTabelaCodigos(QStringLiteral("cadPerfisClientes"), QStringLiteral("Perfis de Clientes"), dtmMirelda->tblPerfisClientes,
                        {{QStringLiteral("TX_DESCRICAO"), QStringLiteral("Descrição"), 280, {}, false},
                         {QStringLiteral("CD_PERFIL"), QStringLiteral("Código"), 80, {}, false},
                         {QStringLiteral("TP_SITUACAO"), QStringLiteral("Situação"), 80, EscolhasSituacao(), false}},
                        parent, true)
{
}
