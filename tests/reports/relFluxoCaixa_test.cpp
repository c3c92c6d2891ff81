// The cash flow over a small chart: two current accounts and an investment,
// an expense tree with "4.1" and "4.10" side by side, received, open,
// cancelled and suspended titles and transfers, with the figures worked out
// by hand below.
#include "relFluxoCaixa.h"
#include "relPadrao.h"
#include "Relogio.h"
#include "ui/Dialogs.h"
#include "db/Connection.h"
#include "db/Plano.h"
#include "report/DataPipeline.h"
#include "report/ReportEngine.h"
#include "support/TestDatabase.h"
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include "support/DatasRelatorios.h"

namespace {

const QVariant Nulo = QVariant(QMetaType(QMetaType::Int));

class FluxoCaixaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // the March periods below start after today, so they open with the
        // balance kept in the accounts
        Relogio::DefinirParaTestes([] { return QDateTime(QDate(2026, 3, 1), QTime(10, 0)); });
        ASSERT_DB_OK(db);
        exec("INSERT INTO ORV_CONFIGURACAO (ID_CONFIGURACAO, CD_CONTA_RECEITAS, CD_CONTA_DESPESAS) VALUES (1, '3', '4')");
        struct Conta { int id; const char *cls, *titulo, *grupo, *tipo, *corrente; };
        const Conta contas[] = {
            {10, "1.1.01", "Banco do Brasil", "A", "A", "S"},
            {11, "1.1.02", "Caixa Geral", "A", "A", "S"},
            {12, "1.1.03", "Aplicação CDB", "A", "A", "S"},
            {30, "3", "RECEITAS", "R", "S", "N"},
            {20, "4", "DESPESAS", "D", "S", "N"},
            {21, "4.1", "Despesas Administrativas", "D", "S", "N"},
            {22, "4.1.01", "Aluguel", "D", "A", "N"},
            {23, "4.10", "Impostos", "D", "A", "N"},
        };
        for (const Conta &c : contas)
            exec("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, CD_CLASSIFICACAO, TX_TITULO, TP_GRUPO, TP_CONTA, TP_CONTACORRENTE, TP_SITUACAO) "
                 "VALUES (?, ?, ?, ?, ?, ?, 'A')",
                 {c.id, c.cls, QString::fromUtf8(c.titulo), c.grupo, c.tipo, c.corrente});
        exec("INSERT INTO ORV_CONTASBANCARIAS (ID_CONTABANCARIA, TX_DESCRICAO, ID_PLANOCONTA, TP_CONTA, VL_SALDO_BANCARIO) "
             "VALUES (1, 'BB Movimento', 10, 'C', 1000)");
        exec("INSERT INTO ORV_CONTASBANCARIAS (ID_CONTABANCARIA, TX_DESCRICAO, ID_PLANOCONTA, TP_CONTA, VL_SALDO_BANCARIO) "
             "VALUES (2, 'CDB', 12, 'I', 5000)");
        exec("INSERT INTO ORV_CONTASCAIXA (ID_CONTACAIXA, TX_DESCRICAO, ID_PLANOCONTA, VL_SALDO) VALUES (1, 'Caixa', 11, 200)");
        for (int c = 1; c <= 3; ++c)
            exec("INSERT INTO ORV_CENTROSCUSTO (ID_CENTROCUSTO, CD_CLASSIFICACAO, TX_TITULO, TP_CONTA, TP_SITUACAO) VALUES (?, ?, ?, ?, 'A')",
                 {c, c == 1 ? "1" : c == 2 ? "1.01" : "1.02", c == 1 ? "Matriz" : c == 2 ? "Loja" : "Depósito", c == 1 ? "S" : "A"});

        // receivables: id, account, centre, situation, type, due, received, amount
        struct Rec { int id, conta; QVariant centro; const char *sit, *tipo; QDateTime venc; QVariant receb; double valor; };
        const Rec recs[] = {
            {1, 10, 2, "B", "R", dia(3), dia(3, 3, 14, 30), 300},   // received
            {2, 10, 2, "A", "R", dia(3), QVariant(), 300},          // open, same day and amount
            {3, 11, Nulo, "B", "R", dia(31), dia(31, 3, 16), 150},  // received on the last day, afternoon
            {4, 10, Nulo, "X", "R", dia(10), QVariant(), 100},      // cancelled while open: out
            {5, 10, Nulo, "X", "R", dia(12), dia(12), 80},          // cancelled after receipt: counts
            {6, 10, Nulo, "A", "R", dia(1, 4), QVariant(), 999},    // after the period
            {7, 10, Nulo, "A", "P", dia(5), QVariant(), 50},        // a forecast: out
        };
        for (const Rec &r : recs)
        {
            // a settled title carries what was received and the day it reached the account
            const QVariant receb = r.receb.isValid() ? r.receb : QVariant(QMetaType(QMetaType::QDateTime));
            exec("INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, ID_CONTA_CREDITO, ID_CENTROCUSTO, TP_SITUACAO, TP_RECEBIMENTO, "
                 "DT_VENCIMENTO, DT_RECEBIMENTO, DT_CREDITO, VL_DOCUMENTO, VL_RECEBIMENTO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {r.id, r.conta, r.centro, r.sit, r.tipo, r.venc, receb, receb, r.valor,
                  r.receb.isValid() ? QVariant(r.valor) : QVariant(QMetaType(QMetaType::Double))});
        }
        struct Pag { int id, despesa; QVariant debito; const char *sit; QDateTime venc; QVariant pago; double valor; };
        const Pag pags[] = {
            {1, 22, 10, "B", dia(4), dia(4), 400},
            {2, 23, Nulo, "A", dia(16), QVariant(), 120},
            {3, 22, Nulo, "S", dia(20), QVariant(), 70}, // suspended: out
        };
        for (const Pag &p : pags)
        {
            const QVariant pago = p.pago.isValid() ? p.pago : QVariant(QMetaType(QMetaType::QDateTime));
            exec("INSERT INTO ORV_PAGAMENTOS (ID_PAGAMENTO, ID_CONTA_DESPESA, ID_CONTA_DEBITO, TP_SITUACAO, TP_PAGAMENTO, "
                 "DT_VENCIMENTO, DT_PAGAMENTO, DT_DEBITO, VL_DOCUMENTO, VL_PAGAMENTO) VALUES (?, ?, ?, ?, 'R', ?, ?, ?, ?, ?)",
                 {p.id, p.despesa, p.debito, p.sit, p.venc, pago, pago, p.valor,
                  p.pago.isValid() ? QVariant(p.valor) : QVariant(QMetaType(QMetaType::Double))});
        }
        exec("INSERT INTO ORV_TRANSFERENCIAS (ID_TRANSFERENCIA, DT_TRANSFERENCIA, VL_TRANSFERENCIA, ID_CONTA_DEBITO, ID_CONTA_CREDITO) "
             "VALUES (1, ?, 500, 12, 10)", {dia(9)});
        exec("INSERT INTO ORV_TRANSFERENCIAS (ID_TRANSFERENCIA, DT_TRANSFERENCIA, VL_TRANSFERENCIA, ID_CONTA_DEBITO, ID_CONTA_CREDITO) "
             "VALUES (2, ?, 200, 10, 12)", {dia(23)});
    }

    void TearDown() override { Relogio::DefinirParaTestes({}); }

    void exec(const char *sql, const QVariantList &v = {})
    {
        ASSERT_TRUE(db.connection().exec(QString::fromUtf8(sql), v)) << sql;
    }

    FluxoCaixa::Resultado calcular(FluxoCaixa::Formato formato, bool analitico = true,
                                   FluxoCaixa::Recebimentos rec = FluxoCaixa::Recebimentos::PorContaCorrente, QVariant conta = {})
    {
        FluxoCaixa::Filtros f;
        f.inicio = QDate(2026, 3, 2);
        f.fim = QDate(2026, 3, 31);
        f.formato = formato;
        f.analitico = analitico;
        f.recebimentos = rec;
        f.contaCorrente = conta;
        FluxoCaixa::Resultado r = FluxoCaixa::Calcular(db.connection(), f);
        EXPECT_TRUE(r.ok);
        EXPECT_TRUE(db.connection().defaultHandler().errors.empty());
        return r;
    }

    // The cells of a row as plain numbers (columns of the run only).
    static QList<double> celulas(const FluxoCaixa::Resultado &r, const char *titulo)
    {
        const FluxoCaixa::Linha *l = r.linha(QString::fromUtf8(titulo));
        EXPECT_TRUE(l) << titulo;
        QList<double> v;
        if (l)
            for (int c = 0; c < r.colunas.size(); ++c) v << l->valores[size_t(c)].toDouble();
        return v;
    }
    static QStringList titulos(const FluxoCaixa::Resultado &r)
    {
        QStringList t;
        for (const FluxoCaixa::Linha &l : r.linhas) t << l.titulo.trimmed();
        return t;
    }

    TestDatabase db;
};

