#pragma once
// Acesso ao Sistema: the user's name and password, checked against
// SIS_USUARIOS (the name as typed in upper case, then in lower case, then
// exactly; the password case-blind against its stored hash).  Three failures
// in all, a blocked or a disabled account tell the program to end.  A user
// who must change the password does so when the dialog closes.
//
// ExecutarLogin is the whole login the main window runs from its login timer
// and after Logoff.
#include <QDialog>

class KeyPreview;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class StatusBar;

class TfrmLogin : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLogin(QWidget *parent = nullptr);

    QLineEdit *edtNome;
    QLineEdit *edtSenha;
    QPushButton *btnOK;
    QPushButton *btnCancelar;

    bool Logado() const { return m_logado; }
    int Tentativas() const { return m_tentativas; }

    void btnOKClick();
    void btnCancelarClick();

protected:
    void FormShow();
    bool FormKeyDown(QKeyEvent *event);
    void FormClose();

    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void done(int resultado) override;

private:
    void falhou();
    void encerrar();
    void trocarSenha();
    void trocarSenhaAntiga(const QString &senha);

    KeyPreview *m_teclas;
    bool m_logado = false;
    int m_tentativas = 0;
    bool m_fechando = false;
};

enum class ResultadoLogin {
    Entrou,       // a user logged in and may use the module
    SemUsuarios,  // SIS_USUARIOS is empty: no login, nothing changed
    Encerrado,    // the program was told to end (or was ended)
};

// The login sequence: the release notes, the login dialog (modal, owned by
// `janelaPrincipal`), "Usuário: <name>" in panel 0 of `barra`, and the check
// that the user's group may use the module ("ORV").  The main window then
// shows its menu items by access code.
ResultadoLogin ExecutarLogin(QWidget *janelaPrincipal = nullptr, StatusBar *barra = nullptr);
