// The payables window driven offscreen on a fresh database: totals after a
// search, the search clauses, the situation changes, deletion, new rows from
// the lookups, the batch settlement, the text import and the opening modes.
#include "core/PrincipalTeste.h"
#include "Direitos.h"
#include "db/Abort.h"
#include "frmVisualizarRelatorio.h"
#include "report/ReportPreview.h"
#include "report/ReportPages.h"
#include "ui/EventGuard.h"
#include "db/Connection.h"
#include "db/Plano.h"
#include "db/Query.h"
#include "movements/movPagamentos.h"
#include "relPagamentos.h"
#include <QCheckBox>
#include "support/Digitacao.h"
#include "ui/DBEdit.h"
#include "ui/DBGrid.h"
#include "ui/DBLookupCombo.h"
#include "ui/DBMemo.h"
#include "ui/DBNavigator.h"
#include "ui/StatusBar.h"
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QTest>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {
// The fixed "today" for every test. SetUp pins the clock to it at 10:30, so overdue and due-today
// checks and any default dates come out the same on every run. 20/03/2024 is a Wednesday, so
// Hoje.addDays(-1) is the one overdue date in the search test.
const QDate Hoje(2024, 3, 20);
}

// Fixture for one offscreen window over a freshly filled database. SetUp writes the configuration,
// chart, registries and movement days, then lets a subclass add groups and rights before the
// modules start. Each test creates the window through abrir. TearDown destroys the window and
// flushes deferred deletions before the base fixture shuts down.
class Pagamentos : public PrincipalTeste {
protected:
    // Order matters. The base fixture must succeed first, the rows must exist before
    // iniciarModulos reads them, and antesDosModulos runs in between so a subclass's groups and
    // rights are in place when the modules start.
    void SetUp() override
    {
        PrincipalTeste::SetUp();
        // An ASSERT failing inside the base SetUp only returns from that call, so the
        // fatal-failure check is what keeps the rest of SetUp from running on a broken base.
        if (HasFatalFailure()) return;
        iniPadrao();
        // Every "now" the window reads becomes Hoje at 10:30, which the concurrency case relies on
        // when another user stamps DT_ATUALIZACAO at 10:29 of the same day.
        Relogio::DefinirParaTestes([] { return QDateTime(Hoje, QTime(10, 30)); });
        Connection &c = db.connection();
        // Single configuration row that tells the modules which classification prefix holds each
        // kind of account. Suppliers live under '2.1.01', bank accounts under '1.1.02' and cash
        // accounts under '1.1.01'. The cash payment form is 2, the DINHEIRO row inserted below,
        // which the CAIXA opening mode later presets.
        ASSERT_TRUE(c.exec("INSERT INTO ORV_CONFIGURACAO (ID_CONFIGURACAO, CD_CONTA_ATIVO, CD_CONTA_PASSIVO, "
                           "CD_CONTA_RECEITAS, CD_CONTA_DESPESAS, CD_CONTA_CLIENTES, CD_CONTA_FORNECEDORES, "
                           "CD_CONTA_CONTASBANCARIAS, CD_CONTA_CONTASCAIXA, ID_FORMAPAGAMENTO_CAIXA, "
                           "ID_FORMARECEBIMENTO_CAIXA) VALUES (1, '1', '2', '3', '4', '1.1.03', '2.1.01', '1.1.02', "
                           "'1.1.01', 2, 9)"));
        // Chart rows fed positionally into the INSERT below. Empty strings are stored as empty
        // text, not NULL. Account 20 is the supplier's and is the credit account of every fixture
        // title. Account 30 carries the code "3.01" that the import's CD_PLANOCONTA column
        // resolves to.
        const struct {
            int id;
            const char *classificacao, *titulo, *tipo, *grupo, *corrente, *origem, *codigo;
        } contas[] = {
            {1, "2.1.01", "FORNECEDORES", "S", "P", "N", "", ""},
            {10, "1.1.02.01", "BANCO ITAU", "A", "A", "S", "B", ""},
            {11, "1.1.01.01", "CAIXA GERAL", "A", "A", "S", "X", ""},
            {20, "2.1.01.01", "FORNECEDOR X", "A", "P", "N", "C", ""},
            {30, "4.1", "TARIFAS", "A", "D", "N", "", "3.01"},
        };
        // Each row is asserted separately, so a failed insert stops SetUp at the first bad row
        // rather than leaving a partly built chart.
        for (const auto &p : contas)
            ASSERT_TRUE(c.exec("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, CD_CLASSIFICACAO, TX_TITULO, TP_CONTA, TP_GRUPO, "
                               "TP_CONTACORRENTE, TP_ORIGEM, CD_PLANOCONTA, TP_SITUACAO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'A')",
                               {p.id, QString::fromLatin1(p.classificacao), QString::fromLatin1(p.titulo),
                                QString::fromLatin1(p.tipo), QString::fromLatin1(p.grupo), QString::fromLatin1(p.corrente),
                                QString::fromLatin1(p.origem), QString::fromLatin1(p.codigo)}));
        // Supplier code '001' is how import lines that carry CD_FORNECEDOR "001" find this
        // supplier without creating a new one.
        ASSERT_TRUE(c.exec("INSERT INTO ORV_FORNECEDORES (ID_FORNECEDOR, CD_FORNECEDOR, TX_NOME, ID_PLANOCONTA, TP_SITUACAO) "
                           "VALUES (1, '001', 'FORNECEDOR X', 20, 'A')"));
        // Bank account 4 sits on chart account 10 with number '12345'. An import line whose
        // CD_CONTACORRENTE is 12345 gets debit account 10 through it.
        ASSERT_TRUE(c.exec("INSERT INTO ORV_CONTASBANCARIAS (ID_CONTABANCARIA, TX_DESCRICAO, ID_PLANOCONTA, CD_CONTA, "
                           "TP_SITUACAO) VALUES (4, 'ITAU', 10, '12345', 'A')"));
        ASSERT_TRUE(c.exec("INSERT INTO ORV_CONTASCAIXA (ID_CONTACAIXA, TX_DESCRICAO, ID_PLANOCONTA, TP_SITUACAO) "
                           "VALUES (6, 'CAIXA', 11, 'A')"));
        // One movement day per account: the bank's is 18/03 and the cash's 19/03. The BANCARIO and
        // CAIXA opening modes preset the due and payment dates of a new title from these rows.
        ASSERT_TRUE(c.exec("INSERT INTO ORV_BANCARIO (ID_MOVIMENTO, ID_CONTABANCARIA, DT_MOVIMENTO) VALUES (1, 4, '2024-03-18')"));
        ASSERT_TRUE(c.exec("INSERT INTO ORV_CAIXA (ID_MOVIMENTO, ID_CONTACAIXA, DT_MOVIMENTO) VALUES (1, 6, '2024-03-19')"));
        ASSERT_TRUE(c.exec("INSERT INTO ORV_FORMASPAGAMENTO (ID_FORMAPAGAMENTO, TX_DESCRICAO, TP_SITUACAO) "
                           "VALUES (2, 'DINHEIRO', 'A')"));
        // Cost centre 5 is what the report test expects PrepararRelatorio to carry over as the
        // active cost-centre filter.
        ASSERT_TRUE(c.exec("INSERT INTO ORV_CENTROSCUSTO (ID_CENTROCUSTO, CD_CENTROCUSTO, TX_TITULO, TP_SITUACAO) "
                           "VALUES (5, 'ADM', 'ADMINISTRACAO', 'A')"));
        // new rows get keys past those of the fixture
        for (const char *tabela : {"ORV_PLANOCONTAS", "ORV_FORNECEDORES", "ORV_PAGAMENTOS", "ORV_PAGAMENTOS_CUSTOS"})
            ASSERT_TRUE(c.exec("INSERT INTO SIS_CODIGOS (TX_TABELA, ID_CODIGO) VALUES (?, 100)", {QString::fromLatin1(tabela)}));
        // Hook for subclasses. Rows inserted here exist before iniciarModulos, so the access rules
        // they define are in force from the first window on.
        antesDosModulos();
        if (HasFatalFailure()) return;
        iniciarModulos();
        if (HasFatalFailure()) return;
        // A fixed user id, so choices the window keeps per user (the trade-name toggle) land on
        // the same user across the windows of one test.
        sistema->IdUsuario = 7;
    }
    // janela is a QPointer, so deleting its data after a test already destroyed the window deletes
    // nullptr and does nothing.
    void TearDown() override
    {
        delete janela.data();
        // Windows closed with deferred deletion are destroyed here, before the base teardown takes
        // the database and modules away from under them.
        liberar();
        PrincipalTeste::TearDown();
    }
    // Delivers only pending DeferredDelete events, which destroys objects given to deleteLater.
    // Tests call it after close() to see a window that deletes itself on closing actually go; the
    // opening-mode test checks janela turned null.
    static void liberar() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    virtual void antesDosModulos() {}

    // The mode is assigned after the constructor has run, so nothing in the constructor can see
    // it. The tests see its effect only on show or on "Novo". The pointer is simply overwritten,
    // so a test that opens a second window closes or deletes the first before it.
    TmovPagamentos &abrir(const QString &modo = {})
    {
        janela = new TmovPagamentos;
        janela->ModoAbertura = modo;
        return *janela;
    }

    // Defaults describe an open title of 100 due today, unpaid, with no document text and launch
    // type "ORV". Callers use C++20 designated initializers, which must follow this declaration
    // order, so fields are always listed as id, situacao, documento, vencimento, pago,
    // documentoTexto, descontoFixo, lancamento.
    struct Titulo {
        int id;
        const char *situacao = "A";
        double documento = 100;
        QDate vencimento = Hoje;
        double pago = 0;
        const char *documentoTexto = "";
        double descontoFixo = 0;
        const char *lancamento = "ORV";
    };
    // Inserts a real ("R") title on credit account 20 whose launch number equals its key. That is
    // why a search by launch "4" finds title 4. Payment value and date are written only when pago
    // > 0, otherwise both are NULL. For example {.id = 2, .situacao = "B", .pago = 98} stores 98
    // paid on 01/03/2024, which the batch test expects to survive untouched.
    void titulo(const Titulo &t)
    {
        ASSERT_TRUE(db.connection().exec(
            "INSERT INTO ORV_PAGAMENTOS (ID_PAGAMENTO, TP_PAGAMENTO, TP_SITUACAO, TP_LANCAMENTO, ID_LANCAMENTO, "
            "ID_CONTA_CREDITO, CD_CREDITO, VL_DOCUMENTO, DT_VENCIMENTO, VL_PAGAMENTO, DT_PAGAMENTO, "
            "VL_BOLETO_DESCONTO_FIXO, TP_CUSTO, TP_CONTABILIZAR) VALUES (?, 'R', ?, ?, ?, 20, ?, ?, ?, ?, ?, ?, 'N', 'N')",
            {t.id, QString::fromLatin1(t.situacao), QString::fromLatin1(t.lancamento), t.id,
             QString::fromLatin1(t.documentoTexto), t.documento, t.vencimento, t.pago > 0 ? QVariant(t.pago) : QVariant(),
             t.pago > 0 ? QVariant(QDate(2024, 3, 1)) : QVariant(), t.descontoFixo}));
    }
    // Reads straight from the database, not from the window's data set, so it shows what was
    // committed. The tests treat a missing row as an invalid QVariant and a NULL column as a null
    // one, which is how deletion and cleared columns are told apart.
    QVariant coluna(int id, const char *col)
    {
        return valor(QStringLiteral("SELECT %1 FROM ORV_PAGAMENTOS WHERE ID_PAGAMENTO = ?").arg(QLatin1String(col)), {id});
    }
    // A page of the window made current, as a click on its tab does; the
    // page's boxes exist from then on.
    static void pagina(TmovPagamentos &j, QWidget *p)
    {
        j.pcClientes->setCurrentWidget(p);
        // The page's boxes stay null until the page has been current once, so a switch that did
        // not take would leave every later line dereferencing nulls; the assert stops the test
        // there instead.
        ASSERT_EQ(j.pcClientes->currentWidget(), p);
    }
    // "Todos os Pagamentos" with every other filter empty, on the search page
    void limparFiltros(TmovPagamentos &j)
    {
        // The search page must be built before its boxes are touched, since they do not exist
        // until it has been shown.
        pagina(j, j.TabSheet2);
        for (QLineEdit *e : {j.edtSelValor, j.edtSelDocumento, j.edtSelReferencia, j.edtSelLancamento,
                             j.edtSelDataInicial, j.edtSelDataFinal})
            e->clear();
        j.cmbSelFormato->setCurrentIndex(3);
        j.cmbSelCusto->setCurrentIndex(2);
        j.cmbSelContabilizado->setCurrentIndex(2);
    }
    // Walks the window's shared data set from first to end, in the order the search produced,
    // collecting each document number. The cursor ends past the last row, so a test that needs a
    // row afterwards positions with irPara.
    QStringList documentosListados()
    {
        QStringList l;
        DataSet &t = orvanel->tblPagamentos;
        for (t.first(); !t.eof(); t.next()) l << t["CD_CREDITO"].asString();
        return l;
    }
    // Positions the window's data set on one title by key. A title not in the current list fails
    // the test here rather than acting on whatever row was current.
    void irPara(int id) { ASSERT_TRUE(orvanel->tblPagamentos.locate(QStringLiteral("ID_PAGAMENTO"), id)); }

    // Nulls itself when the window is destroyed by any path (delete, deferred delete after close),
    // which keeps TearDown and the tests' own deletes from touching a dead window.
    QPointer<TmovPagamentos> janela;
};