using L = QList<double>;

} // namespace

TEST(ColunasPeriodo, MonthsWeeksAndDays)
{
    struct Caso { FormatoColunas f; QDate i, e; int max; QStringList titulos; QDate ultimoFim; };
    const Caso casos[] = {
        // whole months from the start; the column reaching the end is the last, cut at it
        {FormatoColunas::Mensal, {2026, 1, 15}, {2026, 3, 10}, 12, {"JAN/26", "FEV/26"}, {2026, 3, 10}},
        {FormatoColunas::Mensal, {2026, 1, 15}, {2026, 3, 15}, 12, {"JAN/26", "FEV/26", "MAR/26"}, {2026, 3, 15}},
        // a Sunday start runs eight days, then Monday to Sunday
        {FormatoColunas::Semanal, {2026, 3, 1}, {2026, 3, 20}, 5, {"01 a 08/03/26", "09 a 15/03/26", "16 a 20/03/26"}, {2026, 3, 20}},
        // a Wednesday start runs to Sunday
        {FormatoColunas::Semanal, {2026, 3, 4}, {2026, 4, 30}, 5,
         {"04 a 08/03/26", "09 a 15/03/26", "16 a 22/03/26", "23 a 29/03/26", "30 a 05/04/26"}, {2026, 4, 5}},
        {FormatoColunas::Diario, {2026, 3, 1}, {2026, 4, 14}, 31, {}, {2026, 3, 31}}, // 45 days give 31 columns
        {FormatoColunas::Mensal, {2026, 3, 10}, {2026, 3, 1}, 12, {"MAR/26"}, {2026, 3, 1}}, // end before start
        {FormatoColunas::Total, {2026, 3, 1}, {2026, 3, 31}, 1, {"Total"}, {2026, 3, 31}},
    };
    for (const Caso &c : casos) {
        const QList<ColunaPeriodo> col = ColunasPeriodo(c.f, c.i, c.e, c.max);
        QStringList t;
        for (const ColunaPeriodo &p : col) t << p.titulo;
        if (!c.titulos.isEmpty()) {
            EXPECT_EQ(t, c.titulos) << c.i.toString().toStdString();
        }
        else EXPECT_EQ(col.size(), 31);
        EXPECT_EQ(col.last().fim, c.ultimoFim) << c.i.toString().toStdString();
        for (int k = 1; k < col.size(); ++k) EXPECT_EQ(col[k].inicio, col[k - 1].fim.addDays(1));
    }
}

TEST_F(FluxoCaixaTest, MonthlyByCurrentAccount)
{
    const FluxoCaixa::Resultado r = calcular(FluxoCaixa::Formato::Mensal);
    ASSERT_EQ(r.colunas.size(), 1);
    EXPECT_EQ(r.colunas[0].titulo, QStringLiteral("MAR/26"));
    EXPECT_EQ(titulos(r), (QStringList{"SALDO INICIAL", "RECEBIMENTOS", "Recebimentos Banco do Brasil", "Recebimentos Caixa Geral",
                                       QStringLiteral("RESGATES (+) E APLICAÇÕES (-)"), QStringLiteral("Aplicação CDB"), "DESPESAS",
                                       "Despesas Administrativas", "Aluguel", "Impostos", "SALDO FINAL"}));
    EXPECT_EQ(r.saldoInicial.toDouble(), 1200); // 1000 in the bank, 200 in the cash; the investment is not cash
    EXPECT_EQ(celulas(r, "Recebimentos Banco do Brasil"), L{680}); // 300 received + 300 open + 80 received then cancelled
    EXPECT_EQ(celulas(r, "Recebimentos Caixa Geral"), L{150});    // the last day is taken whole
    EXPECT_EQ(celulas(r, "RECEBIMENTOS"), L{830});
    EXPECT_EQ(celulas(r, "Aplicação CDB"), L{300});               // 500 redeemed, 200 applied
    EXPECT_EQ(celulas(r, "Despesas Administrativas"), L{400});    // "4.10" is not part of "4.1"
    EXPECT_EQ(celulas(r, "DESPESAS"), L{520});
    EXPECT_EQ(celulas(r, "SALDO INICIAL"), L{1200});
    EXPECT_EQ(celulas(r, "SALDO FINAL"), L{1810});                 // 1200 + 830 + 300 - 520
    const FluxoCaixa::Linha *aluguel = r.linha(QStringLiteral("Aluguel"));
    EXPECT_NEAR(aluguel->distribuicao.toDouble(), 400.0 / 520 * 100, 1e-3);
    EXPECT_EQ(r.linha(QStringLiteral("DESPESAS"))->distribuicao.toDouble(), 100);
    EXPECT_FALSE(r.linha(QStringLiteral("RECEBIMENTOS"))->distribuicao.isValid()); // no row holds the revenue root
    EXPECT_EQ(r.linha(QStringLiteral("DESPESAS"))->medio.toDouble(), 520);
}

TEST_F(FluxoCaixaTest, WeeklyBalancesCarryOver)
{
    const FluxoCaixa::Resultado r = calcular(FluxoCaixa::Formato::Semanal);
    ASSERT_EQ(r.colunas.size(), 5);
    EXPECT_EQ(r.colunas[0].titulo, QStringLiteral("02 a 08/03/26"));
    EXPECT_EQ(r.colunas[4].titulo, QStringLiteral("30 a 31/03/26"));
    EXPECT_EQ(celulas(r, "Recebimentos Banco do Brasil"), (L{600, 80, 0, 0, 0}));
    EXPECT_EQ(celulas(r, "Recebimentos Caixa Geral"), (L{0, 0, 0, 0, 150}));
    EXPECT_EQ(celulas(r, "Aplicação CDB"), (L{0, 500, 0, -200, 0}));
    EXPECT_EQ(celulas(r, "DESPESAS"), (L{400, 0, 120, 0, 0}));
    EXPECT_EQ(celulas(r, "SALDO INICIAL"), (L{1200, 1400, 1980, 1860, 1660}));
    EXPECT_EQ(celulas(r, "SALDO FINAL"), (L{1400, 1980, 1860, 1660, 1810}));
    EXPECT_EQ(r.linha(QStringLiteral("DESPESAS"))->total.toDouble(), 520);
    EXPECT_EQ(r.linha(QStringLiteral("DESPESAS"))->medio.toDouble(), 104);
}

