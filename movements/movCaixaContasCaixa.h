#pragma once
// Escolha da conta do caixa ao abrir o Movimento de Caixa: as contas ativas
// (a lista de contas de caixa do dtmOrvanel, já filtrada por quem abre) com o
// saldo total.  "OK", um duplo clique ou Enter na linha confirmam a conta corrente da lista;
// "&Cancelar" desiste.
#include "mstMaster.h"

class DBGrid;
class QLabel;
class QPushButton;

class TmovCaixaContasCaixa : public TmstMaster {
    Q_OBJECT
public:
    explicit TmovCaixaContasCaixa(QWidget *parent = nullptr);

    DBGrid *grdContas;
    QLabel *lblSaldoTotal;
    QPushButton *btnOK;
    QPushButton *btnCancelar;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void FormShow();
};
