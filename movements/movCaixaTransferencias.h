#pragma once
// "Movimento de Caixa - Transferências": a transferência entra no dia corrente de tblCaixa.
#include "TransferenciaDia.h"

class TmovCaixaTransferencias : public TTransferenciaDia {
    Q_OBJECT
public:
    explicit TmovCaixaTransferencias(QWidget *parent = nullptr);
};
