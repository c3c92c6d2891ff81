// The main window: its menu by access code and sistema.ini, what it shows
// when it first appears, every item's handler, and the backup question on
// closing.
#include "PrincipalTeste.h"
#include "Senhas.h"
#include "frmLogin.h"
#include "frmOrvanel.h"
#include "frmSplash.h"
#include "db/DataSet.h"
#include "db/Plano.h"
#include "mstComum.h"
#include "ui/StatusBar.h"
#include <QAction>
#include <QBuffer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QMenu>
#include <QToolButton>
#include <QtTest/QTest>

namespace {
// This box is shown by items whose window is not built yet.
const QString Opcao = QStringLiteral("Opção em Desenvolvimento");

// The items whose visibility never depends on the group.
const char *const NuncaVisiveis[] = {"mnuFinanciamentos", "mnuAlineas", "mnuContratosFornecedores", "mnuOrcamentoAnual",
                                     "mnuPlanejamentoPagamentos", "mnuRecebimentosBaixa", "mnuCobrancaIntegridade",
                                     "mnuCobrancaInternet", "mnuFerramentas"};
}

// Access rights go straight into SIS_ACESSOS and SIS_GRUPOS_ACESSOS before the modules start, and
// most tests build the window without showing it.
class JanelaPrincipal : public PrincipalTeste {
protected:
    // Access catalogue and the rights of a group (1 unless told).
    void direito(const char *codigo, const char *tipo, int grupo = 1)
    {
        // COALESCE makes the first id 1 on an empty catalogue. Each later call takes the highest
        // id plus one, so codes get 1, 2 and 3 in call order.
        const int id = valor("SELECT COALESCE(MAX(ID_ACESSO), 0) + 1 FROM SIS_ACESSOS").toInt();
        ASSERT_TRUE(db.connection().exec("INSERT INTO SIS_ACESSOS (ID_ACESSO, CD_ACESSO) VALUES (?, ?)",
                                         {id, QString::fromLatin1(codigo)}));
        // A null `tipo` leaves the code in the catalogue with no row for the group. An empty
        // string still inserts a row, with an empty TP_ACESSO.
        if (tipo) {
            ASSERT_TRUE(db.connection().exec("INSERT INTO SIS_GRUPOS_ACESSOS (ID_GRUPO, ID_ACESSO, TP_ACESSO) VALUES (?, ?, ?)",
                                             {grupo, id, QString::fromLatin1(tipo)}));
        }
    }

    void entrar(TfrmOrvanel &janela)
    {
        // The group is set before AposLogin, so the rights applied are those of group 1.
        sistema->IdGrupo = 1;
        janela.AposLogin();
    }

    bool visivel(TfrmOrvanel &janela, const char *nome) { return janela.Item(QString::fromLatin1(nome))->isVisible(); }
    // This asks the window rather than the button, because the window is not shown in these tests
    // and QWidget::isVisible is false for every child of a hidden window.
    static bool botaoVisivel(TfrmOrvanel &janela, QToolButton *b) { return janela.AtalhoVisivel(b); }
};

// With ORV.01 refused, the Cadastro menu is hidden while its items, allowed by their own codes,
// stay visible inside it. Their toolbar buttons are hidden along with the menu, and the buttons of
// the other items stay.
TEST_F(JanelaPrincipal, RefusedCadastroHidesItsMenuAndTheButtonsOfItsItems)
{
    iniPadrao();
    direito("ORV.01", "N");
    direito("ORV.01.05", "S");
    direito("ORV.01.06", "S");
    direito("ORV.02", "S");
    iniciarModulos();
    TfrmOrvanel janela;
    entrar(janela);
    EXPECT_FALSE(visivel(janela, "mnuCadastro"));
    EXPECT_TRUE(visivel(janela, "mnuClientes"));
    EXPECT_TRUE(visivel(janela, "mnuFornecedores"));
    EXPECT_FALSE(botaoVisivel(janela, janela.btnClientes));
    EXPECT_FALSE(botaoVisivel(janela, janela.btnFornecedores));
    for (QToolButton *b : {janela.btnRecebimentos, janela.btnPagamentos, janela.btnBancario, janela.btnCaixa, janela.btnCheques})
        EXPECT_TRUE(botaoVisivel(janela, b)) << b->objectName().toStdString();
}

