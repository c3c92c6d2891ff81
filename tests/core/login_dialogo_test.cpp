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

// Each test starts from a shown login dialog whose name field was seeded through the per-user
// settings before the dialog was built. The dialog is held in a QPointer, so tests may delete or
// rebuild it freely.
class LoginDialogo : public LoginTeste {
protected:
    void SetUp() override
    {
        LoginTeste::SetUp();
        // After a fatal failure in the base setup, no dialog is built. TearDown still runs and
        // relies on the null QPointer to skip the delete.
        if (HasFatalFailure()) return;
        // This must be written before the dialog is built and shown, because the first test
        // expects this value already in edtNome.
        UserSettingKeys::Usuario.setValue(QStringLiteral("ultimo"));
        login = new TfrmLogin;
        login->show();
    }
    void TearDown() override
    {
        // The QPointer is null once a test has deleted the dialog itself, as several tests do, so
        // a dialog is never deleted twice.
        if (login) delete login.data();
        LoginTeste::TearDown();
    }
    // Fills both fields and clicks OK directly, skipping the keyboard path that SenhaEEnterEntra
    // covers. It returns nothing, so callers read the outcome from respostas, Logado(), terminou()
    // and sistema.
    void entrar(const QString &nome, const QString &senha)
    {
        login->edtNome->setText(nome);
        login->edtSenha->setText(senha);
        login->btnOK->click();
    }

    QPointer<TfrmLogin> login;
};

// The other tests type the password as "segredo". This one succeeds with "SEGREDO", so the
// password check ignores case.
TEST_F(LoginDialogo, NomeEmMaiusculasESenhaSemDistinguirCaixa)
{
    EXPECT_EQ(login->edtNome->text(), QStringLiteral("ultimo")) << "the last name typed is proposed";
    entrar("MARIA", "SEGREDO");
    // A successful login shows no message of any kind.
    EXPECT_TRUE(respostas.texts().isEmpty());
    EXPECT_TRUE(login->Logado());
    EXPECT_EQ(login->result(), int(QDialog::Accepted));
    EXPECT_FALSE(login->isVisible());
    EXPECT_FALSE(terminou());
    // These values are the ones of the user row matched by the typed name. The test checks that
    // the login copies them into sistema.
    EXPECT_EQ(sistema->IdUsuario, 20);
    EXPECT_EQ(sistema->IdGrupo, 1);
    EXPECT_EQ(sistema->NomeUsuario, QStringLiteral("MARIA DA SILVA"));
    EXPECT_EQ(sistema->CentrosCustoUsuario, QStringLiteral("S"));
    EXPECT_EQ(sistema->AvisoBackup, QStringLiteral("N"));
    EXPECT_EQ(sistema->tblUsuarios.fieldByName("ID_USUARIO").asInteger(), 20) << "the users dataset stays on the user";
    // The name is kept exactly as typed, upper case included, and it replaces the "ultimo" seed.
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
    // The dialog is rebuilt for each case because failures add up toward the limit and a success
    // closes the dialog. Clearing respostas lets each case see only its own messages.
    for (const auto &caso : casos) {
        respostas.clear();
        delete login.data();
        login = new TfrmLogin;
        login->show();
        // The found Pedro case gets "ABC" and every other case gets "segredo". Trace: "Pedro" is
        // found and lower-cases to "pedro", so it gets "ABC"; "maria" gets "segredo". For names
        // that are not found, the password never matters.
        entrar(caso.digitado, caso.acha && QString(caso.digitado).toLower() == "pedro" ? "ABC" : "segredo");
        // A found name with the right password shows nothing. An unknown name shows a message.
        EXPECT_EQ(respostas.texts().isEmpty(), caso.acha) << caso.digitado << ": " << respostas.texts().join('|').toStdString();
        EXPECT_EQ(login->Logado(), caso.acha) << caso.digitado;
    }
}

