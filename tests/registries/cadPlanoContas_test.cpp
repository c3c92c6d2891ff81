// The chart-of-accounts window: selections, add and modify through the
// editor, the system rows, the tools (check of party accounts, delete and
// re-post all, import and export) and what it puts back when it closes.
#include "CadastrosTeste.h"
#include "registries/cadPlanoContas.h"
#include "registries/cadPlanoContasEditar.h"
#include "Direitos.h"
#include "support/Digitacao.h"
#include <QTest>
#include "ui/DBGrid.h"
#include "ui/DBLookupCombo.h"
#include "ui/DBRadioGroup.h"
#include <QAction>
#include <QPointer>
#include <QGroupBox>
#include <QPushButton>
#include <QToolButton>
#include "ui/StatusBar.h"

namespace {

// The selection the main menu opens the chart with: active accounts, ordered by classification and
// then by title. The first test expects the window to put back exactly this text when it closes.
const QString SqlMenu = "SELECT * FROM ORV_PLANOCONTAS WHERE TP_SITUACAO='A' ORDER BY CD_CLASSIFICACAO, TX_TITULO";
// Text expected when the database refuses a delete through a foreign key. Tests that add such a
// constraint compare the last message against it.
const QString MsgIntegridade =
    QString::fromUtf8("Houve uma violação de integridade no sistema. Não é possível realizar esta operação.");

// Each test starts with a five-row chart, one client owning account 3, the chart dataset opened
// with the menu's SQL, and the window shown. The window is held in a QPointer, so TearDown skips
// the close if the window is already gone.
class CadPlanoContas : public CadastrosTeste {
protected:
    void prepararBanco() override
    {
        configuracaoPadrao();
        // Gives the chart table a counter row whose value is above the ids 1 to 5 seeded below.
        exec("INSERT INTO SIS_CODIGOS (TX_TABELA, ID_CODIGO) VALUES ('ORV_PLANOCONTAS', 100)");
        // rows: id, classification, title, kind, system
        conta(1, "1", "ATIVO", "S", "N");
        // Accounts 2, 3 and 4 are system rows (TP_ACESSO 'S'), and 2 and 3 share a classification.
        // Only account 3 gets an owner below, which the check of party accounts relies on.
        conta(2, "1.1.03", "CLIENTE SEM CADASTRO", "A", "S");
        conta(3, "1.1.03", "CLIENTE INATIVO", "A", "S");
        conta(4, "2.1.01", "FORNECEDOR APAGADO", "A", "S");
        conta(5, "3.1.01", "VENDAS", "A", "N");
        // The client is inactive ('I') but still points at account 3. The check test expects an
        // inactive client to keep its account.
        exec("INSERT INTO ORV_CLIENTES (ID_CLIENTE, TX_NOME, TP_SITUACAO, ID_PLANOCONTA) "
             "VALUES (1, 'CLIENTE INATIVO', 'I', 3)");
        exec("INSERT INTO SIS_CODIGOS (TX_TABELA, ID_CODIGO) VALUES ('ORV_CLIENTES', 1)");
        // Leaves all five rows active, so the menu selection lists five and the status bar reads
        // "Registros: 5".
        exec("UPDATE ORV_PLANOCONTAS SET TP_SITUACAO = 'A'");
    }
    // Inserts one chart row. CD_PLANOCONTA is the id times 100 as text, so id 3 gives "300", which
    // is the code the export test expects in the file.
    void conta(int id, const char *classificacao, const char *titulo, const char *tipo, const char *acesso)
    {
        exec("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, CD_CLASSIFICACAO, TX_TITULO, TP_CONTA, TP_ACESSO, "
             "TP_SITUACAO, CD_PLANOCONTA) VALUES (?, ?, ?, ?, ?, 'A', ?)",
             {id, classificacao, titulo, tipo, acesso, QString::number(id * 100)});
    }
    void SetUp() override
    {
        CadastrosTeste::SetUp();
        // If the base setup failed, no window is made and janela stays null, so TearDown does
        // nothing with it.
        if (HasFatalFailure()) return;
        // as the main menu opens it
        orvanel->tblPlanoContas.setSql(SqlMenu);
        ASSERT_TRUE(orvanel->tblPlanoContas.open());
        janela = new TcadPlanoContas;
        janela->show();
    }
    void TearDown() override
    {
        if (janela) janela->close();
        CadastrosTeste::TearDown();
    }
    // Counts table rows matching a raw SQL condition; the default 1=1 counts them all. The
    // condition is pasted in as text, so callers quote their own literals.
    int contas(const QString &onde = "1=1")
    {
        return valor("SELECT COUNT(*) FROM ORV_PLANOCONTAS WHERE " + onde).toInt();
    }
    // Reads the title of each record the dataset holds, in dataset order. It reports what the
    // window's current selection lists, not what the table stores.
    QStringList listadas()
    {
        DataSet &pc = orvanel->tblPlanoContas;
        QStringList t;
        const int n = pc.recordCount();
        for (int i = 0; i < n; ++i) t << pc.valueAt(i, pc["TX_TITULO"].index()).toString();
        return t;
    }
    DataSet &pc() { return orvanel->tblPlanoContas; }