TEST_F(FluxoCaixaTest, DailySyntheticHidesAnalyticExpenses)
{
    const FluxoCaixa::Resultado r = calcular(FluxoCaixa::Formato::Diario15, false);
    ASSERT_EQ(r.colunas.size(), 15); // 02/03 to 16/03: the end is not reached
    EXPECT_EQ(r.colunas[1].titulo, QStringLiteral("03/03"));
    EXPECT_FALSE(r.linha(QStringLiteral("Aluguel")));
    EXPECT_FALSE(r.linha(QStringLiteral("Impostos")));
    const L bb = celulas(r, "Recebimentos Banco do Brasil");
    EXPECT_EQ(bb[1], 600);  // received and still open on the 3rd: twice the amount
    EXPECT_EQ(bb[10], 80);  // the 12th
    EXPECT_EQ(celulas(r, "Recebimentos Caixa Geral"), L(15, 0.0)); // the 31st is past the columns
    EXPECT_EQ(celulas(r, "Despesas Administrativas")[2], 400);
    EXPECT_EQ(celulas(r, "DESPESAS")[14], 120);
    EXPECT_EQ(celulas(r, "SALDO FINAL")[14], 1860); // 1200 + 600 - 400 + 500 + 80 - 120
}

TEST_F(FluxoCaixaTest, ByCostCentre)
{
    const FluxoCaixa::Resultado r = calcular(FluxoCaixa::Formato::Mensal, true, FluxoCaixa::Recebimentos::PorCentrosCusto);
    EXPECT_EQ(titulos(r), (QStringList{"SALDO INICIAL", "RECEBIMENTOS", "Recebimentos Matriz", "Recebimentos Loja",
                                       "Recebimentos sem Centro de Custo", "DESPESAS", "Despesas Administrativas", "Aluguel",
                                       "Impostos", "SALDO FINAL"}));
    EXPECT_EQ(celulas(r, "Recebimentos Loja"), L{600});
    EXPECT_EQ(celulas(r, "Recebimentos Matriz"), L{600});
    // what came in with no centre has a row of its own, so both views add up alike
    EXPECT_EQ(celulas(r, "Recebimentos sem Centro de Custo"), L{230});
    // by cost centre the report opens from 0; its receipts are the analytic
    // centres' and what came with none (Matriz sums Loja: not twice), and the
    // balance carries the centres' net: 830 - 520
    EXPECT_EQ(r.saldoInicial.toDouble(), 0);
    EXPECT_EQ(celulas(r, "SALDO INICIAL"), L{0});
    EXPECT_EQ(celulas(r, "RECEBIMENTOS"), L{830});
    EXPECT_EQ(celulas(r, "SALDO FINAL"), L{310});

    const FluxoCaixa::Resultado s = calcular(FluxoCaixa::Formato::Semanal, true, FluxoCaixa::Recebimentos::PorCentrosCusto);
    EXPECT_EQ(celulas(s, "RECEBIMENTOS"), (L{600, 80, 0, 0, 150}));
    EXPECT_EQ(celulas(s, "DESPESAS"), (L{400, 0, 120, 0, 0}));
    EXPECT_EQ(celulas(s, "SALDO INICIAL"), (L{0, 200, 280, 160, 160}));
    EXPECT_EQ(celulas(s, "SALDO FINAL"), (L{200, 280, 160, 160, 310}));
}

// Open titles that name no account: the remainder of a part payment, an
// instalment reopened from a day (its account cleared), one overdue, and a
// payable.  Worked by hand over the fixture above (March, today 01/03):
//
//   title                          due     amount  every account          account 10 chosen
//   R8 remainder, no account       10/03   1500    sem Conta Corrente     note
//   R9 overdue, no account         20/02    700    VENCIDOS A RECEBER     note
//   R10 reopened, no account       15/03    307    sem Conta Corrente     note
//   P4 payable, no account         12/03     40    Impostos               note (with P2, 120)
//
//   every account: RECEBIMENTOS 830 + 1807 = 2637; DESPESAS 520 + 40 = 560;
//   SALDO FINAL 1200 + 2637 + 300 - 560 = 3577; VENCIDOS A RECEBER 700.
//   account 10: as before (RECEBIMENTOS 680, DESPESAS 400, SALDO FINAL 1580);
//   the note: a receber 2.507,00 (1500 + 700 + 307), a pagar 160,00 (120 + 40).
TEST_F(FluxoCaixaTest, OpenTitlesWithNoAccountCountOverEveryAccountAndAreNotedForOne)
{
    const char *receber = "INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, TP_SITUACAO, TP_RECEBIMENTO, DT_VENCIMENTO, "
                          "VL_DOCUMENTO) VALUES (?, 'A', 'R', ?, ?)";
    exec(receber, {8, dia(10), 1500});
    exec(receber, {9, QDateTime(QDate(2026, 2, 20), QTime(0, 0)), 700});
    exec(receber, {10, dia(15), 307});
    exec("INSERT INTO ORV_PAGAMENTOS (ID_PAGAMENTO, ID_CONTA_DESPESA, TP_SITUACAO, TP_PAGAMENTO, DT_VENCIMENTO, "
         "VL_DOCUMENTO) VALUES (4, 23, 'A', 'R', ?, 40)",
         {dia(12)});

    const FluxoCaixa::Resultado r = calcular(FluxoCaixa::Formato::Mensal);
    EXPECT_EQ(titulos(r), (QStringList{"SALDO INICIAL", "RECEBIMENTOS", "Recebimentos Banco do Brasil", "Recebimentos Caixa Geral",
                                       "Recebimentos sem Conta Corrente", QStringLiteral("RESGATES (+) E APLICAÇÕES (-)"),
                                       QStringLiteral("Aplicação CDB"), "DESPESAS", "Despesas Administrativas", "Aluguel",
                                       "Impostos", "VENCIDOS A RECEBER", "VENCIDOS A PAGAR", "SALDO FINAL"}));
    EXPECT_EQ(celulas(r, "Recebimentos sem Conta Corrente"), L{1807});
    EXPECT_EQ(celulas(r, "VENCIDOS A PAGAR"), L{0});
    EXPECT_EQ(celulas(r, "RECEBIMENTOS"), L{2637});
    EXPECT_EQ(celulas(r, "VENCIDOS A RECEBER"), L{700});
    EXPECT_EQ(celulas(r, "DESPESAS"), L{560});
    EXPECT_EQ(celulas(r, "SALDO INICIAL"), L{1200});
    EXPECT_EQ(celulas(r, "SALDO FINAL"), L{3577});
    EXPECT_FALSE(r.nota.contains(QStringLiteral("sem conta")));

    const FluxoCaixa::Resultado w = calcular(FluxoCaixa::Formato::Semanal);
    // 10/03 and 15/03 fall in the week of 09 to 15/03, with the payable of the 12th
    EXPECT_EQ(celulas(w, "Recebimentos sem Conta Corrente"), (L{0, 1807, 0, 0, 0}));
    EXPECT_EQ(celulas(w, "SALDO FINAL"), (L{1400, 3747, 3627, 3427, 3577}));

    const FluxoCaixa::Resultado um = calcular(FluxoCaixa::Formato::Mensal, true, FluxoCaixa::Recebimentos::PorContaCorrente, 10);
    EXPECT_FALSE(um.linha(QStringLiteral("Recebimentos sem Conta Corrente")));
    EXPECT_EQ(celulas(um, "RECEBIMENTOS"), L{680});
    EXPECT_EQ(celulas(um, "DESPESAS"), L{400});
    EXPECT_EQ(celulas(um, "SALDO FINAL"), L{1580});
    EXPECT_FALSE(um.linha(QStringLiteral("VENCIDOS A RECEBER")));
    EXPECT_TRUE(um.nota.contains(QStringLiteral("Títulos em aberto sem conta, fora deste relatório: a receber 2.507,00, "
                                                "a pagar 160,00.")))
        << um.nota.toStdString();
}