// The whole way: the window shows, the login dialog opens from the timer, the
// user logs in, and the menu follows the rights of the user's group.
TEST_F(JanelaPrincipal, TheMenuAfterALoginIsTheOneOfTheUsersGroup)
{
    iniPadrao();
    Connection &c = db.connection();
    // MARIA belongs to group 2, and the panel is checked for her name, so the rights applied come
    // from the logged-in user's group rather than from group 1.
    ASSERT_TRUE(c.exec("INSERT INTO SIS_GRUPOS (ID_GRUPO, TX_DESCRICAO) VALUES (2, 'CAIXAS')"));
    // The stored password is HashSenha of the one typed into the dialog below.
    ASSERT_TRUE(c.exec("INSERT INTO SIS_USUARIOS (ID_USUARIO, TX_NOME, TX_USUARIO, TX_SENHA, ID_GRUPO, TP_ALTERAR_LOGON, "
                       "TP_AVISO_BACKUP) VALUES (2, 'MARIA SILVA', 'MARIA', ?, 2, 'N', 'N')",
                       {HashSenha(QStringLiteral("segredo"))}));
    direito("ORV.01", "N", 2);
    direito("ORV.01.05", "S", 2);
    direito("ORV.01.06", "S", 2);
    direito("ORV.02.01", "S", 2);
    iniciarModulos();
    sistema->GravarOcultarNotas(true);
    TfrmOrvanel janela;
    bool entrou = false;
    // The dialog is answered when it appears from the window's timer: name, password, then OK.
    quandoAbrir<TfrmLogin>([&](TfrmLogin &login) {
        login.edtNome->setText(QStringLiteral("MARIA"));
        login.edtSenha->setText(QStringLiteral("segredo"));
        login.btnOK->click();
        entrou = true;
    });
    janela.show();
    // The status panel shows the user's name only once the login ends. The wait allows up to 60000
    // ms and prints the panel if it never matches.
    ASSERT_TRUE(QTest::qWaitFor([&] { return janela.stbStatus->panelText(0) == u"Usuário: MARIA SILVA"; }, 60000))
        << qPrintable(janela.stbStatus->panelText(0));
    EXPECT_TRUE(entrou);
    EXPECT_EQ(sistema->IdGrupo, 2);
    EXPECT_FALSE(visivel(janela, "mnuCadastro"));
    EXPECT_TRUE(visivel(janela, "mnuClientes"));
    EXPECT_FALSE(botaoVisivel(janela, janela.btnClientes));
    EXPECT_FALSE(botaoVisivel(janela, janela.btnFornecedores));
    EXPECT_TRUE(visivel(janela, "mnuContratosClientes"));
    EXPECT_TRUE(botaoVisivel(janela, janela.btnRecebimentos));
    // No box was shown and `paradas` stayed 0 over the whole start.
    EXPECT_EQ(respostas.count(), 0) << respostas.texts().join(u'|').toStdString();
    EXPECT_EQ(paradas, 0);
}

TEST_F(JanelaPrincipal, EachCodedItemFollowsTheGroupsRight)
{
    iniPadrao();
    // ORV.01.05 refused, ORV.01.06 "C", ORV.02.01 allowed although the form
    // file hides it, ORV.02.20 listed without a right, ORV.05.01 allowed,
    // ORV.05.02 with an empty right
    direito("ORV.01.05", "N");
    direito("ORV.01.06", "C");
    direito("ORV.02.01", "S");
    direito("ORV.02.20", nullptr);
    direito("ORV.05.01", "S");
    direito("ORV.05.02", "");
    iniciarModulos();
    TfrmOrvanel janela;
    // Before any login the form file's own visibility holds, so the contracts item is still
    // hidden.
    EXPECT_FALSE(visivel(janela, "mnuContratosClientes"));
    entrar(janela);
    EXPECT_FALSE(visivel(janela, "mnuClientes"));
    EXPECT_FALSE(botaoVisivel(janela, janela.btnClientes));
    EXPECT_FALSE(visivel(janela, "mnuFornecedores"));
    EXPECT_FALSE(botaoVisivel(janela, janela.btnFornecedores));
    EXPECT_TRUE(visivel(janela, "mnuContratosClientes"));
    EXPECT_TRUE(visivel(janela, "mnuPagamentos"));
    EXPECT_TRUE(botaoVisivel(janela, janela.btnPagamentos));
    EXPECT_TRUE(visivel(janela, "mnuRelPagamentos"));
    EXPECT_FALSE(visivel(janela, "mnuRelRecebimentos"));
    // Cadastro stays visible because no right is stored for ORV.01 itself.
    EXPECT_TRUE(visivel(janela, "mnuCadastro"));
    // These items stay hidden whatever rights the group holds.
    for (const char *nome : NuncaVisiveis) EXPECT_FALSE(visivel(janela, nome)) << nome;

    // another group's login: what the first group refused comes back
    sistema->IdGrupo = 2;
    // AplicarAcessos with a predicate that allows every code shows again what the first pass hid,
    // so a later pass also brings back items an earlier one hid. The items that are never visible
    // still stay hidden.
    janela.AplicarAcessos([](const QString &) { return true; });
    EXPECT_TRUE(visivel(janela, "mnuClientes"));
    EXPECT_TRUE(botaoVisivel(janela, janela.btnClientes));
    for (const char *nome : NuncaVisiveis) EXPECT_FALSE(visivel(janela, nome)) << nome;
}

