/*
 * Builds the password-change dialog on the master form's body panel and checks the new password
 * when OK is clicked. btnOKClick reads the stored password from the TX_SENHA field of the users
 * table's current row; that value is empty when dtmSistema is null or the table is inactive. It
 * then refuses, in this order, an empty password, one that ConfereSenha matches with the stored
 * one, and one that differs from the confirmation. Only when no check fails does the dialog close
 * with Accepted; Cancel closes it with Rejected.
 */
#include "frmSenha.h"

#include "Senhas.h"
#include "dtmSistema.h"
#include "ui/Dialogs.h"
#include "ui/EventGuard.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TfrmSenha::TfrmSenha(QWidget *parent) : TmstMaster(QStringLiteral("frmSenha"), parent)
{
    setWindowTitle(QStringLiteral("Mudança de Senha"));
    auto *grade = new QGridLayout(pnlCorpo);
    grade->addWidget(new QLabel(QStringLiteral("Digite abaixo a sua nova senha:"), pnlCorpo), 0, 0, 1, 2);
    edtSenha = new QLineEdit(pnlCorpo);
    edtSenha->setObjectName(QStringLiteral("edtSenha"));
    edtSenha->setEchoMode(QLineEdit::Password);
    edtSenha2 = new QLineEdit(pnlCorpo);
    edtSenha2->setObjectName(QStringLiteral("edtSenha2"));
    edtSenha2->setEchoMode(QLineEdit::Password);
    auto *rotulo = new QLabel(QStringLiteral("Senha"), pnlCorpo);
    rotulo->setBuddy(edtSenha);
    grade->addWidget(rotulo, 1, 0);
    grade->addWidget(edtSenha, 1, 1);
    auto *rotulo2 = new QLabel(QStringLiteral("Confirmação da Senha"), pnlCorpo);
    rotulo2->setBuddy(edtSenha2);
    grade->addWidget(rotulo2, 2, 0);
    grade->addWidget(edtSenha2, 2, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    btnOK = new QPushButton(QStringLiteral("&OK"), pnlCorpo);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    // Neither button is auto-default, so Enter in a password box triggers neither OK nor Cancel by
    // itself.
    btnOK->setAutoDefault(false);
    btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), pnlCorpo);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar->setAutoDefault(false);
    botoes->addWidget(btnOK);
    botoes->addWidget(btnCancelar);
    grade->addLayout(botoes, 3, 0, 1, 2);
    connect(btnOK, &QPushButton::clicked, this, guarded([this] { btnOKClick(); }));
    connect(btnCancelar, &QPushButton::clicked, this, guarded([this] { btnCancelarClick(); }));
}

void TfrmSenha::btnOKClick()
{
    const QString nova = edtSenha->text();
    const QString atual = dtmSistema && dtmSistema->tblUsuarios.isActive()
                              ? dtmSistema->tblUsuarios.fieldByName(QStringLiteral("TX_SENHA")).asString()
                              : QString();
    // The first failing check wins: an empty password is reported as empty even when the
    // confirmation also differs.
    QString recusa;
    if (nova.isEmpty())
        recusa = QStringLiteral("A SENHA DIGITADA NÃO PODE FICAR EM BRANCO.");
    else if (ConfereSenha(nova, atual))
        recusa = QStringLiteral("A SENHA DIGITADA NÃO PODE SER IGUAL A SENHA ANTERIOR.");
    else if (nova != edtSenha2->text())
        recusa = QStringLiteral("AS SENHAS DIGITADAS NÃO COINCIDEM.");
    if (!recusa.isEmpty()) {
        Dialogs::information(recusa);
        // Focus returns to the first box so the user can retype; both boxes keep their text.
        edtSenha->setFocus();
        return;
    }
    accept();
}

void TfrmSenha::btnCancelarClick()
{
    reject();
}
