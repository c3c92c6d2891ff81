// The cost split of a payable and its payment with clients' cheques, driven
// offscreen on a fresh database through the payables window.
#include "core/PrincipalTeste.h"
#include "db/Connection.h"
#include "frmVisualizarRelatorio.h"
#include "movements/Baixa.h"
#include "movements/movPagamentos.h"
#include "movements/movPagamentosCheques.h"
#include "movements/movPagamentosCustos.h"
#include "report/ReportPages.h"
#include "report/ReportPreview.h"
#include "support/Digitacao.h"
#include "support/Recomeco.h"
#include "support/VezDoOutro.h"
#include "ui/DBEdit.h"
#include "ui/DBGrid.h"
#include "ui/DBLookupCombo.h"
#include <QAction>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace {
// Today for the clock fixed in SetUp. It is five days after Pago, so a receipt date written when a
// cheque is tied can be told apart from the payable's payment date.
const QDate HojeCustos(2024, 3, 20);
const QDate Pago(2024, 3, 15);
// Ids shared by the inserts below: each payable credits FornecedorCustos and carries Despesa and
// Centro as its expense account and cost centre, and each cheque debits ClienteCustos.
constexpr int FornecedorCustos = 20, ClienteCustos = 40, Despesa = 30, Centro = 5;
// The one message the split tests expect whenever the rows would pass the payable's document
// value.
const QString Excede = QStringLiteral("A soma dos valores ultrapassa o valor do pagamento.");
}  // namespace

// Each test starts from the fresh database that SetUp fills with four plan accounts, one cost
// centre and the SIS_CODIGOS rows, and then drives the payables window offscreen.
class CustosCheques : public PrincipalTeste {
protected:
    void SetUp() override
    {
        PrincipalTeste::SetUp();
        // An ASSERT failing inside the base SetUp returns only from that call, so the fixture
        // checks for it and stops before touching the database.
        if (HasFatalFailure()) return;
        iniPadrao();
        // Every read of the clock gives 10:00 on HojeCustos, so dates the program writes can be
        // compared with HojeCustos exactly.
        Relogio::DefinirParaTestes([] { return QDateTime(HojeCustos, QTime(10, 0)); });
        Connection &c = db.connection();
        // Each row becomes a plan account whose classification code is its id as text, with type
        // and situation 'A' and the group and origin letters given here.
        const struct {
            int id;
            const char *titulo, *grupo, *origem;
        } contas[] = {{FornecedorCustos, "FORNECEDOR X", "P", "C"}, {ClienteCustos, "CLIENTE Y", "A", "C"}, {Despesa, "TARIFAS", "D", ""},
                      {10, "BANCO ITAU", "A", "B"}};
        for (const auto &p : contas)
            ASSERT_TRUE(c.exec("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, CD_CLASSIFICACAO, TX_TITULO, TP_CONTA, TP_GRUPO, "
                               "TP_ORIGEM, TP_SITUACAO) VALUES (?, ?, ?, 'A', ?, ?, 'A')",
                               {p.id, QString::number(p.id), QString::fromLatin1(p.titulo), QString::fromLatin1(p.grupo),
                                QString::fromLatin1(p.origem)}));
        ASSERT_TRUE(c.exec("INSERT INTO ORV_CENTROSCUSTO (ID_CENTROCUSTO, CD_CENTROCUSTO, TX_TITULO, TP_SITUACAO) "
                           "VALUES (?, 'ADM', 'ADMINISTRACAO', 'A')",
                           {Centro}));
        // Gives each of the three tables the window writes a SIS_CODIGOS row with ID_CODIGO 100;
        // the ids the tests insert themselves stay below that value.
        for (const char *tabela : {"ORV_PAGAMENTOS", "ORV_PAGAMENTOS_CUSTOS", "ORV_RECEBIMENTOS"})
            ASSERT_TRUE(c.exec("INSERT INTO SIS_CODIGOS (TX_TABELA, ID_CODIGO) VALUES (?, 100)", {QString::fromLatin1(tabela)}));
        // Modules are started only after the rows above exist; a fatal failure inside it is
        // checked the same way as after the base SetUp.
        iniciarModulos();
        if (HasFatalFailure()) return;
    }
    void TearDown() override
    {
        // janela is a QPointer, so this is a no-op when no window was opened or it is already
        // gone. Flushing deferred deletes afterwards finishes any deleteLater before the base
        // TearDown runs.
        delete janela.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PrincipalTeste::TearDown();
    }