TEST_F(JanelaPrincipal, ImportAndAccountabilityItemsFollowSistemaIni)
{
    // The items follow the keys alone. Any [Integracao] section with a Dir key, even an empty one,
    // shows the import item, while a section with only another key does not. PrestacaoContas shows
    // its report only when it is "1"; "0" and "S" leave it hidden.
    const struct {
        const char *ini;
        bool importar, prestacao;
    } casos[] = {
        {"", false, false},
        {"[Integracao]\r\nDir=\r\n", true, false},
        {"[Integracao]\r\nDir=/dados/cobranca.fdb\r\n[Relatorio]\r\nPrestacaoContas=1\r\n", true, true},
        {"[Relatorio]\r\nPrestacaoContas=0\r\n", false, false},
        {"[Relatorio]\r\nPrestacaoContas=S\r\n", false, false},
        {"[Integracao]\r\nOutra=1\r\n", false, false},
    };
    // The modules start on the base ini. Each case then rewrites the ini and builds a new window,
    // so what a case shows comes from the ini as it is when that window is made and logged into.
    escreverIni(QStringLiteral("[Dados]\r\nDir=%DB%\r\n[Sistema]\r\nAjustarDataHora=0\r\n"));
    iniciarModulos();
    for (const auto &c : casos) {
        escreverIni(QStringLiteral("[Dados]\r\nDir=%DB%\r\n[Sistema]\r\nAjustarDataHora=0\r\n") + QString::fromLatin1(c.ini));
        TfrmOrvanel janela;
        entrar(janela);
        EXPECT_EQ(visivel(janela, "mnuImportarCobranca"), c.importar) << c.ini;
        EXPECT_EQ(visivel(janela, "mnuRelPrestacaoContas"), c.prestacao) << c.ini;
    }
}

TEST_F(JanelaPrincipal, FirstShowFillsStatusCaptionAndLogoThenStartsTheLogin)
{
    iniPadrao();
    ASSERT_TRUE(db.connection().exec("INSERT INTO SIS_EMPRESA (ID_EMPRESA, TX_NOME) VALUES (1, 'ACME LTDA')"));
    iniciarModulos();
    // The version is changed after the modules start and still appears in the data panel next to
    // db.path(), so it is read when the window first shows.
    ASSERT_TRUE(db.connection().exec("UPDATE SIS_VERSAO SET CD_VERSAO = '2.80'"));
    // A 40×20 PNG made in memory becomes the company logo. The background pixmap's size then shows
    // that it was read and decoded.
    QImage figura(40, 20, QImage::Format_RGB32);
    figura.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    figura.save(&buffer, "PNG");
    ASSERT_TRUE(db.connection().exec("UPDATE SIS_EMPRESA SET BL_LOGOMARCA = ?", {png}));

    TfrmOrvanel janela;
    bool loginRodou = false;
    // Login is replaced so no dialog appears, and the flag records when it runs.
    janela.Login = [&] {
        loginRodou = true;
        return ResultadoLogin::Entrou;
    };
    janela.show();
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Orvanel - ACME LTDA"));
    EXPECT_EQ(janela.stbStatus->panelText(1), QStringLiteral("Dados: %1 (2.80)").arg(db.path()));
    EXPECT_EQ(janela.imgFundo->pixmap().size(), QSize(40, 20));
    // After showing, the company table is closed again and the login has not run yet. It waits for
    // tmrLogin, which fires during the wait below.
    EXPECT_FALSE(sistema->tblEmpresa.isActive());
    EXPECT_TRUE(janela.tmrLogin->isActive());
    EXPECT_FALSE(loginRodou);
    ASSERT_TRUE(QTest::qWaitFor([&] { return loginRodou; }, 60000)) << "the login never ran";
    EXPECT_EQ(sistema->Modulo, QStringLiteral("ORVANEL"));

    // a second showing does not add the company again
    janela.hide();
    janela.show();
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Orvanel - ACME LTDA"));
}