// Title 1 is open at 100 with a fixed discount of 5, so what is left to pay is 95,00. Title 2 is
// settled with 98 paid, so the paid box shows 98,00. The grand total is 95 + 98 = 193,00. Before
// the first search the list is open but holds no rows.
TEST_F(Pagamentos, OpensEmptyAndTotalsTheSearch)
{
    titulo({.id = 1, .documento = 100, .descontoFixo = 5});
    titulo({.id = 2, .situacao = "B", .documento = 100, .pago = 98});
    TmovPagamentos &j = abrir();
    DataSet &t = orvanel->tblPagamentos;
    ASSERT_TRUE(t.isActive());
    EXPECT_TRUE(t.isEmpty());
    EXPECT_EQ(j.stbStatus->panelText(3), QStringLiteral("Pagamentos Reais"));
    // The acceptance panel is disabled while the window only browses; the confirmation test shows
    // it enabled once "Novo" puts the data set in insert.
    EXPECT_FALSE(j.pnlAceite->isEnabled());

    ASSERT_TRUE(j.Selecionar());
    EXPECT_EQ(t.recordCount(), 2);
    EXPECT_EQ(j.edtTotalAPagar->text(), QStringLiteral("95,00"));
    EXPECT_EQ(j.edtTotalPago->text(), QStringLiteral("98,00"));
    EXPECT_EQ(j.edtTotal->text(), QStringLiteral("193,00"));
    // "Baixar Vários", first shown after the search, shows the same totals
    EXPECT_EQ(j.edtLoteValorAPagar, nullptr);
    pagina(j, j.tabBaixarVarios);
    EXPECT_EQ(j.edtLoteValorAPagar->text(), QStringLiteral("95,00"));
    EXPECT_EQ(j.edtLoteValorTotal->text(), QStringLiteral("193,00"));
    // After a search that returned titles, the print button of the search page is available.
    EXPECT_TRUE(j.btnSelecionarImprimir->isEnabled());
}

// Each title has its own due date and document text, so every clause's effect is seen in the order
// of the documents listed. Titles 3 to 6 hold quote, percent and underscore so that typed text is
// matched literally and not as LIKE wildcards. Title 7 is the only settled one.
TEST_F(Pagamentos, SearchClausesBindTheTypedValues)
{
    titulo({.id = 1, .documento = 10, .vencimento = Hoje, .documentoTexto = "NF12"});
    titulo({.id = 2, .documento = 1234.50, .vencimento = Hoje.addDays(-1), .documentoTexto = "XNF1"});
    titulo({.id = 3, .documento = 20, .vencimento = Hoje.addDays(5), .documentoTexto = "A'B%"});
    titulo({.id = 4, .documento = 30, .vencimento = Hoje.addDays(5), .documentoTexto = "A'BC"});
    titulo({.id = 5, .documento = 40, .vencimento = Hoje.addDays(6), .documentoTexto = "A_B"});
    titulo({.id = 6, .documento = 50, .vencimento = Hoje.addDays(6), .documentoTexto = "AXB"});
    titulo({.id = 7, .situacao = "B", .documento = 60, .vencimento = Hoje.addDays(-9), .pago = 60, .documentoTexto = "PG"});
    TmovPagamentos &j = abrir();
    // Each case is a filter applied on top of cleared filters, the documents expected in due-date
    // order, and whether "Imprimir" ends up enabled.
    const struct {
        const char *nome;
        std::function<void(TmovPagamentos &)> filtro;
        QStringList esperados;
        bool imprimir;
    } casos[] = {
        {"overdue", [](TmovPagamentos &w) { w.cmbSelFormato->setCurrentIndex(1); }, {"XNF1"}, true},
        {"open", [](TmovPagamentos &w) { w.cmbSelFormato->setCurrentIndex(0); },
         {"XNF1", "NF12", "A'B%", "A'BC", "A_B", "AXB"}, true},
        {"paid", [](TmovPagamentos &w) { w.cmbSelFormato->setCurrentIndex(2); }, {"PG"}, true},
        {"amount", [](TmovPagamentos &w) { w.edtSelValor->setText(QStringLiteral("1234,50")); }, {"XNF1"}, false},
        {"prefix", [](TmovPagamentos &w) { w.edtSelDocumento->setText(QStringLiteral("NF1")); }, {"NF12"}, true},
        {"quote and percent", [](TmovPagamentos &w) { w.edtSelDocumento->setText(QStringLiteral("A'B%")); }, {"A'B%"}, true},
        {"underscore", [](TmovPagamentos &w) { w.edtSelDocumento->setText(QStringLiteral("A_")); }, {"A_B"}, true},
        {"launch", [](TmovPagamentos &w) { w.edtSelLancamento->setText(QStringLiteral("4")); }, {"A'BC"}, false},
        {"period", [](TmovPagamentos &w) {
             w.edtSelDataInicial->setText(QStringLiteral("25/03/2024"));
             w.edtSelDataFinal->setText(QStringLiteral("25/03/2024"));
         }, {"A'B%", "A'BC"}, true},
    };
    for (const auto &c : casos) {
        // Filters are cleared before each case, so only that case's clause is in force and no
        // earlier value leaks into the next search.
        limparFiltros(j);
        c.filtro(j);
        ASSERT_TRUE(j.Selecionar()) << c.nome;
        QStringList obtidos = documentosListados();
        EXPECT_EQ(obtidos, c.esperados) << c.nome << ": " << obtidos.join(u' ').toStdString();
        EXPECT_EQ(j.btnSelecionarImprimir->isEnabled(), c.imprimir) << c.nome;
    }
    // None of the valid searches shows a message, so the quote and percent reach the search
    // without a statement error.
    EXPECT_TRUE(respostas.texts().isEmpty());

    // a launch number that is not a whole number is refused before any search
    limparFiltros(j);
    j.edtSelLancamento->setText(QStringLiteral("12a"));
    // A launch number with a letter makes Selecionar return false, and the message names the box
    // and repeats the text typed.
    EXPECT_FALSE(j.Selecionar());
    EXPECT_EQ(respostas.texts(), QStringList{QStringLiteral("Lançamento: '12a' não é um valor válido.")});
}

// The window opens on an empty list through the primary key and none of its
// opening statements reads the titles whole; the search by the document
// typed goes through the document's index.
TEST_F(Pagamentos, OpeningAndTheSearchByDocumentGoThroughIndexes)
{
    titulo({.id = 1, .documentoTexto = "NF12"});
    titulo({.id = 2, .vencimento = Hoje.addDays(-1), .documentoTexto = "NF13"});
    titulo({.id = 3, .documentoTexto = "XNF1"});
    // The plan checks read through the same connection the window uses, so the statements observed
    // are the ones actually run while it opens.
    Connection &c = sistema->IBODatabase();
    QStringList lidas;
    // Every statement the window runs while opening is recorded. The observer is removed right
    // after the constructor, so later searches are not collected.
    Plano::observar(c, [&lidas](const QString &sql) { lidas << sql; });
    TmovPagamentos &j = abrir();
    Plano::observar(c, {});
    DataSet &t = orvanel->tblPagamentos;
    ASSERT_FALSE(lidas.isEmpty());
    // The empty list the window opens with must be planned through the payables' primary key
    // index.
    EXPECT_TRUE(Plano::de(c, t.sql()).contains(QLatin1String("PK_ORV_PAGAMENTOS"))) << t.sql().toStdString();
    // Only statements touching payables or receivables are judged. A Firebird plan says NATURAL
    // for a table read in full, and none of them may contain it.
    for (const QString &sql : lidas) {
        if (!sql.contains(QLatin1String("ORV_RECEBIMENTOS")) && !sql.contains(QLatin1String("ORV_PAGAMENTOS"))) continue;
        const QString plano = Plano::de(c, sql);
        EXPECT_FALSE(plano.contains(QLatin1String("NATURAL"))) << sql.toStdString() << "\n" << plano.toStdString();
    }

    const struct {
        const char *digitado;
        QStringList esperados;
    } casos[] = {{"NF1", {"NF13", "NF12"}}, {"NF13", {"NF13"}}, {"Y", {}}};
    for (const auto &k : casos) {
        SCOPED_TRACE(k.digitado);
        limparFiltros(j);
        // Typed with key events, as a user does, so the text reaches the box through its own input
        // handling and not through setText.
        QTest::keyClicks(j.edtSelDocumento, QString::fromLatin1(k.digitado));
        ASSERT_TRUE(j.Selecionar());
        EXPECT_EQ(documentosListados(), k.esperados);
        const QString plano = Plano::de(c, t.sql());
        EXPECT_TRUE(plano.contains(QLatin1String("IX_PAGAMENTOS_DOC_CREDITO"))) << plano.toStdString();
        // the few titles found are sorted by due date, never by walking the
        // due-date index over the whole table
        EXPECT_FALSE(plano.contains(QLatin1String("IX_PAGAMENTOS_VENCIMENTO"))) << plano.toStdString();
    }
}

// Each case pairs a starting situation with a menu action, the answers queued for any question,
// the single message expected (or none) and the situation stored afterwards. Of the cases tried,
// protest and suspension apply only to an open title. Reopening refuses a settled one. Cancelling
// asks first and keeps the title when answered "no".
TEST_F(Pagamentos, SituationChanges)
{
    const struct {
        const char *situacao;
        QAction *TmovPagamentos::*item;
        std::vector<DialogAnswer> respostas;
        const char *mensagem;
        const char *depois;
    } casos[] = {
        {"B", &TmovPagamentos::Aberto1, {}, "Para REABRIR um pagamento você deve MODIFICAR A BAIXA", "B"},
        {"X", &TmovPagamentos::Aberto1, {}, nullptr, "A"},
        {"S", &TmovPagamentos::Aberto1, {}, nullptr, "A"},
        {"B", &TmovPagamentos::Protestado1, {}, "Um pagamento BAIXADO não pode ser PROTESTADO", "B"},
        {"X", &TmovPagamentos::Protestado1, {}, "Um pagamento CANCELADO não pode ser PROTESTADO", "X"},
        {"A", &TmovPagamentos::Protestado1, {}, nullptr, "P"},
        {"B", &TmovPagamentos::Suspenso1, {}, "Um pagamento BAIXADO não pode ser SUSPENSO", "B"},
        {"X", &TmovPagamentos::Suspenso1, {}, "Um pagamento CANCELADO não pode ser SUSPENSO", "X"},
        {"A", &TmovPagamentos::Suspenso1, {}, nullptr, "S"},
        {"B", &TmovPagamentos::Cancelado1, {}, "Um pagamento BAIXADO não pode ser CANCELADO", "B"},
        {"A", &TmovPagamentos::Cancelado1, {DialogAnswer::no()}, "Este pagamento será CANCELADO. Confirma?", "A"},
        {"A", &TmovPagamentos::Cancelado1, {DialogAnswer::yes()}, "Este pagamento será CANCELADO. Confirma?", "X"},
        {"X", &TmovPagamentos::Cancelado1, {DialogAnswer::yes()}, "Este pagamento será CANCELADO. Confirma?", "X"},
    };
    // Each case gets a fresh title with its own key. Since a title's launch number is its key, the
    // search by launch lists exactly that title.
    int id = 0;
    for (const auto &c : casos) {
        ++id;
        // A settled starting title also gets 100 paid, so it looks like a real settlement and not
        // just a letter in the situation column.
        titulo({.id = id, .situacao = c.situacao, .pago = QByteArray(c.situacao) == "B" ? 100.0 : 0.0});
        TmovPagamentos &j = abrir();
        pagina(j, j.TabSheet2);
        j.edtSelLancamento->setText(QString::number(id));
        ASSERT_TRUE(j.Selecionar());
        // Answers are queued before the action because the window asks modally; with no queued
        // answer a cancellation would have nothing to reply.
        respostas.clear();
        for (const DialogAnswer &a : c.respostas) respostas.answer(a);
        (j.*c.item)->trigger();
        // The menu action is reached through a pointer to member, so one loop drives all four
        // items. Already cancelled and answered "yes", the title still gets the question and stays
        // "X".
        EXPECT_EQ(respostas.texts(), c.mensagem ? QStringList{QString::fromUtf8(c.mensagem)} : QStringList()) << id;
        EXPECT_EQ(coluna(id, "TP_SITUACAO").toString(), QLatin1String(c.depois)) << id;
        // Each case uses its own window; the next abrir would otherwise just overwrite the pointer
        // and leave this one alive.
        delete janela.data();
    }
}

// Titles 1 to 3 are refused for three reasons: launched outside "ORV", settled, and cancelled.
// Titles 4 and 5 share launch 4 so that deleting 4 can be seen to leave 5 and its split alone.
TEST_F(Pagamentos, DeletionRules)
{
    titulo({.id = 1, .lancamento = "PLM"});
    titulo({.id = 2, .situacao = "B", .pago = 100});
    titulo({.id = 3, .situacao = "X"});
    titulo({.id = 4});
    titulo({.id = 5});
    Connection &c = db.connection();
    // title 4 has two cost splits and a client's cheque; title 5 is of the same launch
    ASSERT_TRUE(c.exec("UPDATE ORV_PAGAMENTOS SET ID_LANCAMENTO = 4 WHERE ID_PAGAMENTO IN (4, 5)"));
    // Cost splits 1 and 2 belong to title 4 and split 3 to title 5. Deleting 4 must take exactly
    // two splits.
    for (const auto &[custo, pagamento] : {std::pair{1, 4}, {2, 4}, {3, 5}})
        ASSERT_TRUE(c.exec("INSERT INTO ORV_PAGAMENTOS_CUSTOS (ID_CUSTO, ID_PAGAMENTO, VL_PAGAMENTO) VALUES (?, ?, 50)",
                           {custo, pagamento}));
    // Receivable 9 is settled and points at payable 4. The test expects the deletion to cut that
    // link and reopen it ("A").
    ASSERT_TRUE(c.exec("INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, TP_RECEBIMENTO, TP_SITUACAO, ID_PAGAMENTO, "
                       "VL_DOCUMENTO, VL_RECEBIMENTO, DT_RECEBIMENTO) VALUES (9, 'R', 'B', 4, 80, 80, '2024-03-10')"));
    TmovPagamentos &j = abrir();
    ASSERT_TRUE(j.Selecionar());
    const struct {
        int id;
        const char *mensagem;
    } recusas[] = {
        {1, "Este pagamento não foi lançado pelo ORVANEL e não pode ser apagado"},
        {2, "Este pagamento foi BAIXADO e não pode ser apagado"},
        {3, "Este pagamento foi CANCELADO e não pode ser apagado"},
    };
    // Each refusal is a plain message with no question, and all five titles are still in the table
    // after it.
    for (const auto &r : recusas) {
        irPara(r.id);
        respostas.clear();
        j.btnApagar->click();
        EXPECT_EQ(respostas.texts(), QStringList{QString::fromUtf8(r.mensagem)}) << r.id;
        EXPECT_EQ(respostas.last().kind, DialogKind::Plain);
        EXPECT_EQ(contar(QStringLiteral("ORV_PAGAMENTOS")), 5);
    }

    irPara(4);
    respostas.clear();
    // "No" to the question deletes nothing.
    respostas.answerNo();
    j.btnApagar->click();
    EXPECT_EQ(respostas.texts(), QStringList{QStringLiteral("Deseja APAGAR este pagamento?")});
    EXPECT_EQ(contar(QStringLiteral("ORV_PAGAMENTOS")), 5);

    respostas.answerYes();
    j.btnApagar->click();
    // After "yes", title 4 is gone and so are its two splits. Title 5 and its split stay, the
    // receivable loses its link and reopens, and the list drops to 4 rows without a new search.
    EXPECT_FALSE(coluna(4, "ID_PAGAMENTO").isValid());
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ORV_PAGAMENTOS_CUSTOS WHERE ID_PAGAMENTO = 4")).toInt(), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ORV_PAGAMENTOS_CUSTOS WHERE ID_PAGAMENTO = 5")).toInt(), 1);
    EXPECT_EQ(coluna(5, "ID_PAGAMENTO").toInt(), 5);
    EXPECT_TRUE(valor(QStringLiteral("SELECT ID_PAGAMENTO FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = 9")).isNull());
    EXPECT_EQ(valor(QStringLiteral("SELECT TP_SITUACAO FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = 9")).toString(),
              QStringLiteral("A"));
    EXPECT_EQ(orvanel->tblPagamentos.recordCount(), 4);
}