TEST_F(FluxoCaixaTest, ChosenCurrentAccountNarrowsReceiptsPaymentsAndBalance)
{
    const FluxoCaixa::Resultado r = calcular(FluxoCaixa::Formato::Mensal, true, FluxoCaixa::Recebimentos::PorContaCorrente, 10);
    EXPECT_EQ(titulos(r), (QStringList{"SALDO INICIAL", "RECEBIMENTOS", "Recebimentos Banco do Brasil",
                                       QStringLiteral("RESGATES (+) E APLICAÇÕES (-)"),
                                       QStringLiteral("TRANSFERÊNCIAS RECEBIDAS (+) E ENVIADAS (-)"), "DESPESAS",
                                       "Despesas Administrativas", "Aluguel", "Impostos", "SALDO FINAL"}));
    EXPECT_EQ(r.saldoInicial.toDouble(), 1000);
    EXPECT_EQ(celulas(r, "DESPESAS"), L{400}); // only what left this account
    // 500 came from the investment account, 200 went back to it
    EXPECT_EQ(celulas(r, "TRANSFERÊNCIAS RECEBIDAS (+) E ENVIADAS (-)"), L{300});
    EXPECT_EQ(celulas(r, "SALDO FINAL"), L{1580});
}

TEST_F(FluxoCaixaTest, WindowHeadingNamesTheAccountNeverAStrayCentre)
{
    struct Janela : TrelFluxoCaixa {
        using TrelFluxoCaixa::TrelFluxoCaixa;
        void Exibir(Report &layout, const QList<DataPipeline *> &) override { nome = layout.name; ++exibidos; }
        QString nome;
        int exibidos = 0;
    } janela(nullptr, &db.connection());
    janela.edtDataInicial->setData(QDate(2026, 3, 2));
    janela.edtDataFinal->setData(QDate(2026, 3, 31));
    janela.rdbDiario31->setChecked(true);
    janela.btnVisualizarClick();
    EXPECT_EQ(janela.exibidos, 1);
    EXPECT_EQ(janela.nome, QStringLiteral("Fluxo de Caixa Diário  (31 dias)"));
    EXPECT_EQ(janela.Titulo, QStringLiteral("Centro de Custo: Todos"));
    EXPECT_EQ(janela.Periodo, QStringLiteral("Período: 02/03/2026 a 31/03/2026"));
    EXPECT_EQ(janela.pplConfiguracao().value(QStringLiteral("TX_COLUNA_30")).toString(), QStringLiteral("31/03"));
    EXPECT_EQ(janela.pplConfiguracao().value(QStringLiteral("TX_COLUNA_31")).toString(), QString());
    EXPECT_EQ(janela.pplFluxo().rowCount(), 9); // synthetic: the two analytic expenses are left out

    janela.cmbContaCorrente->setCurrentIndex(janela.cmbContaCorrente->findText(QStringLiteral("BB Movimento")));
    janela.chkContaCorrente->setChecked(false);
    janela.btnVisualizarClick();
    EXPECT_EQ(janela.Titulo, QStringLiteral("Centro de Custo: Todos Conta Corrente: BB Movimento"));
    EXPECT_EQ(janela.UltimoResultado.saldoInicial.toDouble(), 1000);

    // by cost centre the heading says no account's balance is shown
    janela.chkContaCorrente->setChecked(true);
    janela.rdbCentrosCusto->setChecked(true);
    janela.btnVisualizarClick();
    EXPECT_EQ(janela.Titulo, QStringLiteral("Centro de Custo: Todos (saldos a partir de 0: não mostra o saldo de nenhuma conta)"));
}

// The window with its preview replaced by the texts of the pages printed.
struct FluxoComTextos : TrelFluxoCaixa {
    using TrelFluxoCaixa::TrelFluxoCaixa;
    void Exibir(Report &layout, const QList<DataPipeline *> &pipelines) override
    {
        ReportEngine e;
        for (DataPipeline *p : pipelines) e.addPipeline(p);
        const GeneratedReport g = e.generate(layout);
        textos.clear();
        for (int i = 0; i < g.pageCount(); ++i) textos << g.pageTexts(i);
    }
    QStringList textos;
};

TEST_F(FluxoCaixaTest, TheMonthlyLayoutPrintsHeadingsRowsAndBalances)
{
    FluxoComTextos janela(nullptr, &db.connection());
    janela.edtDataInicial->setData(QDate(2026, 3, 2));
    janela.edtDataFinal->setData(QDate(2026, 3, 31));
    janela.btnVisualizarClick();
    const QStringList &t = janela.textos;
    // the closing headings wrap onto two lines
    for (const char *texto : {"Relatório de Fluxo de Caixa Mensal", "Título da Conta", "MAR/26", "Média", "Mensal", "Total", "Período",
                              "Distr. (%)", " SALDO INICIAL", " SALDO FINAL", "1.810,00", "100,00 %"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(texto))) << texto << "\n" << t.join(u'|').toStdString();
}

// The heading states the days the columns cover: a period longer than the
// format's columns is headed up to the last column, and says which later
// days were not shown, on the printed page as in the window.
TEST_F(FluxoCaixaTest, TheHeadingStatesTheDaysTheColumnsCover)
{
    FluxoComTextos janela(nullptr, &db.connection());
    const struct Caso {
        QRadioButton *TrelFluxoCaixa::*formato;
        QDate inicio, fim;
        const char *periodo, *ultimaColuna, *depois;
    } casos[] = {
        {&TrelFluxoCaixa::rdbDiario15, {2026, 12, 14}, {2026, 12, 31},
         "Período: 14/12/2026 a 28/12/2026 (dias de 29/12/2026 a 31/12/2026 não mostrados)", "28/12", "29/12"},
        {&TrelFluxoCaixa::rdbDiario15, {2026, 12, 14}, {2026, 12, 29},
         "Período: 14/12/2026 a 28/12/2026 (dia 29/12/2026 não mostrado)", "28/12", "29/12"},
        {&TrelFluxoCaixa::rdbDiario15, {2026, 12, 14}, {2026, 12, 28}, "Período: 14/12/2026 a 28/12/2026", "28/12", "29/12"},
        {&TrelFluxoCaixa::rdbDiario31, {2026, 12, 1}, {2027, 1, 15},
         "Período: 01/12/2026 a 31/12/2026 (dias de 01/01/2027 a 15/01/2027 não mostrados)", "31/12", "01/01"},
        {&TrelFluxoCaixa::rdbSemanal, {2026, 12, 7}, {2027, 1, 31},
         "Período: 07/12/2026 a 10/01/2027 (dias de 11/01/2027 a 31/01/2027 não mostrados)", "04 a 10/01/27", "11 a 17/01/27"},
        {&TrelFluxoCaixa::rdbMensal, {2026, 1, 1}, {2027, 3, 31},
         "Período: 01/01/2026 a 31/12/2026 (dias de 01/01/2027 a 31/03/2027 não mostrados)", "DEZ/26", "JAN/27"},
        {&TrelFluxoCaixa::rdbMensal, {2026, 3, 2}, {2026, 3, 31}, "Período: 02/03/2026 a 31/03/2026", "MAR/26", "ABR/26"},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.periodo);
        (janela.*k.formato)->setChecked(true);
        janela.edtDataInicial->setData(k.inicio);
        janela.edtDataFinal->setData(k.fim);
        janela.btnVisualizarClick();
        EXPECT_EQ(janela.Periodo, QString::fromUtf8(k.periodo));
        const QStringList &t = janela.textos;
        EXPECT_TRUE(t.contains(QString::fromUtf8(k.periodo))) << t.join(u'|').toStdString();
        EXPECT_TRUE(t.contains(QString::fromUtf8(k.ultimaColuna))) << t.join(u'|').toStdString();
        EXPECT_FALSE(t.contains(QString::fromUtf8(k.depois))) << t.join(u'|').toStdString();
    }
}