TEST_F(JanelaPrincipal, AnEmptyLogoLeavesTheBackgroundEmpty)
{
    iniPadrao();
    iniciarModulos();
    TfrmOrvanel janela;
    // Login is replaced because showing starts the login timer.
    janela.Login = [] { return ResultadoLogin::Entrou; };
    janela.show();
    EXPECT_TRUE(janela.imgFundo->pixmap().isNull());
    // With no logo stored, the pixmap stays null and the title uses the company name the standard
    // data carries.
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Orvanel - NOME DA EMPRESA"));
}

TEST_F(JanelaPrincipal, LogoffRunsTheLoginAgain)
{
    iniPadrao();
    iniciarModulos();
    TfrmOrvanel janela;
    int logins = 0;
    // Counting the runs shows that each logoff starts exactly one login. The login runs after the
    // trigger returns, so each trigger is followed by a wait.
    janela.Login = [&] {
        ++logins;
        return ResultadoLogin::Entrou;
    };
    janela.Item("mnuLogoff")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return logins >= 1; }, 60000)) << "the login never ran";
    EXPECT_EQ(logins, 1);
    janela.Item("mnuLogoff")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return logins >= 2; }, 60000)) << "the second login never ran";
    EXPECT_EQ(logins, 2);
}

// Every item and button runs its handler; windows not built yet answer
// "Opção em Desenvolvimento".
TEST_F(JanelaPrincipal, EveryItemRunsItsHandler)
{
    iniPadrao();
    iniciarModulos();
    TfrmOrvanel janela;
    // the client registry and the income statement exist: the items open them
    registrarFalsa(QStringLiteral("TcadClientes"));
    // windows that exist open without a box
    for (const char *classe : {"TcadPlanoContas", "TcadCentrosCusto", "TcadIndices", "TcadFinanciamentos"})
        registrarFalsa(QString::fromLatin1(classe));
    registrarFalsa(QStringLiteral("TrelDemonstrativoResultados"));
    registrarFalsa(QStringLiteral("TfrmCobrancaIntegridade"));
    for (const char *classe : {"TrelPrestacaoContas", "TfrmAlterdataWContExportar", "TfrmImportarCobranca"})
        registrarFalsa(QString::fromLatin1(classe));
    for (const char *classe : {"TmovContratosClientes", "TmovConferenciaPagamentos", "TmovConferenciaRecebimentos",
                               "TmovLiberacaoPagamentos", "TmovPlanejamentoPagamentos", "TmovLancamentoRecebimentos",
                               "TmovBaixaManual", "TmovRecebimentosBaixa"})
        registrarFalsa(QString::fromLatin1(classe));
    registrarFalsa(QStringLiteral("TmovEnviarRectoEmail"));
    registrarFalsa(QStringLiteral("TmovCobranca"));
    // Each item is listed with the boxes it must show, where an empty list means no box. The
    // account items stop at their messages because this database has no accounts, and the
    // receivables reconciliation ends with its own box.
    const struct {
        const char *item;
        QStringList caixas;
    } casos[] = {
        {"mnuPlanoContas", {}},
        {"mnuCentrosCusto", {}},
        {"mnuClientes", {}},
        {"mnuIndices", {}},
        {"mnuFinanciamentos", {}},
        {"mnuContratosClientes", {}},
        {"mnuContratosFornecedores", {}},
        {"mnuOrcamentoAnual", {}},
        {"mnuConferenciaPagamentos", {}},
        {"mnuPlanejamentoPagamentos", {}},
        {"mnuCaixa", {QStringLiteral("Você deve cadastrar uma CONTA DE CAIXA.")}},
        {"mnuBancario", {QStringLiteral("Você deve cadastrar uma CONTA BANCÁRIA")}},
        {"mnuCheques", {QStringLiteral("Você deve cadastrar uma CONTA BANCÁRIA antes de emitir CHEQUES")}},
        {"mnuConciliacao", {QStringLiteral("Você deve cadastrar uma CONTA BANCÁRIA")}},
        {"mnuCobrancaIntegridade", {Opcao}},
        {"mnuCobrancaInternet", {}},
        {"mnuDispararEmails", {}},
        {"mnuEnviarBoletos", {}},
        {"mnuCobrancaTelefonica", {}},
        {"mnuRelDemonstrativo", {}},
        {"mnuRelPrestacaoContas", {}},
        {"mnuAlterdata", {}},
        {"mnuImportarCobranca", {}},
        {"mnuConciliarRecebimentos", {QStringLiteral("FIM DA CONCILIAÇÃO")}},
        {"mnuSuporteRemoto", {}},
    };
    // `respostas` is cleared for each item, so each expectation sees only that item's boxes.
    for (const auto &c : casos) {
        respostas.clear();
        janela.Item(QString::fromLatin1(c.item))->trigger();
        EXPECT_EQ(respostas.texts(), c.caixas) << c.item;
    }
    // The remote-support item starts one program, recorded as its path under PastaSistema followed
    // by a bar and its arguments, here none.
    EXPECT_EQ(iniciados, QStringList{sistema->PastaSistema + QStringLiteral("remoto|")});
    // Class names appear in the order the items ran. Items absent here open no window: the four
    // without an action, the account items stopped by their message, and the receivables
    // reconciliation.
    EXPECT_EQ(abertas, (QStringList{"TcadPlanoContas", "TcadCentrosCusto", "TcadClientes", "TcadIndices", "TcadFinanciamentos",
                                    "TmovContratosClientes", "TmovConferenciaPagamentos", "TmovPlanejamentoPagamentos",
                                    "TfrmCobrancaIntegridade", "TmovEnviarRectoEmail", "TmovCobranca",
                                    "TrelDemonstrativoResultados", "TrelPrestacaoContas",
                                    "TfrmAlterdataWContExportar", "TfrmImportarCobranca"}));

    // the buttons run the items of the same name
    respostas.clear();
    // The cash button must give the same box as its item. `abertas` is cleared between the clicks,
    // then the clients button must open only the clients window.
    janela.btnCaixa->click();
    abertas.clear();
    janela.btnClientes->click();
    EXPECT_EQ(respostas.texts(), QStringList{QStringLiteral("Você deve cadastrar uma CONTA DE CAIXA.")});
    EXPECT_EQ(abertas, QStringList{QStringLiteral("TcadClientes")});

    // only the items the form file leaves without an action have no handler
    QStringList semAcao;
    // ItensMenu gives, for each item, its action, whether it sits in a menu and whether it has a
    // handler. The four found here are exactly those that opened nothing and showed no box above.
    for (const auto &i : janela.ItensMenu())
        if (i.menu && !i.temAcao)
            semAcao << i.acao->objectName();
    EXPECT_EQ(semAcao, (QStringList{"mnuContratosFornecedores", "mnuOrcamentoAnual", "mnuCobrancaInternet",
                                    "mnuDispararEmails"}));
}

