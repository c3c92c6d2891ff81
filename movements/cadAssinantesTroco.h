#pragma once
// The change calculator of the subscriber cashier ("Troco"): the amount
// settled, the amount the subscriber handed over and the change to give back.
#include "mstMaster.h"
#include "money/Currency.h"

#include <optional>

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
    // amount settled.  Text that does not read as an amount, or an amount
    // short of the one settled, is said so (naming both amounts) and the
    // change is cleared.
    void edtValorRecebidoExit();
    // "OK": refused while the amount handed over is short of the one settled.
    void btnOKClick();

private:
    bool lerRecebido(std::optional<Currency> *recebido, bool focar);
};