    // Inserts an open payable of type 'R' due today, crediting the supplier account, with the cost
    // centre and expense account set. An invalid `pago` date stores a NULL DT_PAGAMENTO instead of
    // a date.
    void pagamento(int id, double documento, const char *situacao = "A", const QDate &pago = Pago)
    {
        ASSERT_TRUE(db.connection().exec(
            "INSERT INTO ORV_PAGAMENTOS (ID_PAGAMENTO, TP_PAGAMENTO, TP_SITUACAO, TP_LANCAMENTO, ID_CONTA_CREDITO, "
            "VL_DOCUMENTO, DT_VENCIMENTO, DT_PAGAMENTO, ID_CENTROCUSTO, ID_CONTA_DESPESA, TP_CUSTO, TP_CONTABILIZAR) "
            "VALUES (?, 'R', ?, 'ORV', ?, ?, ?, ?, ?, ?, 'N', 'N')",
            {id, QString::fromLatin1(situacao), FornecedorCustos, documento, HojeCustos, pago.isValid() ? QVariant(pago) : QVariant(),
             Centro, Despesa}));
    }
    // Inserts an open receivable that is a client's cheque, due five days after today, with fixed
    // bank, branch and account data and the given cheque number in TX_CHEQUE.
    void cheque(int id, double valor, const char *numero)
    {
        ASSERT_TRUE(db.connection().exec(
            "INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, TP_RECEBIMENTO, TP_SITUACAO, TP_LANCAMENTO, ID_CONTA_DEBITO, "
            "VL_DOCUMENTO, DT_VENCIMENTO, TX_BANCO, TX_AGENCIA, TX_CONTA, TX_CHEQUE, TX_EMITENTE) "
            "VALUES (?, 'R', 'A', 'ORV', ?, ?, ?, '341', '0001', '12345', ?, 'EMITENTE')",
            {id, ClienteCustos, valor, HojeCustos.addDays(5), QString::fromLatin1(numero)}));
    }
    // Opens a new payables window, then reopens the shared tblPagamentos ordered by id and moves
    // it to `id`. The reference stays valid only while janela holds the window.
    TmovPagamentos &abrir(int id)
    {
        // Overwrites janela, so a caller that opens twice in one test must delete the previous
        // window first, as the loop in TheSplitRowsAddUpToThePayable does.
        janela = new TmovPagamentos;
        DataSet &t = orvanel->tblPagamentos;
        t.close();
        t.setSql(QStringLiteral("SELECT * FROM ORV_PAGAMENTOS ORDER BY ID_PAGAMENTO"));
        EXPECT_TRUE(t.open());
        EXPECT_TRUE(t.locate(QStringLiteral("ID_PAGAMENTO"), id));
        return *janela;
    }
    // Reads one column of one payable straight from the database. The column name is spliced into
    // the SQL and the id is bound, so `col` must be one of the fixed names the tests pass.
    QVariant pago(int id, const char *col)
    {
        return valor(QStringLiteral("SELECT %1 FROM ORV_PAGAMENTOS WHERE ID_PAGAMENTO = ?").arg(QLatin1String(col)), {id});
    }
    QVariant recebido(int id, const char *col)
    {
        return valor(QStringLiteral("SELECT %1 FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = ?").arg(QLatin1String(col)), {id});
    }
    // Returns the VL_PAGAMENTO of each row of the shared cost dataset in its current order, after
    // a refresh. The count check against the database fails when rows are only in memory and not
    // stored.
    QList<double> partes(int id)
    {
        QList<double> l;
        DataSet &c = orvanel->tblPagamentosCustos;
        c.refresh();
        // The isEmpty test ends the loop at once on an empty set, giving an empty list.
        for (c.first(); !c.eof() && !c.isEmpty(); c.next()) l << c.fieldByName("VL_PAGAMENTO").asFloat();
        EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_PAGAMENTOS_CUSTOS WHERE ID_PAGAMENTO = ?", {id}).toInt(), l.size());
        return l;
    }

    QPointer<TmovPagamentos> janela;
};

TEST_F(CustosCheques, SplitMakesEqualRowsAndTheLastAbsorbsTheDifference)
{
    pagamento(1, 100);
    TmovPagamentos &j = abrir(1);
    QList<double> lancadas, equilibradas, cinquenta, recusada;
    QVariant centroAposLancar;
    // The lambda drives the split dialog that SpeedButton5Click opens below; its results are
    // copied out and checked after the dialog closes.
    naProximaModal<TmovPagamentosCustos>([&](TmovPagamentosCustos &s) {
        EXPECT_EQ(s.windowTitle(), QStringLiteral("Pagamentos - Apropriação de Custo"));
        // The count box starts at 2; typing 3 and clicking btnCancelar writes three rows, as
        // partes shows right after.
        EXPECT_EQ(s.edtLancamentos->text(), QStringLiteral("2"));
        s.edtLancamentos->setText(QStringLiteral("3"));
        s.btnCancelar->click();
        lancadas = partes(1);
        // Read once the rows are written: the payable's own cost centre is expected to be NULL by
        // then.
        centroAposLancar = pago(1, "ID_CENTROCUSTO");
        DataSet &c = orvanel->tblPagamentosCustos;
        // any post balances the rows
        c.first();
        EXPECT_TRUE(c.edit());
        // The amount is left unchanged, so the post only rebalances: 100 split 3 ways stays 33.33,
        // 33.33, 33.34.
        c.fieldByName("ID_CENTROCUSTO").setValue(Centro);
        EXPECT_TRUE(c.post());
        equilibradas = partes(1);
        c.first();
        EXPECT_TRUE(c.edit());
        // The first row becomes 50; the middle row keeps 33.33 and the last takes 100 - 50 - 33.33
        // = 16.67.
        c.fieldByName("VL_PAGAMENTO").setValue(50.0);
        EXPECT_TRUE(c.post());
        cinquenta = partes(1);
        // a first row above the document would leave the last one negative
        respostas.clear();
        c.first();
        EXPECT_TRUE(c.edit());
        // With 120 on the first row the last would be 100 - 120 - 33.33 = -53.33, so Equilibrar
        // returns false and shows the Excede message, and the stored rows stay as they were.
        c.fieldByName("VL_PAGAMENTO").setValue(120.0);
        EXPECT_FALSE(s.Equilibrar());
        EXPECT_EQ(respostas.texts(), QStringList{Excede});
        recusada = partes(1);
        // reject leaves the first row unposted at 120; the test only checks the stored rows read
        // before it.
        s.reject();
    });
    j.SpeedButton5Click();
    // the rows written add up to the document, the remainder on the last
    EXPECT_EQ(lancadas, (QList<double>{33.33, 33.33, 33.34}));
    EXPECT_TRUE(centroAposLancar.isNull());
    EXPECT_TRUE(pago(1, "ID_CONTA_DESPESA").isNull());
    EXPECT_EQ(equilibradas, (QList<double>{33.33, 33.33, 33.34}));
    EXPECT_EQ(cinquenta, (QList<double>{50, 33.33, 16.67}));
    EXPECT_EQ(recusada, (QList<double>{50, 33.33, 16.67}));
    // the window gives the split rows back their plain rules
    EXPECT_FALSE(orvanel->tblPagamentosCustos.afterPost);
}