// A payable whose cost is split counts in its split lines' expense accounts,
// and so in the balance.
TEST_F(FluxoCaixaTest, ASplitPayableCountsInItsLinesAccountsAndTheBalance)
{
    exec("INSERT INTO ORV_PAGAMENTOS (ID_PAGAMENTO, ID_CONTA_DEBITO, TP_SITUACAO, TP_PAGAMENTO, DT_VENCIMENTO, DT_PAGAMENTO, "
         "DT_DEBITO, VL_DOCUMENTO, VL_PAGAMENTO) VALUES (4, 10, 'B', 'R', ?, ?, ?, 500, 500)",
         {dia(5), dia(5, 3, 15), dia(5, 3, 15)});
    exec("INSERT INTO ORV_PAGAMENTOS_CUSTOS (ID_CUSTO, ID_PAGAMENTO, ID_CONTA_DESPESA, ID_CENTROCUSTO, VL_PAGAMENTO) "
         "VALUES (1, 4, 22, 2, 300)");
    exec("INSERT INTO ORV_PAGAMENTOS_CUSTOS (ID_CUSTO, ID_PAGAMENTO, ID_CONTA_DESPESA, ID_CENTROCUSTO, VL_PAGAMENTO) "
         "VALUES (2, 4, 23, 3, 200)");
    // an open split payable still to pay, due in the period
    exec("INSERT INTO ORV_PAGAMENTOS (ID_PAGAMENTO, TP_SITUACAO, TP_PAGAMENTO, DT_VENCIMENTO, VL_DOCUMENTO) "
         "VALUES (5, 'A', 'R', ?, 90)", {dia(25)});
    exec("INSERT INTO ORV_PAGAMENTOS_CUSTOS (ID_CUSTO, ID_PAGAMENTO, ID_CONTA_DESPESA, VL_PAGAMENTO) VALUES (3, 5, 22, 90)");
    // split payables outside the period: one paid the month before, one due after
    exec("INSERT INTO ORV_PAGAMENTOS (ID_PAGAMENTO, ID_CONTA_DEBITO, TP_SITUACAO, TP_PAGAMENTO, DT_VENCIMENTO, DT_PAGAMENTO, "
         "DT_DEBITO, VL_DOCUMENTO, VL_PAGAMENTO) VALUES (6, 10, 'B', 'R', ?, ?, ?, 70, 70)",
         {QDate(2026, 2, 10), QDate(2026, 2, 10), QDate(2026, 2, 10)});
    exec("INSERT INTO ORV_PAGAMENTOS (ID_PAGAMENTO, TP_SITUACAO, TP_PAGAMENTO, DT_VENCIMENTO, VL_DOCUMENTO) "
         "VALUES (7, 'A', 'R', ?, 60)", {QDate(2026, 4, 2)});
    exec("INSERT INTO ORV_PAGAMENTOS_CUSTOS (ID_CUSTO, ID_PAGAMENTO, ID_CONTA_DESPESA, VL_PAGAMENTO) VALUES (4, 6, 22, 70)");
    exec("INSERT INTO ORV_PAGAMENTOS_CUSTOS (ID_CUSTO, ID_PAGAMENTO, ID_CONTA_DESPESA, VL_PAGAMENTO) VALUES (5, 7, 22, 60)");

    const FluxoCaixa::Resultado r = calcular(FluxoCaixa::Formato::Mensal);
    EXPECT_EQ(celulas(r, "Aluguel"), L{790});                  // 400 + 300 + 90
    EXPECT_EQ(celulas(r, "Impostos"), L{320});                 // 120 + 200
    EXPECT_EQ(celulas(r, "Despesas Administrativas"), L{790});
    EXPECT_EQ(celulas(r, "DESPESAS"), L{1110});
    EXPECT_EQ(celulas(r, "SALDO FINAL"), L{1220});             // 1200 + 830 + 300 - 1110

    // the split lines are read for the payables of the period only: found
    // by their payable through the lines' index, never the whole table
    FluxoCaixa::Filtros f;
    f.inicio = QDate(2026, 3, 2);
    f.fim = QDate(2026, 3, 31);
    f.formato = FluxoCaixa::Formato::Mensal;
    int rateadas = 0;
    for (const SqlRelatorio &q : FluxoCaixa::ConsultasAgrupadas(db.connection(), f)) {
        if (!q.Sql().contains(QLatin1String("FROM ORV_PAGAMENTOS_CUSTOS C JOIN"))) continue;
        ++rateadas;
        const QString plano = Plano::de(db.connection(), q.Sql());
        EXPECT_TRUE(plano.contains(QLatin1String("C INDEX (IX_PAGAMENTOS_CUSTOS_PAGAMENTO)"))) << plano.toStdString();
        EXPECT_FALSE(plano.contains(QLatin1String("NATURAL"))) << plano.toStdString();
    }
    EXPECT_EQ(rateadas, 2);
}

