/*
 * Runs the login. ExecutarLogin checks that users exist, shows TfrmLogin modally, then checks
 * access to the module. The dialog finds the typed name in tblUsuarios and checks the password,
 * either against its hash or against an older text one. It refuses blocked or deactivated accounts
 * and, on success, copies the user's group, id and settings into dtmSistema. Any close without a
 * login asks the program to end, and a user flagged TP_ALTERAR_LOGON must change the password
 * before going on.
 */
#include "frmLogin.h"

#include "Senhas.h"
#include "dtmSistema.h"
#include "frmSenha.h"
#include "mstComum.h"
#include "settings/UserSettings.h"
#include "ui/Dialogs.h"
#include "ui/EventGuard.h"
#include "ui/KeyPreview.h"
#include "ui/StatusBar.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

namespace {
// Reads a text column of tblUsuarios' current row, which is the logged user only after
// btnOKClick's locate has placed it there.
QString campo(const char *nome)
{
    return dtmSistema->tblUsuarios.fieldByName(QString::fromLatin1(nome)).asString();
}
}

TfrmLogin::TfrmLogin(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmLogin"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Acesso ao Sistema"));

    auto *grade = new QGridLayout(this);
    edtNome = new QLineEdit(this);
    edtNome->setObjectName(QStringLiteral("edtNome"));
    edtSenha = new QLineEdit(this);
    edtSenha->setObjectName(QStringLiteral("edtSenha"));
    edtSenha->setEchoMode(QLineEdit::Password);
    auto *rotuloNome = new QLabel(QStringLiteral("Nome do Usuário"), this);
    rotuloNome->setBuddy(edtNome);
    auto *rotuloSenha = new QLabel(QStringLiteral("Senha de Acesso"), this);
    rotuloSenha->setBuddy(edtSenha);
    grade->addWidget(rotuloNome, 0, 0);
    grade->addWidget(edtNome, 1, 0);
    grade->addWidget(rotuloSenha, 2, 0);
    grade->addWidget(edtSenha, 3, 0);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setAutoDefault(false);
    btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar->setAutoDefault(false);
    botoes->addWidget(btnOK);
    botoes->addWidget(btnCancelar);
    grade->addLayout(botoes, 4, 0);
    setFixedWidth(320);

    connect(btnOK, &QPushButton::clicked, this, guarded([this] { btnOKClick(); }));
    connect(btnCancelar, &QPushButton::clicked, this, guarded([this] { btnCancelarClick(); }));
    // KeyPreview sees keys before the focused box, and a true return from FormKeyDown swallows the
    // key.
    m_teclas = new KeyPreview(this, [this](QKeyEvent *e, QWidget *) {
        bool engolir = false;
        runGuarded([&] { engolir = FormKeyDown(e); });
        return engolir;
    });
}

