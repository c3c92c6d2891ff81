#pragma once
// "Movimento Bancário - Transferências": a transferência entra no dia corrente de tblBancario.
#include "TransferenciaDia.h"

class TmovBancarioTransferencias : public TTransferenciaDia {
    Q_OBJECT
public:
    explicit TmovBancarioTransferencias(QWidget *parent = nullptr);
};