// The configured expense root has no row: the report says so and shows nothing.
TEST_F(FluxoCaixaTest, AConfiguredRootMissingFromTheChartIsReported)
{
    struct Janela : TrelFluxoCaixa {
        using TrelFluxoCaixa::TrelFluxoCaixa;
        void Exibir(Report &, const QList<DataPipeline *> &) override { ++exibidos; }
        int exibidos = 0;
    } janela(nullptr, &db.connection());
    janela.edtDataInicial->setData(QDate(2026, 3, 2));
    janela.edtDataFinal->setData(QDate(2026, 3, 31));
    RecordingResponder respostas;
    ScopedDialogResponder escopo{respostas};
    const struct {
        const char *receitas, *despesas, *mensagem;
    } casos[] = {
        {"3", "9", "A classificação de despesas da configuração (\"9\") não tem conta ativa no plano de contas.\n"
                   "Corrija a configuração para emitir o Fluxo de Caixa."},
        {"7", "4", "A classificação de receitas da configuração (\"7\") não tem conta ativa no plano de contas.\n"
                   "Corrija a configuração para emitir o Fluxo de Caixa."},
    };
    for (const auto &c : casos) {
        exec("UPDATE ORV_CONFIGURACAO SET CD_CONTA_RECEITAS = ?, CD_CONTA_DESPESAS = ?", {c.receitas, c.despesas});
        respostas.clear();
        janela.btnVisualizarClick();
        EXPECT_EQ(respostas.texts(), QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_EQ(janela.exibidos, 0);
    }
}

// A period that starts today opens with the balance before today, so what was
// received and paid today is counted once, in its column.
class FluxoCaixaHoje : public ::testing::Test {
protected:
    const QDate Hoje{2026, 12, 13};
    void SetUp() override
    {
        Relogio::DefinirParaTestes([this] { return QDateTime(Hoje, QTime(16, 0)); });
        ASSERT_DB_OK(db);
        Connection &c = db.connection();
        const auto exec = [&c](const char *sql, const QVariantList &v = {}) {
            ASSERT_TRUE(c.exec(QString::fromUtf8(sql), v)) << sql;
        };
        exec("INSERT INTO ORV_CONFIGURACAO (ID_CONFIGURACAO, CD_CONTA_RECEITAS, CD_CONTA_DESPESAS) VALUES (1, '3', '4')");
        for (const char *conta : {"10, '1.1.01', 'Banco', 'A', 'A', 'S'", "11, '1.1.02', 'Caixa', 'A', 'A', 'S'",
                                  "30, '3', 'RECEITAS', 'R', 'S', 'N'", "20, '4', 'DESPESAS', 'D', 'S', 'N'",
                                  "21, '4.1', 'Material', 'D', 'A', 'N'"})
            ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, CD_CLASSIFICACAO, TX_TITULO, TP_GRUPO, "
                                              "TP_CONTA, TP_CONTACORRENTE, TP_SITUACAO) VALUES (%1, 'A')")
                                   .arg(QString::fromLatin1(conta))));
        // the balances kept now: 1 000,00 + 100,00 in the bank, 500,00 - 150,00 in the cash
        exec("INSERT INTO ORV_CONTASBANCARIAS (ID_CONTABANCARIA, TX_DESCRICAO, ID_PLANOCONTA, TP_CONTA, VL_SALDO_BANCARIO) "
             "VALUES (1, 'Banco', 10, 'C', 1100)");
        exec("INSERT INTO ORV_CONTASCAIXA (ID_CONTACAIXA, TX_DESCRICAO, ID_PLANOCONTA, VL_SALDO) VALUES (1, 'Caixa', 11, 350)");
        exec("INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, ID_CONTA_CREDITO, TP_SITUACAO, TP_RECEBIMENTO, DT_VENCIMENTO, "
             "DT_RECEBIMENTO, DT_CREDITO, VL_DOCUMENTO, VL_RECEBIMENTO) VALUES (1, 10, 'B', 'R', ?, ?, ?, 100, 100)",
             {QDateTime(Hoje, QTime(0, 0)), QDateTime(Hoje, QTime(10, 30)), QDateTime(Hoje, QTime(10, 30))});
        for (int mes : {1, 2})
            exec("INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, ID_CONTA_CREDITO, TP_SITUACAO, TP_RECEBIMENTO, DT_VENCIMENTO, "
                 "VL_DOCUMENTO) VALUES (?, 10, 'A', 'R', ?, 100)",
                 {1 + mes, QDateTime(QDate(2027, mes, 15), QTime(0, 0))});
        exec("INSERT INTO ORV_PAGAMENTOS (ID_PAGAMENTO, ID_CONTA_DESPESA, ID_CONTA_DEBITO, TP_SITUACAO, TP_PAGAMENTO, "
             "DT_VENCIMENTO, DT_PAGAMENTO, VL_DOCUMENTO, VL_PAGAMENTO) VALUES (1, 21, 11, 'B', 'R', ?, ?, 150, 150)",
             {QDateTime(Hoje, QTime(0, 0)), QDateTime(Hoje, QTime(11, 0))});
    }
    void TearDown() override { Relogio::DefinirParaTestes({}); }
    TestDatabase db;
};

TEST_F(FluxoCaixaHoje, TheWorkedMonthlyCaseOpensBeforeTodayAndCountsEachAmountOnce)
{
    FluxoCaixa::Filtros f;
    f.inicio = Hoje;
    f.fim = QDate(2027, 3, 31);
    f.formato = FluxoCaixa::Formato::Mensal;
    f.analitico = true;
    const FluxoCaixa::Resultado r = FluxoCaixa::Calcular(db.connection(), f);
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.colunas.size(), 4); // 13/12-12/01, 13/01-12/02, 13/02-12/03, 13/03-31/03
    const auto celulas = [&r](const char *titulo) {
        const FluxoCaixa::Linha *l = r.linha(QString::fromUtf8(titulo));
        QList<double> v;
        if (l)
            for (int c = 0; c < r.colunas.size(); ++c) v << l->valores[size_t(c)].toDouble();
        return v;
    };
    EXPECT_EQ(r.saldoInicial.toDouble(), 1500);
    EXPECT_EQ(celulas("RECEBIMENTOS"), (L{100, 100, 100, 0}));
    EXPECT_EQ(celulas("DESPESAS"), (L{150, 0, 0, 0}));
    EXPECT_EQ(celulas("SALDO INICIAL"), (L{1500, 1450, 1550, 1650}));
    EXPECT_EQ(celulas("SALDO FINAL"), (L{1450, 1550, 1650, 1650}));

    // a period that starts later opens with the balance kept now
    f.inicio = QDate(2027, 1, 1);
    const FluxoCaixa::Resultado depois = FluxoCaixa::Calcular(db.connection(), f);
    EXPECT_EQ(depois.saldoInicial.toDouble(), 1450);
    EXPECT_EQ(depois.linha(QStringLiteral("SALDO FINAL"))->valores[2].toDouble(), 1650);
}

// The closing headings of every format fit their columns and never run into
// each other: each line of text is narrower than its box, and the boxes are
// apart.
TEST_F(FluxoCaixaTest, TheClosingHeadingsOfEveryFormatDoNotOverlap)
{
    for (const FluxoCaixa::Formato formato : {FluxoCaixa::Formato::Mensal, FluxoCaixa::Formato::Semanal,
                                              FluxoCaixa::Formato::Diario15, FluxoCaixa::Formato::Diario31}) {
        const FluxoCaixa::Resultado r = calcular(formato);
        TablePipeline fluxo(QStringLiteral("Fluxo"), FluxoCaixa::CamposPipeline());
        FluxoCaixa::PreencherPipeline(r, fluxo);
        CallbackPipeline configuracao(QStringLiteral("Configuracao"), [](const QString &) { return QVariant(); });
        ReportEngine e;
        e.addPipeline(&fluxo);
        e.addPipeline(&configuracao);
        Report layout = FluxoCaixa::Layout(formato);
        const GeneratedReport g = e.generate(layout);
        ASSERT_GE(g.pageCount(), 1);
        std::vector<const Primitive *> cabecalhos;
        for (const Primitive &p : g.pages[0].items)
            if (p.kind == Primitive::Text
                && QStringList({"Média", "Mensal", "Total", "Período", "Distr.", "(%)", "Média Mensal", "Total Período", "Distr. (%)"})
                       .contains(p.text))
                cabecalhos.push_back(&p);
        ASSERT_GE(cabecalhos.size(), 3u) << layout.name.toStdString();
        for (const Primitive *p : cabecalhos) {
            EXPECT_LE(ReportEngine::textWidth(p->font, p->text), p->rect.width() + 1e-6)
                << layout.name.toStdString() << ": " << p->text.toStdString();
            for (const Primitive *q : cabecalhos) {
                if (p == q) continue;
                // the drawn texts, right-aligned in their boxes, do not meet
                const auto desenho = [](const Primitive *x) {
                    const double largura = ReportEngine::textWidth(x->font, x->text);
                    return QRectF(x->rect.right() - largura, x->rect.top(), largura, x->rect.height());
                };
                EXPECT_FALSE(desenho(p).intersects(desenho(q)))
                    << layout.name.toStdString() << ": " << p->text.toStdString() << " / " << q->text.toStdString();
            }
        }
    }
}

