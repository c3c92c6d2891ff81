// The daily movement of a cash and a bank account: opening balances from the
// cash and bank days, payments, receipts, a transfer between the two, a
// forecast and an open title left out, and the options; figures by hand.
#include "relMovimentoDiario.h"
#include "relPadrao.h"
#include "Relogio.h"
#include "db/Connection.h"
#include "report/ReportEngine.h"
#include "support/TestDatabase.h"
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include "support/DatasRelatorios.h"

// the names of the report, for this file only
namespace MovimentoDiarioTeste {
using namespace MovimentoDiario;

namespace {

const QVariant SemTexto = QVariant(QMetaType(QMetaType::QString));

class MovimentoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // today is the 20th: the receipt of the 31st is still to come
        Relogio::DefinirParaTestes([] { return QDateTime(QDate(2026, 3, 20), QTime(9, 0)); });
        ASSERT_DB_OK(db);
        exec("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, TP_CONTACORRENTE, TP_SITUACAO) VALUES (10, 'Caixa Loja', 'S', 'A')");
        exec("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, TP_CONTACORRENTE, TP_SITUACAO) VALUES (20, 'Banco Real', 'S', 'A')");
        exec("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, TP_CONTACORRENTE, TP_SITUACAO) VALUES (30, 'Conta Antiga', 'S', 'I')");
        exec("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, TP_CONTACORRENTE) VALUES (50, 'Fornecedor Luz', 'N')");
        exec("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, TP_CONTACORRENTE) VALUES (60, 'Cliente Ana', 'N')");
        exec("INSERT INTO ORV_CONTASCAIXA (ID_CONTACAIXA, TX_DESCRICAO, ID_PLANOCONTA) VALUES (1, 'Caixa', 10)");
        exec("INSERT INTO ORV_CONTASBANCARIAS (ID_CONTABANCARIA, TX_DESCRICAO, ID_PLANOCONTA) VALUES (1, 'Real', 20)");
        exec("INSERT INTO ORV_FORMASPAGAMENTO (ID_FORMAPAGAMENTO, TX_DESCRICAO) VALUES (1, 'Dinheiro')");
        exec("INSERT INTO ORV_CAIXA (ID_MOVIMENTO, ID_CONTACAIXA, DT_MOVIMENTO, VL_SALDO_ANTERIOR) VALUES (1, 1, ?, 90)", {dia(27, 2)});
        exec("INSERT INTO ORV_CAIXA (ID_MOVIMENTO, ID_CONTACAIXA, DT_MOVIMENTO, VL_SALDO_ANTERIOR) VALUES (2, 1, ?, 150)", {dia(1)});
        exec("INSERT INTO ORV_BANCARIO (ID_MOVIMENTO, ID_CONTABANCARIA, DT_MOVIMENTO, VL_SALDO_ANTERIOR) VALUES (1, 1, ?, 800)", {dia(27, 2)});
        exec("INSERT INTO ORV_BANCARIO (ID_MOVIMENTO, ID_CONTABANCARIA, DT_MOVIMENTO, VL_SALDO_ANTERIOR) VALUES (2, 1, ?, 1000)", {dia(1)});

