#pragma once
// The access-code prompt ("Autenticação"): collects a typed code for its
// caller and checks nothing itself.  It is hidden, not released, when it
// closes, so the caller can still read edtSenha.  Autorizar() runs the
// prompt and compares the typed code with the authorisation code of the
// settings; the code typed is never written to a log or a message.
#include <QDialog>

class QLineEdit;
class QPushButton;

class TfrmAutenticacao : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAutenticacao(QWidget *parent = nullptr);

    QLineEdit *edtSenha;
    QPushButton *btnOK;
    QPushButton *btnCancelar;

    // Shows the prompt modally; true only when it was confirmed with the
    // authorisation code.
    bool Autorizar();

    // The authorisation code: sistema.ini in `pastaPrograma` (empty: the
    // program folder), section "Cobranca", key "Autorizacao", "6294" when absent.
    static QString CodigoAutorizacao(const QString &pastaPrograma = {});
    // Compares two codes in a time that does not depend on where they differ.
    static bool CodigosIguais(const QString &digitado, const QString &codigo);

protected:
    void showEvent(QShowEvent *event) override;
};