// Two unknown names and one wrong password count as three failures, whatever their kind, and the
// third failure ends the program.
TEST_F(LoginDialogo, TresFalhasEncerramOPrograma)
{
    entrar("x", "segredo");
    // After an unknown name, focus returns to the name field so it can be retyped.
    EXPECT_EQ(login->focusWidget(), login->edtNome);
    entrar("y", "segredo");
    // Two failures still leave the dialog open and the program running.
    EXPECT_TRUE(login->isVisible());
    EXPECT_FALSE(terminou());
    entrar("maria", "errada");
    EXPECT_EQ(respostas.texts(), (QStringList{"USUÁRIO INEXISTENTE", "USUÁRIO INEXISTENTE", "SENHA INCORRETA"}));
    EXPECT_EQ(respostas.last().kind, DialogKind::Warning);
    EXPECT_TRUE(terminou());
    EXPECT_FALSE(login->isVisible());
    EXPECT_FALSE(login->Logado());
    EXPECT_EQ(sistema->IdUsuario, 0);
    // The name is saved even on a failed final attempt, in the lower case it was typed.
    EXPECT_EQ(UserSettingKeys::Usuario.value(), QStringLiteral("maria"));
}

TEST_F(LoginDialogo, SenhaErradaVoltaParaASenhaEContaComoFalha)
{
    entrar("maria", "errada");
    // After a wrong password, focus goes to the password field instead of the name field, and the
    // attempt counts as one failure.
    EXPECT_EQ(login->focusWidget(), login->edtSenha);
    EXPECT_EQ(login->Tentativas(), 1);
    entrar("maria", "segredo");
    EXPECT_TRUE(login->Logado());
    // Only the first attempt's message appears; the successful retry adds none.
    EXPECT_EQ(respostas.texts(), QStringList{"SENHA INCORRETA"});
}

// A blocked account and a disabled account each end the program at the first attempt, without the
// three-failure allowance.
TEST_F(LoginDialogo, ContasBloqueadaEDesativadaEncerram)
{
    entrar("BLOQ", "abc");
    EXPECT_EQ(respostas.texts(), QStringList{"Conta de usuário bloqueada"});
    EXPECT_TRUE(terminou());
    EXPECT_FALSE(login->isVisible());
    EXPECT_EQ(sistema->IdUsuario, 0) << "no state of a refused account";

    // The first dialog is already hidden after ending, so a fresh one is built for the disabled
    // account. Clearing respostas leaves only that account's message to compare.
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
    // Enter in the name field moves focus to the password field instead of submitting.
    QTest::keyClick(login->edtNome, Qt::Key_Return);
    EXPECT_EQ(login->focusWidget(), login->edtSenha);
    EXPECT_TRUE(login->isVisible());

    QTest::keyClick(login->edtSenha, Qt::Key_Escape);
    EXPECT_FALSE(login->isVisible());
    EXPECT_TRUE(terminou());
    // GE rather than EQ allows for more than one quit request.
    EXPECT_GE(pedidosDeSaida, 1);
}

// The keyboard user: name, Enter, password, Enter logs in; Tab to OK and
// Enter logs in too.
TEST_F(LoginDialogo, SenhaEEnterEntra)
{
    // The same keyboard sequence runs twice: Enter in the password field on the first pass, Tab to
    // OK and then Enter on the second.
    for (const bool pelaTecla : {true, false}) {
        SCOPED_TRACE(pelaTecla ? "Enter on the password" : "Enter on OK");
        // The first pass uses the fixture's dialog. The first pass deletes that dialog at its end,
        // so the second pass sees a null QPointer and builds a new one.
        if (!login) {
            login = new TfrmLogin;
            login->show();
        }
        login->edtNome->setFocus();
        // Selecting all first makes the typed name replace the seeded "ultimo" instead of being
        // appended to it.
        login->edtNome->selectAll();
        QTest::keyClicks(login->edtNome, QStringLiteral("maria"));
        QTest::keyClick(login->edtNome, Qt::Key_Return);
        // If focus had not moved, the password would be typed into the name field, so the pass
        // stops here.
        ASSERT_EQ(login->focusWidget(), login->edtSenha);
        QTest::keyClicks(login->edtSenha, QStringLiteral("segredo"));
        if (!pelaTecla) {
            // Tab order must lead from the password field straight to OK.
            QTest::keyClick(login->edtSenha, Qt::Key_Tab);
            ASSERT_EQ(login->focusWidget(), login->btnOK);
            QTest::keyClick(login->btnOK, Qt::Key_Return);
        } else {
            QTest::keyClick(login->edtSenha, Qt::Key_Return);
        }
        EXPECT_TRUE(respostas.texts().isEmpty()) << respostas.texts().join(u'|').toStdString();
        EXPECT_TRUE(login->Logado());
        EXPECT_EQ(sistema->IdUsuario, 20);
        delete login.data();
        // Resetting here makes the second pass's check of 20 prove its own login and not the first
        // pass's.
        sistema->IdUsuario = 0;
    }
}

