#pragma once
// Mudança de Senha: the new password twice.  OK is refused while the new
// password is empty, is the current one (TX_SENHA of the users dataset's
// current row; passwords are case-blind) or differs from its confirmation.
#include "mstMaster.h"

class QLineEdit;
class QPushButton;

class TfrmSenha : public TmstMaster {
    Q_OBJECT
public:
    explicit TfrmSenha(QWidget *parent = nullptr);

    QLineEdit *edtSenha;
    QLineEdit *edtSenha2;
    QPushButton *btnOK;
    QPushButton *btnCancelar;

    void btnOKClick();
    void btnCancelarClick();
};