// "Apagar" over a list read before another user changed the title: the
// title is judged as the database holds it inside the deletion's
// transaction, so a title settled, cancelled, paid with a cheque, changed or
// deleted meanwhile is not deleted; the other user's rows, the cost splits
// and the client's cheque tied to it stay as they were.
TEST_F(Pagamentos, DeletionOverAStaleListLeavesWhatAnotherUserSaved)
{
    // Cheque 5 exists so that "put on a cheque meanwhile" can link title 1 to a real cheque, and
    // the refusal names its number 000123.
    ASSERT_TRUE(db.connection().exec("INSERT INTO ORV_CHEQUES (ID_CHEQUE, ID_CONTABANCARIA, CD_CHEQUE, TP_SITUACAO) "
                                     "VALUES (5, 4, '000123', 'A')"));
    const struct {
        const char *caso, *outro, *mensagem;
    } casos[] = {
        {"settled meanwhile",
         "UPDATE ORV_PAGAMENTOS SET TP_SITUACAO = 'B', VL_PAGAMENTO = 100, DT_PAGAMENTO = '2024-03-19', "
         "ID_CONTA_DEBITO = 11 WHERE ID_PAGAMENTO = 1",
         "Este pagamento foi BAIXADO e não pode ser apagado"},
        {"cancelled meanwhile", "UPDATE ORV_PAGAMENTOS SET TP_SITUACAO = 'X' WHERE ID_PAGAMENTO = 1",
         "Este pagamento foi CANCELADO e não pode ser apagado"},
        {"put on a cheque meanwhile", "UPDATE ORV_PAGAMENTOS SET ID_CHEQUE = 5 WHERE ID_PAGAMENTO = 1",
         "Este pagamento está ligado ao cheque 000123 e não pode ser apagado"},
        {"changed meanwhile",
         "UPDATE ORV_PAGAMENTOS SET VL_DOCUMENTO = 150, DT_ATUALIZACAO = '2024-03-20 10:29:00' WHERE ID_PAGAMENTO = 1",
         "Ocorreu uma atualização simultânea de registro.\r\r"
         "Outro usuário gravou este registro depois que você o leu, e nada foi gravado. "
         "Cancele a alteração e leia o registro de novo (reabra a janela ou procure-o outra "
         "vez) para alterá-lo ou apagá-lo sobre o que está gravado."},
        {"deleted meanwhile", "DELETE FROM ORV_PAGAMENTOS WHERE ID_PAGAMENTO = 1",
         "Ocorreu uma atualização simultânea de registro.\r\r"
         "Outro usuário gravou este registro depois que você o leu, e nada foi gravado. "
         "Cancele a alteração e leia o registro de novo (reabra a janela ou procure-o outra "
         "vez) para alterá-lo ou apagá-lo sobre o que está gravado."},
    };
    // A second connection stands in for the other user. Its changes happen after the window read
    // its list and before "Apagar" is pressed.
    auto outro = db.openAnother();
    // everything of the payables' side, to see that nothing of it changed
    auto retrato = [&] {
        // COALESCE turns NULL columns into empty text, since in SQL a concatenation with NULL is
        // NULL and would blank the whole line.
        return valor("SELECT LIST(L, ' | ') FROM (SELECT ID_PAGAMENTO || ';' || TP_SITUACAO || ';' || VL_DOCUMENTO || ';' "
                     "|| COALESCE(VL_PAGAMENTO, '') || ';' || COALESCE(ID_CHEQUE, '') AS L FROM ORV_PAGAMENTOS "
                     "UNION ALL SELECT 'C' || ID_CUSTO || ';' || ID_PAGAMENTO FROM ORV_PAGAMENTOS_CUSTOS "
                     "UNION ALL SELECT 'R' || ID_RECEBIMENTO || ';' || COALESCE(ID_PAGAMENTO, '') || ';' || TP_SITUACAO "
                     "FROM ORV_RECEBIMENTOS)")
            .toString();
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.caso);
        Connection &c = db.connection();
        // Each case starts from the same rows: dependents are cleared before the titles, then
        // titles 1 and 2, a split and a receivable on title 1 are written again.
        for (const char *limpar : {"DELETE FROM ORV_PAGAMENTOS_CUSTOS", "DELETE FROM ORV_RECEBIMENTOS",
                                   "DELETE FROM ORV_PAGAMENTOS"})
            ASSERT_TRUE(c.exec(QString::fromLatin1(limpar)));
        titulo({.id = 1});
        titulo({.id = 2});
        ASSERT_TRUE(c.exec("INSERT INTO ORV_PAGAMENTOS_CUSTOS (ID_CUSTO, ID_PAGAMENTO, VL_PAGAMENTO) VALUES (1, 1, 100)"));
        ASSERT_TRUE(c.exec("INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, TP_RECEBIMENTO, TP_SITUACAO, ID_PAGAMENTO, "
                           "VL_DOCUMENTO, VL_RECEBIMENTO, DT_RECEBIMENTO) VALUES (9, 'R', 'B', 1, 80, 80, '2024-03-10')"));
        TmovPagamentos &j = abrir();
        ASSERT_TRUE(j.Selecionar());
        irPara(1);
        // The other user's change is made only after irPara, so the window holds title 1 exactly
        // as it was read.
        ASSERT_TRUE(outro->exec(QString::fromUtf8(k.outro)));
        const QString depoisDoOutro = retrato();

        respostas.clear();
        respostas.answerYes();
        j.btnApagar->click();
        // Two texts are expected: the confirmation question (answered "yes") and then the refusal,
        // whose wording depends on what the other user did. Both the change and the deletion of
        // the row give the same concurrent-update message.
        EXPECT_EQ(respostas.texts(),
                  (QStringList{QStringLiteral("Deseja APAGAR este pagamento?"), QString::fromUtf8(k.mensagem)}));
        EXPECT_EQ(retrato(), depoisDoOutro);
        // The refusal is an ordinary message; paradas counts program stops and must stay at zero
        // here.
        EXPECT_EQ(paradas, 0);
        // the list now shows the database
        EXPECT_EQ(orvanel->tblPagamentos.recordCount(), valor("SELECT COUNT(*) FROM ORV_PAGAMENTOS").toInt());

        // a title nobody touched is still deleted
        irPara(2);
        respostas.clear();
        respostas.answerYes();
        j.btnApagar->click();
        // Title 2 was untouched by the other user, so the same window, after a refusal on title 1,
        // still deletes it.
        EXPECT_FALSE(coluna(2, "ID_PAGAMENTO").isValid());
        // Each case ends by destroying the window, so the next case reads its list from fresh.
        delete janela.data();
    }
}

// The database refuses the title's deletion (a trigger): the program stops,
// and nothing of the deletion stays: the cost split and the client's cheque
// tied to the title are as they were.
TEST_F(Pagamentos, DeletionRefusedByTheDatabaseLeavesEverything)
{
    titulo({.id = 1});
    Connection &c = db.connection();
    ASSERT_TRUE(c.exec("INSERT INTO ORV_PAGAMENTOS_CUSTOS (ID_CUSTO, ID_PAGAMENTO, VL_PAGAMENTO) VALUES (1, 1, 100)"));
    ASSERT_TRUE(c.exec("INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, TP_RECEBIMENTO, TP_SITUACAO, ID_PAGAMENTO, "
                       "VL_DOCUMENTO, VL_RECEBIMENTO, DT_RECEBIMENTO) VALUES (9, 'R', 'B', 1, 80, 80, '2024-03-10')"));
    // A Firebird exception raised by a BEFORE DELETE trigger makes the database refuse every
    // deletion of a payable in this test.
    ASSERT_TRUE(c.exec("CREATE EXCEPTION E_TESTE 'pagamento preso'"));
    ASSERT_TRUE(c.exec("CREATE TRIGGER TR_TESTE FOR ORV_PAGAMENTOS BEFORE DELETE AS BEGIN EXCEPTION E_TESTE; END"));
    TmovPagamentos &j = abrir();
    ASSERT_TRUE(j.Selecionar());
    irPara(1);
    respostas.answerYes();
    j.btnApagar->click();
    // The refusal from the database counts as one program stop. The title, its split and the
    // receivable read as before, so no part of the deletion was kept.
    EXPECT_EQ(paradas, 1);
    EXPECT_EQ(coluna(1, "TP_SITUACAO").toString(), QStringLiteral("A"));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_PAGAMENTOS_CUSTOS WHERE ID_PAGAMENTO = 1").toInt(), 1);
    // CAST to INTEGER makes the value read "80" rather than a decimal form, so the expected string
    // holds the key, the situation and the amount only.
    EXPECT_EQ(valor("SELECT ID_PAGAMENTO || ';' || TP_SITUACAO || ';' || CAST(VL_RECEBIMENTO AS INTEGER) FROM ORV_RECEBIMENTOS").toString(),
              QStringLiteral("1;B;80"));
}

// "Apagar" on an open payable that a client's cheque paid frees the cheque,
// and so reopens its receivable: a group refused changing settled receivables
// is told so and the payable and the settled cheque stay; a group refused
// only changing settled payables deletes it and the cheque is open again.
TEST_F(Pagamentos, DeletingAPayablePaidByAClientsChequeNeedsTheRightToReopenIt)
{
    titulo({.id = 1});
    Connection &c = db.connection();
    ASSERT_TRUE(c.exec("INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, TP_RECEBIMENTO, TP_SITUACAO, ID_PAGAMENTO, "
                       "VL_DOCUMENTO, VL_RECEBIMENTO, DT_RECEBIMENTO) VALUES (9, 'R', 'B', 1, 80, 80, '2024-03-10')"));
    // Each case names a group, the access codes denied to it, whether the payable is deleted, and
    // receivable 9 as key;situation;amount;date afterwards.
    const struct {
        const char *grupo;
        QStringList negados;
        bool apaga;
        const char *cheque;  // the receivable afterwards
    } casos[] = {
        {"sem alterar recebimentos baixados", {QStringLiteral("02.02.21.99")}, false, "1;B;80;2024-03-10"},
        {"sem alterar pagamentos baixados", {QStringLiteral("02.02.20.20")}, true, ";A;;"},
    };
    TmovPagamentos &j = abrir();
    // Pre-incremented, so the groups are 61 and 62; each case builds its own group and makes it
    // the current one.
    int grupo = 60;
    for (const auto &k : casos) {
        SCOPED_TRACE(k.grupo);
        grupoNegado(*sistema, ++grupo, k.negados);
        // The same window searches again on each case, so the list holds the title as the database
        // has it after the previous case.
        ASSERT_TRUE(j.Selecionar());
        irPara(1);
        respostas.clear();
        respostas.answerYes();
        j.btnApagar->click();
        QStringList ditas{QStringLiteral("Deseja APAGAR este pagamento?")};
        if (!k.apaga) ditas << Direitos::MsgSemAcesso;
        EXPECT_EQ(respostas.texts(), ditas);
        EXPECT_EQ(contar(QStringLiteral("ORV_PAGAMENTOS")), k.apaga ? 0 : 1);
        // Each NULL becomes empty text so a freed receivable still reads as a full line, such as
        // ";A;;".
        EXPECT_EQ(valor("SELECT COALESCE(ID_PAGAMENTO, '') || ';' || TP_SITUACAO || ';' || "
                        "COALESCE(CAST(VL_RECEBIMENTO AS INTEGER), '') || ';' || COALESCE(CAST(DT_RECEBIMENTO AS DATE), '') "
                        "FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = 9")
                      .toString(),
                  QString::fromLatin1(k.cheque));
    }
}

