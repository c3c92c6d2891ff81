/*
 * Tests the shared report pieces. It covers the period and title texts built from the date boxes
 * and filter labels, and the default dates taken from the fixed clock. It covers the SQL builder,
 * where each filter call adds one clause with its value kept apart from the text, and the
 * check-and-combo pair that switches between everything and one lookup row. It also covers the
 * base window's configuration pipeline and how the window handles a failing or aborted run. The
 * SQL tests share a fixture that fills ORV_PAGAMENTOS with six rows, chosen so each filter keeps a
 * different subset, and a helper that runs a built query and returns the IDs in row order.
 */
#include "relPadrao.h"
#include "Relogio.h"
#include "db/Abort.h"
#include "db/DataSet.h"
#include "ui/Cursor.h"
#include "ui/EventGuard.h"
#include "support/TestDatabase.h"
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>

namespace {

// Sends a keyboard focus-in straight to the widget with sendEvent, so its handler runs before the
// next line and the window never needs real focus; the pair test uses it to enter the combo or the
// check.
void entrar(QWidget *w)
{
    QFocusEvent e(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(w, &e);
}

} // namespace

TEST(RelatorioPadrao, PeriodTextsFromTheDateBoxes)
{
    struct Caso { const char *inicio; const char *fim; const char *texto; };
    const Caso casos[] = {
        {"", "", "Período: Todos"},
        {"01/03/2026", "", "Período: Após 01/03/2026"},
        {"", "31/03/2026", "Período: Até 31/03/2026"},
        {"01/03/2026", "31/03/2026", "Período: 01/03/2026 a 31/03/2026"},
        {"31/02/2026", "", "Período: Todos"}, // not a date: the box counts as empty
    };
    CaixaData inicio, fim;
    for (const Caso &c : casos) {
        inicio.setText(QString::fromLatin1(c.inicio));
        fim.setText(QString::fromLatin1(c.fim));
        // The text overload and the date overload read the same boxes and must agree in every
        // case, including the impossible 31/02, which both treat as an empty box.
        EXPECT_EQ(TextoPeriodo(inicio.Texto(), fim.Texto()), QString::fromUtf8(c.texto)) << c.inicio << " / " << c.fim;
        EXPECT_EQ(TextoPeriodo(inicio.Data(), fim.Data()), QString::fromUtf8(c.texto)) << c.inicio << " / " << c.fim;
    }
}

TEST(RelatorioPadrao, TitleFromTheActiveFilters)
{
    struct Caso { QStringList rotulos; const char *titulo; };
    // Empty labels are dropped and the rest are joined by one space; the fifth case shows that a
    // label's trailing space does not double the separator before the next label.
    const Caso casos[] = {
        {{}, ""},
        {{"", "", ""}, ""},
        {{"Referência: Data de Vencimento"}, "Referência: Data de Vencimento"},
        {{"Conta Corrente: Banco do Brasil", "", "", "Cliente: Maria"}, "Conta Corrente: Banco do Brasil Cliente: Maria"},
        {{"", "Centro de Custo: Loja ", "", "Cidade: Vitória"}, "Centro de Custo: Loja Cidade: Vitória"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(TextoTitulo(c.rotulos), QString::fromUtf8(c.titulo)) << c.rotulos.join('|').toStdString();
}

TEST(RelatorioPadrao, DefaultDatesAreTheStartOfTheMonthAndToday)
{
    // Fixes the clock at 17/02/2026 10:00, so the start box gets the first of that month and the
    // end box the fixed day; the clock is reset right after the call so the fake time does not
    // reach later code.
    Relogio::DefinirParaTestes([] { return QDateTime(QDate(2026, 2, 17), QTime(10, 0)); });
    CaixaData inicio, fim;
    DatasPadrao(&inicio, &fim);
    Relogio::DefinirParaTestes({});
    EXPECT_EQ(inicio.text(), QStringLiteral("01/02/2026"));
    EXPECT_EQ(fim.Data(), QDate(2026, 2, 17));
}

class SqlRelatorioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_DB_OK(db);
        struct Linha { int id; const char *situacao; const char *credito; const char *descricao; QDateTime vencimento; const char *custo; };
        // Each row has a job: situations X and S feed the cancelled/suspended filter, and the
        // credit codes share the prefix 0012 except 00130 and 01200. One description has an
        // apostrophe, one due time is 16:15 on the period's last day, a NULL TP_CUSTO must match
        // neither Sim nor Não, and an April row sits just past March.
        const Linha linhas[] = {
            {1, "A", "00120", "Aluguel da loja", QDateTime(QDate(2026, 3, 1), QTime(0, 0)), "S"},
            {2, "B", "00121", "Conta de luz", QDateTime(QDate(2026, 3, 10), QTime(0, 0)), "N"},
            {3, "X", "00122", "Cancelado", QDateTime(QDate(2026, 3, 10), QTime(0, 0)), "S"},
            {4, "S", "00130", "Suspenso", QDateTime(QDate(2026, 3, 11), QTime(0, 0)), "S"},
            // paid on the last day of the period, at a quarter past four
            {5, "A", "01200", "Serviço D'Ávila", QDateTime(QDate(2026, 3, 31), QTime(16, 15)), nullptr},
            {6, "A", "00120", "Abril", QDateTime(QDate(2026, 4, 1), QTime(0, 0)), "S"},
        };
        // A missing custo is inserted as a null QVariant of type QString, so the column is stored
        // as NULL and not as an empty string.
        for (const Linha &l : linhas)
            ASSERT_TRUE(db.connection().exec(
                QStringLiteral("INSERT INTO ORV_PAGAMENTOS (ID_PAGAMENTO, TP_SITUACAO, CD_CREDITO, TX_DESCRICAO, DT_VENCIMENTO, TP_CUSTO) "
                               "VALUES (?, ?, ?, ?, ?, ?)"),
                {l.id, QString::fromLatin1(l.situacao), QString::fromLatin1(l.credito), QString::fromUtf8(l.descricao),
                 l.vencimento, l.custo ? QVariant(QString::fromLatin1(l.custo)) : QVariant(QMetaType(QMetaType::QString))}));
    }

    // Lets the builder put its SQL and parameters into a fresh DataSet, opens it and collects
    // ID_PAGAMENTO in row order; a failed open is reported with the SQL text and gives an empty
    // list.
    QList<int> ids(const SqlRelatorio &sql)
    {
        DataSet q(&db.connection());
        sql.Aplicar(q);
        EXPECT_TRUE(q.open()) << sql.Sql().toStdString();
        QList<int> r;
        for (q.first(); !q.eof(); q.next()) r << q[QStringLiteral("ID_PAGAMENTO")].asInteger();
        return r;
    }

    TestDatabase db;
};

TEST_F(SqlRelatorioTest, OneBoundClausePerFilter)
{
    // Every case starts from the same base ending in WHERE 1=1, so each filter can append an AND
    // clause; the ORDER BY is added after the filters so the expected lists are in ID order.
    const QString base = QStringLiteral(" SELECT DT_VENCIMENTO AS DT_REFERENCIA, ORV_PAGAMENTOS.* FROM ORV_PAGAMENTOS WHERE 1=1 ");
    const QString ordem = QStringLiteral(" ORDER BY ID_PAGAMENTO");
    struct Caso {
        const char *nome;
        std::function<void(SqlRelatorio &)> filtros;
        QList<int> esperado;
    };
    // Sample cases: the whole of March keeps row 5 despite its 16:15 time, so the end day counts
    // in full. A start of 11/03 alone keeps 4, 5 and 6. The prefix 0012 keeps 00120, 00121, 00122
    // and row 6's 00120. Não keeps only row 2, because the NULL row 5 is neither S nor N.
    const Caso casos[] = {
        {"sem filtro", [](SqlRelatorio &) {}, {1, 2, 3, 4, 5, 6}},
        {"cancelados e suspensos fora", [](SqlRelatorio &s) { s.ExcluirCanceladosSuspensos(); }, {1, 2, 5, 6}},
        {"datas vazias não filtram", [](SqlRelatorio &s) { s.Periodo(QStringLiteral("DT_VENCIMENTO"), {}, {}); }, {1, 2, 3, 4, 5, 6}},
        {"período inteiro, último dia com hora",
         [](SqlRelatorio &s) { s.Periodo(QStringLiteral("DT_VENCIMENTO"), QDate(2026, 3, 1), QDate(2026, 3, 31)); }, {1, 2, 3, 4, 5}},
        {"somente início", [](SqlRelatorio &s) { s.Periodo(QStringLiteral("DT_VENCIMENTO"), QDate(2026, 3, 11), {}); }, {4, 5, 6}},
        {"somente fim", [](SqlRelatorio &s) { s.Periodo(QStringLiteral("DT_VENCIMENTO"), {}, QDate(2026, 3, 10)); }, {1, 2, 3}},
        {"código por prefixo", [](SqlRelatorio &s) { s.Prefixo(QStringLiteral("ORV_PAGAMENTOS.CD_CREDITO"), QStringLiteral("0012")); }, {1, 2, 3, 6}},
        {"texto contido com apóstrofo",
         [](SqlRelatorio &s) { s.Contem(QStringLiteral("TX_DESCRICAO"), QStringLiteral("D'Ávila")); }, {5}},
        {"texto em maiúsculas",
         [](SqlRelatorio &s) { s.Contem(QStringLiteral("TX_DESCRICAO"), QStringLiteral("conta DE"), true); }, {2}},
        {"maiúsculas distinguem sem a opção",
         [](SqlRelatorio &s) { s.Contem(QStringLiteral("TX_DESCRICAO"), QStringLiteral("conta de")); }, {}},
        {"valor igual", [](SqlRelatorio &s) { s.Igual(QStringLiteral(" AND CD_CREDITO = "), QStringLiteral("00120")); }, {1, 6}},
        {"valor com aspas não escapa",
         [](SqlRelatorio &s) { s.Igual(QStringLiteral(" AND CD_CREDITO = "), QStringLiteral("x' OR '1'='1")); }, {}},
        {"Sim", [](SqlRelatorio &s) { s.SimNao(QStringLiteral("TP_CUSTO"), QStringLiteral("Sim")); }, {1, 3, 4, 6}},
        {"Não", [](SqlRelatorio &s) { s.SimNao(QStringLiteral("TP_CUSTO"), QStringLiteral("Não")); }, {2}},
        {"Todos", [](SqlRelatorio &s) { s.SimNao(QStringLiteral("TP_CUSTO"), QStringLiteral("Todos")); }, {1, 2, 3, 4, 5, 6}},
        {"vários juntos",
         [](SqlRelatorio &s) {
             // Combined: excluding X and S leaves 1, 2, 5 and 6; the prefix 001 drops row 5's
             // 01200, and the March period drops row 6, leaving 1 and 2.
             s.ExcluirCanceladosSuspensos();
             s.Prefixo(QStringLiteral("CD_CREDITO"), QStringLiteral("001"));
             s.Periodo(QStringLiteral("DT_VENCIMENTO"), QDate(2026, 3, 1), QDate(2026, 3, 31));
         },
         {1, 2}},
    };
    for (const Caso &c : casos) {
        // A new builder per case, so clauses from one case never carry into the next.
        SqlRelatorio sql(base);
        c.filtros(sql);
        sql.Texto(ordem);
        EXPECT_EQ(ids(sql), c.esperado) << c.nome << ": " << sql.Sql().toStdString();
        // No value typed by the user is part of the text.
        EXPECT_FALSE(sql.Sql().contains(QStringLiteral("Ávila")) || sql.Sql().contains(QStringLiteral("0012"))) << c.nome;
    }
    // Checked once after all cases: no statement, including the one with quotes in its value, may
    // have logged an error on the connection.
    EXPECT_TRUE(db.connection().defaultHandler().errors.empty());
}

TEST_F(SqlRelatorioTest, TodosPairFollowsTheComboAndTheCheck)
{
    Connection &c = db.connection();
    for (int i = 1; i <= 3; ++i)
        ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO) VALUES (?, ?)"),
                           {i * 10, QStringLiteral("Fornecedor %1").arg(i)}));
    DataSet lookup(&c);
    lookup.setSql(QStringLiteral("SELECT * FROM ORV_PLANOCONTAS ORDER BY TX_TITULO"));
    QCheckBox todos(QStringLiteral("Todos"));
    QComboBox combo;
    // The pair is built on a lookup whose SQL is set but which the test never opens, yet the combo
    // is expected to hold the three titles at once; the check starts ticked, meaning no filter and
    // an empty label.
    FiltroTodos filtro(&todos, &combo, &lookup, QStringLiteral("ID_PLANOCONTA"), QStringLiteral("TX_TITULO"),
                       QStringLiteral("Favorecido: "));
    ASSERT_EQ(combo.count(), 3);
    EXPECT_TRUE(todos.isChecked());
    EXPECT_FALSE(filtro.Ativo());
    EXPECT_EQ(filtro.Rotulo(), QString());

    entrar(&combo);
    EXPECT_FALSE(todos.isChecked());
    EXPECT_FALSE(filtro.Ativo()); // nothing chosen yet
    combo.setCurrentIndex(1);
    EXPECT_TRUE(filtro.Ativo());
    EXPECT_EQ(filtro.Chave().toInt(), 20);
    EXPECT_EQ(filtro.Rotulo(), QStringLiteral("Favorecido: Fornecedor 2"));
    EXPECT_EQ(lookup[QStringLiteral("ID_PLANOCONTA")].asInteger(), 20); // the combo positions the lookup

    todos.setChecked(true);
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_FALSE(filtro.Ativo());
    EXPECT_FALSE(filtro.Chave().isValid());

    // Escolher selects by key and reports whether the key exists in the lookup: 30 succeeds, and
    // 99, absent from ORV_PLANOCONTAS, fails.
    ASSERT_TRUE(filtro.Escolher(30));
    EXPECT_EQ(filtro.Rotulo(), QStringLiteral("Favorecido: Fornecedor 3"));
    entrar(&todos); // entering the check clears the combo
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_FALSE(filtro.Ativo());
    EXPECT_FALSE(filtro.Escolher(99));
}

