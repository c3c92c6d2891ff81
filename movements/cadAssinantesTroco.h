#pragma once
// The change calculator of the subscriber cashier ("Troco"): the amount
// settled, the amount the subscriber handed over and the change to give back.
#include "mstMaster.h"
#include "money/Currency.h"

class DBCurrencyEdit;
class QPushButton;

class TcadAssinantesTroco : public TmstMaster {
    Q_OBJECT
public:
    // `valorBaixado`: the amount settled ("Valor Baixado").
    explicit TcadAssinantesTroco(Currency valorBaixado, QWidget *parent = nullptr);

    DBCurrencyEdit *edtValorBaixado;
    DBCurrencyEdit *edtValorRecebido;
    DBCurrencyEdit *edtTroco;
    QPushButton *btnOK;

    // Leaving "Valor Recebido": the change is what was handed over less the
    // amount settled.  Text that does not read as an amount is refused with
    // a message and the change is cleared.
    void edtValorRecebidoExit();
};