// A name typed into a lookup of the payable and answered "Sim" is added to its
// registry only for a group that may add there: the "Cadastro" menu, the
// registry's item and, for suppliers, their "Adicionar".  A refused door says
// so and adds nothing.  The payables' import adds its unknown suppliers
// through the same door.
TEST_F(Pagamentos, ANameTypedIntoALookupIsAddedOnlyWithTheRegistryRights)
{
    // The four lookups that can add a name, with the table and column where an added name is
    // counted.
    const struct {
        DBLookupCombo *TmovPagamentos::*combo;
        QString tabela, coluna;
    } portas[] = {
        {&TmovPagamentos::cmbFavorecido, QStringLiteral("ORV_FORNECEDORES"), QStringLiteral("TX_NOME")},
        {&TmovPagamentos::cmbTipoDocumento, QStringLiteral("ORV_TIPOSDOCUMENTOS"), QStringLiteral("TX_DESCRICAO")},
        {&TmovPagamentos::cmbFormaCredito, QStringLiteral("ORV_FORMASPAGAMENTO"), QStringLiteral("TX_DESCRICAO")},
        {&TmovPagamentos::cmbTipoPagamento, QStringLiteral("ORV_TIPOSPAGAMENTO"), QStringLiteral("TX_DESCRICAO")},
    };
    const QStringList todas{QStringLiteral("ORV_FORNECEDORES"), QStringLiteral("ORV_TIPOSDOCUMENTOS"),
                            QStringLiteral("ORV_FORMASPAGAMENTO"), QStringLiteral("ORV_TIPOSPAGAMENTO")};
    // Each group names the codes denied and the tables whose addition must be refused. Without the
    // "Cadastro" menu all four are refused, and without the suppliers' "Adicionar" only suppliers
    // are. Without the forms' registry only forms are refused. Without adding clients nothing here
    // is refused.
    const struct {
        const char *grupo;
        QStringList negados, recusadas;
    } casos[] = {
        {"todos os direitos", {}, {}},
        {"sem o menu Cadastro", {QStringLiteral("ORV.01")}, todas},
        {"sem adicionar fornecedores", {QStringLiteral("02.01.06.01")}, {QStringLiteral("ORV_FORNECEDORES")}},
        {"sem formas de pagamento", {QStringLiteral("ORV.01.08")}, {QStringLiteral("ORV_FORMASPAGAMENTO")}},
        {"sem adicionar clientes", {QStringLiteral("02.01.05.01")}, {}},
    };
    // new rows get keys past those of the fixture
    for (const char *tabela : {"ORV_FORMASPAGAMENTO", "ORV_TIPOSDOCUMENTOS", "ORV_TIPOSPAGAMENTO"})
        ASSERT_TRUE(db.connection().exec("INSERT INTO SIS_CODIGOS (TX_TABELA, ID_CODIGO) VALUES (?, 100)",
                                         {QString::fromLatin1(tabela)}));
    QTemporaryDir pasta;
    sistema->Modulo = QStringLiteral("ORVANEL");
    TmovPagamentos &j = abrir();
    DataSet &t = orvanel->tblPagamentos;
    // n keeps counting across groups, so every typed name, like "ZULU 7", is new and its count is
    // exactly 0 or 1.
    int grupo = 70, n = 0;
    for (const auto &k : casos) {
        SCOPED_TRACE(k.grupo);
        grupoNegado(*sistema, ++grupo, k.negados);
        // The window is made active so the simulated keys and presses reach it; "Novo" then puts
        // the title in insert for the lookups.
        Digitacao::ativar(&j);
        Digitacao::pressionar(j.btnNovo);
        ASSERT_EQ(t.state(), DataSetState::Insert);
        for (const auto &p : portas) {
            const QString nome = QStringLiteral("ZULU %1").arg(++n);
            respostas.clear();
            respostas.answerYes();
            // An unknown name typed into the lookup brings the "add it?" question, answered "yes".
            // A refused table stores nothing and shows the no-access text once.
            Digitacao::digitar((j.*p.combo)->comboBox(), nome);
            const bool recusada = k.recusadas.contains(p.tabela);
            EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(p.tabela, p.coluna), {nome}).toInt(),
                      recusada ? 0 : 1)
                << p.tabela.toStdString();
            EXPECT_EQ(respostas.texts().count(Direitos::MsgSemAcesso), recusada ? 1 : 0) << p.tabela.toStdString();
        }
        // The insert is cancelled before the import so the import runs on a window that is only
        // browsing.
        t.cancel();

        // the import: a payable of a supplier it does not know
        const QString arquivo = pasta.filePath(QStringLiteral("pagamentos%1.txt").arg(grupo));
        {
            QFile f(arquivo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QStringLiteral("TX_FORNECEDOR\tCD_CREDITO\tVL_DOCUMENTO\r\nIMPORTADO %1\tI%1\t10,00\r\n").arg(grupo).toLatin1());
        }
        const int pagamentos = contar(QStringLiteral("ORV_PAGAMENTOS"));
        respostas.clear();
        const bool recusada = k.recusadas.contains(QStringLiteral("ORV_FORNECEDORES"));
        // The import returns false when the supplier cannot be added. In that case neither the
        // supplier nor the payable is stored, and the no-access text is shown once.
        EXPECT_EQ(j.ImportarArquivo(arquivo), !recusada);
        EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_FORNECEDORES WHERE TX_NOME = ?", {QStringLiteral("IMPORTADO %1").arg(grupo)}).toInt(),
                  recusada ? 0 : 1);
        EXPECT_EQ(contar(QStringLiteral("ORV_PAGAMENTOS")), pagamentos + (recusada ? 0 : 1));
        EXPECT_EQ(respostas.texts().count(Direitos::MsgSemAcesso), recusada ? 1 : 0);
    }
}

// A paid amount settles a payable as its payment date does: the import of a
// payable paid with no payment date, whole or in part, needs the right to
// settle payables.  A group refused it is told so and nothing of the line is
// stored (no settled title, no remainder); a group that may settle stores it
// settled, and the part payment leaves its remainder open.
TEST_F(Pagamentos, ImportingAPaidPayableNeedsTheRightToSettleWithOrWithoutItsDate)
{
    // The group refused the right to settle payables gets nothing stored and one no-access text
    // per line. The group with all rights stores each line.
    const struct {
        const char *grupo;
        QStringList negados;
        bool grava;
    } casos[] = {
        {"sem baixar pagamentos", {QStringLiteral("02.02.20.06")}, false},
        {"todos os direitos", {}, true},
    };
    // The three lines are paid whole without a payment date, paid in part without a date, and
    // dated with no paid amount. Stored titles are read as situation;document value;paid, ordered
    // by key.
    const struct {
        const char *linha, *documento;
        QStringList titulos;  // situation;document value;paid, by key, when stored
    } linhas[] = {
        {"001\tP%1\t10/04/2024\t\t100,00\t100,00", "P%1", {QStringLiteral("B;100;100")}},
        {"001\tQ%1\t10/04/2024\t\t100,00\t60,00", "Q%1", {QStringLiteral("B;60;60"), QStringLiteral("A;40;")}},
        {"001\tR%1\t10/04/2024\t05/04/2024\t100,00\t", "R%1", {QStringLiteral("B;100;")}},
    };
    QTemporaryDir pasta;
    TmovPagamentos &j = abrir();
    int grupo = 100;
    for (const auto &k : casos) {
        SCOPED_TRACE(k.grupo);
        grupoNegado(*sistema, ++grupo, k.negados);
        for (const auto &l : linhas) {
            SCOPED_TRACE(l.linha);
            // One file per group reused for every line, opened with Truncate, so each import reads
            // the header and only the current line.
            const QString arquivo = pasta.filePath(QStringLiteral("pagos%1.txt").arg(grupo));
            {
                QFile f(arquivo);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                f.write("CD_FORNECEDOR\tCD_CREDITO\tDT_VENCIMENTO\tDT_PAGAMENTO\tVL_DOCUMENTO\tVL_PAGAMENTO\r\n");
                // The line's %1 becomes the group number, making documents like "P102" unique per
                // group and line.
                f.write(QString::fromLatin1(l.linha).arg(grupo).toLatin1() + "\r\n");
            }
            const int antes = contar(QStringLiteral("ORV_PAGAMENTOS"));
            respostas.clear();
            EXPECT_EQ(j.ImportarArquivo(arquivo), k.grava);
            EXPECT_EQ(respostas.texts(), k.grava ? QStringList() : QStringList{Direitos::MsgSemAcesso});
            const QString documento = QString::fromLatin1(l.documento).arg(grupo);
            QStringList gravados;
            Query q(db.connection());
            // Selected by document number and ordered by key, so the result shows the split of a
            // part payment in the order it was stored.
            ASSERT_TRUE(q.exec(QStringLiteral("SELECT TP_SITUACAO || ';' || CAST(VL_DOCUMENTO AS INTEGER) || ';' || "
                                              "COALESCE(CAST(VL_PAGAMENTO AS INTEGER), '') FROM ORV_PAGAMENTOS "
                                              "WHERE CD_CREDITO = ? ORDER BY ID_PAGAMENTO"),
                               {documento}));
            while (q.next()) gravados << q.value(0).toString();
            EXPECT_EQ(gravados, k.grava ? l.titulos : QStringList());
            // The table grows by exactly the titles found by this document, so the import stored
            // nothing under any other number.
            EXPECT_EQ(contar(QStringLiteral("ORV_PAGAMENTOS")), antes + int(gravados.size()));
        }
    }
}

// Only open title 1 should be settled: settled title 2 and cancelled title 3 must come out of the
// batch unchanged.
TEST_F(Pagamentos, BatchSettlesOnlyOpenTitles)
{
    titulo({.id = 1, .documento = 100});
    titulo({.id = 2, .situacao = "B", .documento = 100, .pago = 98});
    titulo({.id = 3, .situacao = "X", .documento = 70});
    TmovPagamentos &j = abrir();
    ASSERT_TRUE(j.Selecionar());
    pagina(j, j.tabBaixarVarios);
    // The batch settles with the date and bank account chosen on its page.
    j.edtBaixaData->setDate(QDate(2024, 3, 15));
    j.cmbBaixaConta->setValue(10);
    j.btnBaixarTodos->click();

    // The open title is settled for its whole 100 on 15/03 against account 10. Title 2 keeps its
    // 98 of 01/03 and no debit account. Cancelled title 3 stays unpaid.
    EXPECT_EQ(coluna(1, "TP_SITUACAO").toString(), QStringLiteral("B"));
    EXPECT_DOUBLE_EQ(coluna(1, "VL_PAGAMENTO").toDouble(), 100.0);
    EXPECT_EQ(coluna(1, "DT_PAGAMENTO").toDate(), QDate(2024, 3, 15));
    EXPECT_EQ(coluna(1, "ID_CONTA_DEBITO").toInt(), 10);
    EXPECT_DOUBLE_EQ(coluna(2, "VL_PAGAMENTO").toDouble(), 98.0);
    EXPECT_EQ(coluna(2, "DT_PAGAMENTO").toDate(), QDate(2024, 3, 1));
    EXPECT_TRUE(coluna(2, "ID_CONTA_DEBITO").isNull());
    EXPECT_TRUE(coluna(3, "VL_PAGAMENTO").isNull());
    // After the batch only cancelled title 3 is left unsettled in the list, and the to-pay box
    // shows its 70,00.
    EXPECT_EQ(j.edtLoteValorAPagar->text(), QStringLiteral("70,00"));

    // a double click on a settled row of the grid reopens it, booking date included
    ASSERT_TRUE(db.connection().exec("UPDATE ORV_PAGAMENTOS SET DT_DEBITO = '2024-03-15' WHERE ID_PAGAMENTO = 1"));
    ASSERT_TRUE(j.Selecionar());
    irPara(1);
    // Reopening clears all four settlement columns and sets the title back to "A".
    j.grdPagamentosDblClick(true);
    EXPECT_EQ(coluna(1, "TP_SITUACAO").toString(), QStringLiteral("A"));
    for (const char *c : {"DT_PAGAMENTO", "VL_PAGAMENTO", "DT_DEBITO", "ID_CONTA_DEBITO"})
        EXPECT_TRUE(coluna(1, c).isNull()) << c;
}

// "Baixar Todos" over a list read before another user settled, changed or
// deleted some of its titles: those are left exactly as the other user left
// them and listed at the end with their numbers; the rest are settled.
TEST_F(Pagamentos, BatchOverAStaleListLeavesWhatAnotherUserSaved)
{
    // Titles 1 to 3 have document texts because the closing message names titles by document.
    // Title 4 is the one nobody touches.
    titulo({.id = 1, .documento = 200, .documentoTexto = "NF-101"});
    titulo({.id = 2, .documento = 80, .documentoTexto = "NF-102"});
    titulo({.id = 3, .documento = 70, .documentoTexto = "NF-103"});
    titulo({.id = 4, .documento = 50});
    TmovPagamentos &j = abrir();
    ASSERT_TRUE(j.Selecionar());

    // another computer, after the list was read
    auto outro = db.openAnother();
    // The other user settles 1 (150 paid plus 50 discount, on cash account 11), changes 2's value
    // from 80 to 85 and deletes 3. All three happen after the window read its list.
    ASSERT_TRUE(outro->exec("UPDATE ORV_PAGAMENTOS SET TP_SITUACAO = 'B', DT_PAGAMENTO = '2024-03-01', "
                            "VL_PAGAMENTO = 150, VL_DESCONTO = 50, ID_CONTA_DEBITO = 11 WHERE ID_PAGAMENTO = 1"));
    ASSERT_TRUE(outro->exec("UPDATE ORV_PAGAMENTOS SET VL_DOCUMENTO = 85 WHERE ID_PAGAMENTO = 2"));
    ASSERT_TRUE(outro->exec("DELETE FROM ORV_PAGAMENTOS WHERE ID_PAGAMENTO = 3"));

    pagina(j, j.tabBaixarVarios);
    j.edtBaixaData->setDate(QDate(2024, 3, 18));
    j.cmbBaixaConta->setValue(10);
    respostas.clear();
    j.btnBaixarTodos->click();

    // Title 1 keeps the other user's settlement in every column, title 2 stays open with 85 and no
    // payment, title 3 stays deleted, and only title 4 is settled on 18/03.
    EXPECT_EQ(coluna(1, "TP_SITUACAO").toString(), QStringLiteral("B"));
    EXPECT_DOUBLE_EQ(coluna(1, "VL_PAGAMENTO").toDouble(), 150.0);
    EXPECT_EQ(coluna(1, "DT_PAGAMENTO").toDate(), QDate(2024, 3, 1));
    EXPECT_EQ(coluna(1, "ID_CONTA_DEBITO").toInt(), 11);
    EXPECT_EQ(coluna(2, "TP_SITUACAO").toString(), QStringLiteral("A"));
    EXPECT_DOUBLE_EQ(coluna(2, "VL_DOCUMENTO").toDouble(), 85.0);
    EXPECT_TRUE(coluna(2, "VL_PAGAMENTO").isNull());
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ORV_PAGAMENTOS WHERE ID_PAGAMENTO = 3")).toInt(), 0);
    EXPECT_EQ(coluna(4, "TP_SITUACAO").toString(), QStringLiteral("B"));
    EXPECT_EQ(coluna(4, "DT_PAGAMENTO").toDate(), QDate(2024, 3, 18));
    // One message lists the skipped titles by document number, one per "\r" line, each with what
    // the other user did. Title 4, settled, is not in it.
    EXPECT_EQ(respostas.texts(),
              QStringList{QStringLiteral("Os títulos abaixo não foram baixados: foram alterados por outro usuário depois que "
                                         "a lista foi lida.\r\rNF-101 - baixado ou mudado de situação por outro usuário\r"
                                         "NF-102 - alterado por outro usuário\rNF-103 - excluído por outro usuário")});
}

