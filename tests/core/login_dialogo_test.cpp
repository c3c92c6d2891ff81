// The login dialog: finding the user, the case-blind password, the three
// failures, blocked and disabled accounts, Esc and Cancel, the name kept in
// the per-user settings.
#include "LoginTeste.h"
#include "frmLogin.h"
#include "settings/UserSettings.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class LoginDialogo : public LoginTeste {
protected:
    void SetUp() override
    {
        LoginTeste::SetUp();
        if (HasFatalFailure()) return;
        UserSettingKeys::Usuario.setValue(QStringLiteral("ultimo"));
        login = new TfrmLogin;
        login->show();
    }
    void TearDown() override
    {
        if (login) delete login.data();
        LoginTeste::TearDown();
    }
    void entrar(const QString &nome, const QString &senha)
    {
        login->edtNome->setText(nome);
        login->edtSenha->setText(senha);
        login->btnOK->click();
    }

    QPointer<TfrmLogin> login;
};

TEST_F(LoginDialogo, NomeEmMaiusculasESenhaSemDistinguirCaixa)
{
    EXPECT_EQ(login->edtNome->text(), QStringLiteral("ultimo")) << "the last name typed is proposed";
    entrar("MARIA", "SEGREDO");
    EXPECT_TRUE(respostas.texts().isEmpty());
    EXPECT_TRUE(login->Logado());
    EXPECT_EQ(login->result(), int(QDialog::Accepted));
    EXPECT_FALSE(login->isVisible());
    EXPECT_FALSE(terminou());
    EXPECT_EQ(sistema->IdUsuario, 20);
    EXPECT_EQ(sistema->IdGrupo, 1);
    EXPECT_EQ(sistema->NomeUsuario, QStringLiteral("MARIA DA SILVA"));
    EXPECT_EQ(sistema->CentrosCustoUsuario, QStringLiteral("S"));
    EXPECT_EQ(sistema->AvisoBackup, QStringLiteral("N"));
    EXPECT_EQ(sistema->tblUsuarios.fieldByName("ID_USUARIO").asInteger(), 20) << "the users dataset stays on the user";
    EXPECT_EQ(UserSettingKeys::Usuario.value(), QStringLiteral("MARIA"));
}

TEST_F(LoginDialogo, ProcuraONomeEmMaiusculasMinusculasEComoDigitado)
{
    const struct {
        const char *digitado;
        bool acha;
    } casos[] = {
        {"maria", true},   // lower case as stored
        {"Maria", true},   // found by the lower-case attempt
        {"Pedro", true},   // mixed case only exactly as stored
        {"pedro", false},
        {"PEDRO", false},
    };
    for (const auto &caso : casos) {
        respostas.clear();
        delete login.data();
        login = new TfrmLogin;
        login->show();
        entrar(caso.digitado, caso.acha && QString(caso.digitado).toLower() == "pedro" ? "ABC" : "segredo");
        EXPECT_EQ(respostas.texts().isEmpty(), caso.acha) << caso.digitado << ": " << respostas.texts().join('|').toStdString();
        EXPECT_EQ(login->Logado(), caso.acha) << caso.digitado;
    }
}

TEST_F(LoginDialogo, TresFalhasEncerramOPrograma)
{
    entrar("x", "segredo");
    EXPECT_EQ(login->focusWidget(), login->edtNome);
    entrar("y", "segredo");
    EXPECT_TRUE(login->isVisible());
    EXPECT_FALSE(terminou());
    entrar("maria", "errada");
    EXPECT_EQ(respostas.texts(), (QStringList{"USUÁRIO INEXISTENTE", "USUÁRIO INEXISTENTE", "SENHA INCORRETA"}));
    EXPECT_EQ(respostas.last().kind, DialogKind::Warning);
    EXPECT_TRUE(terminou());
    EXPECT_FALSE(login->isVisible());
    EXPECT_FALSE(login->Logado());
    EXPECT_EQ(sistema->IdUsuario, 0);
    EXPECT_EQ(UserSettingKeys::Usuario.value(), QStringLiteral("maria"));
}

TEST_F(LoginDialogo, SenhaErradaVoltaParaASenhaEContaComoFalha)
{
    entrar("maria", "errada");
    EXPECT_EQ(login->focusWidget(), login->edtSenha);
    EXPECT_EQ(login->Tentativas(), 1);
    entrar("maria", "segredo");
    EXPECT_TRUE(login->Logado());
    EXPECT_EQ(respostas.texts(), QStringList{"SENHA INCORRETA"});
}

TEST_F(LoginDialogo, ContasBloqueadaEDesativadaEncerram)
{
    entrar("BLOQ", "abc");
    EXPECT_EQ(respostas.texts(), QStringList{"Conta de usuário bloqueada"});
    EXPECT_TRUE(terminou());
    EXPECT_FALSE(login->isVisible());
    EXPECT_EQ(sistema->IdUsuario, 0) << "no state of a refused account";

    delete login.data();
    respostas.clear();
    login = new TfrmLogin;
    login->show();
    entrar("desat", "ABC");
    EXPECT_EQ(respostas.texts(), QStringList{"Conta de usuário desativada"});
    EXPECT_EQ(sistema->IdUsuario, 0);
}

TEST_F(LoginDialogo, EnterMudaDeCampoEEscEncerra)
{
    login->edtNome->setFocus();
    QTest::keyClick(login->edtNome, Qt::Key_Return);
    EXPECT_EQ(login->focusWidget(), login->edtSenha);
    EXPECT_TRUE(login->isVisible());

    QTest::keyClick(login->edtSenha, Qt::Key_Escape);
    EXPECT_FALSE(login->isVisible());
    EXPECT_TRUE(terminou());
    EXPECT_GE(pedidosDeSaida, 1);
}

TEST_F(LoginDialogo, CancelarEncerra)
{
    login->btnCancelar->click();
    EXPECT_FALSE(login->isVisible());
    EXPECT_TRUE(terminou());
    EXPECT_TRUE(respostas.texts().isEmpty());
}

}

// A password kept in text by the older programs of the family: the old
// comparison lets the user in once, and its hash replaces it at that login.
TEST_F(LoginDialogo, SenhaAntigaEmTextoEntraETrocaPeloResumo)
{
    ASSERT_TRUE(db.connection().exec("UPDATE SIS_USUARIOS SET TX_SENHA = 'velha', TX_SENHA2 = 'velha' WHERE ID_USUARIO = 20"));
    ASSERT_TRUE(sistema->tblUsuarios.refresh());
    entrar("MARIA", "NOVA");
    EXPECT_EQ(respostas.texts(), QStringList{QStringLiteral("SENHA INCORRETA")});
    EXPECT_FALSE(login->Logado());
    respostas.clear();

    entrar("MARIA", "VELHA");
    EXPECT_TRUE(respostas.texts().isEmpty()) << respostas.texts().join(u'|').toStdString();
    EXPECT_TRUE(login->Logado());
    const QString guardada = db.connection().scalar("SELECT TX_SENHA FROM SIS_USUARIOS WHERE ID_USUARIO = 20").toString();
    EXPECT_TRUE(EhResumoSenha(guardada)) << guardada.toStdString();
    EXPECT_TRUE(ConfereSenha(QStringLiteral("velha"), guardada));
    EXPECT_TRUE(EhResumoSenha(db.connection().scalar("SELECT TX_SENHA2 FROM SIS_USUARIOS WHERE ID_USUARIO = 20").toString()));
}