// The cash flow beside the day sheets, worked by hand.  Today is Wednesday
// 10/06/2026.  At the close of 08/06 BANCO X held 3.000,00 and CAIXA 500,00.
//  09/06 a receivable of 800,00 received in BANCO X for 812,00 (interest 20,00,
//        discount 8,00);
//  10/06 a payable of 400,00 paid from BANCO X; one of 250,00 paid with our
//        cheque nº 15, issued 10/06 and cleared 11/06; a transfer of 100,00
//        from BANCO X to CAIXA; a receivable of 60,00 received in CAIXA at
//        16:40; a payable of 150,00 paid wholly with a client's cheque of
//        150,00 received that day (neither moved an account of ours);
//  open: a receivable of 300,00 due 12/06 (BANCO X) and a payable of 90,00
//        due 12/06.
// The day sheets: BANCO X available 3.812,00 at the close of 09/06 and
// 3.062,00 at the close of 10/06 (book 3.312,00 until the cheque clears on
// 11/06); CAIXA 660,00 at the close of 10/06.
class FluxoCaixaDiasTest : public ::testing::Test {
protected:
    static QDateTime em(int d, int h = 0, int min = 0) { return QDateTime(QDate(2026, 6, d), QTime(h, min)); }
    static constexpr int BancoX = 10, Caixa = 11;

    void SetUp() override
    {
        Relogio::DefinirParaTestes([] { return em(10, 12); });
        ASSERT_DB_OK(db);
        exec("INSERT INTO ORV_CONFIGURACAO (ID_CONFIGURACAO, CD_CONTA_RECEITAS, CD_CONTA_DESPESAS) VALUES (1, '3', '4')");
        for (const char *conta : {"10, '1.1.01', 'BANCO X', 'A', 'A', 'S'", "11, '1.1.02', 'CAIXA', 'A', 'A', 'S'",
                                  "30, '3', 'RECEITAS', 'R', 'S', 'N'", "20, '4', 'DESPESAS', 'D', 'S', 'N'",
                                  "21, '4.1', 'Despesas Gerais', 'D', 'A', 'N'"})
            exec(QStringLiteral("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, CD_CLASSIFICACAO, TX_TITULO, TP_GRUPO, TP_CONTA, "
                                "TP_CONTACORRENTE, TP_SITUACAO) VALUES (%1, 'A')")
                     .arg(QString::fromLatin1(conta)));
        exec("INSERT INTO ORV_CONTASBANCARIAS (ID_CONTABANCARIA, TX_DESCRICAO, ID_PLANOCONTA, TP_CONTA, VL_SALDO_BANCARIO, "
             "VL_SALDO_DISPONIVEL, DT_SALDO) VALUES (1, 'BANCO X', 10, 'C', 3000, 3000, ?)", {em(8)});
        exec("INSERT INTO ORV_CONTASCAIXA (ID_CONTACAIXA, TX_DESCRICAO, ID_PLANOCONTA, VL_SALDO, DT_SALDO) "
             "VALUES (1, 'CAIXA', 11, 500, ?)", {em(8)});
        exec("INSERT INTO ORV_CHEQUES (ID_CHEQUE, ID_CONTABANCARIA, CD_CHEQUE, DT_EMISSAO, DT_VENCIMENTO, DT_COMPENSACAO, "
             "VL_CHEQUE, TP_SITUACAO) VALUES (15, 1, '000015', ?, ?, ?, 250, 'E')", {em(10), em(10), em(11)});
        // payables: id, debit account, cheque, due, paid, debit date, document, paid amount
        const Nulo nulo;
        struct Pag { int id; QVariant conta, cheque; QDateTime venc; QVariant pago, debito; double doc; QVariant valor; };
        const Pag pags[] = {
            {1, BancoX, nulo.i, em(10), em(10), em(10), 400, 400.0},
            {2, BancoX, 15, em(10), em(10), em(11), 250, 250.0},    // our cheque: counts when issued
            {3, nulo.i, nulo.i, em(10), em(10), nulo.d, 150, 150.0}, // a client's cheque paid it
            {4, nulo.i, nulo.i, em(12), nulo.d, nulo.d, 90, nulo.v},  // open
        };
        for (const Pag &p : pags)
            exec("INSERT INTO ORV_PAGAMENTOS (ID_PAGAMENTO, ID_CONTA_DESPESA, ID_CONTA_DEBITO, ID_CHEQUE, TP_SITUACAO, TP_PAGAMENTO, "
                 "DT_VENCIMENTO, DT_PAGAMENTO, DT_DEBITO, VL_DOCUMENTO, VL_PAGAMENTO) VALUES (?, 21, ?, ?, ?, 'R', ?, ?, ?, ?, ?)",
                 {p.id, p.conta, p.cheque, p.pago.isNull() ? "A" : "B", p.venc, p.pago, p.debito, p.doc, p.valor});
        exec("UPDATE ORV_PAGAMENTOS SET VL_CHEQUES = 150, VL_COMPLEMENTO = 0 WHERE ID_PAGAMENTO = 3");
        struct Rec { int id; QVariant conta; QDateTime venc; QVariant recebido; double doc; QVariant valor; };
        const Rec recs[] = {
            {1, BancoX, em(9), em(9, 11), 800, 812.0},
            {2, Caixa, em(10), em(10, 16, 40), 60, 60.0},
            {3, nulo.i, em(10), em(10, 9), 150, 150.0},  // the client's cheque, handed to the supplier
            {4, BancoX, em(12), nulo.d, 300, nulo.v},     // open
        };
        for (const Rec &r : recs)
            exec("INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, ID_CONTA_CREDITO, TP_SITUACAO, TP_RECEBIMENTO, DT_VENCIMENTO, "
                 "DT_RECEBIMENTO, DT_CREDITO, VL_DOCUMENTO, VL_RECEBIMENTO) VALUES (?, ?, ?, 'R', ?, ?, ?, ?, ?)",
                 {r.id, r.conta, r.recebido.isNull() ? "A" : "B", r.venc, r.recebido, r.recebido, r.doc, r.valor});
        exec("UPDATE ORV_RECEBIMENTOS SET VL_JUROS = 20, VL_DESCONTO = 8 WHERE ID_RECEBIMENTO = 1");
        exec("UPDATE ORV_RECEBIMENTOS SET TX_BANCO = '001', TX_CHEQUE = '123456', ID_PAGAMENTO = 3 WHERE ID_RECEBIMENTO = 3");
        exec("INSERT INTO ORV_TRANSFERENCIAS (ID_TRANSFERENCIA, DT_TRANSFERENCIA, VL_TRANSFERENCIA, ID_CONTA_DEBITO, "
             "ID_CONTA_CREDITO) VALUES (1, ?, 100, 10, 11)", {em(10, 10)});
    }
    void TearDown() override { Relogio::DefinirParaTestes({}); }