TEST_F(Pagamentos, ImportCreatesSuppliersAndSkipsStoredDocuments)
{
    // "D0" is already stored, so the file's line with D0 must be skipped.
    titulo({.id = 1, .documentoTexto = "D0"});
    QTemporaryDir pastaArquivo;
    const QString arquivo = pastaArquivo.filePath(QStringLiteral("pagamentos.txt"));
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The header names the columns, and an unknown column (COLUNA_ESTRANHA) is expected to be
        // ignored. The second data line has one field fewer than the header and is still read. The
        // third has no supplier, an expense code that exists nowhere, and interest 1,50.
        f.write("CD_FORNECEDOR\tTX_FORNECEDOR\tCD_CREDITO\tDT_VENCIMENTO\tVL_DOCUMENTO\tVL_JUROS\tCD_PLANOCONTA\t"
                "CD_CONTACORRENTE\tTX_DESCRICAO\tCOLUNA_ESTRANHA\r\n"
                "999\tNOVO FORNECEDOR\tD1\t10/04/2024\t150,25\t0\t3.01\t12345\tALUGUEL\tx\r\n"
                "001\tFORNECEDOR X\tD0\t11/04/2024\t10,00\t\t\t\tREPETIDO\r\n"
                "\t\tD2\t12/04/2024\t20,00\t1,50\tNAO EXISTE\t\tSEM FORNECEDOR\r\n");
    }
    TmovPagamentos &j = abrir();
    // Taken before the import so the test can check that destroying the window gives it back
    // unchanged.
    const QString contextoAntes = orvanel->ContextoEdicao;
    // The file dialog is answered with the path; exactly one request, with the import's title and
    // text-file filter, is expected.
    respostas.answerFile(arquivo);
    j.ImportarPagamentos1->trigger();
    ASSERT_EQ(respostas.count(), 1);
    EXPECT_EQ(respostas.requests()[0].title, QStringLiteral("Importar Pagamentos"));
    EXPECT_EQ(respostas.requests()[0].file.filter, QStringLiteral("Arquivo Texto (*.txt)|*.txt"));

    // Three titles: D0 from the fixture, plus D1 and D2 from the file. The repeated D0 line added
    // nothing.
    EXPECT_EQ(contar(QStringLiteral("ORV_PAGAMENTOS")), 3);
    // Supplier 999 is created with a chart account of its own. That account is what D1 gets as its
    // credit account, and suppliers total 2, the fixture's and the new one.
    const QVariant novaConta =
        valor(QStringLiteral("SELECT ID_PLANOCONTA FROM ORV_FORNECEDORES WHERE CD_FORNECEDOR = '999'"));
    ASSERT_FALSE(novaConta.isNull());
    EXPECT_EQ(valor(QStringLiteral("SELECT TX_NOME FROM ORV_FORNECEDORES WHERE CD_FORNECEDOR = '999'")).toString(),
              QStringLiteral("NOVO FORNECEDOR"));
    EXPECT_EQ(contar(QStringLiteral("ORV_FORNECEDORES")), 2);
    const int d1 = valor(QStringLiteral("SELECT ID_PAGAMENTO FROM ORV_PAGAMENTOS WHERE CD_CREDITO = 'D1'")).toInt();
    // D1's account codes resolve through the fixture: bank number 12345 gives debit account 10,
    // and code "3.01" gives expense account 30. Interest "0" is stored as NULL, and 150,25 and
    // 10/04/2024 are read with comma and day-first.
    EXPECT_EQ(coluna(d1, "ID_CONTA_CREDITO"), novaConta);
    EXPECT_EQ(coluna(d1, "ID_CONTA_DEBITO").toInt(), 10);
    EXPECT_EQ(coluna(d1, "ID_CONTA_DESPESA").toInt(), 30);
    EXPECT_TRUE(coluna(d1, "VL_JUROS").isNull());
    EXPECT_DOUBLE_EQ(coluna(d1, "VL_DOCUMENTO").toDouble(), 150.25);
    EXPECT_EQ(coluna(d1, "DT_VENCIMENTO").toDate(), QDate(2024, 4, 10));
    EXPECT_EQ(coluna(d1, "TP_LANCAMENTO").toString(), QStringLiteral("ORV"));
    // D2 had no supplier and an unknown expense code, so both accounts stay NULL; its interest
    // 1,50 is kept as 1.5.
    const int d2 = valor(QStringLiteral("SELECT ID_PAGAMENTO FROM ORV_PAGAMENTOS WHERE CD_CREDITO = 'D2'")).toInt();
    EXPECT_TRUE(coluna(d2, "ID_CONTA_CREDITO").isNull());
    EXPECT_TRUE(coluna(d2, "ID_CONTA_DESPESA").isNull());
    EXPECT_DOUBLE_EQ(coluna(d2, "VL_JUROS").toDouble(), 1.5);

    // the same file again: every document is stored, and the supplier is found by its code
    respostas.answerFile(arquivo);
    // The same file again adds nothing: every document is already stored, and supplier 999 is
    // found by its code instead of created twice.
    j.ImportarPagamentos1->trigger();
    EXPECT_EQ(contar(QStringLiteral("ORV_PAGAMENTOS")), 3);
    EXPECT_EQ(contar(QStringLiteral("ORV_FORNECEDORES")), 2);

    // Destroying the window must put back the edit context it found when it opened.
    delete janela.data();
    EXPECT_EQ(orvanel->ContextoEdicao, contextoAntes);
}

TEST_F(Pagamentos, NewSupplierFromThePayeeLookup)
{
    // A context value set before opening, which the window must give back when it is closed and
    // destroyed.
    orvanel->ContextoEdicao = QStringLiteral("Z");
    TmovPagamentos &j = abrir();
    j.btnNovo->click();
    DataSet &t = orvanel->tblPagamentos;
    ASSERT_EQ(t.state(), DataSetState::Insert);
    respostas.answerYes();
    // "Yes" to the question adds the supplier with a chart account and at once puts that account
    // in the title's credit account. The account can also be found in the credit accounts' list.
    EXPECT_TRUE(j.NovoFornecedor(QStringLiteral("FORNECEDOR NOVO")));
    EXPECT_EQ(respostas.texts(),
              QStringList{QStringLiteral("O Fornecedor \"FORNECEDOR NOVO\" não está cadastrado.\r"
                                         "Deseja cadastrá-lo automaticamente?")});
    const QVariant conta = valor(QStringLiteral("SELECT ID_PLANOCONTA FROM ORV_FORNECEDORES WHERE TX_NOME = 'FORNECEDOR NOVO'"));
    ASSERT_FALSE(conta.isNull());
    EXPECT_EQ(t["ID_CONTA_CREDITO"].value().toInt(), conta.toInt());
    EXPECT_TRUE(orvanel->tblContasCredito.locate(QStringLiteral("ID_PLANOCONTA"), conta));

    respostas.clear();
    respostas.answerNo();
    // "No" returns false and adds nothing, so the suppliers stay two: the fixture's and the one
    // just added.
    EXPECT_FALSE(j.NovoFornecedor(QStringLiteral("OUTRO")));
    EXPECT_EQ(contar(QStringLiteral("ORV_FORNECEDORES")), 2);
    t.cancel();
    j.close();
    liberar();
    EXPECT_EQ(orvanel->ContextoEdicao, QStringLiteral("Z"));
    // After closing, the shared payables data set is back on its plain statement for real titles
    // ordered by due date.
    EXPECT_EQ(orvanel->tblPagamentos.sql(), QStringLiteral("SELECT * FROM ORV_PAGAMENTOS WHERE TP_PAGAMENTO = 'R' ORDER BY DT_VENCIMENTO"));
}

// The proposed paid amount adds the bank fee to the document: 100 + 2,50 fee + 1 interest + 2 fine
// - 0,50 discount = 105.
TEST_F(Pagamentos, PaidAmountProposalCountsTheBankFee)
{
    TmovPagamentos &j = abrir();
    j.btnNovo->click();
    DataSet &t = orvanel->tblPagamentos;
    t["VL_DOCUMENTO"].setAsFloat(100);
    t["VL_BOLETO_TAXA"].setAsFloat(2.5);
    t["VL_JUROS"].setAsFloat(1);
    t["VL_MULTA"].setAsFloat(2);
    t["VL_DESCONTO"].setAsFloat(0.5);
    j.ProporValorPago();
    EXPECT_DOUBLE_EQ(t["VL_PAGAMENTO"].asFloat(), 105.0);
    t["PR_BOLETO_DESCONTO_FIXO"].setAsFloat(5);
    t["VL_DOCUMENTO"].setAsFloat(200);
    // The percentage is applied to the current document value: 5% of 200 gives a fixed discount of
    // 10.
    j.CalcularPercentual("PR_BOLETO_DESCONTO_FIXO", "VL_BOLETO_DESCONTO_FIXO");
    EXPECT_DOUBLE_EQ(t["VL_BOLETO_DESCONTO_FIXO"].asFloat(), 10.0);
    t.cancel();
}

TEST_F(Pagamentos, OpeningModesPresetTheDayOfTheAccount)
{
    // The bank account 4 and cash account 6 data sets are opened and positioned, and their
    // movement tables opened, before any window. The opening modes read from these current rows.
    ASSERT_TRUE(orvanel->tblContasBancarias.open());
    ASSERT_TRUE(orvanel->tblContasBancarias.locate(QStringLiteral("ID_CONTABANCARIA"), 4));
    ASSERT_TRUE(orvanel->tblBancario.open());
    ASSERT_TRUE(orvanel->tblContasCaixa.open());
    ASSERT_TRUE(orvanel->tblContasCaixa.locate(QStringLiteral("ID_CONTACAIXA"), 6));
    ASSERT_TRUE(orvanel->tblCaixa.open());

    {
        // CAIXA mode takes effect on "Novo". The new title gets the cash account's chart account
        // 11, the cash day 19/03 as both due and payment date, and the configured cash payment
        // form 2.
        TmovPagamentos &j = abrir(QStringLiteral("CAIXA"));
        j.btnNovo->click();
        DataSet &t = orvanel->tblPagamentos;
        ASSERT_EQ(t.state(), DataSetState::Insert);
        EXPECT_EQ(t["ID_CONTA_DEBITO"].asInteger(), 11);
        EXPECT_EQ(t["DT_VENCIMENTO"].asDate(), QDate(2024, 3, 19));
        EXPECT_EQ(t["DT_PAGAMENTO"].asDate(), QDate(2024, 3, 19));
        EXPECT_EQ(t["ID_FORMA_DEBITO"].asInteger(), 2);
        t.cancel();
        delete janela.data();
    }

    TmovPagamentos &j = abrir(QStringLiteral("BANCARIO"));
    // BANCARIO mode enters insert on show alone, with bank chart account 10 and the bank day
    // 18/03.
    j.show();
    DataSet &t = orvanel->tblPagamentos;
    ASSERT_EQ(t.state(), DataSetState::Insert);
    EXPECT_EQ(t["ID_CONTA_DEBITO"].asInteger(), 10);
    EXPECT_EQ(t["DT_VENCIMENTO"].asDate(), QDate(2024, 3, 18));
    EXPECT_EQ(t["DT_PAGAMENTO"].asDate(), QDate(2024, 3, 18));
    t["ID_CONTA_CREDITO"].setAsInteger(20);
    t["VL_DOCUMENTO"].setAsFloat(50);
    t["VL_PAGAMENTO"].setAsFloat(50);
    // With a supplier, value and paid amount filled, "Confirmar" stores the title settled on
    // account 10 and 18/03 with no message.
    j.btnConfirmar->click();
    EXPECT_TRUE(respostas.texts().isEmpty()) << respostas.texts().join(u'|').toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ORV_PAGAMENTOS WHERE TP_SITUACAO = 'B' AND ID_CONTA_DEBITO = 10 "
                                   "AND DT_PAGAMENTO = '2024-03-18'"))
                  .toInt(),
              1);
    liberar();
    // After confirming, the window closes itself through a deferred deletion, so once those are
    // delivered the pointer is null.
    EXPECT_TRUE(janela.isNull());
}

TEST_F(Pagamentos, TradeNameChoiceIsKeptPerUser)
{
    {
        // By default the name lookup shows and the trade-name lookup is hidden; the menu item
        // swaps them and NomeFantasia then reports the choice.
        TmovPagamentos &j = abrir();
        j.show();
        EXPECT_FALSE(j.cmbFavorecido->isHidden());
        EXPECT_TRUE(j.cmbFavorecidoFantasia->isHidden());
        j.mnuFavorecidoNomeFantasia->trigger();
        EXPECT_TRUE(j.cmbFavorecido->isHidden());
        EXPECT_TRUE(j.NomeFantasia());
        j.close();
        liberar();
    }
    // A second window for the same user opens on the trade-name lookup with the menu item checked,
    // so the choice outlived the first window.
    TmovPagamentos &j = abrir();
    j.show();
    EXPECT_TRUE(j.NomeFantasia());
    EXPECT_FALSE(j.cmbFavorecidoFantasia->isHidden());
    EXPECT_TRUE(j.mnuFavorecidoNomeFantasia->isChecked());
}