    QPointer<TcadPlanoContas> janela;
};

TEST_F(CadPlanoContas, AbreComContextoDoPlanoEFechaPondoDeVoltaOQueEncontrou)
{
    // Opening the window is expected to set the edit context to "P"; closing it clears the context
    // again.
    EXPECT_EQ(orvanel->ContextoEdicao, "P");
    EXPECT_EQ(janela->windowTitle(), "Plano de Contas");
    EXPECT_EQ(janela->stbStatus->panelText(0), "Registros: 5");

    // Picking the income group checks that item and unchecks "Ativos", and the SQL gains the group
    // filter.
    janela->mnuSelecionarGrupoReceitasClick();
    EXPECT_TRUE(janela->mnuSelecionarGrupoReceitas->isChecked());
    EXPECT_FALSE(janela->mnuSelecionarAtivos->isChecked());
    EXPECT_TRUE(pc().sql().contains("TP_GRUPO = 'R'"));
    // a pending edit does not hold the window and is dropped
    pc().first();
    pc().edit();
    pc()["TX_TITULO"].setAsString("MUDOU");
    // A pending edit does not stop the close. The edit is cancelled, not posted, so no row is
    // titled MUDOU.
    EXPECT_TRUE(janela->close());
    EXPECT_EQ(pc().state(), DataSetState::Browse);
    EXPECT_EQ(pc().sql(), SqlMenu);
    EXPECT_EQ(orvanel->ContextoEdicao, "");
    EXPECT_EQ(contas("TX_TITULO = 'MUDOU'"), 0);
}

TEST_F(CadPlanoContas, SelecoesTrocamOSqlDoPlano)
{
    // Makes account 5 the only row that is inactive, to be posted and without a code. Each of the
    // next three selections is therefore expected to list VENDAS alone.
    exec("UPDATE ORV_PLANOCONTAS SET TP_SITUACAO = 'I', TP_CONTABILIZAR = 'S', CD_PLANOCONTA = NULL "
         "WHERE ID_PLANOCONTA = 5");
    janela->mnuSelecionarInativosClick();
    EXPECT_EQ(listadas(), QStringList{"VENDAS"});
    janela->mnuSelecionarContabeisClick();
    EXPECT_EQ(listadas(), QStringList{"VENDAS"});
    janela->mnuSelecionarSemCodigoClick();
    EXPECT_EQ(listadas(), QStringList{"VENDAS"});
    janela->mnuSelecionarAtivosClick();
    // Back to active accounts: the four rows still active.
    EXPECT_EQ(listadas().size(), 4);
}

TEST_F(CadPlanoContas, ContaDoSistemaNaoEApagadaEAsOutrasPassamPelaExclusaoDaLista)
{
    ASSERT_TRUE(pc().locate("ID_PLANOCONTA", 2));
    // Account 2 is a system row. The refusal message comes without any confirmation being asked,
    // and the row stays.
    janela->btnApagar->click();
    EXPECT_EQ(respostas.texts(), QStringList{QString::fromUtf8("Esta conta é de uso do sistema e não pode ser apagada.")});
    EXPECT_EQ(contas("ID_PLANOCONTA = 2"), 1);

    respostas.clear();
    // The answer is queued before the click, so the confirmation dialog takes it.
    respostas.answerYes();
    ASSERT_TRUE(pc().locate("ID_PLANOCONTA", 5));
    janela->btnApagar->click();
    EXPECT_EQ(respostas.texts(), QStringList{"Deseja apagar este registro?"});
    EXPECT_EQ(contas("ID_PLANOCONTA = 5"), 0);
}

TEST_F(CadPlanoContas, ApagarPlanoDeContasDeixaAsContasDoSistema)
{
    respostas.answerYes();
    // One confirmation deletes every listed account except the system rows: 5 accounts minus
    // accounts 1 and 5 leaves 3, all with TP_ACESSO 'S'.
    janela->LimparPlanodeContas1Click();
    EXPECT_EQ(respostas.texts(), QStringList{QString::fromUtf8("Todas as contas selecionadas serão apagadas. Confirma?")});
    EXPECT_EQ(contas(), 3);
    EXPECT_EQ(contas("TP_ACESSO = 'S'"), 3);
    EXPECT_EQ(listadas().size(), 3);
}

TEST_F(CadPlanoContas, ApagarPlanoDeContasRecusadoPeloBancoDesfazTudoEPara)
{
    // The constraint plus the payment below make the delete of account 5 fail. In menu order
    // account 1 (classification "1") is deleted first, the system rows are skipped, and then 5 is
    // refused. Everything is expected to come back, account 1 included.
    exec("ALTER TABLE ORV_PAGAMENTOS ADD CONSTRAINT FK_TESTE_DESPESA FOREIGN KEY (ID_CONTA_DESPESA) "
         "REFERENCES ORV_PLANOCONTAS");
    exec("INSERT INTO ORV_PAGAMENTOS (ID_PAGAMENTO, ID_CONTA_DESPESA) VALUES (1, 5)");
    respostas.answerYes();
    janela->LimparPlanodeContas1Click();
    EXPECT_EQ(respostas.texts(),
              (QStringList{QString::fromUtf8("Todas as contas selecionadas serão apagadas. Confirma?"), MsgIntegridade}));
    EXPECT_EQ(contas(), 5) << "the row deleted before the refusal comes back";
    EXPECT_EQ(listadas().size(), 5);
}

TEST_F(CadPlanoContas, VerificarApagaAsContasSemDonoDepoisDaPerguntaEFicaNosClientes)
{
    respostas.answerYes();
    // A single confirmation is asked. Accounts 2 (client side) and 4 (supplier side) have no owner
    // and go; account 3 stays because client 1 owns it.
    janela->VerificarFornecedores1Click();
    ASSERT_EQ(respostas.count(), 1);
    EXPECT_EQ(respostas.last().kind, DialogKind::Confirmation);
    EXPECT_EQ(contas("ID_PLANOCONTA IN (2, 4)"), 0);
    EXPECT_EQ(contas("ID_PLANOCONTA = 3"), 1) << "an inactive client is still an owner";
    EXPECT_EQ(listadas(), QStringList{"CLIENTE INATIVO"});

    // Widening to all groups lists accounts 1, 3 and 5, the three left in the table.
    janela->mnuSelecionarGrupoTodosClick();
    EXPECT_EQ(listadas().size(), 3);
}

TEST_F(CadPlanoContas, VerificarRespondidoNaoNaoApaga)
{
    respostas.answerNo();
    janela->VerificarFornecedores1Click();
    EXPECT_EQ(contas(), 5);
}

TEST_F(CadPlanoContas, VerificarTerminaNaContaQueOBancoRecusa)
{
    // A receipt now references account 2, so its delete is refused. The supplier account 4,
    // deleted before it, is expected back, with the dataset left in Browse.
    exec("ALTER TABLE ORV_RECEBIMENTOS ADD CONSTRAINT FK_TESTE_CLIENTE FOREIGN KEY (ID_CONTA_DEBITO) "
         "REFERENCES ORV_PLANOCONTAS");
    exec("INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, ID_CONTA_DEBITO) VALUES (1, 2)");
    respostas.answerYes();
    janela->VerificarFornecedores1Click();
    ASSERT_EQ(respostas.count(), 2);
    EXPECT_EQ(respostas.texts().last(), MsgIntegridade);
    EXPECT_EQ(contas(), 5) << "the supplier row deleted first comes back with the rest";
    EXPECT_EQ(pc().state(), DataSetState::Browse);
}

TEST_F(CadPlanoContas, NovaContaComecaComAClassificacaoTipoEOrigemDaLinhaAtual)
{
    exec("UPDATE ORV_PLANOCONTAS SET TP_ORIGEM = 'C' WHERE ID_PLANOCONTA = 5");
    pc().refresh();
    ASSERT_TRUE(pc().locate("ID_PLANOCONTA", 5));
    // Starts with a value other than "" so that the check below fails if the editor never opened.
    QString codigo = "nao lido", classificacao, tipo, origem;
    // The callback runs when the editor shows modally, so the values read are the new row's
    // defaults. They are copied from account 5, except the code, which starts empty.
    naProximaModal<TcadPlanoContasEditar>([&](TcadPlanoContasEditar &e) {
        codigo = pc()["CD_PLANOCONTA"].asString();
        classificacao = pc()["CD_CLASSIFICACAO"].asString();
        tipo = pc()["TP_CONTA"].asString();
        origem = pc()["TP_ORIGEM"].asString();
        // the copied classification is another account's: a new one is typed
        Digitacao::ativar(&e);
        Digitacao::digitar(e.edtClassificacao, QStringLiteral("3.1.02"));
        pc()["TX_TITULO"].setAsString("SERVICOS");
        // Button1 confirms. If the editor is still open because the confirm was refused, Button2
        // closes it so the modal call returns.
        e.Button1->click();
        if (e.isVisible()) e.Button2->click();
    });
    janela->btnNovo->click();
    EXPECT_EQ(codigo, "");
    EXPECT_EQ(classificacao, "3.1.01");
    EXPECT_EQ(tipo, "A");
    EXPECT_EQ(origem, "C");
    EXPECT_EQ(pc().state(), DataSetState::Browse);
    // The test expects a classification under 3 to post with group 'R'.
    EXPECT_EQ(contas("TX_TITULO = 'SERVICOS' AND TP_GRUPO = 'R'"), 1);
}

// The classification a new account copies is selected when the box is
// entered, so what is typed replaces it.  A classification longer than the
// field is refused naming the box, never cut; one another account has is
// refused naming that account.
TEST_F(CadPlanoContas, ClassificacaoCopiadaSubstituidaLongaOuDeOutraContaRecusada)
{
    ASSERT_TRUE(pc().locate("ID_PLANOCONTA", 5));
    QString digitada;
    QStringList longa, usada;
    bool abertoAposUsada = false;
    naProximaModal<TcadPlanoContasEditar>([&](TcadPlanoContasEditar &e) {
        Digitacao::ativar(&e);
        // entered with a click, as the mouse does
        e.edtClassificacao->setFocus(Qt::MouseFocusReason);
        // Lets the focus-in handling run before any key arrives.
        QCoreApplication::processEvents();
        QTest::keyClicks(e.edtClassificacao, QStringLiteral("3.1.02"));
        digitada = e.edtClassificacao->text();
        respostas.clear();
        // Twenty-one characters, one more than the 20 the expected message names.
        Digitacao::digitar(e.edtClassificacao, QString(21, u'9'));
        longa = respostas.texts();
        // "3.1.01" belongs to VENDAS. The refusal comes only at confirm, and the editor stays
        // open.
        Digitacao::digitar(e.edtClassificacao, QStringLiteral("3.1.01"));
        Digitacao::digitar(e.edtTitulo, QStringLiteral("SERVICOS"));
        respostas.clear();
        Digitacao::pressionar(e.Button1);
        usada = respostas.texts();
        abertoAposUsada = e.isVisible();
        respostas.clear();
        Digitacao::digitar(e.edtClassificacao, QStringLiteral("3.1.02"));
        Digitacao::pressionar(e.Button1);
        if (e.isVisible()) e.Button2->click();
    });
    janela->btnNovo->click();
    EXPECT_EQ(digitada, "3.1.02");
    EXPECT_EQ(longa, QStringList{QString::fromUtf8("Classificação: O texto tem mais de 20 caracteres.")});
    EXPECT_EQ(usada, QStringList{QString::fromUtf8("Classificação: A classificação 3.1.01 já é da conta VENDAS.")});
    EXPECT_TRUE(abertoAposUsada);
    EXPECT_TRUE(respostas.texts().isEmpty()) << respostas.texts().join('\n').toStdString();
    EXPECT_EQ(contas("CD_CLASSIFICACAO = '3.1.02' AND TX_TITULO = 'SERVICOS'"), 1);
    // The stored classification "3.1.02" has 6 characters, so none longer means the 21-character
    // try never reached the table.
    EXPECT_EQ(contas("CHAR_LENGTH(CD_CLASSIFICACAO) > 6"), 0);
}

TEST_F(CadPlanoContas, ContaCalculadaSemContaParaCalculoNaoConfirma)
{
    ASSERT_TRUE(pc().locate("ID_PLANOCONTA", 5));
    bool aberto = false;
    bool calculoVisivel = false, rateioVisivel = true;
    naProximaModal<TcadPlanoContasEditar>([&](TcadPlanoContasEditar &e) {
        // Choosing the third item is expected to show the calculation box and hide the
        // apportioning box.
        e.rdgCustos->setItemIndex(2);
        calculoVisivel = e.grpCalculo->isVisible();
        rateioVisivel = e.grpRateio->isVisible();
        // Confirming without a calculation account keeps the editor open with a message. Button2
        // then leaves without posting.
        e.Button1->click();
        aberto = e.isVisible();
        e.Button2->click();
    });
    janela->btnModificar->click();
    EXPECT_TRUE(calculoVisivel);
    EXPECT_FALSE(rateioVisivel);
    EXPECT_TRUE(aberto);
    EXPECT_EQ(respostas.texts(), QStringList{QString::fromUtf8("Selecione a Conta para Cálculo.")});
    EXPECT_EQ(pc().state(), DataSetState::Browse);
    EXPECT_EQ(contas("TP_APROPRIACAO = 'C'"), 0);
}

TEST_F(CadPlanoContas, EditorFechadoSemConfirmarDesfazAInclusao)
{
    naProximaModal<TcadPlanoContasEditar>([&](TcadPlanoContasEditar &e) {
        // The title is set but never confirmed. Closing the editor window is expected to cancel
        // the append, leaving five rows.
        pc()["TX_TITULO"].setAsString("NAO GRAVA");
        e.close();
    });
    janela->btnNovo->click();
    EXPECT_EQ(pc().state(), DataSetState::Browse);
    EXPECT_EQ(contas(), 5);
}

TEST_F(CadPlanoContas, ImportarTresRegistrosDaDuasContasComChavesEGrupos)
{
    // Columns are matched by header name, so the unknown XX_NAO_EXISTE column is ignored. The row
    // with no classification is skipped, and the last row has no situation field. 5 + 2 = 7 rows.
    gravar("plano.txt", "CD_CLASSIFICACAO\tTP_CONTA\tXX_NAO_EXISTE\tTX_TITULO\tCD_PLANOCONTA\tTP_SITUACAO\r\n"
                        "4\tS\tx\tDESPESAS\t\tA\r\n"
                        "\tA\tx\tSEM CLASSIFICACAO\t9\tA\r\n"
                        "4.1.01\tA\tx\tALUGUEL\t401\r\n");
    respostas.answerFile(arquivo("plano.txt"));
    janela->CarregarPlanodeContas1Click();
    ASSERT_GE(respostas.count(), 1);
    EXPECT_EQ(respostas.requests().front().file.title, "Importar Plano de Contas");
    // Only the file dialog is expected; any error message would show in the joined text.
    EXPECT_EQ(respostas.count(), 1) << respostas.texts().join('|').toStdString();

    EXPECT_EQ(contas(), 7);
    EXPECT_EQ(contas("TX_TITULO = 'SEM CLASSIFICACAO'"), 0);
    // The test expects a classification under 4 to get group 'D' and a positive id.
    EXPECT_EQ(contas("CD_CLASSIFICACAO = '4' AND TP_CONTA = 'S' AND TP_GRUPO = 'D' AND ID_PLANOCONTA > 0"), 1);
    EXPECT_EQ(contas("CD_CLASSIFICACAO = '4.1.01' AND CD_PLANOCONTA = '401' AND TP_GRUPO = 'D' AND TP_SITUACAO = 'A'"),
              1)
        << "an empty situation keeps the new row's default";
    // Every row, imported ones included, is expected to have its own id.
    EXPECT_EQ(valor("SELECT COUNT(DISTINCT ID_PLANOCONTA) FROM ORV_PLANOCONTAS").toInt(), 7);
    EXPECT_EQ(listadas().size(), 7);
}

TEST_F(CadPlanoContas, ExportarLogoAoAbrirGravaAsLinhasListadas)
{
    // After the refresh, account 5 drops out of the active selection. Only the four listed rows
    // are exported, in classification and then title order, so CLIENTE INATIVO comes before
    // CLIENTE SEM CADASTRO.
    exec("UPDATE ORV_PLANOCONTAS SET TP_SITUACAO = 'I' WHERE ID_PLANOCONTA = 5");
    pc().refresh();
    respostas.answerFile(arquivo("saida.txt"));
    janela->ExportarPlanodeContas1Click();
    ASSERT_EQ(respostas.count(), 1);
    EXPECT_EQ(respostas.last().kind, DialogKind::SaveFile);
    // The save dialog proposes this name; the path answered by the test is used instead.
    EXPECT_EQ(respostas.last().file.fileName, "planocontas.txt");
    EXPECT_EQ(ler("saida.txt"), QByteArray("CD_CLASSIFICACAO\tTP_CONTA\tTX_TITULO\tCD_PLANOCONTA\tTP_SITUACAO\r\n"
                                           "1\tS\tATIVO\t100\tA\r\n"
                                           "1.1.03\tA\tCLIENTE INATIVO\t300\tA\r\n"
                                           "1.1.03\tA\tCLIENTE SEM CADASTRO\t200\tA\r\n"
                                           "2.1.01\tA\tFORNECEDOR APAGADO\t400\tA\r\n"));
}

TEST_F(CadPlanoContas, ReeditarGravaDeNovoCadaContaListada)
{
    // With every group cleared, posting each listed row again is expected to fill it back in.
    exec("UPDATE ORV_PLANOCONTAS SET TP_GRUPO = NULL");
    pc().refresh();
    janela->ReeditarPlanodeContas1Click();
    EXPECT_EQ(contas("TP_GRUPO IS NOT NULL"), 5);
    EXPECT_EQ(contas("CD_CLASSIFICACAO = '3.1.01' AND TP_GRUPO = 'R'"), 1);
}

}