TEST_F(LoginDialogo, CancelarEncerra)
{
    // Cancel ends the program without showing any message.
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
    // Both password columns get plain text, and the in-memory user dataset is refreshed so the
    // dialog sees the change.
    ASSERT_TRUE(db.connection().exec("UPDATE SIS_USUARIOS SET TX_SENHA = 'velha', TX_SENHA2 = 'velha' WHERE ID_USUARIO = 20"));
    ASSERT_TRUE(sistema->tblUsuarios.refresh());
    // A wrong password is refused, so the plain-text comparison does not accept any input.
    entrar("MARIA", "NOVA");
    EXPECT_EQ(respostas.texts(), QStringList{QStringLiteral("SENHA INCORRETA")});
    EXPECT_FALSE(login->Logado());
    respostas.clear();

    // "VELHA" matches the stored 'velha', so the plain-text comparison ignores case too.
    entrar("MARIA", "VELHA");
    EXPECT_TRUE(respostas.texts().isEmpty()) << respostas.texts().join(u'|').toStdString();
    EXPECT_TRUE(login->Logado());
    // This reads straight from the database, proving that the hash was posted and not only set on
    // the dataset.
    const QString guardada = db.connection().scalar("SELECT TX_SENHA FROM SIS_USUARIOS WHERE ID_USUARIO = 20").toString();
    EXPECT_TRUE(EhResumoSenha(guardada)) << guardada.toStdString();
    // The hash checks against the lower-case text even though "VELHA" was typed.
    EXPECT_TRUE(ConfereSenha(QStringLiteral("velha"), guardada));
    EXPECT_TRUE(EhResumoSenha(db.connection().scalar("SELECT TX_SENHA2 FROM SIS_USUARIOS WHERE ID_USUARIO = 20").toString()));
}

namespace {

// A database of the older programs, whose password columns hold 20
// characters, started by this program: the columns are widened before any
// login, and users kept in text (the master user included) log in with the
// same password before and after their hash replaced it.
class LoginBancoAntigo : public SistemaTeste {
protected:
    // Returns the declared character length of the named SIS_USUARIOS column, read from the
    // database's system tables.
    int largura(const char *coluna)
    {
        return valor("SELECT F.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F "
                     "ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE WHERE RF.RDB$RELATION_NAME = 'SIS_USUARIOS' "
                     "AND RF.RDB$FIELD_NAME = ?",
                     {QString::fromLatin1(coluna)})
            .toInt();
    }
    // Each call builds its own dialog on the stack, so every attempt starts with no earlier
    // failures. The dialog is destroyed on return, and only Logado() is reported.
    bool entrar(const QString &nome, const QString &senha)
    {
        TfrmLogin login;
        login.show();
        login.edtNome->setText(nome);
        login.edtSenha->setText(senha);
        login.btnOK->click();
        return login.Logado();
    }
};

}