        struct Pag { int id, conta; const char *tipo; QVariant pago; double valor; QVariant custo; };
        const Pag pags[] = {
            {1, 10, "R", dia(5), 40, "S"},
            {2, 10, "P", dia(6), 999, "S"},    // a forecast settled: out
            {3, 10, "R", SemData, 77, "S"},    // still open: never a movement
            {4, 20, "R", dia(28, 2), 30, "S"}, // before the period
        };
        for (const Pag &p : pags)
            exec("INSERT INTO ORV_PAGAMENTOS (ID_PAGAMENTO, ID_CONTA_DEBITO, ID_CONTA_CREDITO, ID_FORMA_CREDITO, TP_PAGAMENTO, "
                 "TP_SITUACAO, DT_VENCIMENTO, DT_PAGAMENTO, DT_DEBITO, VL_DOCUMENTO, VL_PAGAMENTO, TX_DESCRICAO, TP_CUSTO) "
                 "VALUES (?, ?, 50, 1, ?, 'B', ?, ?, ?, ?, ?, 'Conta de luz', ?)",
                 {p.id, p.conta, p.tipo, dia(1), p.pago, p.pago, p.valor, p.valor, p.custo});
        struct Rec { int id, conta; QDateTime recebido; double valor; QVariant custo; };
        const Rec recs[] = {
            {1, 10, dia(10), 100, "N"},
            {2, 20, dia(31, 3, 16), 500, SemTexto}, // late on the last day
        };
        for (const Rec &r : recs)
            exec("INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, ID_CONTA_CREDITO, ID_CONTA_DEBITO, TP_RECEBIMENTO, TP_SITUACAO, "
                 "DT_VENCIMENTO, DT_RECEBIMENTO, DT_CREDITO, VL_DOCUMENTO, VL_RECEBIMENTO, TP_CUSTO) VALUES (?, ?, 60, 'R', 'B', ?, ?, ?, ?, ?, ?)",
                 {r.id, r.conta, r.recebido, r.recebido, r.recebido, r.valor, r.valor, r.custo});
        exec("INSERT INTO ORV_TRANSFERENCIAS (ID_TRANSFERENCIA, DT_TRANSFERENCIA, VL_TRANSFERENCIA, ID_CONTA_DEBITO, ID_CONTA_CREDITO, "
             "TX_DESCRICAO) VALUES (1, ?, 50, 20, 10, 'Suprimento')", {dia(15)});
    }
    void TearDown() override { Relogio::DefinirParaTestes({}); }
    void exec(const char *sql, const QVariantList &v = {}) { ASSERT_TRUE(db.connection().exec(QString::fromUtf8(sql), v)) << sql; }
    Resultado calcular(QDate inicio = {2026, 3, 1}, QDate fim = {2026, 3, 31}, const char *custo = "Todos", QVariant conta = {},
                       QVariant centro = {})
    {
        Filtros f;
        f.inicio = inicio;
        f.fim = fim;
        f.custo = QString::fromUtf8(custo);
        f.contaCorrente = conta;
        f.centroCusto = centro;
        Resultado r = Calcular(db.connection(), f);
        EXPECT_TRUE(r.ok);
        EXPECT_TRUE(db.connection().defaultHandler().errors.empty());
        return r;
    }
    TestDatabase db;
};

struct Somas { double anterior, recebimentos, pagamentos, creditos, debitos, atual; };
void conferir(const Resultado &r, const Somas &s, const char *caso)
{
    EXPECT_EQ(r.saldoAnterior.toDouble(), s.anterior) << caso;
    EXPECT_EQ(r.recebimentos.toDouble(), s.recebimentos) << caso;
    EXPECT_EQ(r.pagamentos.toDouble(), s.pagamentos) << caso;
    EXPECT_EQ(r.creditos.toDouble(), s.creditos) << caso;
    EXPECT_EQ(r.debitos.toDouble(), s.debitos) << caso;
    EXPECT_EQ(r.saldoAtual.toDouble(), s.atual) << caso;
}

} // namespace