TEST_F(JanelaPrincipal, ItemsOpenTheirWindowsOwnedByTheMainWindowAndFreeThem)
{
    iniPadrao();
    iniciarModulos();
    TfrmOrvanel janela;
    QPointer<QDialog> aberta;
    // The callback runs while the window is open. It keeps a QPointer to the window and checks
    // that the main window is its parent.
    registrarFalsa(QStringLiteral("TcadClientes"), [&](JanelaFalsa &j) {
        aberta = &j;
        EXPECT_EQ(j.parent(), &janela);
    });
    registrarFalsa(QStringLiteral("TmovCobranca"), [](JanelaFalsa &j) { EXPECT_EQ(j.windowTitle(), QStringLiteral("Cobrança")); });
    registrarFalsa(QStringLiteral("TcadPlanoContas"));
    janela.Item("mnuClientes")->trigger();
    janela.Item("mnuCobrancaTelefonica")->trigger();
    janela.Item("mnuPlanoContas")->trigger();
    EXPECT_EQ(abertas, (QStringList{"TcadClientes", "TmovCobranca", "TcadPlanoContas"}));
    // A null QPointer after the trigger means the window was deleted once it closed.
    EXPECT_TRUE(aberta.isNull());
    EXPECT_EQ(respostas.count(), 0) << respostas.texts().join(u'|').toStdString();
    // Opening the chart of accounts leaves its table open with the active-only query.
    EXPECT_EQ(orvanel->tblPlanoContas.sql(),
              QStringLiteral("SELECT * FROM ORV_PLANOCONTAS WHERE TP_SITUACAO='A' ORDER BY CD_CLASSIFICACAO, TX_TITULO"));
    EXPECT_TRUE(orvanel->tblPlanoContas.isActive());
}