#include "frmVisualizarRelatorio.h"
#include "report/ReportPreview.h"

namespace {

TEST_F(CadPlanoContas, RelacaoDoPlanoMostraAsContasListadas)
{
    QString titulo;
    int paginas = -1;
    QTimer vigia;
    // Polls for the modal viewer and waits until it is idle and has pages. It then records the
    // title and page count and closes the viewer, so the report call returns.
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        auto *frm = qobject_cast<TfrmVisualizarRelatorio *>(QApplication::activeModalWidget());
        if (!frm || frm->isBusy() || frm->ppViewer->pageCount() == 0) return;
        titulo = frm->windowTitle();
        paginas = frm->ppViewer->pageCount();
        frm->close();
    });
    vigia.start(5);
    janela->PlanodeContas1Click();
    // The report call has returned here, so polling is no longer needed.
    vigia.stop();
    EXPECT_EQ(titulo, QString::fromUtf8("Relação de Plano de Contas"));
    EXPECT_EQ(paginas, 1);
    // Showing the report is expected to leave one SIS_RELATORIOS row named after it.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM SIS_RELATORIOS WHERE TX_RELATORIO = ?",
                    {QString::fromUtf8("Relação de Plano de Contas")})
                  .toInt(),
              1);
}

}

#include <QFont>