TEST(RelatorioPadrao, ConfiguracaoServesTitleAndPeriodOnly)
{
    // A minimal window that only supplies the pure virtuals, so pplConfiguracao can be read
    // without running any query.
    struct Janela : TrelPadrao {
        DataSet &Consulta() override { return q; }
        void MontarSql(SqlRelatorio &) override {}
        void MontarTextos() override {}
        Report &LayoutEscolhido() override { return r; }
        QList<DataPipeline *> Pipelines() override { return {}; }
        DataSet q;
        Report r;
    } janela;
    janela.Titulo = QStringLiteral("Cliente: Maria");
    janela.Periodo = QStringLiteral("Período: Todos");
    // The pipeline named Configuracao exposes the window's Titulo and Periodo under the fields
    // read below; TX_USUARIO yields an invalid value, so no user field is served.
    DataPipeline &p = janela.pplConfiguracao();
    EXPECT_EQ(p.name(), QStringLiteral("Configuracao"));
    EXPECT_EQ(p.value(QStringLiteral("TX_TITULO")).toString(), QStringLiteral("Cliente: Maria"));
    EXPECT_EQ(p.value(QStringLiteral("tx_periodo")).toString(), QStringLiteral("Período: Todos"));
    EXPECT_FALSE(p.value(QStringLiteral("TX_USUARIO")).isValid());
}