TEST_F(Pagamentos, ConfirmationRunsTheSettlementChecks)
{
    TmovPagamentos &j = abrir();
    j.btnNovo->click();
    DataSet &t = orvanel->tblPagamentos;
    ASSERT_EQ(t.state(), DataSetState::Insert);
    // In insert both the acceptance and the settlement panels are enabled, and the launch type is
    // preset to "ORV".
    EXPECT_TRUE(j.pnlAceite->isEnabled());
    EXPECT_TRUE(j.pnlBaixa->isEnabled());
    EXPECT_EQ(t["TP_LANCAMENTO"].asString(), QStringLiteral("ORV"));

    // a title without value is refused and stays in edit
    t["ID_CONTA_CREDITO"].setAsInteger(20);
    t["DT_VENCIMENTO"].setAsDate(QDate(2024, 3, 24));
    // With a supplier and a due date but no value, "Confirmar" is refused and the title stays in
    // insert with its panels open.
    j.btnConfirmar->click();
    EXPECT_EQ(respostas.texts(), QStringList{QStringLiteral("Não é possível confirmar um PAGAMENTO SEM VALOR.")});
    EXPECT_EQ(t.state(), DataSetState::Insert);
    EXPECT_TRUE(j.pnlAceite->isEnabled());

    // an open title is stored; the display follows it
    respostas.clear();
    t["VL_DOCUMENTO"].setAsFloat(80);
    j.btnConfirmar->click();
    EXPECT_TRUE(respostas.texts().isEmpty()) << respostas.texts().join(u'|').toStdString();
    // Once stored open, the data set browses and the acceptance panel closes. The day box shows
    // DOM because 24/03/2024 is a Sunday. Panel 2 shows the key padded to five digits, so key 101
    // reads "Nº 00101".
    EXPECT_EQ(t.state(), DataSetState::Browse);
    EXPECT_FALSE(j.pnlAceite->isEnabled());
    const int id = t["ID_PAGAMENTO"].asInteger();
    EXPECT_EQ(coluna(id, "TP_SITUACAO").toString(), QStringLiteral("A"));
    EXPECT_EQ(j.edtDia->text(), QStringLiteral("DOM"));   // 24/03/2024
    EXPECT_EQ(j.stbStatus->panelText(2), QStringLiteral("Nº %1").arg(id, 5, 10, QLatin1Char('0')));
    // Cheques can be attached while the title is open.
    EXPECT_TRUE(j.tabCheques->isEnabled());

    // settled on its due date: the title goes to "B" with no question
    j.btnModificar->click();
    ASSERT_EQ(t.state(), DataSetState::Edit);
    t["ID_CONTA_DEBITO"].setAsInteger(10);
    // Settling on the due date copies the due date, 24/03, into the payment date and the document
    // value, 80, into the paid amount. With a debit account set, "Confirmar" then stores "B"
    // without any question.
    j.BaixaVencimento();
    EXPECT_EQ(t["DT_PAGAMENTO"].asDate(), QDate(2024, 3, 24));
    EXPECT_DOUBLE_EQ(t["VL_PAGAMENTO"].asFloat(), 80.0);
    j.btnConfirmar->click();
    EXPECT_TRUE(respostas.texts().isEmpty()) << respostas.texts().join(u'|').toStdString();
    EXPECT_EQ(coluna(id, "TP_SITUACAO").toString(), QStringLiteral("B"));
    // A settled title no longer accepts cheques, so their page is disabled.
    EXPECT_FALSE(j.tabCheques->isEnabled());
}

TEST_F(Pagamentos, LookupsListActiveRowsWhileFocusedAndCopyTheAccountFlags)
{
    Connection &c = db.connection();
    // Expense account 31 carries both flags as "S", so copying them into a new title can be seen.
    // Payment form 3 is inactive.
    ASSERT_TRUE(c.exec("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, CD_CLASSIFICACAO, TX_TITULO, TP_CONTA, TP_GRUPO, "
                       "TP_SITUACAO, TP_CONTABILIZAR, TP_CUSTO) VALUES (31, '4.2', 'ALUGUEL', 'A', 'D', 'A', 'S', 'S')"));
    ASSERT_TRUE(c.exec("INSERT INTO ORV_FORMASPAGAMENTO (ID_FORMAPAGAMENTO, TX_DESCRICAO, TP_SITUACAO) VALUES (3, 'VELHA', 'I')"));
    TmovPagamentos &j = abrir();
    DataSet &formas = orvanel->tblFormasPagamento;
    ASSERT_TRUE(formas.refresh());
    // The forms' list holds both rows until the lookup takes focus. While it is focused only the
    // active form is listed, and when focus leaves both come back.
    EXPECT_EQ(formas.recordCount(), 2);
    emit j.cmbFormaCredito->entered();
    EXPECT_EQ(formas.recordCount(), 1);
    emit j.cmbFormaCredito->exited();
    EXPECT_EQ(formas.recordCount(), 2);

    j.btnNovo->click();
    DataSet &t = orvanel->tblPagamentos;
    ASSERT_TRUE(orvanel->tblContasDespesas.refresh());
    t["ID_CONTA_DESPESA"].setAsInteger(31);
    // Leaving the expense lookup copies the chosen account's TP_CONTABILIZAR and TP_CUSTO into the
    // title.
    emit j.cmbContaDespesa->exited();
    EXPECT_EQ(t["TP_CONTABILIZAR"].asString(), QStringLiteral("S"));
    EXPECT_EQ(t["TP_CUSTO"].asString(), QStringLiteral("S"));
    t.cancel();
}

TEST_F(Pagamentos, DocumentAlreadyStoredIsWarned)
{
    titulo({.id = 1, .documentoTexto = "NF-77"});
    TmovPagamentos &j = abrir();
    j.btnNovo->click();
    DataSet &t = orvanel->tblPagamentos;
    t["CD_CREDITO"].setAsString(QStringLiteral("NF-78"));
    // A document number not yet stored raises no message; NF-77, the fixture's, brings a warning
    // question, answered "no" here.
    j.VerificarDocumento();
    EXPECT_TRUE(respostas.texts().isEmpty());
    t["CD_CREDITO"].setAsString(QStringLiteral("NF-77"));
    respostas.answerNo();
    j.VerificarDocumento();
    EXPECT_EQ(respostas.texts(), QStringList{QStringLiteral("Pagamento com esse documento existente, deseja continuar?")});
    EXPECT_EQ(respostas.last().kind, DialogKind::Warning);
    t.cancel();
}

TEST_F(Pagamentos, CodeTablesTakeNewRowsFromTheLookups)
{
    // One window for all three cases; each adds to its own table, so the cases do not affect one
    // another.
    TmovPagamentos &j = abrir();
    const struct {
        std::function<bool(TmovPagamentos &, const QString &)> novo;
        const char *pergunta, *tabela;
    } casos[] = {
        {[](TmovPagamentos &w, const QString &x) { return w.NovoTipoDocumento(x); },
         "O Tipo de Documento \"BOLETO\" não está cadastrado.\rDeseja cadastrá-lo automaticamente?", "ORV_TIPOSDOCUMENTOS"},
        {[](TmovPagamentos &w, const QString &x) { return w.NovaFormaPagamento(x); },
         "A Forma de Pagamento \"BOLETO\" não está cadastrada.\rDeseja cadastrá-lo automaticamente?", "ORV_FORMASPAGAMENTO"},
        {[](TmovPagamentos &w, const QString &x) { return w.NovoTipoPagamento(x); },
         "O Tipo de Pagamento \"BOLETO\" não está cadastrado.\rDeseja cadastrá-lo automaticamente?", "ORV_TIPOSPAGAMENTO"},
    };
    // Each case is run twice. With "no" the call does not complete normally, since runGuarded
    // reports false, and the table gets no "BOLETO". With "yes" the call returns true and the row
    // is added. Both runs ask the same question.
    for (const auto &c : casos) {
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE TX_DESCRICAO = 'BOLETO'").arg(QLatin1String(c.tabela));
        respostas.clear();
        respostas.answerNo();
        bool aceito = true;
        EXPECT_FALSE(runGuarded([&] { aceito = c.novo(j, QStringLiteral("BOLETO")); })) << c.tabela;
        EXPECT_EQ(valor(sql).toInt(), 0) << c.tabela;
        respostas.answerYes();
        EXPECT_TRUE(c.novo(j, QStringLiteral("BOLETO"))) << c.tabela;
        EXPECT_EQ(respostas.texts(), (QStringList{QString::fromUtf8(c.pergunta), QString::fromUtf8(c.pergunta)})) << c.tabela;
        EXPECT_EQ(valor(sql).toInt(), 1) << c.tabela;
    }
}

TEST_F(Pagamentos, ReceiptPreviewsTheCurrentTitle)
{
    // A settled title with document R1, which the receipt must print.
    titulo({.id = 1, .situacao = "B", .documento = 100, .pago = 100, .documentoTexto = "R1"});
    TmovPagamentos &j = abrir();
    ASSERT_TRUE(j.Selecionar());
    QString aberta;
    QStringList textos;
    // The next modal window is intercepted. Its class is recorded, the preview's timer slot is run
    // so the report gets built, and the first page's texts are read. Rejecting a dialog ends its
    // modal loop so the menu call returns.
    naProximaModal([&](QWidget *w) {
        aberta = QString::fromLatin1(w->metaObject()->className());
        if (auto *frm = qobject_cast<TfrmVisualizarRelatorio *>(w)) {
            frm->tmrShowTimer();
            if (frm->ppViewer->report() && frm->ppViewer->report()->pageCount() > 0)
                textos = frm->ppViewer->report()->pageTexts(0);
        }
        if (auto *d = qobject_cast<QDialog *>(w)) d->reject();
    });
    // The receipt is previewed for the current title, so its page shows the receipt heading and
    // the title's document.
    j.mnuImpRecibo->trigger();
    EXPECT_EQ(aberta, QStringLiteral("TfrmVisualizarRelatorio"));
    EXPECT_TRUE(textos.contains(QStringLiteral("RECIBO DE PAGAMENTO"))) << textos.join(u'|').toStdString();
    EXPECT_TRUE(textos.contains(QStringLiteral("R1"))) << textos.join(u'|').toStdString();
    // The receipt's layout draws its main band from the "Pagamento" pipeline.
    const Report r = LayoutReciboPagamento();
    EXPECT_EQ(r.main.pipeline, QStringLiteral("Pagamento"));
}

TEST_F(Pagamentos, ImportWithAnUnreadableValueWritesNothing)
{
    QTemporaryDir pastaArquivo;
    const QString arquivo = pastaArquivo.filePath(QStringLiteral("pagamentos.txt"));
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("TX_FORNECEDOR\tCD_CREDITO\tVL_DOCUMENTO\r\nNOVO\tD1\t10,00\r\nOUTRO\tD2\t1x\r\n");
    }
    TmovPagamentos &j = abrir();
    EXPECT_FALSE(j.ImportarArquivo(arquivo));
    EXPECT_EQ(respostas.texts(), QStringList{QStringLiteral("Linha 3: '1x' não é um valor numérico válido")});
    EXPECT_EQ(contar(QStringLiteral("ORV_PAGAMENTOS")), 0);
    EXPECT_EQ(contar(QStringLiteral("ORV_FORNECEDORES")), 1);
}

// A group without the rights to change settled titles and to settle.
class PagamentosSemAcesso : public Pagamentos {
protected:
    void antesDosModulos() override
    {
        Connection &c = db.connection();
        ASSERT_TRUE(c.exec("INSERT INTO SIS_GRUPOS (ID_GRUPO, TX_DESCRICAO) VALUES (3, 'CAIXAS')"));
        int id = 9000;
        for (const char *codigo : {"02.02.20.20", "02.02.20.06"}) {
            ASSERT_TRUE(c.exec("INSERT INTO SIS_ACESSOS (ID_ACESSO, CD_ACESSO, TX_DESCRICAO) VALUES (?, ?, ?)",
                               {++id, QString::fromLatin1(codigo), QString::fromLatin1(codigo)}));
            ASSERT_TRUE(c.exec("INSERT INTO SIS_GRUPOS_ACESSOS (ID_GRUPO, ID_ACESSO, TP_ACESSO) VALUES (3, ?, 'N')", {id}));
        }
    }
};

TEST_F(PagamentosSemAcesso, ModifyFollowsTheAccessCodes)
{
    // The group is set before opening so the window judges rights for it.
    sistema->IdGrupo = 3;
    titulo({.id = 1, .situacao = "B", .pago = 100});
    titulo({.id = 2});
    TmovPagamentos &j = abrir();
    ASSERT_TRUE(j.Selecionar());
    DataSet &t = orvanel->tblPagamentos;
    irPara(1);
    j.btnModificar->click();
    // "Modificar" on a settled title leaves the data set browsing without any message.
    EXPECT_EQ(t.state(), DataSetState::Browse);
    EXPECT_TRUE(respostas.texts().isEmpty());
    irPara(2);
    j.btnModificar->click();
    // The open title enters edit with its acceptance panel enabled, but the settlement panel stays
    // disabled for this group.
    EXPECT_EQ(t.state(), DataSetState::Edit);
    EXPECT_TRUE(j.pnlAceite->isEnabled());
    EXPECT_FALSE(j.pnlBaixa->isEnabled());
    t.cancel();
}

TEST_F(Pagamentos, MenuOpensTheWindowAndTheLookupsTheirRegistries)
{
    EXPECT_TRUE(Janelas::Existe(QStringLiteral("TmovPagamentos")));
    Janelas::Remover(QStringLiteral("TcadTiposDocumentos"));
    registrarFalsa(QStringLiteral("TcadPlanoContas"));
    TmovPagamentos &j = abrir();
    EXPECT_FALSE(j.cmbContaDespesa->addButton()->isHidden());
    EXPECT_TRUE(j.cmbTipoDocumento->addButton()->isHidden());
    j.btnNovo->click();
    // The expense lookup's add button opens the chart registry, recorded as the one window opened.
    j.cmbContaDespesa->addButton()->click();
    EXPECT_EQ(abertas, QStringList{QStringLiteral("TcadPlanoContas")});
    orvanel->tblPagamentos.cancel();
}