TEST_F(CustosCheques, SplitRowsAreRefusedWhenTheyPassTheDocument)
{
    pagamento(1, 100);
    TmovPagamentos &j = abrir(1);
    QList<double> uma;
    bool postou = true;
    naProximaModal<TmovPagamentosCustos>([&](TmovPagamentosCustos &s) {
        // One row takes the whole 100.
        s.edtLancamentos->setText(QStringLiteral("1"));
        s.btnCancelar->click();
        uma = partes(1);
        DataSet &c = orvanel->tblPagamentosCustos;
        // a second row of 120,00 would push the only other row below zero
        EXPECT_TRUE(c.append());
        c.fieldByName("ID_PAGAMENTO").setValue(1);
        c.fieldByName("VL_PAGAMENTO").setValue(0.0);
        EXPECT_TRUE(c.post());
        c.first();
        EXPECT_TRUE(c.edit());
        // 120 on the first row would leave the other at 100 - 120 = -20, so the post is expected
        // to fail with the Excede message.
        c.fieldByName("VL_PAGAMENTO").setValue(120.0);
        respostas.clear();
        postou = c.post();
        // Drops the refused edit so the dialog is closed with no pending change on the shared
        // dataset.
        if (c.isEditing()) c.cancel();
        s.reject();
    });
    j.SpeedButton5Click();
    EXPECT_EQ(uma, QList<double>{100});
    EXPECT_FALSE(postou);
    EXPECT_EQ(respostas.texts(), QStringList{Excede});
}

TEST_F(CustosCheques, OpeningTheSplitWithoutLancarKeepsTheTitlesCentreAndAccount)
{
    pagamento(1, 100);
    TmovPagamentos &j = abrir(1);
    // the cost-centre lookup narrows the shared list to active centres only while it is in use
    DataSet &centros = orvanel->tblCentrosCusto;
    // A filter set before the dialog opens, to show that the lookup restores it.
    centros.setFilterText(QStringLiteral("ID_CENTROCUSTO > 0"));
    centros.setFiltered(true);
    QString filtroDentro;
    naProximaModal<TmovPagamentosCustos>([&](TmovPagamentosCustos &s) {
        // The first entry swaps in the active-centres filter, which is read here; the second entry
        // is expected to restore the filter that was there before.
        emit s.edtCentroCusto->entered();
        filtroDentro = centros.filterText();
        emit s.edtCentroCusto->entered();
        s.reject();
    });
    j.SpeedButton5Click();
    EXPECT_EQ(filtroDentro.trimmed(), QStringLiteral("TP_SITUACAO = 'A'"));
    EXPECT_EQ(centros.filterText(), QStringLiteral("ID_CENTROCUSTO > 0"));
    EXPECT_TRUE(centros.isFiltered());
    centros.setFiltered(false);
    // With no rows written, the payable keeps its centre and expense account and no cost rows
    // exist.
    EXPECT_EQ(pago(1, "ID_CENTROCUSTO").toInt(), Centro);
    EXPECT_EQ(pago(1, "ID_CONTA_DESPESA").toInt(), Despesa);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_PAGAMENTOS_CUSTOS").toInt(), 0);
}

TEST_F(CustosCheques, FixingTheSplitClearsOnlyTitlesThatHaveRows)
{
    pagamento(1, 100);
    pagamento(2, 80);
    // Only payable 1 gets a cost row; payable 2 has none.
    ASSERT_TRUE(db.connection().exec("INSERT INTO ORV_PAGAMENTOS_CUSTOS (ID_CUSTO, ID_PAGAMENTO, ID_CENTROCUSTO, "
                                     "ID_CONTA_DESPESA, VL_PAGAMENTO) VALUES (1, 1, ?, ?, 100)",
                                     {Centro, Despesa}));
    TmovPagamentos &j = abrir(1);
    // The action is expected to clear the centre and expense account of payable 1, which has a
    // row, and to leave payable 2 untouched.
    j.AcertarApropriaodeCustos1->trigger();
    EXPECT_TRUE(pago(1, "ID_CENTROCUSTO").isNull());
    EXPECT_TRUE(pago(1, "ID_CONTA_DESPESA").isNull());
    EXPECT_EQ(pago(2, "ID_CENTROCUSTO").toInt(), Centro);
    EXPECT_EQ(pago(2, "ID_CONTA_DESPESA").toInt(), Despesa);
}

