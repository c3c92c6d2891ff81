#include "cadAlineas.h"
#include "dtmOrvanel.h"

TcadAlineas::TcadAlineas(QWidget *parent)
    : TcadTabelaCodigos(QStringLiteral("cadAlineas"), QStringLiteral("Alíneas de Cheques Devolvidos"), dtmOrvanel->tblAlineas,
                        {{QStringLiteral("CD_ALINEA"), QStringLiteral("Alínea"), 70, {}, false},
                         {QStringLiteral("TX_DESCRICAO"), QStringLiteral("Descrição"), 380, {}, false}},
                        parent, false)
{
}