TEST_F(LoginBancoAntigo, AColunaEstreitaEAlargadaNoInicioEASenhaEmTextoEntraDuasVezes)
{
    Connection &c = db.connection();
    // Dropping and re-adding the columns at 20 characters recreates the older layout. The cache is
    // cleared so later metadata reads see the new widths.
    ASSERT_TRUE(c.execDirect("ALTER TABLE SIS_USUARIOS DROP TX_SENHA, DROP TX_SENHA2"));
    ASSERT_TRUE(c.execDirect("ALTER TABLE SIS_USUARIOS ADD TX_SENHA VARCHAR(20), ADD TX_SENHA2 VARCHAR(20)"));
    c.clearMetadataCache();
    // This confirms the narrow start, so the later checks prove the columns were widened.
    ASSERT_EQ(largura("TX_SENHA"), 20);
    // The inserted users refer to group 1, so it must exist first.
    ASSERT_TRUE(c.exec("INSERT INTO SIS_GRUPOS (ID_GRUPO, TX_DESCRICAO) VALUES (1, 'ADMINISTRADOR DO SISTEMA')"));
    const struct {
        int id;
        const char *login, *senha;
    } usuarios[] = {{1, "VURIDI", "VURIDI"}, {20, "MARIA", "segredo"}};
    // Both columns get plain text, and TP_ALTERAR_LOGON is 'N', the value a completed password
    // change leaves.
    for (const auto &u : usuarios)
        ASSERT_TRUE(c.exec("INSERT INTO SIS_USUARIOS (ID_USUARIO, TX_NOME, TX_USUARIO, TX_SENHA, TX_SENHA2, ID_GRUPO, "
                           "TP_ALTERAR_LOGON) VALUES (?, ?, ?, ?, ?, 1, 'N')",
                           {u.id, QString::fromLatin1(u.login), QString::fromLatin1(u.login),
                            QString::fromLatin1(u.senha), QString::fromLatin1(u.senha)}));

    iniPadrao();
    auto sistema = novoSistema();
    // A quit request during startup becomes a no-op instead of ending the test run. paradas is
    // checked at the end.
    sistema->Sair = [] {};
    // The columns are widened here, at startup, before any dialog exists.
    ASSERT_TRUE(iniciar(*sistema));
    c.clearMetadataCache();
    // The widened column must hold at least a sample hash's length.
    EXPECT_GE(largura("TX_SENHA"), int(HashSenha(QStringLiteral("X")).size()));
    EXPECT_GE(largura("TX_SENHA2"), int(HashSenha(QStringLiteral("X")).size()));

    for (const auto &u : usuarios) {
        SCOPED_TRACE(u.login);
        // The password is typed in lower case although "VURIDI" is stored in upper case. The hash
        // is then made from, and checked against, this lower-case text.
        const QString senha = QString::fromLatin1(u.senha).toLower();
        EXPECT_TRUE(entrar(QString::fromLatin1(u.login), senha));
        const QString guardada = valor("SELECT TX_SENHA FROM SIS_USUARIOS WHERE ID_USUARIO = ?", {u.id}).toString();
        EXPECT_TRUE(EhResumoSenha(guardada)) << guardada.toStdString();
        EXPECT_TRUE(ConfereSenha(senha, guardada));
        // A second login proves that the stored hash accepts the same password the plain-text
        // comparison accepted.
        EXPECT_TRUE(entrar(QString::fromLatin1(u.login), senha));
    }
    EXPECT_TRUE(respostas.texts().isEmpty()) << respostas.texts().join(u'|').toStdString();
    EXPECT_EQ(paradas, 0);
}

// A hash the column cannot hold is not written cut: the field keeps what it
// had, the user reads why, and nothing is posted.
TEST_F(LoginBancoAntigo, UmResumoMaiorQueAColunaNaoEGravado)
{
    Connection &c = db.connection();
    // This test uses a table of its own with a 20-character column, where the hash cannot fit.
    ASSERT_TRUE(c.execDirect("CREATE TABLE T_SENHAS (ID INTEGER NOT NULL PRIMARY KEY, TX_SENHA VARCHAR(20))"));
    ASSERT_TRUE(c.exec("INSERT INTO T_SENHAS (ID, TX_SENHA) VALUES (1, 'velha')"));
    DataSet t(&c);
    t.setSql(QStringLiteral("SELECT * FROM T_SENHAS"));
    t.setUpdateTable(QStringLiteral("T_SENHAS"));
    ASSERT_TRUE(t.open());
    ASSERT_TRUE(t.edit());
    // PorResumoSenha returns false and leaves the field's earlier value in place.
    EXPECT_FALSE(PorResumoSenha(t.fieldByName(QStringLiteral("TX_SENHA")), QStringLiteral("nova")));
    EXPECT_EQ(t.fieldByName(QStringLiteral("TX_SENHA")).asString(), QStringLiteral("velha"));
    // After the cancel, the database still holds 'velha', so nothing was posted.
    t.cancel();
    EXPECT_EQ(valor("SELECT TX_SENHA FROM T_SENHAS").toString(), QStringLiteral("velha"));
    ASSERT_EQ(respostas.texts().size(), 1);
    // The one message names the column and its width.
    EXPECT_TRUE(respostas.texts().first().startsWith(QStringLiteral("A senha não foi gravada: a coluna TX_SENHA comporta 20 "
                                                                   "caracteres")))
        << respostas.texts().first().toStdString();
}
