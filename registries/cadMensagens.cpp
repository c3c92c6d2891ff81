#include "cadMensagens.h"
#include "dtmOrvanel.h"

namespace {
QStringList EscolhasMes()
{
    QStringList meses;
    for (int m = 1; m <= 12; ++m) meses << QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
    return meses << QStringLiteral("Todos\tTD") << QStringLiteral("Aniversário\tAN");
}
}

TcadMensagens::TcadMensagens(QWidget *parent)
    : TcadTabelaCodigos(QStringLiteral("cadMensagens"), QStringLiteral("Mensagens"), dtmOrvanel->tblMensagens,
                        {{QStringLiteral("TX_MENSAGEM"), QStringLiteral("Mensagem"), 420, {}, false},
                         {QStringLiteral("TP_MES"), QStringLiteral("Mês"), 90, EscolhasMes(), false}},
                        parent, true)
{
}