// "Imprimir" hands the search's filters to the payables report.
TEST_F(Pagamentos, PrintFromTheSearchPresetsThePayablesReport)
{
    TmovPagamentos &j = abrir();
    pagina(j, j.TabSheet2);
    // Value 20 is the supplier's chart account, and the report is expected to receive it as its
    // supplier.
    j.cmbSelFavorecido->setValue(20);
    j.cmbSelCentroCusto->setValue(5);
    j.edtSelDataInicial->setText(QStringLiteral("01/03/2024"));
    j.edtSelDataFinal->setText(QStringLiteral("31/03/2024"));
    j.cmbSelReferencia->setCurrentText(QStringLiteral("Pagamento"));
    j.cmbSelFormato->setCurrentText(QStringLiteral("Pagamentos em Atraso"));
    j.cmbSelCusto->setCurrentText(QStringLiteral("Sim"));
    j.cmbSelContabilizado->setCurrentText(QStringLiteral("Não"));
    // The document text holds a quote, and the report must receive it exactly as typed.
    j.edtSelDocumento->setText(QStringLiteral("NF'1"));
    TrelPagamentos rel;
    // Every search filter is copied into the report: supplier, active cost centre 5, the period,
    // the reference and format by text, the two yes/no combos and the document number.
    j.PrepararRelatorio(rel);
    EXPECT_EQ(rel.IdFavorecido, 20);
    EXPECT_TRUE(rel.filtroCentroCusto->Ativo());
    EXPECT_EQ(rel.filtroCentroCusto->Chave().toInt(), 5);
    EXPECT_EQ(rel.edtDataInicial->Data(), QDate(2024, 3, 1));
    EXPECT_EQ(rel.edtDataFinal->Data(), QDate(2024, 3, 31));
    EXPECT_EQ(TrelPagamentos::Referencias[rel.Referencia()], QStringLiteral("Pagamento"));
    EXPECT_EQ(TrelPagamentos::Formatos[rel.Formato()], QStringLiteral("Pagamentos em Atraso"));
    EXPECT_EQ(rel.cmbCusto->currentText(), QStringLiteral("Sim"));
    EXPECT_EQ(rel.cmbContabilizado->currentText(), QStringLiteral("Não"));
    EXPECT_EQ(rel.DocumentoCredito, QStringLiteral("NF'1"));
}

// A period typed with the keys, as office staff type it: the list and the
// report read the same dates; an end before the start and a date that is
// no date are refused naming the box, and nothing is listed.
TEST_F(Pagamentos, TypedPeriodFeedsTheListAndTheReportAlike)
{
    // 29/02/2024 exists because 2024 is a leap year. The three titles sit on either side of the
    // start of March, so each period shows which ends are inclusive.
    titulo({.id = 1, .vencimento = QDate(2024, 2, 29), .documentoTexto = "FEV"});
    titulo({.id = 2, .vencimento = QDate(2024, 3, 1), .documentoTexto = "MAR01"});
    titulo({.id = 3, .vencimento = QDate(2024, 3, 31), .documentoTexto = "MAR31"});
    TmovPagamentos &j = abrir();
    Digitacao::ativar(&j);  // the focus moves by Tab only in the active window
    j.pcClientes->setCurrentWidget(j.TabSheet2);  // the "Pesquisar" page, where the period is typed
    // Each case gives the start and end as typed, the documents listed, the dates the report
    // receives (a null QDate for an empty box), and the refusal message, if any.
    const struct {
        const char *inicio, *fim;
        QStringList documentos;
        QDate relInicio, relFim;
        const char *mensagem;
    } casos[] = {
        {"1/3/2024", "", {"MAR01", "MAR31"}, QDate(2024, 3, 1), QDate(), nullptr},
        {"01/03/2024", "1/3/2024", {"MAR01"}, QDate(2024, 3, 1), QDate(2024, 3, 1), nullptr},
        {"", "29/2/2024", {"FEV"}, QDate(), QDate(2024, 2, 29), nullptr},
        {"1/3/2024", "29/2/2024", {}, {}, {}, "Período: a data final (29/02/2024) é anterior à data inicial (01/03/2024)."},
        {"31/02/2024", "", {}, {}, {}, "'31/02/2024' não é uma data válida."},
        {"1/3/24", "", {}, {}, {}, "'1/3/24' não é uma data válida."},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.inicio) + " a " + c.fim);
        limparFiltros(j);
        // The list is closed before each case, so a refused period can be shown to have listed
        // nothing by the data set staying inactive.
        orvanel->tblPagamentos.close();
        j.edtSelDataInicial->setFocus();
        QTest::keyClicks(j.edtSelDataInicial, QString::fromLatin1(c.inicio));
        QTest::keyClick(j.edtSelDataInicial, Qt::Key_Tab);
        // Tab must move focus from the start box to the end box; the message shows where focus
        // went if it did not.
        ASSERT_EQ(j.focusWidget(), j.edtSelDataFinal)
            << (j.focusWidget() ? j.focusWidget()->objectName().toStdString() : "");
        QTest::keyClicks(j.edtSelDataFinal, QString::fromLatin1(c.fim));
        respostas.clear();
        const bool selecionou = j.Selecionar();
        if (c.mensagem) {
            EXPECT_FALSE(selecionou);
            EXPECT_EQ(respostas.texts(), QStringList{QString::fromUtf8(c.mensagem)});
            EXPECT_FALSE(orvanel->tblPagamentos.isActive()) << "nothing was listed";
            continue;
        }
        ASSERT_TRUE(selecionou);
        EXPECT_TRUE(respostas.texts().isEmpty()) << respostas.texts().join(u'|').toStdString();
        EXPECT_EQ(documentosListados(), c.documentos);
        TrelPagamentos rel;
        // The report receives the same dates the search used.
        j.PrepararRelatorio(rel);
        EXPECT_EQ(rel.edtDataInicial->Data(), c.relInicio);
        EXPECT_EQ(rel.edtDataFinal->Data(), c.relFim);
    }
}

// "Baixa na Data Atual" and "Baixa no Vencimento" copy the condition's form
// only into an empty "Forma de Pagamento": the form just chosen stays, and
// an empty condition empties nothing.
TEST_F(Pagamentos, SettlementButtonsKeepTheChosenPaymentForm)
{
    ASSERT_TRUE(db.connection().exec("INSERT INTO ORV_FORMASPAGAMENTO (ID_FORMAPAGAMENTO, TX_DESCRICAO, TP_SITUACAO) "
                                     "VALUES (3, 'PIX', 'A')"));
    orvanel->tblFormasPagamento.refresh();
    // Each case sets the title's own form (the condition), what is typed into "Forma de Pagamento"
    // first, which button is pressed, and the form expected afterwards.
    const struct {
        QVariant condicao;
        const char *digitada;  // typed in "Forma de Pagamento" before the button
        bool vencimento;
        int esperada;          // 0: none
    } casos[] = {
        {QVariant(), "PIX", false, 3},
        {QVariant(), "PIX", true, 3},
        {2, "PIX", false, 3},
        {2, "", false, 2},
        {QVariant(), "", true, 0},
    };
    int id = 10;
    for (const auto &c : casos) {
        SCOPED_TRACE(id);
        // A fresh title per case, due three days ago and with its own key, opened in a fresh
        // window.
        titulo({.id = ++id, .vencimento = Hoje.addDays(-3)});
        ASSERT_TRUE(db.connection().exec("UPDATE ORV_PAGAMENTOS SET ID_FORMA_CREDITO = ? WHERE ID_PAGAMENTO = ?",
                                         {c.condicao, id}));
        TmovPagamentos &j = abrir();
        j.show();
        limparFiltros(j);
        ASSERT_TRUE(j.Selecionar());
        irPara(id);
        // Edit through the navigator, as a user would, before anything is typed.
        ASSERT_TRUE(j.navPrincipal->click(NavButton::Edit));
        if (*c.digitada) {
            QLineEdit *e = j.cmbFormaDebito->comboBox()->lineEdit();
            e->setFocus();
            // Selecting all first makes the typed text replace whatever the lookup showed, rather
            // than being appended to it.
            e->selectAll();
            QTest::keyClicks(e, QString::fromLatin1(c.digitada));
        }
        (c.vencimento ? j.btnBaixaVencimento : j.btnBaixaDataAtual)->click();
        const QVariant forma = orvanel->tblPagamentos.fieldByName("ID_FORMA_DEBITO").value();
        if (c.esperada) {
            EXPECT_EQ(forma.toInt(), c.esperada);
        } else {
            EXPECT_TRUE(forma.isNull());
        }
        // The edit is cancelled and the window destroyed, so the next case starts from a clean
        // window.
        orvanel->tblPagamentos.cancel();
        delete janela.data();
        liberar();
    }
}

// A group refused the "Cadastro" menu (ORV.01) opens none of its registers
// from the payables' lookups, though it holds each register's own code; a
// group holding the menu opens them all.
class PagamentosSemCadastro : public Pagamentos {
protected:
    void antesDosModulos() override
    {
        Connection &c = db.connection();
        ASSERT_TRUE(c.exec("INSERT INTO SIS_GRUPOS (ID_GRUPO, TX_DESCRICAO) VALUES (3, 'SEM CADASTRO')"));
        ASSERT_TRUE(c.exec("INSERT INTO SIS_GRUPOS (ID_GRUPO, TX_DESCRICAO) VALUES (4, 'COM CADASTRO')"));
        int id = 9000;
        // Both groups get a row for each code. Group 3 is "N" only for the menu code ORV.01 and
        // "S" for every other code, while group 4 is "S" for all.
        for (const char *codigo : {"ORV.01", "ORV.01.01", "ORV.01.02", "ORV.01.06", "ORV.01.08", "ORV.01.09", "ORV.01.14"}) {
            ASSERT_TRUE(c.exec("INSERT INTO SIS_ACESSOS (ID_ACESSO, CD_ACESSO, TX_DESCRICAO) VALUES (?, ?, ?)",
                               {++id, QString::fromLatin1(codigo), QString::fromLatin1(codigo)}));
            const bool menu = QByteArray(codigo) == "ORV.01";
            ASSERT_TRUE(c.exec("INSERT INTO SIS_GRUPOS_ACESSOS (ID_GRUPO, ID_ACESSO, TP_ACESSO) VALUES (3, ?, ?)",
                               {id, menu ? "N" : "S"}));
            ASSERT_TRUE(c.exec("INSERT INTO SIS_GRUPOS_ACESSOS (ID_GRUPO, ID_ACESSO, TP_ACESSO) VALUES (4, ?, 'S')", {id}));
        }
    }
};

TEST_F(PagamentosSemCadastro, TheLookupsOpenTheirRegistersOnlyWithTheWholeMenuChain)
{
    // Seven add buttons and the registry each should open. Both payment-form lookups open the same
    // registry.
    const struct {
        const char *classe;
        DBLookupCombo *TmovPagamentos::*combo;
    } portas[] = {
        {"TcadTiposDocumentos", &TmovPagamentos::cmbTipoDocumento}, {"TcadFormasPagamento", &TmovPagamentos::cmbFormaCredito},
        {"TcadFormasPagamento", &TmovPagamentos::cmbFormaDebito},   {"TcadFornecedores", &TmovPagamentos::cmbFavorecido},
        {"TcadCentrosCusto", &TmovPagamentos::cmbCentroCusto},      {"TcadPlanoContas", &TmovPagamentos::cmbContaDespesa},
        {"TcadTiposPagamento", &TmovPagamentos::cmbTipoPagamento},
    };
    for (const auto &p : portas) registrarFalsa(QString::fromLatin1(p.classe));
    for (const int grupo : {3, 4}) {
        SCOPED_TRACE(grupo);
        sistema->IdGrupo = grupo;
        abertas.clear();
        respostas.clear();
        TmovPagamentos &j = abrir();
        j.btnNovo->click();
        QStringList esperadas;
        for (const auto &p : portas) {
            (j.*p.combo)->addButton()->click();
            esperadas << QString::fromLatin1(p.classe);
        }
        // Group 4 opens all seven registries in button order. Group 3 opens none and gets the
        // registry's no-access text once per button, seven in all.
        EXPECT_EQ(abertas, grupo == 4 ? esperadas : QStringList());
        EXPECT_EQ(respostas.texts(), grupo == 4 ? QStringList() : QStringList(std::size(portas), Janelas::MsgSemAcesso));
        orvanel->tblPagamentos.cancel();
        delete janela.data();
    }
}

// A payable typed with real keys: the value and the daily interest rate typed
// into their boxes, Tab between them, "Confirmar" pressed from the keyboard.
// The rate keeps four places as the receivables do, the amount per day is in
// cents (0,333 is 0,33); a third decimal in the value is refused naming the
// box and nothing is written.
TEST_F(Pagamentos, TypedValueAndDailyRateAreKeptAsTyped)
{
    // Each case is a typed value and daily rate, the single message expected, and the row written
    // as value, rate and daily amount to four places. The daily amount is the rate taken as a
    // percentage of the value, kept in cents: 1000 × 0,0333% = 0,333, stored 0,33, and 300 × 0,1%
    // = 0,30. A thousands dot, a plain "1000", a decimal dot in the rate and an "R$ " prefix are
    // all accepted.
    const struct {
        const char *documento, *juros;
        QString mensagem;
        const char *gravado;  // value, daily rate and daily amount written ("" none)
    } casos[] = {
        {"1.000,00", "0,0333", QString(), "1000.0000 0.0333 0.3300"},
        {"1000", "0.0333", QString(), "1000.0000 0.0333 0.3300"},
        {"R$ 300,00", "0,1", QString(), "300.0000 0.1000 0.3000"},
        {"10,555", "0", QStringLiteral("Valor Documento: O valor tem mais de duas casas decimais."), ""},
        {"100,00", "0,03333", QStringLiteral("Vlr.Juros Mora/Dia: O valor tem mais de quatro casas decimais."), ""},
        {"100,00", "-1", QStringLiteral("Vlr.Juros Mora/Dia: O valor não pode ser negativo."), ""},
    };
    TmovPagamentos &j = abrir();
    Digitacao::ativar(&j);
    DataSet &t = orvanel->tblPagamentos;
    for (const auto &k : casos) {
        SCOPED_TRACE(std::string(k.documento) + " / " + k.juros);
        // The table is emptied each case, so LIST sees only this case's row. With no row written,
        // LIST gives NULL, which reads as "".
        ASSERT_TRUE(db.connection().exec("DELETE FROM ORV_PAGAMENTOS"));
        Digitacao::pressionar(j.btnNovo);
        ASSERT_EQ(t.state(), DataSetState::Insert);
        t["ID_CONTA_CREDITO"].setAsInteger(20);
        t["DT_VENCIMENTO"].setAsDate(QDate(2024, 3, 24));
        respostas.clear();
        Digitacao::digitar(j.edtValorDocumento, QString::fromUtf8(k.documento));
        // The rate is typed after the value, so the daily amount is worked out from the value
        // already entered.
        Digitacao::digitar(j.edtPrJuros, QString::fromUtf8(k.juros));
        Digitacao::pressionar(j.btnConfirmar);
        QStringList ditas = respostas.texts();
        // The same refusal may be shown on leaving the box and again at "Confirmar"; duplicates
        // are dropped so one distinct message is checked.
        ditas.removeDuplicates();
        EXPECT_EQ(ditas, k.mensagem.isEmpty() ? QStringList() : QStringList{k.mensagem});
        EXPECT_EQ(valor("SELECT LIST(CAST(VL_DOCUMENTO AS NUMERIC(18, 4)) || ' ' || CAST(PR_BOLETO_JUROS AS NUMERIC(18, 4)) "
                        "|| ' ' || CAST(VL_BOLETO_JUROS AS NUMERIC(18, 4))) FROM ORV_PAGAMENTOS").toString(),
                  QString::fromLatin1(k.gravado));
        // A refused confirmation leaves the title editing; it is cancelled so the next "Novo"
        // starts clean.
        if (t.isEditing()) t.cancel();
    }
}