void TfrmLogin::FormShow()
{
    m_logado = false;
    // Each showing starts a fresh count of three attempts.
    m_tentativas = 0;
    DataSet &usuarios = dtmSistema->tblUsuarios;
    // With no user table or no users, the dialog rejects itself, and FormClose then asks the
    // program to end because nobody logged in.
    if ((!usuarios.isActive() && !usuarios.open()) || usuarios.isEmpty()) {
        // closed once the window is up: closing while it is being shown
        // would leave its modal loop running
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    // Proposes the last name typed, which btnOKClick saves even when the login fails.
    edtNome->setText(UserSettingKeys::Usuario.value());
    edtNome->setFocus();
}

bool TfrmLogin::FormKeyDown(QKeyEvent *e)
{
    if (isEnterKey(e)) {
        // The password is the last box: Enter there logs in, as it does on
        // the focused OK button; from the name it moves on.
        QWidget *foco = focusWidget();
        if (foco == edtSenha) btnOK->click();
        else if (!BaseForm::PressionarBotaoFocado(foco)) focusNextChild();
        return true;
    }
    if (e->key() == Qt::Key_Escape) {
        encerrar();
        return true;
    }
    return false;
}

void TfrmLogin::btnOKClick()
{
    const QString nome = edtNome->text();
    UserSettingKeys::Usuario.setValue(nome);

    DataSet &usuarios = dtmSistema->tblUsuarios;
    const QString usuario = QStringLiteral("TX_USUARIO");
    // Three forms are tried in order, and the first match becomes the current row: "Ana" is looked
    // up as "ANA", then "ana", then "Ana".
    const bool achou = usuarios.isActive()
                       && (usuarios.locate(usuario, nome.toUpper()) || usuarios.locate(usuario, nome.toLower())
                           || usuarios.locate(usuario, nome));
    if (!achou) {
        Dialogs::warning(QStringLiteral("USUÁRIO INEXISTENTE"));
        edtNome->setFocus();
        falhou();
        return;
    }
    const QString guardada = usuarios.fieldByName(QStringLiteral("TX_SENHA")).asString();
    const bool antiga = !EhResumoSenha(guardada);
    // a password kept in text by the older programs: their comparison, once
    const bool confere = antiga ? edtSenha->text().toUpper() == guardada.toUpper()
                                : ConfereSenha(edtSenha->text(), guardada);
    if (!confere) {
        Dialogs::warning(QStringLiteral("SENHA INCORRETA"));
        edtSenha->setFocus();
        falhou();
        return;
    }
    // Blocked and deactivated accounts end the program even with a correct password, without
    // counting as a failed attempt.
    if (campo("TP_BLOQUEADA") == QLatin1String("S")) {
        Dialogs::warning(QStringLiteral("Conta de usuário bloqueada"));
        encerrar();
        return;
    }
    if (campo("TP_DESATIVADA") == QLatin1String("S")) {
        Dialogs::warning(QStringLiteral("Conta de usuário desativada"));
        encerrar();
        return;
    }

    // The password is upgraded only after every check has passed.
    if (antiga) trocarSenhaAntiga(edtSenha->text());

    dtmSistema->IdGrupo = usuarios.fieldByName(QStringLiteral("ID_GRUPO")).asInteger();
    dtmSistema->IdUsuario = usuarios.fieldByName(QStringLiteral("ID_USUARIO")).asInteger();
    dtmSistema->CentrosCustoUsuario = campo("TP_CENTROSCUSTO");
    dtmSistema->NomeUsuario = campo("TX_NOME");
    dtmSistema->AvisoBackup = campo("TP_AVISO_BACKUP");
    // Set before accept, so FormClose can tell a login from a cancel.
    m_logado = true;
    accept();
}

// The text password of the older programs gives way to its hash at the
// login that used it (the confirmation column likewise).  When the database
// refuses, the error was shown and the login goes on; the next login tries
// again.
void TfrmLogin::trocarSenhaAntiga(const QString &senha)
{
    DataSet &usuarios = dtmSistema->tblUsuarios;
    if (!usuarios.edit()) return;
    // Hashes the typed password into TX_SENHA; TX_SENHA2 is hashed from its own stored text, and
    // only when that text is non-empty and not already a hash.
    bool ok = PorResumoSenha(usuarios.fieldByName(QStringLiteral("TX_SENHA")), senha);
    const QString confirmacao = usuarios.fieldByName(QStringLiteral("TX_SENHA2")).asString();
    if (ok && !confirmacao.isEmpty() && !EhResumoSenha(confirmacao))
        ok = PorResumoSenha(usuarios.fieldByName(QStringLiteral("TX_SENHA2")), confirmacao);
    // Any failure cancels the edit, leaving the row as it was.
    if ((!ok || !usuarios.post()) && usuarios.isEditing()) usuarios.cancel();
}

void TfrmLogin::btnCancelarClick()
{
    reject();
}

void TfrmLogin::falhou()
{
    // The third failed name or password ends the program.
    if (++m_tentativas >= 3) encerrar();
}

void TfrmLogin::encerrar()
{
    // Told to end, the program takes nothing further from this login.
    dtmSistema->PedirEncerramento();
    reject();
}

void TfrmLogin::FormClose()
{
    if (!m_logado) {
        // Closing without a login asks the program to end, unless an end was already asked for.
        if (!dtmSistema->EncerramentoPedido()) dtmSistema->PedirEncerramento();
        return;
    }
    // A change is forced only after a login with no pending end; tblUsuarios still stands on the
    // logged user's row.
    if (!dtmSistema->EncerramentoPedido() && campo("TP_ALTERAR_LOGON") == QLatin1String("S")) trocarSenha();
}

void TfrmLogin::trocarSenha()
{
    auto senha = std::make_unique<TfrmSenha>(this);
    // Owned by the unique_ptr instead of deleting itself on close, so its boxes can still be read
    // after exec returns.
    senha->setAttribute(Qt::WA_DeleteOnClose, false);
    if (senha->exec() != QDialog::Accepted) {
        dtmSistema->PedirEncerramento();
        return;
    }
    DataSet &usuarios = dtmSistema->tblUsuarios;
    bool gravou = usuarios.edit();
    if (gravou) {
        gravou = PorResumoSenha(usuarios.fieldByName(QStringLiteral("TX_SENHA")), senha->edtSenha->text())
                 && PorResumoSenha(usuarios.fieldByName(QStringLiteral("TX_SENHA2")), senha->edtSenha2->text());
        usuarios.fieldByName(QStringLiteral("TP_ALTERAR_LOGON")).setAsString(QStringLiteral("N"));
        gravou = gravou && usuarios.post();
    }
    if (!gravou) {
        // the password the user had to replace stays: no way in with it
        if (usuarios.isEditing()) usuarios.cancel();
        m_logado = false;
        dtmSistema->PedirEncerramento();
    }
}

void TfrmLogin::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Runs only when the program shows the window, not on a show sent by the window system, so
    // restoring the window does not reset the attempts.
    if (!e->spontaneous()) runGuarded([this] { FormShow(); });
}