TEST_F(SqlRelatorioTest, AQueryThatFailsOrAStoppedRunPreviewsNothing)
{
    struct Janela : TrelPadrao {
        explicit Janela(Connection &c) : q(&c) {}
        DataSet &Consulta() override { return q; }
        // Without parar the SQL names a column the table lacks, so opening fails; with parar,
        // Abort() is raised before any text is added.
        void MontarSql(SqlRelatorio &sql) override
        {
            if (parar) Abort();
            sql.Texto(QStringLiteral("SELECT * FROM ORV_PAGAMENTOS WHERE COLUNA_INEXISTENTE = 1"));
        }
        void MontarTextos() override {}
        Report &LayoutEscolhido() override { return r; }
        QList<DataPipeline *> Pipelines() override { return {}; }
        void Exibir(Report &, const QList<DataPipeline *> &) override { ++exibidos; }
        DataSet q;
        Report r;
        bool parar = false;
        int exibidos = 0;
    } janela(db.connection());
    // The failed open must log exactly one error on the default handler, skip Exibir and leave the
    // busy cursor restored.
    janela.btnVisualizarClick();
    EXPECT_EQ(janela.exibidos, 0);
    EXPECT_EQ(db.connection().defaultHandler().errors.size(), 1u);
    EXPECT_FALSE(Cursor::isBusy());

    // a run the window stops (naming what it refused) ends at the button
    janela.parar = true;
    // The aborted run is wrapped in runGuarded, which the test expects to return true; Exibir
    // still never runs and the cursor is again not busy.
    EXPECT_TRUE(runGuarded([&] { janela.btnVisualizarClick(); }));
    EXPECT_EQ(janela.exibidos, 0);
    EXPECT_FALSE(Cursor::isBusy());
}
