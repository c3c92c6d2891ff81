#include "movBancarioTransferencias.h"

#include "dtmOrvanel.h"

TmovBancarioTransferencias::TmovBancarioTransferencias(QWidget *parent)
    : TTransferenciaDia(QStringLiteral("movBancarioTransferencias"), QStringLiteral("Movimento Bancário - Transferências"), dtmOrvanel->tblBancario, parent)
{
}