void TfrmLogin::keyPressEvent(QKeyEvent *e)
{
    // Skips QDialog's own key handling, so Enter presses no default button and Escape cannot
    // reject without PedirEncerramento; FormKeyDown handles both keys.
    QWidget::keyPressEvent(e);
}

void TfrmLogin::done(int resultado)
{
    // done runs for accept, reject and closing alike; the flag keeps FormClose to one run even
    // when it calls done again itself.
    if (!m_fechando) {
        m_fechando = true;
        runGuarded([this] { FormClose(); });
    }
    QDialog::done(resultado);
}

// ---- the login sequence ----------------------------------------------------------

ResultadoLogin ExecutarLogin(QWidget *janelaPrincipal, StatusBar *barra)
{
    TdtmSistema &sistema = *dtmSistema;
    sistema.VerificarNotas();
    // An end asked for before or during VerificarNotas stops the login before any dialog is shown.
    if (sistema.EncerramentoPedido()) return ResultadoLogin::Encerrado;

    DataSet &usuarios = sistema.tblUsuarios;
    if (!usuarios.isActive() && !usuarios.open()) return ResultadoLogin::SemUsuarios;
    if (usuarios.isEmpty()) return ResultadoLogin::SemUsuarios;

    // The dialog deletes itself on close, so the pointer is not used after exec.
    auto *login = new TfrmLogin(janelaPrincipal);
    login->exec();
    // Cancel, three failures, Escape and a refused password change all leave an end request, so
    // only a completed login reaches the access check.
    if (sistema.EncerramentoPedido()) return ResultadoLogin::Encerrado;

    if (barra) barra->setPanelText(0, QStringLiteral("Usuário: %1").arg(sistema.NomeUsuario));
    // Places tblGrupos on the user's group before the access check for the "ORV" module code.
    sistema.tblGrupos.locate(QStringLiteral("ID_GRUPO"), sistema.IdGrupo);
    if (!sistema.TemAcesso(QStringLiteral("ORV"))) {
        Dialogs::warning(QStringLiteral("Este usuário não tem acesso a este módulo"));
        sistema.Terminar();
        return ResultadoLogin::Encerrado;
    }
    return ResultadoLogin::Entrou;
}