// The payable's payment date is 15/03 and today is 20/03: a cheque tied to it
// is received today, the day it is tied.
TEST_F(CustosCheques, TiedChequesAreReceivedTheDayTheyAreTiedAndUntyingClearsThem)
{
    pagamento(1, 500);
    cheque(1, 300, "000111");
    cheque(2, 200, "000222");
    cheque(3, 50, "000333");
    TmovPagamentos &j = abrir(1);
    // The -1 starts make the checks fail if the dialog handler never ran.
    int todos = -1, porNumero = -1, injecao = -1;
    naProximaModal<TmovPagamentosCheques>([&](TmovPagamentosCheques &s) {
        EXPECT_EQ(s.windowTitle(), QStringLiteral("Selecionar Cheques para Pagamentos"));
        // With no number typed, all three open cheques are listed.
        EXPECT_TRUE(s.btnFiltrarClick());
        todos = orvanel->tblRecebimentos.recordCount();
        // the typed number is a value, matched exactly
        s.edtCheque->setText(QStringLiteral("1' OR '1'='1"));
        EXPECT_TRUE(s.btnFiltrarClick());
        injecao = orvanel->tblRecebimentos.recordCount();
        s.edtCheque->setText(QStringLiteral("000111"));
        EXPECT_TRUE(s.btnFiltrarClick());
        porNumero = orvanel->tblRecebimentos.recordCount();
        // The double click ties the cheque on the current grid row to the payable; the second
        // search and double click tie 000222 too.
        EXPECT_TRUE(s.grdPagamentosDblClick());
        s.edtCheque->setText(QStringLiteral("000222"));
        EXPECT_TRUE(s.btnFiltrarClick());
        EXPECT_TRUE(s.grdPagamentosDblClick());
        s.reject();
    });
    // The cheques tab is made current before clicking add, as every cheque test does.
    j.pcClientes->setCurrentWidget(j.tabCheques);
    j.btnAdicionarCheque->click();
    EXPECT_EQ(todos, 3);
    EXPECT_EQ(injecao, 0);
    EXPECT_EQ(porNumero, 1);
    for (int id : {1, 2}) {
        EXPECT_EQ(recebido(id, "ID_PAGAMENTO").toInt(), 1) << id;
        // Both tied cheques are received on HojeCustos (20/03), not on the payable's payment date
        // Pago (15/03).
        EXPECT_EQ(recebido(id, "DT_RECEBIMENTO").toDate(), HojeCustos) << id;
        EXPECT_EQ(recebido(id, "TP_SITUACAO").toString(), QStringLiteral("B")) << id;
    }
    EXPECT_DOUBLE_EQ(recebido(1, "VL_RECEBIMENTO").toDouble(), 300);
    // Cheque 3 was never chosen and stays free.
    EXPECT_TRUE(recebido(3, "ID_PAGAMENTO").isNull());
    // the shared receivables list is put back
    EXPECT_FALSE(orvanel->tblRecebimentos.sql().contains(QLatin1String("TX_BANCO")));

    DataSet &t = orvanel->tblPagamentos;
    EXPECT_EQ(orvanel->tblPagamentosCheques.recordCount(), 2);
    // 300 + 200 = 500, and the paid amount follows the cheques.
    EXPECT_DOUBLE_EQ(t.fieldByName("VL_CHEQUES").asFloat(), 500);
    EXPECT_DOUBLE_EQ(t.fieldByName("VL_PAGAMENTO").asFloat(), 500);
    t.fieldByName("VL_PAGAMENTO").setValue(600.0);
    // With cheques at 500, a paid amount of 600 gives a complement of 600 - 500 = 100.
    j.SairValorPago();
    EXPECT_DOUBLE_EQ(t.fieldByName("VL_COMPLEMENTO").asFloat(), 100);
    t.fieldByName("VL_COMPLEMENTO").setValue(40.0);
    // Going the other way, a complement of 40 gives a paid amount of 500 + 40 = 540.
    j.SairValorComplemento();
    EXPECT_DOUBLE_EQ(t.fieldByName("VL_PAGAMENTO").asFloat(), 540);

    // untying gives the cheque back, open, with what tying wrote cleared
    DataSet &ch = orvanel->tblPagamentosCheques;
    // Makes cheque 1 the current row of the tied list before removing it.
    ASSERT_TRUE(ch.locate(QStringLiteral("ID_RECEBIMENTO"), 1));
    j.btnRemoverCheque->click();
    EXPECT_EQ(recebido(1, "TP_SITUACAO").toString(), QStringLiteral("A"));
    for (const char *col : {"ID_PAGAMENTO", "DT_RECEBIMENTO", "VL_RECEBIMENTO", "ID_CONTA_CREDITO", "ID_FORMA_CREDITO",
                            "DT_CREDITO"})
        EXPECT_TRUE(recebido(1, col).isNull()) << col;
    EXPECT_EQ(ch.recordCount(), 1);
    // Without cheque 1 the cheques come to 200 and the paid amount to 200 + 40 = 240.
    EXPECT_DOUBLE_EQ(t.fieldByName("VL_CHEQUES").asFloat(), 200);
    EXPECT_DOUBLE_EQ(t.fieldByName("VL_PAGAMENTO").asFloat(), 240);
    // The edited payable is still pending; posting it stores the new cheque and complement
    // amounts.
    ASSERT_TRUE(t.post());
    EXPECT_DOUBLE_EQ(pago(1, "VL_CHEQUES").toDouble(), 200);
    EXPECT_DOUBLE_EQ(pago(1, "VL_COMPLEMENTO").toDouble(), 40);
}

// A payable paid wholly with clients' cheques is settled without a cash or
// bank account: its amount counts through the cheques only.
TEST_F(CustosCheques, APayablePaidWithClientsChequesSettlesWithoutAnAccount)
{
    pagamento(1, 500);
    cheque(1, 300, "000111");
    cheque(2, 200, "000222");
    TmovPagamentos &j = abrir(1);
    naProximaModal<TmovPagamentosCheques>([&](TmovPagamentosCheques &s) {
        for (const char *n : {"000111", "000222"}) {
            s.edtCheque->setText(QString::fromLatin1(n));
            EXPECT_TRUE(s.btnFiltrarClick());
            EXPECT_TRUE(s.grdPagamentosDblClick());
        }
        s.reject();
    });
    j.pcClientes->setCurrentWidget(j.tabCheques);
    j.btnAdicionarCheque->click();
    DataSet &t = orvanel->tblPagamentos;
    // Tying may leave the payable already in edit; edit is called only when it is not.
    if (!t.isEditing()) {
        ASSERT_TRUE(t.edit());
    }
    EXPECT_DOUBLE_EQ(t.fieldByName("VL_PAGAMENTO").asFloat(), 500);
    // No cash or bank account: settling must rely on the cheques' 500 alone.
    t.fieldByName("ID_CONTA_DEBITO").clear();
    respostas.clear();
    // Confirming is expected to succeed without showing any message.
    EXPECT_TRUE(TBaixaTitulo(*orvanel, t, TipoTitulo::Pagamento).Confirmar());
    EXPECT_EQ(respostas.texts(), QStringList{});
    ASSERT_TRUE(t.post());
    EXPECT_EQ(pago(1, "TP_SITUACAO").toString(), QStringLiteral("B"));
    EXPECT_TRUE(pago(1, "ID_CONTA_DEBITO").isNull());
    EXPECT_DOUBLE_EQ(pago(1, "VL_PAGAMENTO").toDouble(), 500);
}