TEST_F(JanelaPrincipal, ConciliarRecebimentosSettlesOpenReceivablesWithAReceiptDate)
{
    iniPadrao();
    iniciarModulos();
    Connection &c = db.connection();
    // Row 1 is open with a receipt date, row 2 is open without one, and row 3 has another
    // situation but a date.
    ASSERT_TRUE(c.exec("INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, TP_SITUACAO, DT_RECEBIMENTO) VALUES (1, 'A', '2024-05-10')"));
    ASSERT_TRUE(c.exec("INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, TP_SITUACAO) VALUES (2, 'A')"));
    ASSERT_TRUE(c.exec("INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, TP_SITUACAO, DT_RECEBIMENTO) VALUES (3, 'X', '2024-05-10')"));
    TfrmOrvanel janela;
    janela.mnuConciliarRecebimentosClick();
    // LIST joins the situations in id order with no separator. Row 1 becomes B, row 2 without a
    // date stays A, and row 3 keeps X, giving "BAX".
    EXPECT_EQ(valor("SELECT LIST(TP_SITUACAO, '') FROM (SELECT TP_SITUACAO FROM ORV_RECEBIMENTOS ORDER BY ID_RECEBIMENTO)")
                  .toString(),
              "BAX");
    EXPECT_EQ(respostas.texts(), QStringList{QStringLiteral("FIM DA CONCILIAÇÃO")});
}

TEST_F(JanelaPrincipal, ClosingAsksForTheBackupWhenTheUserWantsTheReminder)
{
    iniPadrao();
    iniciarModulos();
    // "S" asks about the backup and, on Yes, starts the backup program with "manual". "S" with No
    // asks and starts nothing. "N" and an empty value ask nothing.
    const struct {
        const char *aviso;
        bool pergunta;
        bool sim;
    } casos[] = {{"S", true, true}, {"S", true, false}, {"N", false, false}, {"", false, false}};
    for (const auto &c : casos) {
        respostas.clear();
        iniciados.clear();
        sistema->AvisoBackup = QString::fromLatin1(c.aviso);
        // Yes is set up only for the case that expects the backup to start.
        if (c.sim) respostas.answerYes();
        TfrmOrvanel janela;
        janela.show();
        // The login timer is stopped so no login runs while the window closes.
        janela.tmrLogin->stop();
        janela.Item("mnuSair")->trigger();
        EXPECT_FALSE(janela.isVisible()) << c.aviso;
        EXPECT_EQ(respostas.texts(), c.pergunta ? QStringList{QStringLiteral("Deseja realizar o BACKUP agora?")} : QStringList{})
            << c.aviso;
        if (c.pergunta) {
            // The question is a confirmation box, not a plain message.
            EXPECT_EQ(respostas.last().kind, DialogKind::Confirmation);
        }
        EXPECT_EQ(iniciados, c.sim ? QStringList{sistema->PastaSistema + QStringLiteral("backup|manual")} : QStringList{})
            << c.aviso;
    }
}

