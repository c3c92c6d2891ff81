// The login sequence of the main window: release notes, the login dialog,
// the forced password change of the seeded master user, the module check.
#include "LoginTeste.h"
#include "frmLogin.h"
#include "frmNotas.h"
#include "frmSenha.h"
#include "settings/UserSettings.h"
#include "ui/StatusBar.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// By default the release notes are stored as hidden, so a login run opens only the login dialog.
// NotasDaVersaoAteMarcarNaoMostrar turns them back on.
class LoginSequencia : public LoginTeste {
protected:
    void SetUp() override
    {
        LoginTeste::SetUp();
        if (HasFatalFailure()) return;
        sistema->GravarOcultarNotas(true);
    }
    // Returns a RoteiroModal step that fills and submits the login dialog. The ASSERT ends the
    // step if the modal window handed over is some other form.
    static RoteiroModal::Passo entrar(const QString &nome, const QString &senha)
    {
        return [nome, senha](QWidget *janela) {
            auto *login = qobject_cast<TfrmLogin *>(janela);
            ASSERT_TRUE(login);
            login->edtNome->setText(nome);
            login->edtSenha->setText(senha);
            login->btnOK->click();
        };
    }
    // Fills and confirms the password-change dialog. A refused value leaves that dialog open, so
    // it can be called again on the same window.
    static void trocar(QWidget *janela, const QString &senha, const QString &confirmacao)
    {
        auto *troca = qobject_cast<TfrmSenha *>(janela);
        ASSERT_TRUE(troca);
        troca->edtSenha->setText(senha);
        troca->edtSenha2->setText(confirmacao);
        troca->btnOK->click();
    }
    QString senhaGravada(int id) { return valor("SELECT TX_SENHA FROM SIS_USUARIOS WHERE ID_USUARIO = ?", {id}).toString(); }

    // ExecutarLogin writes the logged-in user into this bar's first panel.
    StatusBar barra;
};

TEST_F(LoginSequencia, UsuarioMestreTrocaASenhaNoPrimeiroAcesso)
{
    // The bar needs panels before ExecutarLogin can write into panel 0.
    barra.setPanelCount(3);
    RoteiroModal roteiro;
    // Steps run in the order the modal windows open: the login dialog, then the forced change.
    roteiro.depois(entrar("VURIDI", "vuridi")).depois([this](QWidget *janela) {
        EXPECT_EQ(janela->windowTitle(), QStringLiteral("Mudança de Senha"));
        trocar(janela, "VURIDI", "VURIDI");
        // "Vuridi" is refused like "VURIDI", so the comparison with the old password ignores case.
        trocar(janela, "Vuridi", "Vuridi");
        trocar(janela, "NOVA", "NOVO");
        trocar(janela, "", "");
        EXPECT_TRUE(janela->isVisible());
        EXPECT_EQ(respostas.texts(), (QStringList{"A SENHA DIGITADA NÃO PODE SER IGUAL A SENHA ANTERIOR.",
                                                  "A SENHA DIGITADA NÃO PODE SER IGUAL A SENHA ANTERIOR.",
                                                  "AS SENHAS DIGITADAS NÃO COINCIDEM.",
                                                  "A SENHA DIGITADA NÃO PODE FICAR EM BRANCO."}));
        // After each refusal, focus returns to the first password field.
        EXPECT_EQ(static_cast<TfrmSenha *>(janela)->focusWidget(), static_cast<TfrmSenha *>(janela)->edtSenha);
        trocar(janela, "Nova1", "Nova1");
    });
    // Taken a second early, so a timestamp stored in whole seconds still counts as not earlier.
    const QDateTime antes = QDateTime::currentDateTime().addSecs(-1);

    EXPECT_EQ(ExecutarLogin(nullptr, &barra), ResultadoLogin::Entrou);

    EXPECT_EQ(roteiro.abertas, (QStringList{"TfrmLogin", "TfrmSenha"}));
    EXPECT_FALSE(terminou());
    EXPECT_EQ(sistema->IdUsuario, 1);
    EXPECT_EQ(barra.panelText(0), QStringLiteral("Usuário: VURIDI"));
    const QString gravada = senhaGravada(1);
    EXPECT_TRUE(ConfereSenha("NOVA1", gravada));
    EXPECT_FALSE(gravada.contains("NOVA1", Qt::CaseInsensitive)) << "only the hash is kept";
    EXPECT_FALSE(ConfereSenha("VURIDI", gravada));
    EXPECT_TRUE(ConfereSenha("nova1", valor("SELECT TX_SENHA2 FROM SIS_USUARIOS WHERE ID_USUARIO = 1").toString()));
    // A completed change clears the forced-change flag.
    EXPECT_EQ(valor("SELECT TP_ALTERAR_LOGON FROM SIS_USUARIOS WHERE ID_USUARIO = 1").toString(), QStringLiteral("N"));
    EXPECT_GE(valor("SELECT DT_ATUALIZACAO FROM SIS_USUARIOS WHERE ID_USUARIO = 1").toDateTime(), antes);
}

TEST_F(LoginSequencia, CancelarATrocaEncerra)
{
    RoteiroModal roteiro;
    // This step cancels the forced change instead of completing it.
    roteiro.depois(entrar("VURIDI", "VURIDI")).depois([](QWidget *janela) {
        static_cast<TfrmSenha *>(janela)->btnCancelar->click();
    });
    EXPECT_EQ(ExecutarLogin(), ResultadoLogin::Encerrado);
    EXPECT_TRUE(terminou());
    // Cancelling writes nothing: the flag stays 'S' and the old password still matches.
    EXPECT_EQ(valor("SELECT TP_ALTERAR_LOGON FROM SIS_USUARIOS WHERE ID_USUARIO = 1").toString(), QStringLiteral("S"));
    EXPECT_TRUE(ConfereSenha("VURIDI", senhaGravada(1)));
}