TEST_F(MovimentoTest, OpeningAndClosingBalancesOfEachAccount)
{
    const Resultado r = calcular();
    ASSERT_EQ(r.contas.size(), 3); // the inactive account is listed too
    EXPECT_EQ(r.contas[0].titulo, QStringLiteral("Banco Real"));
    const Conta *caixa = r.conta(10);
    ASSERT_TRUE(caixa);
    EXPECT_EQ(caixa->saldoInicial.toDouble(), 150);
    ASSERT_EQ(caixa->pagamentos.size(), 1);
    EXPECT_EQ(caixa->pagamentos[0].nome, QStringLiteral("Fornecedor Luz"));
    EXPECT_EQ(caixa->pagamentos[0].forma, QStringLiteral("Dinheiro"));
    EXPECT_EQ(caixa->totalRecebimentos.toDouble(), 100);
    EXPECT_EQ(caixa->recebimentos[0].nome, QStringLiteral("Cliente Ana"));
    // the transfer is a debit of the bank and a credit of the cash
    ASSERT_EQ(caixa->creditos.size(), 1);
    EXPECT_EQ(caixa->creditos[0].nome, QStringLiteral("Banco Real"));
    EXPECT_EQ(r.conta(20)->debitos.size(), 1);
    EXPECT_EQ(r.conta(20)->totalRecebimentos.toDouble(), 500);
    EXPECT_FALSE(r.conta(30)->saldoInicial.isValid()); // no day: an empty opening
    // 150 - 40 + 100 + 50 for the cash, 1000 + 500 - 50 for the bank
    conferir(r, {1150, 600, 40, 50, 50, 1710}, "período");
}

TEST_F(MovimentoTest, OptionsAccountAndEmptyDates)
{
    conferir(calcular({2026, 3, 1}, {2026, 3, 31}, "Sim"), {1150, 0, 40, 50, 50, 1110}, "Custo Sim: transfers stay");
    conferir(calcular({2026, 3, 1}, {2026, 3, 31}, "Não"), {1150, 100, 0, 50, 50, 1250}, "Custo Não");
    conferir(calcular({2026, 3, 1}, {2026, 3, 31}, "Todos", 10), {150, 100, 40, 50, 0, 260}, "one account");
    // no start: from the first day of each account, the February payment
    // included; no end: to today, the 20th, so the receipt of the 31st is out
    conferir(calcular({}, {}), {890, 100, 70, 50, 50, 920}, "datas vazias");
    conferir(calcular({}, {2026, 3, 9}), {890, 0, 70, 0, 0, 820}, "somente fim");
    // no sheet on the start: each account opens with its balance at the start
    // of that day, its sheet of the 1st carried forward (the cash by the
    // payment of the 5th and by the settled forecast of the 6th, which its day
    // sheet counts though this report does not list it)
    conferir(calcular({2026, 3, 10}, {}), {1000 + 150 - 40 - 999, 100, 0, 50, 50, 1000 + 150 - 40 - 999 + 100},
             "no sheet on the start");
}

// With one cost centre a split payable shows its line in that centre.
TEST_F(MovimentoTest, ACostCentreTakesTheSplitLinesOfAPayable)
{
    exec("INSERT INTO ORV_CENTROSCUSTO (ID_CENTROCUSTO, TX_TITULO, TP_SITUACAO) VALUES (1, 'Loja', 'A')");
    exec("INSERT INTO ORV_CENTROSCUSTO (ID_CENTROCUSTO, TX_TITULO, TP_SITUACAO) VALUES (2, ?, 'A')", {QStringLiteral("Fábrica")});
    exec("INSERT INTO ORV_PAGAMENTOS (ID_PAGAMENTO, ID_CONTA_DEBITO, ID_CONTA_CREDITO, ID_FORMA_CREDITO, TP_PAGAMENTO, "
         "TP_SITUACAO, DT_VENCIMENTO, DT_PAGAMENTO, DT_DEBITO, VL_DOCUMENTO, VL_PAGAMENTO, TX_DESCRICAO, TP_CUSTO) "
         "VALUES (5, 10, 50, 1, 'R', 'B', ?, ?, ?, 300, 300, 'Material', 'S')",
         {dia(7), dia(7, 3, 11), dia(7, 3, 11)});
    exec("INSERT INTO ORV_PAGAMENTOS_CUSTOS (ID_CUSTO, ID_PAGAMENTO, ID_CENTROCUSTO, VL_PAGAMENTO) VALUES (1, 5, 1, 100)");
    exec("INSERT INTO ORV_PAGAMENTOS_CUSTOS (ID_CUSTO, ID_PAGAMENTO, ID_CENTROCUSTO, VL_PAGAMENTO) VALUES (2, 5, 2, 200)");
    // the titles without a centre are left out; the transfers take no option
    conferir(calcular({2026, 3, 1}, {2026, 3, 31}, "Todos", {}, 1), {1150, 0, 100, 50, 50, 1050}, "Loja");
    conferir(calcular({2026, 3, 1}, {2026, 3, 31}, "Todos", {}, 2), {1150, 0, 200, 50, 50, 950}, "Fábrica");
    const Resultado loja = calcular({2026, 3, 1}, {2026, 3, 31}, "Sim", {}, 1);
    ASSERT_EQ(loja.conta(10)->pagamentos.size(), 1);
    EXPECT_EQ(loja.conta(10)->pagamentos[0].descricao, QStringLiteral("Material"));
    EXPECT_EQ(loja.conta(10)->pagamentos[0].nome, QStringLiteral("Fornecedor Luz"));
    // all centres: the payable once, whole
    conferir(calcular(), {1150, 600, 340, 50, 50, 1410}, "todos");
}

