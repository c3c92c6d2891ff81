#pragma once
// Escolha da conta bancária ao abrir o Movimento Bancário, a Emissão de
// Cheques e a Conciliação Bancária: a lista de contas bancárias do
// dtmOrvanel como quem abre a deixou.  "OK", um duplo clique ou Enter na
// linha confirmam a conta corrente da lista; "&Cancelar" desiste.
#include "mstMaster.h"

class DBGrid;
class QPushButton;

class TmovChequesContasBancarias : public TmstMaster {
    Q_OBJECT
public:
    explicit TmovChequesContasBancarias(QWidget *parent = nullptr);

    DBGrid *grdContas;
    QPushButton *btnOK;
    QPushButton *btnCancelar;

protected:
    void showEvent(QShowEvent *e) override;
};