TEST_F(LoginSequencia, LoginRecusadoNaoChegaATroca)
{
    // User 22 is flagged for a change too, but a refused login never reaches the change dialog.
    ASSERT_TRUE(db.connection().exec("UPDATE SIS_USUARIOS SET TP_ALTERAR_LOGON = 'S' WHERE ID_USUARIO = 22"));
    ASSERT_TRUE(sistema->tblUsuarios.refresh());
    RoteiroModal roteiro;
    roteiro.depois(entrar("BLOQ", "abc"));
    EXPECT_EQ(ExecutarLogin(), ResultadoLogin::Encerrado);
    EXPECT_EQ(roteiro.abertas, QStringList{"TfrmLogin"});
    EXPECT_EQ(respostas.texts(), QStringList{"Conta de usuário bloqueada"});
}

// The login itself succeeds; what ends the program is the access check of the user's group.
TEST_F(LoginSequencia, GrupoSemAcessoAoModuloEncerra)
{
    ASSERT_TRUE(db.connection().exec("INSERT INTO SIS_GRUPOS (ID_GRUPO, TX_DESCRICAO) VALUES (2, 'VISITANTES')"));
    ASSERT_TRUE(db.connection().exec("UPDATE SIS_USUARIOS SET ID_GRUPO = 2 WHERE ID_USUARIO = 20"));
    // Group 2 gets the 'ORV' access marked 'N'.
    ASSERT_TRUE(db.connection().exec("INSERT INTO SIS_ACESSOS (ID_ACESSO, CD_ACESSO) VALUES (1, 'ORV')"));
    ASSERT_TRUE(db.connection().exec("INSERT INTO SIS_GRUPOS_ACESSOS (ID_GRUPO, ID_ACESSO, TP_ACESSO) VALUES (2, 1, 'N')"));
    // The in-memory copies are refreshed so the access check sees the rows just written.
    for (DataSet *ds : {&sistema->tblUsuarios, &sistema->tblGrupos, &sistema->tblAcessos}) ASSERT_TRUE(ds->refresh());

    RoteiroModal roteiro;
    roteiro.depois(entrar("maria", "segredo"));
    EXPECT_EQ(ExecutarLogin(), ResultadoLogin::Encerrado);
    EXPECT_EQ(respostas.texts(), QStringList{"Este usuário não tem acesso a este módulo"});
    // The program ends right after the message, with a single stop.
    EXPECT_EQ(paradas, 1) << "the program ends at once";
}

// Three login runs: the first shows the notes without hiding them, the second shows them and ticks
// the box, and the third shows none.
TEST_F(LoginSequencia, NotasDaVersaoAteMarcarNaoMostrar)
{
    sistema->GravarOcultarNotas(false);
    // The version string appears in the notes text compared below.
    sistema->VersaoPrograma = "2.80.251.4";
    QString texto;
    RoteiroModal roteiro;
    roteiro
        .depois([&](QWidget *janela) {
            auto *notas = qobject_cast<TfrmNotas *>(janela);
            ASSERT_TRUE(notas);
            EXPECT_EQ(notas->windowTitle(), QStringLiteral("Notas da Versão"));
            texto = notas->memNotas->toPlainText();
            notas->btnFechar->click();
        })
        .depois(entrar("maria", "segredo"))
        .depois([](QWidget *janela) {
            auto *notas = qobject_cast<TfrmNotas *>(janela);
            ASSERT_TRUE(notas);
            notas->chkOcultarNotas->setChecked(true);
            notas->btnFechar->click();
        })
        .depois(entrar("maria", "segredo"))
        .depois(entrar("maria", "segredo"));

    EXPECT_EQ(ExecutarLogin(), ResultadoLogin::Entrou);
    EXPECT_EQ(texto, QStringLiteral("Tovarine Orvanel\n\nVersão 2.80.251.4\n\n* Notas não informada para esta versão"));
    // The first run closed the notes without ticking the box, so they stay shown.
    EXPECT_FALSE(sistema->LerOcultarNotas());
    EXPECT_EQ(ExecutarLogin(), ResultadoLogin::Entrou) << "after Logoff the notes show again";
    EXPECT_TRUE(sistema->LerOcultarNotas());
    EXPECT_EQ(ExecutarLogin(), ResultadoLogin::Entrou);
    // Each run opened exactly the windows listed in sequence: notes and login, notes and login,
    // then login alone.
    EXPECT_EQ(roteiro.abertas, (QStringList{"TfrmNotas", "TfrmLogin", "TfrmNotas", "TfrmLogin", "TfrmLogin"}));
}

TEST_F(LoginSequencia, SemUsuariosNaoHaLogin)
{
    // With no user rows, ExecutarLogin reports SemUsuarios without ending the program, and no
    // script of modal steps is needed.
    ASSERT_TRUE(db.connection().exec("DELETE FROM SIS_USUARIOS"));
    ASSERT_TRUE(sistema->tblUsuarios.refresh());
    EXPECT_EQ(ExecutarLogin(), ResultadoLogin::SemUsuarios);
    EXPECT_FALSE(terminou());
}

}