TEST_F(MovimentoTest, WindowHeadingAndTheLayoutOfTheAccounts)
{
    struct Janela : TrelMovimentoDiario {
        using TrelMovimentoDiario::TrelMovimentoDiario;
        void Exibir(Report &layout, const QList<DataPipeline *> &pipelines) override
        {
            ReportEngine e;
            for (DataPipeline *p : pipelines) e.addPipeline(p);
            const GeneratedReport g = e.generate(layout);
            for (int i = 0; i < g.pageCount(); ++i) textos << g.pageTexts(i);
        }
        QStringList textos;
    } janela(nullptr, &db.connection());
    // a name with a capital accented letter prints as it was saved
    exec("UPDATE ORV_PLANOCONTAS SET TX_TITULO = ? WHERE ID_PLANOCONTA = 60", {QStringLiteral("JOÃO DA SILVA")});
    janela.edtDataInicial->Limpar();
    janela.edtDataFinal->Limpar();
    janela.cmbContaCorrente->setCurrentIndex(janela.cmbContaCorrente->findText(QStringLiteral("Caixa Loja")));
    janela.chkContaCorrente->setChecked(false);
    janela.btnVisualizarClick();
    // no end date: the period ends today, and the heading says so
    EXPECT_EQ(janela.Periodo, QStringLiteral("Período: Até 20/03/2026"));
    EXPECT_EQ(janela.Titulo, QStringLiteral("Centro de Custo: TODOS"));
    EXPECT_EQ(janela.pplConfiguracao().value(QStringLiteral("VL_SALDO_ATUAL")).toDouble(), 90 - 40 + 100 + 50);
    const QStringList &t = janela.textos;
    EXPECT_TRUE(t.contains(QStringLiteral("Conta: Caixa Loja")));
    EXPECT_TRUE(t.contains(QStringLiteral("Data: Período: Até 20/03/2026")));
    EXPECT_TRUE(t.contains(QStringLiteral("Fornecedor Luz")));
    EXPECT_TRUE(t.contains(QStringLiteral("JOÃO DA SILVA"))) << t.join(u'|').toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Transferências - Créditos")));
    EXPECT_TRUE(t.contains(QStringLiteral("Saldo Atual")));
    EXPECT_FALSE(t.contains(QStringLiteral("Conta: Banco Real")));
}

// A bank day opens with its available balance: a cheque of ours issued
// before and not yet cleared is already out of it, as the payment it made
// was listed on the day it was made.
TEST_F(MovimentoTest, ABankAccountOpensWithItsAvailableBalance)
{
    exec("UPDATE ORV_BANCARIO SET VL_DISPONIVEL_ANTERIOR = 700 WHERE ID_MOVIMENTO = 2");
    const Resultado r = calcular({2026, 3, 1}, {2026, 3, 31}, "Todos", 20);
    ASSERT_EQ(r.contas.size(), 1);
    EXPECT_EQ(r.contas[0].saldoInicial.toDouble(), 700);
    conferir(r, {700, 500, 0, 0, 50, 1150}, "banco");
}

}  // namespace MovimentoDiarioTeste