// What the fee and the file's amounts may hold: "Tx.Banc." typed "-5" is
// refused naming the box and nothing is written; a file whose amount goes
// past the cent ("300,555") is refused naming its line, and nothing of it is
// imported.
TEST_F(Pagamentos, AFeeBelowZeroAndAFileAmountPastTheCentAreRefused)
{
    TmovPagamentos &j = abrir();
    Digitacao::ativar(&j);
    DataSet &t = orvanel->tblPagamentos;
    Digitacao::pressionar(j.btnNovo);
    ASSERT_EQ(t.state(), DataSetState::Insert);
    t["ID_CONTA_CREDITO"].setAsInteger(20);
    t["DT_VENCIMENTO"].setAsDate(QDate(2024, 3, 24));
    respostas.clear();
    Digitacao::digitar(j.edtValorDocumento, QStringLiteral("100,00"));
    // A negative fee is refused naming "Tx.Banc." and nothing is written.
    Digitacao::digitar(j.edtTaxa, QStringLiteral("-5"));
    Digitacao::pressionar(j.btnConfirmar);
    QStringList ditas = respostas.texts();
    ditas.removeDuplicates();
    EXPECT_EQ(ditas, QStringList{QStringLiteral("Tx.Banc.: O valor não pode ser negativo.")});
    EXPECT_EQ(contar(QStringLiteral("ORV_PAGAMENTOS")), 0);
    if (t.isEditing()) t.cancel();

    QTemporaryDir pastaArquivo;
    const QString arquivo = pastaArquivo.filePath(QStringLiteral("pagamentos.txt"));
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("TX_FORNECEDOR\tCD_CREDITO\tVL_DOCUMENTO\r\nNOVO\tD1\t10,00\r\nOUTRO\tD2\t300,555\r\n");
    }
    respostas.clear();
    EXPECT_FALSE(j.ImportarArquivo(arquivo));
    EXPECT_EQ(respostas.texts(), QStringList{QStringLiteral("Linha 3: '300,555' tem mais de duas casas decimais")});
    EXPECT_EQ(contar(QStringLiteral("ORV_PAGAMENTOS")), 0);
}

// A saved payable's "Tx.Banc.", "Nº Parc." and "Qtd.Parc" typed as staff type
// ("Modificar", the box, Tab, "Confirmar"): a fee below zero or past the cent,
// an instalment or count below one is refused naming the box on leaving it
// and again at "Confirmar", and the payable keeps in the database what it
// held; a valid fee is saved.
TEST_F(Pagamentos, ASavedPayablesFeeAndInstalmentsHoldWhatTheirColumnsMay)
{
    titulo({.id = 1});
    // The saved values (fee 1,50, instalment 1 of 1) are what every refused case must leave in the
    // database.
    ASSERT_TRUE(db.connection().exec(
        "UPDATE ORV_PAGAMENTOS SET VL_BOLETO_TAXA = 1.5, NR_PARCELA = 1, NR_PARCELAS = 1 WHERE ID_PAGAMENTO = 1"));
    TmovPagamentos &j = abrir();
    Digitacao::ativar(&j);
    limparFiltros(j);
    ASSERT_TRUE(j.Selecionar());
    DataSet &t = orvanel->tblPagamentos;
    const struct {
        DBLineEdit *caixa;
        const char *digitado, *mensagem;
        const char *coluna;
        double gravado; // the column in the database after "Confirmar"
    } casos[] = {
        {j.edtTaxa, "-5", "Tx.Banc.: O valor não pode ser negativo.", "VL_BOLETO_TAXA", 1.5},
        {j.edtTaxa, "1,555", "Tx.Banc.: O valor tem mais de duas casas decimais.", "VL_BOLETO_TAXA", 1.5},
        {j.edtParcela, "0", "Nº Parc.: O valor deve ser no mínimo 1.", "NR_PARCELA", 1},
        {j.edtParcela, "-5", "Nº Parc.: O valor deve ser no mínimo 1.", "NR_PARCELA", 1},
        {j.edtParcelas, "0", "Qtd.Parc: O valor deve ser no mínimo 1.", "NR_PARCELAS", 1},
        {j.edtTaxa, "2,50", nullptr, "VL_BOLETO_TAXA", 2.5},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(std::string(k.coluna) + " " + k.digitado);
        irPara(1);
        j.btnModificar->click();
        ASSERT_EQ(t.state(), DataSetState::Edit);
        respostas.clear();
        Digitacao::digitar(k.caixa, QString::fromUtf8(k.digitado));
        // Messages are captured twice: once after typing and leaving the box, and again after
        // "Confirmar". A refused value must be named both times.
        const QStringList aoSair = respostas.texts();
        Digitacao::pressionar(j.btnConfirmar);
        QStringList ditas = respostas.texts();
        ditas.removeDuplicates();
        const QStringList esperadas = k.mensagem ? QStringList{QString::fromUtf8(k.mensagem)} : QStringList();
        EXPECT_EQ(aoSair, esperadas) << "said on leaving the box";
        EXPECT_EQ(ditas, esperadas);
        // A refused confirmation leaves the title editing; an accepted one ends the edit.
        EXPECT_EQ(t.isEditing(), k.mensagem != nullptr);
        EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT %1 FROM ORV_PAGAMENTOS WHERE ID_PAGAMENTO = 1")
                                   .arg(QLatin1String(k.coluna)))
                             .toDouble(),
                         k.gravado);
        if (t.isEditing()) t.cancel();
    }
}

// A document number longer than its column in the payables file is never
// cut to another number: the import stops naming the line and the column, and
// nothing of the file is written.
TEST_F(Pagamentos, AFileDocumentLongerThanItsColumnIsRefused)
{
    TmovPagamentos &j = abrir();
    QTemporaryDir pastaArquivo;
    const QString arquivo = pastaArquivo.filePath(QStringLiteral("pagamentos.txt"));
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The second data line's document has 21 characters, one past the column's 20.
        f.write("TX_FORNECEDOR\tCD_CREDITO\tVL_DOCUMENTO\r\nNOVO\tD1\t10,00\r\nOUTRO\tNF-123456789012345678\t20,00\r\n");
    }
    const int fornecedores = contar(QStringLiteral("ORV_FORNECEDORES"));
    respostas.clear();
    EXPECT_FALSE(j.ImportarArquivo(arquivo));
    EXPECT_EQ(respostas.texts(),
              QStringList{QStringLiteral("Linha 3: CD_CREDITO 'NF-123456789012345678' tem mais de 20 caracteres")});
    EXPECT_EQ(contar(QStringLiteral("ORV_PAGAMENTOS")), 0);
    // The whole file is refused: no payable and no supplier is added, not even NOVO from the valid
    // line before it.
    EXPECT_EQ(contar(QStringLiteral("ORV_FORNECEDORES")), fornecedores);
}

// "Imprimir" of the selection page opens the payables report only for a group
// that may use the "Relatórios" menu and that report, and "Baixar Todos"
// settles only for a group that may settle payables; a refused door says
// "Este usuário não tem acesso a esta opção." and opens or writes nothing.
TEST_F(Pagamentos, SelectionPrintAndBatchHoldTheirCodes)
{
    titulo({.id = 1, .documento = 100});
    const struct Caso {
        const char *grupo;
        QStringList negados;
        bool relatorio, baixa;
    } casos[] = {
        {"todos os direitos", {}, true, true},
        {"sem o menu Relatórios", {"ORV.05"}, false, true},
        {"sem o relatório de pagamentos", {"ORV.05.01"}, false, true},
        {"sem baixar pagamentos", {"02.02.20.06"}, true, false},
    };
    // Post-incremented, so the groups are 60 to 63.
    int grupo = 60;
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.grupo);
        grupoNegado(*sistema, grupo++, caso.negados);
        TmovPagamentos &j = abrir();
        ASSERT_TRUE(j.Selecionar());
        respostas.clear();
        // Lists the modal windows opened during the click. A refused print opens none and shows
        // the no-access text instead.
        EXPECT_EQ(Modais::abertasDurante([&] { j.btnSelecionarImprimir->click(); }),
                  caso.relatorio ? QStringList{QStringLiteral("TfrmVisualizarRelatorio")} : QStringList());
        EXPECT_EQ(respostas.texts(), caso.relatorio ? QStringList() : QStringList{Direitos::MsgSemAcesso});

        pagina(j, j.tabBaixarVarios);
        j.edtBaixaData->setDate(QDate(2024, 3, 15));
        j.cmbBaixaConta->setValue(10);
        respostas.clear();
        j.btnBaixarTodos->click();
        EXPECT_EQ(respostas.texts(), caso.baixa ? QStringList() : QStringList{Direitos::MsgSemAcesso});
        // A refused batch leaves title 1 with no payment date.
        EXPECT_EQ(coluna(1, "DT_PAGAMENTO").toDate(), caso.baixa ? QDate(2024, 3, 15) : QDate());
        // Title 1 is reopened by hand after each case so the next group's batch has an open title
        // to settle.
        ASSERT_TRUE(db.connection().exec("UPDATE ORV_PAGAMENTOS SET DT_PAGAMENTO = NULL, VL_PAGAMENTO = NULL, "
                                         "DT_DEBITO = NULL, ID_CONTA_DEBITO = NULL, TP_SITUACAO = 'A' WHERE ID_PAGAMENTO = 1"));
        // Closed and destroyed, with deferred deletions flushed, before the next group opens its
        // own window.
        janela->close();
        delete janela.data();
        liberar();
    }
}

// The window opens with "&Pagamento" alone built: the other pages are in
// the tab bar, empty.  Each is built the first time it is shown, once,
// following the window as it stands (the totals of a search made before,
// the edit under way), and its boxes take what is typed.
TEST_F(Pagamentos, HiddenPagesAreBuiltWhenFirstShown)
{
    titulo({.id = 1, .documento = 100, .documentoTexto = "NF1"});
    titulo({.id = 2, .documento = 50, .vencimento = Hoje.addDays(1), .documentoTexto = "NF2"});
    TmovPagamentos &j = abrir();
    Digitacao::ativar(&j);
    QStringList abas;
    // All five pages are in the tab bar from the start, though only the first has boxes; the
    // listed box of each other page is still null.
    for (int i = 0; i < j.pcClientes->count(); ++i) abas << j.pcClientes->tabText(i);
    EXPECT_EQ(abas.join(u'|'), QStringLiteral("&Pagamento|Cheques|Observações|Baixar Vários|Pesquisar"));
    for (QWidget *w : std::initializer_list<QWidget *>{j.grdCheques, j.memObservacao, j.edtBaixaData, j.edtSelDocumento,
                                                       j.edtTotal})
        EXPECT_EQ(w, nullptr);

    // the search: typed, Tab to the next box, "Selecionar" pressed
    Digitacao::abrirPagina(j.pcClientes, j.TabSheet2);
    ASSERT_NE(j.edtSelDocumento, nullptr);
    // The text is typed and focus moves on to the reference box, so typing ends by leaving the
    // document box as a user's Tab does.
    Digitacao::digitar(j.edtSelDocumento, QStringLiteral("NF2"));
    EXPECT_EQ(QApplication::focusWidget(), j.edtSelReferencia);
    Digitacao::pressionar(j.btnSelecionar);
    EXPECT_EQ(documentosListados(), QStringList{QStringLiteral("NF2")});
    // The total box, built only now with the search page, shows the search's 50,00.
    EXPECT_EQ(j.edtTotal->text(), QStringLiteral("50,00"));

    // the batch page shows the search's totals as it is built, and is built once
    Digitacao::abrirPagina(j.pcClientes, j.tabBaixarVarios);
    ASSERT_NE(j.edtBaixaData, nullptr);
    // Built after the search, the batch page shows that search's total at once.
    EXPECT_EQ(j.edtLoteValorTotal->text(), QStringLiteral("50,00"));
    QDateEdit *data = j.edtBaixaData;
    Digitacao::abrirPagina(j.pcClientes, j.TabSheet2);
    Digitacao::abrirPagina(j.pcClientes, j.tabBaixarVarios);
    // Switching away and back does not rebuild the page: the date box is the same object.
    EXPECT_EQ(j.edtBaixaData, data);

    // the cheques' page lists the cheques of the current title
    Digitacao::abrirPagina(j.pcClientes, j.tabCheques);
    ASSERT_NE(j.grdCheques, nullptr);
    // The cheques grid is bound to the data set of the current title's cheques.
    EXPECT_EQ(j.grdCheques->dataSet(), &orvanel->tblPagamentosCheques);

    // notes built while a title is added: open to typing, into the title
    Digitacao::abrirPagina(j.pcClientes, j.tabObservacoes);
    ASSERT_NE(j.memObservacao, nullptr);
    // Built while the window only browses, the notes memo is disabled.
    EXPECT_FALSE(j.memObservacao->isEnabled());
    delete janela.data();
    TmovPagamentos &k = abrir();
    Digitacao::ativar(&k);
    k.btnNovo->click();
    DataSet &t = orvanel->tblPagamentos;
    ASSERT_EQ(t.state(), DataSetState::Insert);
    // A new window put in insert still has no notes box until its page is shown. Built then, the
    // box is enabled, and what is typed lands in the title's TL_OBSERVACAO.
    EXPECT_EQ(k.memObservacao, nullptr);
    Digitacao::abrirPagina(k.pcClientes, k.tabObservacoes);
    ASSERT_TRUE(k.memObservacao->isEnabled());
    Digitacao::digitar(k.memObservacao, QStringLiteral("PAGAR NA SEXTA"));
    EXPECT_EQ(t["TL_OBSERVACAO"].asString(), QStringLiteral("PAGAR NA SEXTA"));
    t.cancel();
}