TEST_F(CustosCheques, ATiedChequeClickedAgainIsFreedAndThePageFollowsTheTitlesSituation)
{
    pagamento(1, 300);
    // Payable 2 is already settled ('B'), for the tab check at the end.
    pagamento(2, 100, "B");
    cheque(1, 300, "000111");
    TmovPagamentos &j = abrir(1);
    naProximaModal<TmovPagamentosCheques>([&](TmovPagamentosCheques &s) {
        EXPECT_TRUE(s.btnFiltrarClick());
        // An untied cheque's row is white and a tied one's is cyan.
        EXPECT_EQ(s.grdPagamentos->rowColor(0), QColor(Qt::white));
        EXPECT_TRUE(s.grdPagamentosDblClick());
        EXPECT_EQ(s.grdPagamentos->rowColor(0), QColor(Qt::cyan));
        // the list is not read again: the tied cheque is still there and a second click frees it
        EXPECT_TRUE(s.grdPagamentosDblClick());
        EXPECT_EQ(s.grdPagamentos->rowColor(0), QColor(Qt::white));
        s.reject();
    });
    j.pcClientes->setCurrentWidget(j.tabCheques);
    j.btnAdicionarCheque->click();
    EXPECT_TRUE(recebido(1, "ID_PAGAMENTO").isNull());
    EXPECT_EQ(orvanel->tblPagamentosCheques.recordCount(), 0);
    EXPECT_TRUE(j.tabCheques->isEnabled());
    // Drops the pending edit on payable 1 before moving to payable 2.
    orvanel->tblPagamentos.cancel();
    ASSERT_TRUE(orvanel->tblPagamentos.locate(QStringLiteral("ID_PAGAMENTO"), 2));
    // On a settled payable the cheques tab is disabled.
    EXPECT_FALSE(j.tabCheques->isEnabled());
}

TEST_F(CustosCheques, ChequeListReportSumsTheCheques)
{
    pagamento(1, 500);
    cheque(1, 300, "000111");
    cheque(2, 200, "000222");
    // Ties both cheques to payable 1 directly in the database, bypassing the window.
    ASSERT_TRUE(db.connection().exec("UPDATE ORV_RECEBIMENTOS SET ID_PAGAMENTO = 1"));
    TmovPagamentos &j = abrir(1);
    QStringList textos;
    // Runs for whatever modal opens: a report preview is made to build its pages and the first
    // page's text is kept; any dialog is then rejected.
    naProximaModal([&](QWidget *w) {
        if (auto *frm = qobject_cast<TfrmVisualizarRelatorio *>(w)) {
            frm->tmrShowTimer();
            if (frm->ppViewer->report() && frm->ppViewer->report()->pageCount() > 0)
                textos = frm->ppViewer->report()->pageTexts(0);
        }
        if (auto *d = qobject_cast<QDialog *>(w)) d->reject();
    });
    j.pcClientes->setCurrentWidget(j.tabCheques);
    j.btnImprimirCheques->click();
    // "500,00" is the 300 + 200 total in the comma-decimal format the report prints.
    for (const char *t : {"Relação Cheques", "Valor Total", "500,00", "300,00", "000222", "CLIENTE Y"})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(t))) << t << "\n" << textos.join(u'|').toStdString();
}

// "Nº de Lançamentos" is a count: a number that is not whole, or below one,
// is refused naming the box before anything is deleted or written.
TEST_F(CustosCheques, ACountThatIsNotAWholeNumberFromOneIsRefusedBeforeAnythingChanges)
{
    pagamento(1, 100);
    TmovPagamentos &j = abrir(1);
    const struct {
        const char *digitado, *mensagem;
    } casos[] = {
        {"-5", "Nº de Lançamentos: O valor não pode ser negativo."},
        {"0", "Nº de Lançamentos: O valor deve ser no mínimo 1."},
        {"1.5", "Nº de Lançamentos: O valor deve ser um número inteiro."},
        {"1,5", "Nº de Lançamentos: O valor deve ser um número inteiro."},
        {"dois", "Nº de Lançamentos: 'dois' não é um valor válido."},
        {"", "Nº de Lançamentos: Informe o número de lançamentos."},
    };
    naProximaModal<TmovPagamentosCustos>([&](TmovPagamentosCustos &s) {
        // Digitacao types and presses as a user would, so the count box's own validation runs.
        Digitacao::ativar(&s);
        Digitacao::digitar(s.edtLancamentos, QStringLiteral("2"));
        Digitacao::pressionar(s.btnCancelar);
        // Two rows of 100 / 2 = 50 are the state every refused count must leave in place.
        ASSERT_EQ(partes(1), (QList<double>{50, 50}));
        // Each case types a bad count and presses the button; exactly one message is expected and
        // the two rows stay as they were.
        for (const auto &k : casos) {
            SCOPED_TRACE(k.digitado);
            respostas.clear();
            Digitacao::digitar(s.edtLancamentos, QString::fromUtf8(k.digitado));
            Digitacao::pressionar(s.btnCancelar);
            EXPECT_EQ(respostas.texts(), QStringList{QString::fromUtf8(k.mensagem)});
            // the rows made before are still there, as they were
            EXPECT_EQ(partes(1), (QList<double>{50, 50}));
        }
        s.reject();
    });
    j.SpeedButton5Click();
}