namespace {

TEST_F(CadPlanoContas, ContasSinteticasEmNegrito)
{
    QAbstractItemModel *m = janela->grdLista->model();
    QStringList negrito;
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, 0).data(Qt::FontRole).value<QFont>().bold()) negrito << m->index(r, 1).data().toString();
    EXPECT_EQ(negrito, QStringList{"ATIVO"});
}

}

// Every owner row the chart writes (and every chart row an owner writes)
// needs its own table's codes, as if written alone: a group allowed the
// chart but refused the clients' "Adicionar", "Modificar" and "Apagar" and
// the bank accounts adds no client and no bank account through the chart
// window or its import, and renames no client; what it refuses is told and
// nothing of it is written.  A group refused the chart itself adds no
// client from the clients' side either, since the client's chart row is
// refused.
TEST_F(CadPlanoContas, EachRowThatAChartPostWritesNeedsItsOwnTablesCodes)
{
    // Five ways a row reaches a client or bank account. The values index nomesPortas, so both
    // lists must keep the same order.
    enum Porta { NovoCliente, RenomearCliente, ImportarCliente, NovaContaBancaria, ClienteDaJanela };
    const char *const nomesPortas[] = {"Novo + Confirmar de uma conta de cliente", "Modificar da conta do cliente",
                                       "Importar Plano de Contas", "Novo de uma conta sob as contas bancárias",
                                       "cliente gravado pelo cadastro de clientes"};
    // The three client codes the comment above calls "Adicionar", "Modificar" and "Apagar". The
    // cases add ORV.01.04 for bank accounts and ORV.01.01 for the chart.
    const QStringList clientes{QStringLiteral("02.01.05.01"), QStringLiteral("02.01.05.02"),
                               QStringLiteral("02.01.05.03")};
    // Each case holds a group label, its denied codes, the doors tried and the doors expected to
    // write.
    const struct {
        const char *grupo;
        QStringList negados;
        QList<Porta> portas, gravadas;
    } casos[] = {
        {"todos os direitos",
         {},
         {NovoCliente, RenomearCliente, ImportarCliente, NovaContaBancaria, ClienteDaJanela},
         {NovoCliente, RenomearCliente, ImportarCliente, NovaContaBancaria, ClienteDaJanela}},
        {"plano de contas sim; clientes e contas bancárias não",
         clientes + QStringList{QStringLiteral("ORV.01.04")},
         {NovoCliente, RenomearCliente, ImportarCliente, NovaContaBancaria, ClienteDaJanela},
         {}},
        {"clientes sim; contas bancárias não",
         {QStringLiteral("ORV.01.04")},
         {NovoCliente, RenomearCliente, ImportarCliente, NovaContaBancaria, ClienteDaJanela},
         {NovoCliente, RenomearCliente, ImportarCliente, ClienteDaJanela}},
        {"clientes sim; plano de contas não", {QStringLiteral("ORV.01.01")}, {ClienteDaJanela}, {}},
    };
    sistema->Modulo = QStringLiteral("ORVANEL");
    int grupo = 80, n = 0;
    for (const auto &k : casos) {
        SCOPED_TRACE(k.grupo);
        grupoNegado(*sistema, ++grupo, k.negados);
        for (Porta porta : k.portas) {
            SCOPED_TRACE(nomesPortas[porta]);
            const QString nome = QStringLiteral("NOME %1").arg(++n);
            // The test expects a row under 1.1.02 to be owned by a bank account and one under
            // 1.1.03 by a client.
            const QString classificacao = (porta == NovaContaBancaria ? QStringLiteral("1.1.02.%1") : QStringLiteral("1.1.03.%1")).arg(n);
            // Renaming changes client 1 and account 3, so both are reset before each door. The
            // clients table is closed so the window door opens it again.
            exec("UPDATE ORV_CLIENTES SET TX_NOME = 'CLIENTE INATIVO', TP_SITUACAO = 'A' WHERE ID_CLIENTE = 1");
            exec("UPDATE ORV_PLANOCONTAS SET TX_TITULO = 'CLIENTE INATIVO', TP_SITUACAO = 'A' WHERE ID_PLANOCONTA = 3");
            pc().refresh();
            orvanel->tblClientes.close();
            respostas.clear();
            switch (porta) {
            case NovoCliente:
            case NovaContaBancaria:
                // New accounts start from account 2, a 1.1.03 system row, before the
                // classification is retyped.
                ASSERT_TRUE(pc().locate("ID_PLANOCONTA", 2));
                naProximaModal<TcadPlanoContasEditar>([&](TcadPlanoContasEditar &e) {
                    Digitacao::ativar(&e);
                    Digitacao::digitar(e.edtClassificacao, classificacao);
                    Digitacao::digitar(e.edtTitulo, nome);
                    Digitacao::pressionar(e.Button1);
                    if (e.isVisible()) e.Button2->click();
                });
                janela->btnNovo->click();
                break;
            case RenomearCliente:
                ASSERT_TRUE(pc().locate("ID_PLANOCONTA", 3));
                naProximaModal<TcadPlanoContasEditar>([&](TcadPlanoContasEditar &e) {
                    Digitacao::ativar(&e);
                    Digitacao::digitar(e.edtTitulo, nome);
                    // The expected result shows the client taking the same inactive status as its
                    // account.
                    pc()["TP_SITUACAO"].setAsString("I");
                    Digitacao::pressionar(e.Button1);
                    if (e.isVisible()) e.Button2->click();
                });
                janela->btnModificar->click();
                break;
            case ImportarCliente:
                gravar("plano.txt", QStringLiteral("CD_CLASSIFICACAO\tTP_CONTA\tTX_TITULO\r\n%1\tA\t%2\r\n")
                                        .arg(classificacao, nome)
                                        .toLatin1());
                respostas.answerFile(arquivo("plano.txt"));
                janela->CarregarPlanodeContas1Click();
                break;
            case ClienteDaJanela: {
                DataSet &c = orvanel->tblClientes;
                // Posts as the clients window would, under context "C". The context is set back to
                // "P" because the chart window is still open.
                orvanel->ContextoEdicao = QStringLiteral("C");
                ASSERT_TRUE(c.open());
                ASSERT_TRUE(c.append());
                c["TX_NOME"].setAsString(nome);
                c.post();
                // If the post was refused, the append is cancelled so the next door finds the
                // table idle.
                if (c.isEditing()) c.cancel();
                orvanel->ContextoEdicao = QStringLiteral("P");
                break;
            }
            }
            const bool gravada = k.gravadas.contains(porta);
            // A rename must change the client and its account together, or neither of them.
            if (porta == RenomearCliente) {
                EXPECT_EQ(valor("SELECT TX_NOME || ';' || TP_SITUACAO FROM ORV_CLIENTES WHERE ID_CLIENTE = 1").toString(),
                          gravada ? nome + ";I" : QStringLiteral("CLIENTE INATIVO;A"));
                EXPECT_EQ(valor("SELECT TX_TITULO || ';' || TP_SITUACAO FROM ORV_PLANOCONTAS WHERE ID_PLANOCONTA = 3").toString(),
                          gravada ? nome + ";I" : QStringLiteral("CLIENTE INATIVO;A"));
            } else {
                const QString dono = porta == NovaContaBancaria
                                         ? QStringLiteral("SELECT COUNT(*) FROM ORV_CONTASBANCARIAS WHERE TX_DESCRICAO = ?")
                                         : QStringLiteral("SELECT COUNT(*) FROM ORV_CLIENTES WHERE TX_NOME = ?");
                EXPECT_EQ(valor(dono, {nome}).toInt(), gravada ? 1 : 0);
                EXPECT_EQ(contas("TX_TITULO = '" + nome + "'"), gravada ? 1 : 0);
            }
            // A refused door shows the no-access message exactly once; a door that writes shows it
            // never.
            EXPECT_EQ(respostas.texts().count(Direitos::MsgSemAcesso), gravada ? 0 : 1)
                << respostas.texts().join('|').toStdString();
        }
    }
}