TEST_F(JanelaPrincipal, SobreShowsTheSplashUntilAClick)
{
    iniPadrao();
    iniciarModulos();
    TfrmOrvanel janela;
    bool viu = false;
    // The splash opens modally, and the click on its image closes it, so the trigger returns
    // without waiting for its 10000 ms timer.
    naProximaModal<TfrmSplash>([&](TfrmSplash &s) {
        viu = true;
        EXPECT_EQ(s.lblDescricao->text(), QStringLiteral("Gestão Financeira"));
        EXPECT_EQ(s.txtVersao->text(), QStringLiteral("Versão 2.80.251.4"));
        EXPECT_TRUE(s.tmrClose->isActive());
        EXPECT_EQ(s.tmrClose->interval(), 10000);
        EXPECT_EQ(s.size(), QSize(500, 300));
        QTest::mouseClick(s.imgSplash, Qt::LeftButton);
    });
    janela.Item("mnuSobre")->trigger();
    EXPECT_TRUE(viu);
}

TEST_F(JanelaPrincipal, ARaiseRequestShowsAndRaisesTheWindow)
{
    iniPadrao();
    iniciarModulos();
    TfrmOrvanel janela;
    // Login is replaced because showing starts the login timer.
    janela.Login = [] { return ResultadoLogin::Entrou; };
    janela.showMinimized();
    // Elevar brings a minimized window back to normal, and it shows a hidden one as well.
    janela.Elevar();
    EXPECT_TRUE(janela.isVisible());
    EXPECT_FALSE(janela.isMinimized());
    janela.hide();
    janela.Elevar();
    EXPECT_TRUE(janela.isVisible());
}

// Coming back to a window reads every open list again once, the masters
// before their details: a detail its master read again is not read a second
// time, and shows what another user wrote.
TEST_F(JanelaPrincipal, ReadingTheListsAgainReadsADetailOnceAfterItsMaster)
{
    iniPadrao();
    iniciarModulos();
    // The lists use the program's own connection. The group and user are committed so that the
    // second connection can see and extend them.
    Connection &c = sistema->IBODatabase();
    ASSERT_TRUE(c.exec("INSERT INTO SIS_GRUPOS (ID_GRUPO, TX_DESCRICAO) VALUES (50, 'VENDAS')"));
    ASSERT_TRUE(c.exec("INSERT INTO SIS_USUARIOS (ID_USUARIO, TX_USUARIO, ID_GRUPO) VALUES (50, 'ANA', 50)"));
    // This passes when the commit succeeds or when no transaction was open to commit.
    ASSERT_TRUE(c.commit() || !c.inTransaction());
    const QString sqlDetalhe = QStringLiteral("SELECT * FROM SIS_USUARIOS WHERE ID_GRUPO = :ID_GRUPO ORDER BY TX_USUARIO");
    // the detail made (and opened) first, so it comes first among the open lists
    DataSet detalhe(&c), mestre(&c);
    detalhe.setSql(sqlDetalhe);
    mestre.setSql(QStringLiteral("SELECT * FROM SIS_GRUPOS WHERE ID_GRUPO = 50"));
    // The detail's :ID_GRUPO comes from the master's ID_GRUPO field.
    detalhe.setMasterSource(&mestre, QStringList{QStringLiteral("ID_GRUPO")});
    ASSERT_TRUE(mestre.open());
    // Opening the master may already have opened the detail, so the detail is opened only when it
    // is not active.
    ASSERT_TRUE(detalhe.isActive() || detalhe.open());
    EXPECT_EQ(detalhe.recordCount(), 1);

    std::unique_ptr<Connection> outro = db.openAnother();
    ASSERT_TRUE(outro && outro->isOpen());
    // BIA is written on another connection, so the detail can show her only by reading again.
    ASSERT_TRUE(outro->exec("INSERT INTO SIS_USUARIOS (ID_USUARIO, TX_USUARIO, ID_GRUPO) VALUES (51, 'BIA', 50)"));
    QStringList lidas;
    // The observer records every SQL text run on `c` during the reload. It is removed with an
    // empty function before the checks, while `lidas` still exists.
    Plano::observar(c, [&lidas](const QString &sql) { lidas << sql; });
    BaseForm::ConfirmarERecarregar();
    Plano::observar(c, {});
    // There must be exactly one read of the detail query even though its master was read again
    // too, and the detail then holds two rows, ANA and BIA.
    EXPECT_EQ(lidas.count(sqlDetalhe), 1) << lidas.join(u'\n').toStdString();
    EXPECT_EQ(detalhe.recordCount(), 2);
}