// A click on a row's "Valor" cell stays there, so a share can be typed in it.
TEST_F(CustosCheques, AClickOnTheValueCellLetsTheShareBeTyped)
{
    pagamento(1, 100);
    TmovPagamentos &j = abrir(1);
    int coluna = -1;
    QList<double> rateio;
    naProximaModal<TmovPagamentosCustos>([&](TmovPagamentosCustos &s) {
        Digitacao::ativar(&s);
        Digitacao::digitar(s.edtLancamentos, QStringLiteral("3"));
        Digitacao::pressionar(s.btnCancelar);
        DBGrid *g = s.grdProcurar;
        // The grid gets focus as from a mouse click and starts on column 0, so the click must move
        // it to the value cell.
        g->setFocus(Qt::MouseFocusReason);
        g->setCurrentIndex(g->model()->index(0, 0));
        // Column 2 is the "Valor" cell of the first row; the test expects the click to leave the
        // current index there.
        const QRect celula = g->visualRect(g->model()->index(0, 2));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, celula.center());
        coluna = g->currentIndex().column();
        // Typed with a comma decimal, as the user would.
        Digitacao::digitarCelula(g, QStringLiteral("50,00"));
        // leaving the column balances the rows
        g->setCurrentIndex(g->model()->index(0, 0));
        QCoreApplication::processEvents();
        rateio = partes(1);
        s.reject();
    });
    j.SpeedButton5Click();
    EXPECT_EQ(coluna, 2);
    EXPECT_EQ(rateio, (QList<double>{50, 33.33, 16.67}));
}

TEST_F(CustosCheques, LeavingAGridColumnBalancesTheRows)
{
    pagamento(1, 100);
    TmovPagamentos &j = abrir(1);
    QList<double> antes, depois;
    naProximaModal<TmovPagamentosCustos>([&](TmovPagamentosCustos &s) {
        s.edtLancamentos->setText(QStringLiteral("3"));
        s.btnCancelar->click();
        antes = partes(1);
        QAbstractItemModel *m = s.grdProcurar->model();
        s.grdProcurar->setCurrentIndex(m->index(0, 0));
        DataSet &c = orvanel->tblPagamentosCustos;
        EXPECT_TRUE(c.edit());
        // The value is changed but not posted; only the column change that follows balances the
        // rows.
        c.fieldByName("VL_PAGAMENTO").setValue(40.0);
        // Moving to column 2 gives 40, 33.33 and 100 - 40 - 33.33 = 26.67.
        s.grdProcurar->setCurrentIndex(m->index(0, 2));
        depois = partes(1);
        s.reject();
    });
    j.SpeedButton5Click();
    EXPECT_EQ(antes, (QList<double>{33.33, 33.33, 33.34}));
    EXPECT_EQ(depois, (QList<double>{40, 33.33, 26.67}));
}

