#include "movCaixaTransferencias.h"

#include "dtmOrvanel.h"

TmovCaixaTransferencias::TmovCaixaTransferencias(QWidget *parent)
    : TTransferenciaDia(QStringLiteral("movCaixaTransferencias"), QStringLiteral("Movimento de Caixa - Transferências"), dtmOrvanel->tblCaixa, parent)
{
}