    // The day sheets as the cash and bank days leave them, and the balances
    // they leave on the accounts.
    void fazerDias()
    {
        struct Banco { int id, d; double saldoAnt, dispAnt, rec, pag, trf, emitidos, compensados, saldo, disp; };
        const Banco bancos[] = {
            {1, 8, 3000, 3000, 0, 0, 0, 0, 0, 3000, 3000},
            {2, 9, 3000, 3000, 812, 0, 0, 0, 0, 3812, 3812},
            {3, 10, 3812, 3812, 0, -400, -100, -250, 0, 3312, 3062},
            {4, 11, 3312, 3062, 0, 0, 0, 0, -250, 3062, 3062},
        };
        for (const Banco &b : bancos)
            exec("INSERT INTO ORV_BANCARIO (ID_MOVIMENTO, ID_CONTABANCARIA, TP_SITUACAO, DT_MOVIMENTO, VL_SALDO_ANTERIOR, "
                 "VL_DISPONIVEL_ANTERIOR, VL_RECEBIMENTOS, VL_PAGAMENTOS, VL_TRANSFERENCIAS, VL_EMITIDOS, VL_COMPENSADOS, "
                 "VL_SALDO_ATUAL, VL_DISPONIVEL_ATUAL) VALUES (?, 1, 'A', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {b.id, em(b.d), b.saldoAnt, b.dispAnt, b.rec, b.pag, b.trf, b.emitidos, b.compensados, b.saldo, b.disp});
        struct Caixa { int id, d; double ant, rec, trf, atual; };
        const Caixa caixas[] = {{1, 8, 500, 0, 0, 500}, {2, 9, 500, 0, 0, 500}, {3, 10, 500, 60, 100, 660}};
        for (const Caixa &c : caixas)
            exec("INSERT INTO ORV_CAIXA (ID_MOVIMENTO, ID_CONTACAIXA, TP_SITUACAO, DT_MOVIMENTO, VL_SALDO_ANTERIOR, "
                 "VL_RECEBIMENTOS, VL_PAGAMENTOS, VL_TRANSFERENCIAS, VL_SALDO_ATUAL) VALUES (?, 1, 'A', ?, ?, ?, 0, ?, ?)",
                 {c.id, em(c.d), c.ant, c.rec, c.trf, c.atual});
        exec("UPDATE ORV_CONTASBANCARIAS SET VL_SALDO_BANCARIO = 3062, DT_SALDO = ?", {em(11)});
        exec("UPDATE ORV_CONTASCAIXA SET VL_SALDO = 660, DT_SALDO = ?", {em(10)});
    }

    void exec(const QString &sql, const QVariantList &v = {}) { ASSERT_TRUE(db.connection().exec(sql, v)) << sql.toStdString(); }
    void exec(const char *sql, const QVariantList &v = {}) { exec(QString::fromUtf8(sql), v); }

    FluxoCaixa::Resultado calcular(FluxoCaixa::Formato formato, int de, int ate, const QVariant &conta = {})
    {
        FluxoCaixa::Filtros f;
        f.inicio = QDate(2026, 6, de);
        f.fim = QDate(2026, 6, ate);
        f.formato = formato;
        f.analitico = true;
        f.contaCorrente = conta;
        const FluxoCaixa::Resultado r = FluxoCaixa::Calcular(db.connection(), f);
        EXPECT_TRUE(r.ok);
        return r;
    }
    static L celulas(const FluxoCaixa::Resultado &r, const char *titulo)
    {
        const FluxoCaixa::Linha *l = r.linha(QString::fromUtf8(titulo));
        L v;
        if (l)
            for (int c = 0; c < r.colunas.size(); ++c) v << l->valores[size_t(c)].toDouble();
        return v;
    }

    struct Nulo {
        QVariant i{QMetaType(QMetaType::Int)}, d{QMetaType(QMetaType::QDateTime)}, v{QMetaType(QMetaType::Double)};
    };
    TestDatabase db;
};

TEST_F(FluxoCaixaDiasTest, BalancesAgreeWithTheDaySheetsBeforeAndAfterTheSheetsAreMade)
{
    using F = FluxoCaixa::Formato;
    for (const bool dias : {false, true}) {
        SCOPED_TRACE(dias ? "balances kept by the day sheets up to 11/06" : "balances entered for the close of 08/06");
        if (dias) fazerDias();
        if (HasFatalFailure()) return;

        // daily from 09/06, all accounts: transfers between them cancel; the
        // client's cheque and the payable it paid stay out
        FluxoCaixa::Resultado r = calcular(F::Diario15, 9, 12);
        ASSERT_EQ(r.colunas.size(), 4);
        EXPECT_EQ(r.saldoInicial.toDouble(), 3500);
        EXPECT_EQ(celulas(r, "Recebimentos BANCO X"), (L{812, 0, 0, 300}));
        EXPECT_EQ(celulas(r, "Recebimentos CAIXA"), (L{0, 60, 0, 0}));
        EXPECT_EQ(celulas(r, "DESPESAS"), (L{0, 650, 0, 90}));
        EXPECT_EQ(celulas(r, "SALDO INICIAL"), (L{3500, 4312, 3722, 3722}));
        EXPECT_EQ(celulas(r, "SALDO FINAL"), (L{4312, 3722, 3722, 3932}));
        EXPECT_FALSE(r.linha(QStringLiteral("TRANSFERÊNCIAS RECEBIDAS (+) E ENVIADAS (-)")));

        // a period that ends before the day of the balances kept
        r = calcular(F::Diario15, 9, 9);
        EXPECT_EQ(celulas(r, "SALDO INICIAL"), L{3500});
        EXPECT_EQ(celulas(r, "SALDO FINAL"), L{4312});

        // the same period by month and by week
        for (const F formato : {F::Mensal, F::Semanal}) {
            r = calcular(formato, 9, 12);
            ASSERT_EQ(r.colunas.size(), 1);
            EXPECT_EQ(celulas(r, "SALDO INICIAL"), L{3500});
            EXPECT_EQ(celulas(r, "RECEBIMENTOS"), L{1172});
            EXPECT_EQ(celulas(r, "DESPESAS"), L{740});
            EXPECT_EQ(celulas(r, "SALDO FINAL"), L{3932});
        }

        // BANCO X alone from 10/06: the transfer to CAIXA in a row of its own;
        // the open payable has no account, so it is not this account's
        r = calcular(F::Diario15, 10, 12, BancoX);
        EXPECT_EQ(r.saldoInicial.toDouble(), 3812);
        EXPECT_EQ(celulas(r, "TRANSFERÊNCIAS RECEBIDAS (+) E ENVIADAS (-)"), (L{-100, 0, 0}));
        EXPECT_EQ(celulas(r, "DESPESAS"), (L{650, 0, 0}));
        EXPECT_EQ(celulas(r, "SALDO FINAL"), (L{3062, 3062, 3362}));

        // CAIXA alone from 10/06
        r = calcular(F::Diario15, 10, 12, Caixa);
        EXPECT_EQ(r.saldoInicial.toDouble(), 500);
        EXPECT_EQ(celulas(r, "TRANSFERÊNCIAS RECEBIDAS (+) E ENVIADAS (-)"), (L{100, 0, 0}));
        EXPECT_EQ(celulas(r, "SALDO FINAL"), (L{660, 660, 660}));

        // a period after today with no movement opens and closes where the
        // 12th closed above: today's balances carried by the open titles due
        // from today to the day before it
        r = calcular(F::Diario15, 15, 19);
        EXPECT_EQ(celulas(r, "SALDO INICIAL"), (L{3932, 3932, 3932, 3932, 3932}));
        EXPECT_EQ(celulas(r, "SALDO FINAL"), (L{3932, 3932, 3932, 3932, 3932}));
    }
}

// A payable paid with a client's cheque and that cheque are both out of the
// balance when neither moved an account of ours, and both in when both did.
TEST_F(FluxoCaixaDiasTest, APayablePaidWithAClientsChequeAndTheChequeCountOnBothSidesOrNeither)
{
    struct Caso { QVariant conta; L caixa, despesas; };
    const Caso casos[] = {
        {Nulo().i, {0, 60, 0, 0}, {0, 650, 0, 90}},
        {Caixa, {0, 210, 0, 0}, {0, 800, 0, 90}},
    };
    for (const Caso &c : casos) {
        exec("UPDATE ORV_PAGAMENTOS SET ID_CONTA_DEBITO = ? WHERE ID_PAGAMENTO = 3", {c.conta});
        exec("UPDATE ORV_RECEBIMENTOS SET ID_CONTA_CREDITO = ? WHERE ID_RECEBIMENTO = 3", {c.conta});
        const FluxoCaixa::Resultado r = calcular(FluxoCaixa::Formato::Diario15, 9, 12);
        EXPECT_EQ(celulas(r, "Recebimentos CAIXA"), c.caixa);
        EXPECT_EQ(celulas(r, "DESPESAS"), c.despesas);
        EXPECT_EQ(celulas(r, "SALDO FINAL"), (L{4312, 3722, 3722, 3932}));
    }
}