// "Lançar" writes rows of whole cents, each share rounded, that add up to the
// payable exactly, the remainder on the last row (never below zero).
TEST_F(CustosCheques, TheSplitRowsAddUpToThePayable)
{
    // Each case gives a document value, the typed count and the expected rows. For 200 in 3:
    // 66.666 rounds to 66.67 twice and the last takes 200 - 133.34 = 66.66. For 100 in 7: 14.29
    // six times is 85.74, leaving 14.26. For 0.05 in 7: each share rounds to 0.00 and the last
    // takes all 0.05.
    const struct {
        double documento;
        const char *linhas;
        QList<double> partes;
    } casos[] = {
        {100, "3", {33.33, 33.33, 33.34}},
        {200, "3", {66.67, 66.67, 66.66}},
        {100, "7", {14.29, 14.29, 14.29, 14.29, 14.29, 14.29, 14.26}},
        {0.05, "3", {0.02, 0.02, 0.01}},
        {0.05, "7", {0, 0, 0, 0, 0, 0, 0.05}},
        {10, "1", {10}},
    };
    int id = 0;
    for (const auto &k : casos) {
        SCOPED_TRACE(std::string(k.linhas) + " rows of " + std::to_string(k.documento));
        // Each case uses a new payable id, so the rows of earlier cases do not enter the count or
        // the sum.
        pagamento(++id, k.documento);
        TmovPagamentos &j = abrir(id);
        QList<double> lancadas;
        naProximaModal<TmovPagamentosCustos>([&](TmovPagamentosCustos &s) {
            s.edtLancamentos->setText(QString::fromLatin1(k.linhas));
            s.btnCancelar->click();
            lancadas = partes(id);
            s.reject();
        });
        j.SpeedButton5Click();
        EXPECT_EQ(lancadas, k.partes);
        // The sum is compared as Currency, so 0.02 + 0.02 + 0.01 matches 0.05 without
        // floating-point noise.
        EXPECT_EQ(Currency::fromDouble(valor("SELECT SUM(VL_PAGAMENTO) FROM ORV_PAGAMENTOS_CUSTOS WHERE ID_PAGAMENTO = ?",
                                             {id}).toDouble()),
                  Currency::fromDouble(k.documento));
        // The next case's abrir overwrites janela, so this window is deleted here and its deferred
        // deletes are flushed first.
        delete janela.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A refusal by the database while "Lançar" writes leaves the payable and its
// old rows as they were.
TEST_F(CustosCheques, ARefusedSplitRowLeavesThePayableAndItsRowsAsTheyWere)
{
    pagamento(1, 100);
    // An existing row of 100 that must survive the failed write.
    ASSERT_TRUE(db.connection().exec(
        "INSERT INTO ORV_PAGAMENTOS_CUSTOS (ID_CUSTO, ID_PAGAMENTO, VL_PAGAMENTO) VALUES (1, 1, 100)"));
    ASSERT_TRUE(db.connection().exec("CREATE EXCEPTION E_RATEIO 'rateio recusado'"));
    // Splitting 100 into 4 gives rows of 25, below 30, so the first insert raises E_RATEIO.
    ASSERT_TRUE(db.connection().exec("CREATE TRIGGER T_RATEIO FOR ORV_PAGAMENTOS_CUSTOS BEFORE INSERT AS "
                                     "BEGIN IF (NEW.VL_PAGAMENTO < 30) THEN EXCEPTION E_RATEIO; END"));
    TmovPagamentos &j = abrir(1);
    naProximaModal<TmovPagamentosCustos>([&](TmovPagamentosCustos &s) {
        s.edtLancamentos->setText(QStringLiteral("4"));
        s.btnCancelar->click();
        s.reject();
    });
    j.SpeedButton5Click();
    // Still the single old row of 100, and the payable keeps its centre and account: the whole
    // write was undone.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_PAGAMENTOS_CUSTOS WHERE ID_PAGAMENTO = 1").toInt(), 1);
    EXPECT_EQ(valor("SELECT VL_PAGAMENTO FROM ORV_PAGAMENTOS_CUSTOS WHERE ID_PAGAMENTO = 1").toDouble(), 100.0);
    EXPECT_EQ(pago(1, "ID_CENTROCUSTO").toInt(), Centro);
    EXPECT_EQ(pago(1, "ID_CONTA_DESPESA").toInt(), Despesa);
}

// A client's cheque is tied with the payable's cheque amounts in one
// transaction: the database refusing the amounts leaves the cheque free and
// the payable as it was.  Tied, the payable holds the amounts at once; and a
// confirmation finds a cheque another user tied or freed meanwhile, inside
// its transaction or before its questions: it is refused, nothing is
// written, and the page shows the cheques as they are.
TEST_F(CustosCheques, ATiedChequeAndThePayablesChequeAmountsAreOneUnit)
{
    Connection &c = db.connection();
    // made before the window prepares its statements, which keep the triggers they saw
    ASSERT_TRUE(criarRecusa(c, QStringLiteral("ORV_PAGAMENTOS"), QStringLiteral("UPDATE"), QStringLiteral("NEW.VL_CHEQUES = 300")));
    // A payable with no payment date, so the tie itself writes the paid amount.
    pagamento(1, 500, "A", QDate());
    cheque(1, 300, "000111");
    cheque(2, 200, "000222");
    TmovPagamentos &j = abrir(1);
    const auto escolher = [&](const char *numero, bool gravado) {
        naProximaModal<TmovPagamentosCheques>([numero, gravado](TmovPagamentosCheques &s) {
            s.edtCheque->setText(QString::fromLatin1(numero));
            EXPECT_TRUE(s.btnFiltrarClick());
            EXPECT_EQ(s.grdPagamentosDblClick(), gravado);
            s.reject();
        });
        respostas.clear();
        j.pcClientes->setCurrentWidget(j.tabCheques);
        j.btnAdicionarCheque->click();
    };

    // With this row in RECUSA the tie is expected to fail; the row is deleted before the tie is
    // tried again.
    ASSERT_TRUE(c.exec("INSERT INTO RECUSA VALUES ('VALORES')"));
    escolher("000111", false);
    ASSERT_FALSE(respostas.texts().isEmpty());
    EXPECT_EQ(respostas.texts().last(), QStringLiteral("O cheque não foi preso ao pagamento: o pagamento 1 foi recusado pelo "
                                                       "banco de dados. Nada foi alterado."));
    EXPECT_TRUE(recebido(1, "ID_PAGAMENTO").isNull());
    EXPECT_TRUE(recebido(1, "DT_RECEBIMENTO").isNull());
    EXPECT_EQ(recebido(1, "TP_SITUACAO").toString(), QStringLiteral("A"));
    EXPECT_TRUE(pago(1, "VL_CHEQUES").isNull());
    // The refused tie leaves no transaction open on the program's connection.
    EXPECT_FALSE(dtmOrvanel->conexao().inTransaction());
    // the refusal ended the program: it is started again on the same database
    ASSERT_TRUE(recomecarAposParada({&db.connection(), &dtmOrvanel->conexao()}));
    ASSERT_TRUE(c.exec("DELETE FROM RECUSA"));

    // Tying again now succeeds: the cheque is tied, and the payable's cheques and paid amount are
    // both 300.
    escolher("000111", true);
    EXPECT_EQ(recebido(1, "ID_PAGAMENTO").toInt(), 1);
    EXPECT_DOUBLE_EQ(pago(1, "VL_CHEQUES").toDouble(), 300);
    EXPECT_DOUBLE_EQ(pago(1, "VL_PAGAMENTO").toDouble(), 300);
    DataSet &t = orvanel->tblPagamentos;
    EXPECT_DOUBLE_EQ(t.fieldByName("VL_CHEQUES").asFloat(), 300);

    // A second connection plays the other user.
    std::unique_ptr<Connection> outro = db.openAnother();
    ASSERT_TRUE(outro && outro->isOpen());
    const QString Mudados = QStringLiteral("O PAGAMENTO não foi gravado: o valor dos cheques do pagamento foi alterado por "
                                           "outro usuário. Nada foi alterado.");
    if (!t.isEditing()) {
        ASSERT_TRUE(t.edit());
    }
    // A pending change that must not be stored when the confirmation is refused.
    t.fieldByName("TX_DESCRICAO").setAsString(QStringLiteral("ALUGUEL"));
    // another user ties cheque 000222 while the payment's question is open:
    // the save finds it inside its transaction
    respostas.clear();
    // The yes answer is queued for the question about the payment being smaller.
    respostas.answerYes();  // the difference as a discount
    {
        VezDoOutro vez(respostas, QStringLiteral("O valor do PAGAMENTO é MENOR"), [&] {
            ASSERT_TRUE(outro->exec("UPDATE ORV_RECEBIMENTOS SET ID_PAGAMENTO = 1, DT_RECEBIMENTO = ?, VL_RECEBIMENTO = 200, "
                                    "TP_SITUACAO = 'B' WHERE ID_RECEBIMENTO = 2",
                                    {HojeCustos}));
        });
        j.btnConfirmar->click();
        // The other user's update ran exactly once, while the question was open.
        EXPECT_EQ(vez.vezes(), 1);
    }
    ASSERT_FALSE(respostas.texts().isEmpty());
    EXPECT_EQ(respostas.texts().last(), Mudados) << respostas.texts().join(u'|').toStdString();
    EXPECT_TRUE(t.isEditing());
    // Neither the description nor a discount was stored, and the stored cheque amount is still
    // 300.
    EXPECT_TRUE(pago(1, "TX_DESCRICAO").isNull());
    EXPECT_TRUE(pago(1, "VL_DESCONTO").isNull());
    EXPECT_DOUBLE_EQ(pago(1, "VL_CHEQUES").toDouble(), 300);
    EXPECT_EQ(orvanel->tblPagamentosCheques.recordCount(), 2);
    // The page is reread: two tied cheques, 300 + 200 = 500.
    EXPECT_DOUBLE_EQ(t.fieldByName("VL_CHEQUES").asFloat(), 500);

    // freed again by the other user before "Confirmar": refused before any question
    ASSERT_TRUE(outro->exec("UPDATE ORV_RECEBIMENTOS SET ID_PAGAMENTO = NULL, DT_RECEBIMENTO = NULL, VL_RECEBIMENTO = NULL, "
                            "TP_SITUACAO = 'A' WHERE ID_RECEBIMENTO = 2"));
    respostas.clear();
    j.btnConfirmar->click();
    // Only the refusal message is shown: no question is asked.
    EXPECT_EQ(respostas.texts(), QStringList{Mudados});
    EXPECT_TRUE(t.isEditing());
    EXPECT_TRUE(pago(1, "TX_DESCRICAO").isNull());
    EXPECT_EQ(orvanel->tblPagamentosCheques.recordCount(), 1);
    // The page shows the one cheque left, 300.
    EXPECT_DOUBLE_EQ(t.fieldByName("VL_CHEQUES").asFloat(), 300);
    t.cancel();
}

// Tying a client's cheque writes the payable's paid amount: on an open
// payable that is settling it, so a group refused settling payables is told
// which payable and why, and neither the cheque nor the payable changes; a
// group that may settle ties it and the payable holds the cheque's amount.
TEST_F(CustosCheques, TyingAChequeToAnOpenPayableNeedsTheRightToSettlePayables)
{
    pagamento(1, 300, "A", QDate());
    cheque(1, 300, "000111");
    const struct {
        const char *grupo;
        QStringList negados;
        bool preso;
    } casos[] = {
        {"sem baixar pagamentos", {QStringLiteral("02.02.20.06")}, false},
        {"sem alterar pagamentos baixados", {QStringLiteral("02.02.20.20")}, true},
    };
    abrir(1);
    // Each case gets a new group id, starting at 91.
    int grupo = 90;
    for (const auto &k : casos) {
        SCOPED_TRACE(k.grupo);
        // Both cheque and payable are reset before each case, so the second case starts from an
        // untied cheque.
        ASSERT_TRUE(db.connection().exec("UPDATE ORV_RECEBIMENTOS SET ID_PAGAMENTO = NULL, DT_RECEBIMENTO = NULL, "
                                         "VL_RECEBIMENTO = NULL, DT_CREDITO = NULL"));
        ASSERT_TRUE(db.connection().exec("UPDATE ORV_PAGAMENTOS SET VL_PAGAMENTO = NULL, VL_CHEQUES = NULL"));
        // The group is denied the permission codes listed in the case.
        grupoNegado(*sistema, ++grupo, k.negados);
        respostas.clear();
        {
            // The cheque dialog is used without the window, on the payable that abrir left current
            // in tblPagamentos.
            TmovPagamentosCheques s;
            s.edtCheque->setText(QStringLiteral("000111"));
            ASSERT_TRUE(s.btnFiltrarClick());
            EXPECT_EQ(s.grdPagamentosDblClick(), k.preso);
            s.reject();
        }
        EXPECT_EQ(respostas.texts(),
                  k.preso ? QStringList()
                          : QStringList{QString::fromUtf8("O cheque não foi preso ao pagamento: o pagamento 1 não pode ser "
                                                          "baixado por este usuário. Nada foi alterado.")});
        // toInt of a NULL gives 0, so an untied cheque reads as 0 here, and an unwritten paid
        // amount reads as 0 the same way.
        EXPECT_EQ(recebido(1, "ID_PAGAMENTO").toInt(), k.preso ? 1 : 0);
        EXPECT_DOUBLE_EQ(pago(1, "VL_PAGAMENTO").toDouble(), k.preso ? 300 : 0);
    }
}
