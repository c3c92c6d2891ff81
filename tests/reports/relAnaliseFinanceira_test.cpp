// The financial analysis over one week and two days, with titles issued,
// received, paid and open, the opening position due before the period and
// a cost centre; the figures are worked out by hand below.
#include "relAnaliseFinanceira.h"
#include "relPadrao.h"
#include "db/Connection.h"
#include "support/TestDatabase.h"
#include <gtest/gtest.h>
#include <QRadioButton>
#include "support/DatasRelatorios.h"

// the names of the report, for this file only
namespace AnaliseFinanceiraTeste {
using namespace AnaliseFinanceira;

namespace {

const QVariant SemCentro = QVariant(QMetaType(QMetaType::Int));

class AnaliseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_DB_OK(db);
        for (int centro : {1, 2})
            exec("INSERT INTO ORV_CENTROSCUSTO (ID_CENTROCUSTO, TX_TITULO) VALUES (?, ?)",
                 {centro, QStringLiteral("CENTRO %1").arg(centro)});
        struct Titulo { int id; QVariant centro; const char *sit, *tipo; QDateTime emissao, venc; QVariant baixa; double valor; };
        const Titulo recs[] = {
            {1, 1, "A", "R", dia(4, 3, 10), dia(10), SemData, 500},   // issued on the 4th, due on the 10th, open
            {2, 1, "A", "R", dia(20, 2), dia(25, 2), SemData, 1000},  // open before the period
            {3, 2, "B", "R", dia(5), dia(10), dia(10, 3, 17), 300},   // received late on the last day
            {4, SemCentro, "X", "R", dia(6), dia(7), SemData, 200},   // cancelled: only invoiced
        };
        for (const Titulo &t : recs)
            exec("INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, ID_CENTROCUSTO, TP_SITUACAO, TP_RECEBIMENTO, DT_EMISSAO, "
                 "DT_VENCIMENTO, DT_RECEBIMENTO, VL_DOCUMENTO, VL_RECEBIMENTO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {t.id, t.centro, t.sit, t.tipo, t.emissao, t.venc, t.baixa, t.valor, t.baixa.isNull() ? 0.0 : t.valor});
        const Titulo pags[] = {
            {1, 1, "A", "R", dia(1, 2), dia(28, 2), SemData, 400},    // open before the period
            {2, 1, "B", "R", dia(1), dia(9), dia(9), 150},
            {3, SemCentro, "A", "R", dia(1), dia(8), SemData, 80},
            {4, SemCentro, "A", "P", dia(1), dia(6), SemData, 70},    // a forecast: out
        };
        for (const Titulo &t : pags)
            exec("INSERT INTO ORV_PAGAMENTOS (ID_PAGAMENTO, ID_CENTROCUSTO, TP_SITUACAO, TP_PAGAMENTO, DT_EMISSAO, "
                 "DT_VENCIMENTO, DT_PAGAMENTO, VL_DOCUMENTO, VL_PAGAMENTO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {t.id, t.centro, t.sit, t.tipo, t.emissao, t.venc, t.baixa, t.valor, t.baixa.isNull() ? 0.0 : t.valor});
    }
    void exec(const char *sql, const QVariantList &v) { ASSERT_TRUE(db.connection().exec(QString::fromUtf8(sql), v)) << sql; }
    Resultado calcular(bool mensal, QVariant centro = {})
    {
        Filtros f;
        f.inicio = QDate(2026, 3, 4); // a Wednesday
        f.fim = QDate(2026, 3, 10);
        f.mensal = mensal;
        f.centroCusto = centro;
        Resultado r = Calcular(db.connection(), f);
        EXPECT_TRUE(r.ok);
        EXPECT_TRUE(db.connection().defaultHandler().errors.empty());
        return r;
    }
    static double v(const Resultado &r, int d, Medida m, bool total = false)
    {
        const Dia *x = r.em(QDate(2026, 3, d));
        EXPECT_TRUE(x);
        return x ? (total ? x->total[m] : x->dia[m]).toDouble() : -1e9;
    }
    TestDatabase db;
};

} // namespace

TEST_F(AnaliseTest, DailyFiguresWeeksAndRunningTotals)
{
    const Resultado r = calcular(false);
    ASSERT_EQ(r.dias.size(), 7);
    EXPECT_EQ(r.dias[4].semana, 1); // Sunday the 8th closes the first week
    EXPECT_EQ(r.dias[5].semana, 2);
    EXPECT_EQ(r.receber.toDouble(), 1000);
    EXPECT_EQ(r.pagar.toDouble(), 400);
    EXPECT_EQ(r.previsto.toDouble(), 600);
    EXPECT_EQ(v(r, 4, Vendido), 500);
    EXPECT_EQ(v(r, 6, Vendido), 200);   // the cancelled title was still invoiced
    EXPECT_EQ(v(r, 7, Receber), 0);     // ... and is never to receive
    EXPECT_EQ(v(r, 10, Receber), 500);
    EXPECT_EQ(v(r, 10, Recebido), 300); // the last day is taken whole
    EXPECT_EQ(v(r, 8, Pagar), 80);
    EXPECT_EQ(v(r, 9, Pago), 150);
    EXPECT_EQ(v(r, 6, Pagar), 0);       // a forecast is not a real title
    EXPECT_EQ(v(r, 10, Final), 800);
    EXPECT_EQ(v(r, 4, Previsto, true), 600);
    const struct { Medida m; double total; } finais[] = {
        {Vendido, 1000}, {Recebido, 300}, {Receber, 1500}, {Receita, 1800}, {Pago, 150},
        {Pagar, 480},    {Despesas, 630}, {Real, 150},     {Previsto, 1020}, {Final, 1170},
    };
    for (const auto &f : finais) EXPECT_EQ(v(r, 10, f.m, true), f.total) << NomeMedida(f.m).toStdString();
}

TEST_F(AnaliseTest, MonthlyCountsTheOpeningPositionOnce)
{
    const Resultado r = calcular(true);
    EXPECT_EQ(v(r, 4, Receber), 1000);
    EXPECT_EQ(v(r, 4, Pagar), 400);
    Currency receber, final;
    for (const Dia &d : r.dias) {
        receber += d.dia[Receber];
        final += d.dia[Final];
    }
    // the month's sum of the day values and the running totals agree with the daily format
    EXPECT_EQ(receber.toDouble(), 1500);
    EXPECT_EQ(final.toDouble(), 1170);
    EXPECT_EQ(v(r, 10, Receber, true), 1500);
    EXPECT_EQ(v(r, 10, Final, true), 1170);
}

TEST_F(AnaliseTest, ACostCentreLeavesOutOtherCentresAndTitlesWithout)
{
    const Resultado r = calcular(false, 1);
    EXPECT_EQ(r.receber.toDouble(), 1000);
    EXPECT_EQ(r.pagar.toDouble(), 400);
    EXPECT_EQ(v(r, 4, Vendido, true), 500);
    EXPECT_EQ(v(r, 10, Vendido, true), 500);
    EXPECT_EQ(v(r, 10, Recebido), 0);
    EXPECT_EQ(v(r, 8, Pagar), 0);
    EXPECT_EQ(v(r, 9, Pago), 150);
}

// A payable whose cost is split counts in a centre by its line there: paid on
// the 5th, 600 of which 200 in centre 1 and 400 in centre 2, paid with 60 of
// interest (shared in the same parts); an open split one due on the 7th.
TEST_F(AnaliseTest, ASplitPayableCountsInACentreByItsLine)
{
    exec("INSERT INTO ORV_PAGAMENTOS (ID_PAGAMENTO, TP_SITUACAO, TP_PAGAMENTO, DT_EMISSAO, DT_VENCIMENTO, DT_PAGAMENTO, "
         "VL_DOCUMENTO, VL_PAGAMENTO) VALUES (5, 'B', 'R', ?, ?, ?, 600, 660)",
         {dia(1), dia(5), dia(5, 3, 9)});
    exec("INSERT INTO ORV_PAGAMENTOS_CUSTOS (ID_CUSTO, ID_PAGAMENTO, ID_CONTA_DESPESA, ID_CENTROCUSTO, VL_PAGAMENTO) "
         "VALUES (1, 5, NULL, ?, 200)", {1});
    exec("INSERT INTO ORV_PAGAMENTOS_CUSTOS (ID_CUSTO, ID_PAGAMENTO, ID_CONTA_DESPESA, ID_CENTROCUSTO, VL_PAGAMENTO) "
         "VALUES (2, 5, NULL, ?, 400)", {2});
    exec("INSERT INTO ORV_PAGAMENTOS (ID_PAGAMENTO, TP_SITUACAO, TP_PAGAMENTO, DT_EMISSAO, DT_VENCIMENTO, "
         "VL_DOCUMENTO, VL_PAGAMENTO) VALUES (6, 'A', 'R', ?, ?, 90, 0)",
         {dia(1), dia(7)});
    exec("INSERT INTO ORV_PAGAMENTOS_CUSTOS (ID_CUSTO, ID_PAGAMENTO, ID_CONTA_DESPESA, ID_CENTROCUSTO, VL_PAGAMENTO) "
         "VALUES (3, 6, NULL, ?, 90)", {1});
    const Resultado um = calcular(false, 1);
    EXPECT_EQ(v(um, 5, Pago), 220);          // 200 of 600, with its share of the interest
    EXPECT_EQ(v(um, 7, Pagar), 90);
    EXPECT_EQ(v(um, 10, Despesas, true), 860); // 400 open before + 150 + 220 + 90
    const Resultado dois = calcular(false, 2);
    EXPECT_EQ(v(dois, 5, Pago), 440);
    EXPECT_EQ(v(dois, 7, Pagar), 0);
    const Resultado todos = calcular(false);
    EXPECT_EQ(v(todos, 5, Pago), 660);       // all centres: the payable once, whole
    EXPECT_EQ(v(todos, 7, Pagar), 90);
}

TEST_F(AnaliseTest, EndBeforeStartGivesNoDays)
{
    Filtros f;
    f.inicio = QDate(2026, 3, 10);
    f.fim = QDate(2026, 3, 4);
    EXPECT_TRUE(Calcular(db.connection(), f).dias.isEmpty());
}

TEST_F(AnaliseTest, WindowServesThePositionAndPreviewsTheChosenFormat)
{
    struct Janela : TrelAnaliseFinanceira {
        using TrelAnaliseFinanceira::TrelAnaliseFinanceira;
        void Exibir(Report &layout, const QList<DataPipeline *> &) override { nome = layout.name; }
        QString nome;
    } janela(nullptr, &db.connection());
    janela.edtDataInicial->setData(QDate(2026, 3, 4));
    janela.edtDataFinal->setData(QDate(2026, 3, 10));
    janela.rdbMensal->setChecked(true);
    janela.btnVisualizarClick();
    EXPECT_EQ(janela.nome, QStringLiteral("Relatório de Análise Financeira Mensal"));
    EXPECT_EQ(janela.pplConfiguracao().value(QStringLiteral("VL_PREVISTO")).toDouble(), 600);
    EXPECT_EQ(janela.pplConfiguracao().value(QStringLiteral("TX_PERIODO")).toString(), QStringLiteral("Período: 04/03/2026 a 10/03/2026"));
    EXPECT_EQ(janela.pplAnalise().rowCount(), 7);
    EXPECT_EQ(janela.pplAnalise().rows().first().at(4).toString(), QStringLiteral("QUA"));
}

}  // namespace AnaliseFinanceiraTeste
