// One small set of books, worked out by hand, read by every report that
// shows what the accounts hold: the balance of each account at the start of a
// day, the cash flow (by account, each account alone, by cost centre, by day,
// week and month, past, across today, future, across a year end, empty) and
// the daily movement report.  Today is Wednesday 15/04/2026.
//
// Accounts (available balance; each entered at the start of 01/03):
//   Banco A 10 000   05/03 −1 500 rent          10/03 +1 000 sale
//                    16/03 −200 to the till      01/04 +800 client's cheque
//                                                (received 27/03, credited 01/04)
//                    02/04 −1 000 to Banco B     09/04 −400 split payable
//                    a day sheet on 16/03 opening at 9 500 with a stale close
//   Banco B  2 000   18/03 +250 (due 01/03, settled late)
//                    20/03 −300 our cheque (clears 25/03)   02/04 +1 000
//   Caixa      500   05/03 +300 (due 20/03, settled early)  06/03 −120
//                    16/03 +200 from Banco A;  a day sheet on 02/03
//   A client's cheque of 450 (12/03) handed to a supplier moves no account.
// Start of day:        01/03   01/04   15/04
//   Banco A           10 000   9 300   8 700
//   Banco B            2 000   1 950   2 950
//   Caixa                500     880     880
//   all               12 500  12 130  12 530
// Open titles: receivable 600 due 02/04 and payable 350 due 10/04 (overdue),
// receivable 700 due 20/04 (Banco B), payable 1 000 due 25/04, receivable 900
// due 05/05, payable 200 due 10/05, payable 150 due 20/12, receivable 400
// due 10/01/2027.
#include "RelatoriosTeste.h"
#include "relAnaliseFinanceira.h"
#include "relCheques.h"
#include "relDemonstrativoResultados.h"
#include "relFluxoCaixa.h"
#include "relMovimentoDiario.h"
#include "relPadrao.h"
#include "relRecebimentosCheques.h"
#include "relTransferencias.h"
#include "SaldoConta.h"
#include "support/DatasRelatorios.h"
#include "db/Connection.h"

namespace {

QDateTime em(int d, int m, int a = 2026, int h = 0) { return QDateTime(QDate(a, m, d), QTime(h, 0)); }
const QVariant SemValor = QVariant(QMetaType(QMetaType::Double));
const QVariant SemChave = QVariant(QMetaType(QMetaType::Int));
constexpr int BancoA = 10, BancoB = 11, Caixa = 12;

class ConferenciaContas : public RelatoriosTeste {
protected:
    void SetUp() override
    {
        RelatoriosTeste::SetUp();
        if (HasFatalFailure()) return;
        Relogio::DefinirParaTestes([] { return QDateTime(QDate(2026, 4, 15), QTime(10, 0)); });
        sql("INSERT INTO ORV_CONFIGURACAO (ID_CONFIGURACAO, CD_CONTA_RECEITAS, CD_CONTA_DESPESAS) VALUES (1, '3', '4')");
        struct Plano { int id; const char *cls, *titulo, *grupo, *tipo, *corrente; };
        const Plano plano[] = {
            {10, "1.1.01", "Banco A", "A", "A", "S"},   {11, "1.1.02", "Banco B", "A", "A", "S"},
            {12, "1.1.03", "Caixa", "A", "A", "S"},     {13, "1.1.09", "Cheques de Terceiros", "A", "A", "N"},
            {30, "3", "RECEITAS", "R", "S", "N"},       {31, "3.1", "Vendas", "R", "A", "N"},
            {40, "4", "DESPESAS", "D", "S", "N"},       {41, "4.1", "Fornecedores", "D", "A", "N"},
            {42, "4.2", "Aluguel", "D", "A", "N"},      {50, "1.2.01", "Cliente", "A", "A", "N"},
            {60, "2.1.01", "Fornecedor", "P", "A", "N"},
        };
        for (const Plano &p : plano)
            sql("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, CD_CLASSIFICACAO, TX_TITULO, TP_GRUPO, TP_CONTA, TP_CONTACORRENTE, "
                 "TP_SITUACAO, TP_APROPRIACAO) VALUES (?, ?, ?, ?, ?, ?, 'A', ?)",
                 {p.id, p.cls, QString::fromUtf8(p.titulo), p.grupo, p.tipo, p.corrente,
                  // revenues and expenses booked straight to their centre
                  QByteArray(p.tipo) == "A" && (QByteArray(p.grupo) == "R" || QByteArray(p.grupo) == "D")
                      ? QVariant(QStringLiteral("D"))
                      : QVariant(QMetaType(QMetaType::QString))});
        sql("INSERT INTO ORV_CONTASBANCARIAS (ID_CONTABANCARIA, TX_DESCRICAO, ID_PLANOCONTA, TP_CONTA, VL_SALDO_BANCARIO, "
             "VL_SALDO_DISPONIVEL, DT_SALDO) VALUES (1, 'Banco A', 10, 'C', 10000, 10000, ?)", {em(1, 3)});
        sql("INSERT INTO ORV_CONTASBANCARIAS (ID_CONTABANCARIA, TX_DESCRICAO, ID_PLANOCONTA, TP_CONTA, VL_SALDO_BANCARIO, "
             "VL_SALDO_DISPONIVEL, DT_SALDO) VALUES (2, 'Banco B', 11, 'C', 2000, 2000, ?)", {em(1, 3)});
        sql("INSERT INTO ORV_CONTASCAIXA (ID_CONTACAIXA, TX_DESCRICAO, ID_PLANOCONTA, VL_SALDO, DT_SALDO) VALUES (1, 'Caixa', 12, 500, ?)",
             {em(1, 3)});
        for (int c = 1; c <= 2; ++c)
            sql("INSERT INTO ORV_CENTROSCUSTO (ID_CENTROCUSTO, CD_CLASSIFICACAO, TX_TITULO, TP_CONTA, TP_SITUACAO) VALUES (?, ?, ?, 'A', 'A')",
                 {c, QString::number(c), c == 1 ? "Loja" : "Oficina"});
        // the sheets: a bank day whose close is stale (a receipt changed after it was closed) and a cash day
        sql("INSERT INTO ORV_BANCARIO (ID_MOVIMENTO, ID_CONTABANCARIA, TP_SITUACAO, DT_MOVIMENTO, VL_SALDO_ANTERIOR, "
             "VL_DISPONIVEL_ANTERIOR, VL_SALDO_ATUAL, VL_DISPONIVEL_ATUAL) VALUES (1, 1, 'F', ?, 9500, 9500, 12345, 12345)", {em(16, 3)});
        sql("INSERT INTO ORV_CAIXA (ID_MOVIMENTO, ID_CONTACAIXA, TP_SITUACAO, DT_MOVIMENTO, VL_SALDO_ANTERIOR, VL_SALDO_ATUAL) "
             "VALUES (1, 1, 'F', ?, 500, 999)", {em(2, 3)});

        // receivables: id, credit account, centre, due, received, credited, amount
        struct Rec { int id; QVariant conta, centro; QDateTime venc; QVariant receb, credito; double valor; };
        const Rec recs[] = {
            {1, BancoA, 1, em(10, 3), em(10, 3, 2026, 9), em(10, 3, 2026, 9), 1000},
            {2, BancoA, 1, em(27, 3), em(27, 3, 2026, 15), em(1, 4, 2026, 8), 800}, // a cheque deposited
            {3, Caixa, 2, em(20, 3), em(5, 3, 2026, 11), em(5, 3, 2026, 11), 300},   // settled early
            {4, 13, 1, em(12, 3), em(12, 3), em(12, 3), 450},                         // a cheque handed on
            {5, BancoB, 2, em(20, 4), SemData, SemData, 700},
            {6, BancoA, 1, em(2, 4), SemData, SemData, 600},                          // overdue
            {7, BancoA, 2, em(5, 5), SemData, SemData, 900},
            {8, BancoB, 2, em(1, 3), em(18, 3, 2026, 16), em(18, 3, 2026, 16), 250}, // settled late
            {9, BancoA, 1, em(10, 1, 2027), SemData, SemData, 400},
        };
        for (const Rec &r : recs)
            sql("INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, ID_CONTA_DEBITO, ID_CONTA_CREDITO, ID_CONTA_RECEITA, ID_CENTROCUSTO, "
                 "TP_SITUACAO, TP_RECEBIMENTO, DT_EMISSAO, DT_VENCIMENTO, DT_RECEBIMENTO, DT_CREDITO, VL_DOCUMENTO, VL_RECEBIMENTO) "
                 "VALUES (?, 50, ?, 31, ?, ?, 'R', ?, ?, ?, ?, ?, ?)",
                 {r.id, r.conta, r.centro, r.receb.isNull() ? "A" : "B", r.venc, r.venc, r.receb, r.credito, r.valor,
                  r.receb.isNull() ? SemValor : QVariant(r.valor)});
        // payables: id, expense, debit account, centre, due, paid, debited, cheque, amount
        struct Pag { int id; QVariant despesa, conta, centro; QDateTime venc; QVariant pago, debito, cheque; double valor; };
        const Pag pags[] = {
            {1, 42, BancoA, 1, em(5, 3), em(5, 3), em(5, 3), SemChave, 1500},
            {2, 41, 13, 1, em(12, 3), em(12, 3), em(12, 3), SemChave, 450},          // paid with the client's cheque
            {3, 41, BancoB, 2, em(20, 3), em(20, 3), em(25, 3), 1, 300},             // our cheque
            {4, SemChave, BancoA, 1, em(10, 4), SemData, SemData, SemChave, 350},    // overdue, split below
            {5, 42, BancoA, 2, em(25, 4), SemData, SemData, SemChave, 1000},
            {6, 41, Caixa, 2, em(6, 3), em(6, 3), em(6, 3), SemChave, 120},
            {7, SemChave, BancoA, SemChave, em(9, 4), em(9, 4), em(9, 4), SemChave, 400}, // split below
            {8, 42, BancoA, 1, em(10, 5), SemData, SemData, SemChave, 200},
            {9, 41, BancoA, 1, em(20, 12), SemData, SemData, SemChave, 150},
        };
        for (const Pag &p : pags)
            sql("INSERT INTO ORV_PAGAMENTOS (ID_PAGAMENTO, ID_CONTA_CREDITO, ID_CONTA_DESPESA, ID_CONTA_DEBITO, ID_CENTROCUSTO, "
                 "TP_SITUACAO, TP_PAGAMENTO, DT_EMISSAO, DT_VENCIMENTO, DT_PAGAMENTO, DT_DEBITO, ID_CHEQUE, VL_DOCUMENTO, VL_PAGAMENTO) "
                 "VALUES (?, 60, ?, ?, ?, ?, 'R', ?, ?, ?, ?, ?, ?, ?)",
                 {p.id, p.despesa, p.conta, p.centro, p.pago.isNull() ? "A" : "B", p.venc, p.venc, p.pago, p.debito, p.cheque,
                  p.valor, p.pago.isNull() ? SemValor : QVariant(p.valor)});
        sql("INSERT INTO ORV_PAGAMENTOS_CUSTOS (ID_CUSTO, ID_PAGAMENTO, ID_CONTA_DESPESA, ID_CENTROCUSTO, VL_PAGAMENTO) "
             "VALUES (1, 7, 41, 1, 250)");
        sql("INSERT INTO ORV_PAGAMENTOS_CUSTOS (ID_CUSTO, ID_PAGAMENTO, ID_CONTA_DESPESA, ID_CENTROCUSTO, VL_PAGAMENTO) "
             "VALUES (2, 7, 42, 2, 150)");
        sql("INSERT INTO ORV_PAGAMENTOS_CUSTOS (ID_CUSTO, ID_PAGAMENTO, ID_CONTA_DESPESA, ID_CENTROCUSTO, VL_PAGAMENTO) "
             "VALUES (3, 4, 41, 1, 200)");
        sql("INSERT INTO ORV_PAGAMENTOS_CUSTOS (ID_CUSTO, ID_PAGAMENTO, ID_CONTA_DESPESA, ID_CENTROCUSTO, VL_PAGAMENTO) "
             "VALUES (4, 4, 42, 2, 150)");
        sql("INSERT INTO ORV_CHEQUES (ID_CHEQUE, ID_CONTABANCARIA, CD_CHEQUE, DT_EMISSAO, DT_COMPENSACAO, VL_CHEQUE, TP_SITUACAO) "
             "VALUES (1, 2, '000101', ?, ?, 300, 'C')", {em(20, 3), em(25, 3)});
        sql("INSERT INTO ORV_TRANSFERENCIAS (ID_TRANSFERENCIA, DT_TRANSFERENCIA, VL_TRANSFERENCIA, ID_CONTA_DEBITO, ID_CONTA_CREDITO) "
             "VALUES (1, ?, 200, 10, 12)", {em(16, 3, 2026, 10)});
        sql("INSERT INTO ORV_TRANSFERENCIAS (ID_TRANSFERENCIA, DT_TRANSFERENCIA, VL_TRANSFERENCIA, ID_CONTA_DEBITO, ID_CONTA_CREDITO) "
             "VALUES (2, ?, 1000, 10, 11)", {em(2, 4)});
    }
    void sql(const char *texto, const QVariantList &v = {}) { ASSERT_TRUE(exec(texto, v)) << texto; }

    FluxoCaixa::Resultado fluxo(QDate inicio, QDate fim, FluxoCaixa::Formato formato = FluxoCaixa::Formato::Mensal,
                                QVariant conta = {}, bool porCentro = false)
    {
        FluxoCaixa::Filtros f;
        f.inicio = inicio;
        f.fim = fim;
        f.formato = formato;
        f.analitico = true;
        f.contaCorrente = conta;
        f.recebimentos = porCentro ? FluxoCaixa::Recebimentos::PorCentrosCusto : FluxoCaixa::Recebimentos::PorContaCorrente;
        FluxoCaixa::Resultado r = FluxoCaixa::Calcular(db.connection(), f);
        EXPECT_TRUE(r.ok) << r.mensagem.toStdString();
        return r;
    }
    static QList<double> valores(const FluxoCaixa::Resultado &r, const char *titulo)
    {
        QList<double> out;
        const FluxoCaixa::Linha *l = r.linha(QString::fromUtf8(titulo));
        if (!l) return out;
        for (int c = 0; c < r.colunas.size(); ++c) out << l->valores[size_t(c)].toDouble();
        return out;
    }
    MovimentoDiario::Resultado movimento(QDate inicio, QDate fim, QVariant conta = {})
    {
        MovimentoDiario::Filtros f;
        f.inicio = inicio;
        f.fim = fim;
        f.contaCorrente = conta;
        return MovimentoDiario::Calcular(db.connection(), f);
    }
    static double soma(const QVariantList &valores)
    {
        double s = 0;
        for (const QVariant &v : valores) s += v.toDouble();
        return s;
    }
    static double total(const FluxoCaixa::Resultado &r, const char *titulo)
    {
        const FluxoCaixa::Linha *l = r.linha(QString::fromUtf8(titulo));
        return l ? l->total.toDouble() : 0;
    }
};

TEST_F(ConferenciaContas, SaldoNoInicioDoDiaDeCadaConta)
{
    struct Caso { int conta; QDate dia; double disponivel, contabil; };
    const Caso casos[] = {
        {BancoA, QDate(2026, 3, 1), 10000, 10000},  // the entered balance, at the start of its date
        {BancoA, QDate(2026, 2, 1), 10000, 10000},  // before every sheet: the first sheet carried back
        {BancoA, QDate(2026, 3, 6), 8500, 8500},
        {BancoA, QDate(2026, 3, 16), 9500, 9500},   // the sheet's own opening
        {BancoA, QDate(2026, 3, 17), 9300, 9300},   // never its stale close
        {BancoA, QDate(2026, 4, 1), 9300, 9300},
        {BancoA, QDate(2026, 4, 2), 10100, 10100},  // the cheque counts on its credit date
        {BancoA, QDate(2026, 4, 15), 8700, 8700},
        {BancoB, QDate(2026, 3, 21), 1950, 2250},   // our cheque is out of the available balance when issued
        {BancoB, QDate(2026, 3, 26), 1950, 1950},   // and of the book balance when cleared
        {BancoB, QDate(2026, 4, 15), 2950, 2950},
        {Caixa, QDate(2026, 3, 1), 500, 500},
        {Caixa, QDate(2026, 3, 17), 880, 880},
        {Caixa, QDate(2026, 6, 1), 880, 880},
    };
    for (const Caso &c : casos) {
        bool ok = false;
        const SaldoConta::Saldo s = SaldoConta::NoInicioDoDia(db.connection(), c.conta, c.dia, &ok);
        EXPECT_TRUE(ok);
        EXPECT_DOUBLE_EQ(s.disponivel.toDouble(), c.disponivel) << c.conta << " " << c.dia.toString().toStdString();
        EXPECT_DOUBLE_EQ(s.contabil.toDouble(), c.contabil) << c.conta << " " << c.dia.toString().toStdString();
    }
    // every account at once gives the same figures
    const auto todas = SaldoConta::NoInicioDoDia(db.connection(), QDate(2026, 4, 1));
    EXPECT_EQ(todas.size(), 3);
    EXPECT_DOUBLE_EQ(todas.value(BancoA).disponivel.toDouble() + todas.value(BancoB).disponivel.toDouble()
                         + todas.value(Caixa).disponivel.toDouble(),
                     12130);
}

// The expected figures of the cash flow, by account unless a single account
// or the cost centres are named.
struct CasoFluxo {
    const char *nome;
    QDate inicio, fim;
    FluxoCaixa::Formato formato;
    int conta;  // 0: every account
    QList<double> inicial, final_;
    double recebimentos, despesas, vencidosReceber, vencidosPagar;
    int colunaVencidos; // -1: no overdue rows (nothing overdue)
};

TEST_F(ConferenciaContas, FluxoDeCaixaPorPeriodoEVisao)
{
    using F = FluxoCaixa::Formato;
    const CasoFluxo casos[] = {
        {"março, passado", QDate(2026, 3, 1), QDate(2026, 3, 31), F::Mensal, 0, {12500}, {12130}, 1550, 1920, 0, 0, -1},
        {"abril, através de hoje", QDate(2026, 4, 1), QDate(2026, 4, 30), F::Mensal, 0, {12130}, {12230}, 1500, 1400, 600, 350, 0},
        {"maio, futuro", QDate(2026, 5, 1), QDate(2026, 5, 31), F::Mensal, 0, {12230}, {12930}, 900, 200, 600, 350, 0},
        {"dois meses de março", QDate(2026, 3, 1), QDate(2026, 4, 30), F::Mensal, 0, {12500, 12130}, {12130, 12230}, 3050, 3320,
         600, 350, 1},
        {"semanas", QDate(2026, 3, 30), QDate(2026, 4, 30), F::Semanal, 0, {12130, 12930, 12530, 12530, 12230},
         {12930, 12530, 12530, 12230, 12230}, 1500, 1400, 600, 350, 2},
        {"dias", QDate(2026, 4, 17), QDate(2026, 4, 21), F::Diario15, 0, {12530, 12530, 12530, 12530, 13230},
         {12530, 12530, 12530, 13230, 13230}, 700, 0, 600, 350, 0},
        {"virada do ano", QDate(2026, 12, 1), QDate(2027, 1, 31), F::Mensal, 0, {12930, 12780}, {12780, 13180}, 400, 150, 600, 350, 0},
        {"vazio, antes de tudo", QDate(2026, 2, 1), QDate(2026, 2, 28), F::Mensal, 0, {12500}, {12500}, 0, 0, 0, 0, -1},
        {"Banco A sozinho", QDate(2026, 4, 1), QDate(2026, 4, 30), F::Mensal, BancoA, {9300}, {7700}, 800, 1400, 600, 350, 0},
        {"Banco B sozinho", QDate(2026, 4, 1), QDate(2026, 4, 30), F::Mensal, BancoB, {1950}, {3650}, 700, 0, 0, 0, -1},
        {"Caixa sozinho, março", QDate(2026, 3, 1), QDate(2026, 3, 31), F::Mensal, Caixa, {500}, {880}, 300, 120, 0, 0, -1},
    };
    for (const CasoFluxo &c : casos) {
        SCOPED_TRACE(c.nome);
        const FluxoCaixa::Resultado r = fluxo(c.inicio, c.fim, c.formato, c.conta ? QVariant(c.conta) : QVariant());
        EXPECT_EQ(valores(r, "SALDO INICIAL"), c.inicial);
        EXPECT_EQ(valores(r, "SALDO FINAL"), c.final_);
        EXPECT_DOUBLE_EQ(total(r, "RECEBIMENTOS"), c.recebimentos);
        EXPECT_DOUBLE_EQ(total(r, "DESPESAS"), c.despesas);
        const FluxoCaixa::Linha *receber = r.linha(QStringLiteral("VENCIDOS A RECEBER"));
        const FluxoCaixa::Linha *pagar = r.linha(QStringLiteral("VENCIDOS A PAGAR"));
        if (c.colunaVencidos < 0) {
            EXPECT_FALSE(receber);
            EXPECT_TRUE(r.nota.isEmpty());
            continue;
        }
        ASSERT_TRUE(receber && pagar);
        EXPECT_DOUBLE_EQ(receber->valores[size_t(c.colunaVencidos)].toDouble(), c.vencidosReceber);
        EXPECT_DOUBLE_EQ(receber->total.toDouble(), c.vencidosReceber);
        EXPECT_DOUBLE_EQ(pagar->valores[size_t(c.colunaVencidos)].toDouble(), c.vencidosPagar);
        EXPECT_DOUBLE_EQ(pagar->total.toDouble(), c.vencidosPagar);
        EXPECT_TRUE(r.nota.contains(QStringLiteral("VENCIDOS A RECEBER")) && r.nota.contains(QStringLiteral("fora dos saldos")));
    }
}

TEST_F(ConferenciaContas, UmDiaFechaComOMesmoSaldoOndeQuerQueORelatorioComece)
{
    using F = FluxoCaixa::Formato;
    // the close of 30/04 from a report starting on 01/03, 01/04, 13/04, 20/04 and 30/04
    for (const QDate inicio : {QDate(2026, 3, 1), QDate(2026, 4, 1), QDate(2026, 4, 13), QDate(2026, 4, 20), QDate(2026, 4, 30)}) {
        SCOPED_TRACE(inicio.toString().toStdString());
        const FluxoCaixa::Resultado r = fluxo(inicio, QDate(2026, 4, 30), F::Mensal);
        EXPECT_EQ(valores(r, "SALDO FINAL").last(), 12230.0);
    }
    // and of 31/12 across a year end, from before and from after today
    EXPECT_EQ(valores(fluxo(QDate(2026, 4, 1), QDate(2026, 12, 31), F::Mensal), "SALDO FINAL").last(), 12780.0);
    EXPECT_EQ(valores(fluxo(QDate(2026, 11, 15), QDate(2026, 12, 31), F::Mensal), "SALDO FINAL").last(), 12780.0);
}

TEST_F(ConferenciaContas, PorCentroDeCustoComoPorConta)
{
    struct Caso { QDate inicio, fim; double loja, oficina, despesas; };
    const Caso casos[] = {
        {QDate(2026, 3, 1), QDate(2026, 3, 31), 1000, 550, 1920},  // the cheque of 27/03 reached the bank in April
        {QDate(2026, 4, 1), QDate(2026, 4, 30), 800, 700, 1400},
        {QDate(2026, 5, 1), QDate(2026, 5, 31), 0, 900, 200},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.inicio.toString().toStdString());
        const FluxoCaixa::Resultado centro = fluxo(c.inicio, c.fim, FluxoCaixa::Formato::Mensal, {}, true);
        const FluxoCaixa::Resultado conta = fluxo(c.inicio, c.fim, FluxoCaixa::Formato::Mensal);
        EXPECT_DOUBLE_EQ(total(centro, "Recebimentos Loja"), c.loja);
        EXPECT_DOUBLE_EQ(total(centro, "Recebimentos Oficina"), c.oficina);
        EXPECT_FALSE(centro.linha(QStringLiteral("Recebimentos sem Centro de Custo")));
        EXPECT_DOUBLE_EQ(total(centro, "Recebimentos Loja") + total(centro, "Recebimentos Oficina"), total(conta, "RECEBIMENTOS"));
        EXPECT_DOUBLE_EQ(total(centro, "DESPESAS"), c.despesas);
        EXPECT_DOUBLE_EQ(total(conta, "DESPESAS"), c.despesas);
    }
}

TEST_F(ConferenciaContas, MovimentoDiarioIgualAsFolhas)
{
    struct Caso { const char *nome; QDate inicio, fim; int conta; double anterior, recebimentos, pagamentos, creditos, debitos, atual; };
    const Caso casos[] = {
        {"março inteiro, um domingo", QDate(2026, 3, 1), QDate(2026, 3, 31), 0, 12500, 1550, 1920, 200, 200, 12130},
        {"Banco A em março", QDate(2026, 3, 1), QDate(2026, 3, 31), BancoA, 10000, 1000, 1500, 0, 200, 9300},
        {"Banco A em 17/03, sem folha", QDate(2026, 3, 17), QDate(2026, 3, 17), BancoA, 9300, 0, 0, 0, 0, 9300},
        {"Banco A de 27/03 a 01/04", QDate(2026, 3, 27), QDate(2026, 4, 1), BancoA, 9300, 800, 0, 0, 0, 10100},
        {"Banco B em março", QDate(2026, 3, 1), QDate(2026, 3, 31), BancoB, 2000, 250, 300, 0, 0, 1950},
        {"Caixa em abril", QDate(2026, 4, 1), QDate(2026, 4, 30), Caixa, 880, 0, 0, 0, 0, 880},
        {"abril", QDate(2026, 4, 1), QDate(2026, 4, 30), 0, 12130, 800, 400, 1000, 1000, 12530},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const MovimentoDiario::Resultado r = movimento(c.inicio, c.fim, c.conta ? QVariant(c.conta) : QVariant());
        ASSERT_TRUE(r.ok);
        EXPECT_DOUBLE_EQ(r.saldoAnterior.toDouble(), c.anterior);
        EXPECT_DOUBLE_EQ(r.recebimentos.toDouble(), c.recebimentos);
        EXPECT_DOUBLE_EQ(r.pagamentos.toDouble(), c.pagamentos);
        EXPECT_DOUBLE_EQ(r.creditos.toDouble(), c.creditos);
        EXPECT_DOUBLE_EQ(r.debitos.toDouble(), c.debitos);
        EXPECT_DOUBLE_EQ(r.saldoAtual.toDouble(), c.atual);
        // each account closes where the routine opens the next day
        for (const MovimentoDiario::Conta &k : r.contas) {
            const Currency fecha = Currency::fromDouble(k.saldoInicial.toDouble()) + k.totalRecebimentos - k.totalPagamentos
                                   + k.totalCreditos - k.totalDebitos;
            EXPECT_EQ(fecha, SaldoConta::NoInicioDoDia(db.connection(), k.id, c.fim.addDays(1)).disponivel) << k.titulo.toStdString();
        }
    }
}

// The other reports over the same books, each compared with the titles,
// cheques and transfers it lists.
TEST_F(ConferenciaContas, TransferenciasComoOMovimentoDiario)
{
    const struct { QDate inicio, fim; QVariantList ids; double soma; } casos[] = {
        {QDate(2026, 3, 1), QDate(2026, 3, 31), {1}, 200},
        {QDate(2026, 4, 1), QDate(2026, 4, 30), {2}, 1000},
    };
    for (const auto &c : casos) {
        Capturada<TrelTransferencias> j(nullptr, &db.connection());
        j.edtDataInicial->setData(c.inicio);
        j.edtDataFinal->setData(c.fim);
        j.btnVisualizarClick();
        ASSERT_EQ(j.vezes, 1);
        EXPECT_EQ(j.coluna(QStringLiteral("ID_TRANSFERENCIA")), c.ids);
        EXPECT_DOUBLE_EQ(soma(j.coluna(QStringLiteral("VL_TRANSFERENCIA"))), c.soma);
        const MovimentoDiario::Resultado m = movimento(c.inicio, c.fim);
        EXPECT_DOUBLE_EQ(m.creditos.toDouble(), c.soma);
        EXPECT_DOUBLE_EQ(m.debitos.toDouble(), c.soma);
    }
    // a period with none says so
    Capturada<TrelTransferencias> vazio(nullptr, &db.connection());
    vazio.edtDataInicial->setData(QDate(2026, 2, 1));
    vazio.edtDataFinal->setData(QDate(2026, 2, 28));
    vazio.btnVisualizarClick();
    EXPECT_EQ(vazio.vezes, 0);
    EXPECT_EQ(responder.texts().value(0), NadaEncontrado);
}

TEST_F(ConferenciaContas, ChequesComoOBancoB)
{
    // our one cheque: what Banco B's available balance lost on 20/03 and its
    // book balance on 25/03
    Capturada<TrelCheques> j(nullptr, &db.connection());
    j.btnVisualizarClick();
    ASSERT_EQ(j.vezes, 1);
    EXPECT_EQ(j.coluna(QStringLiteral("ID_CHEQUE")), (QVariantList{1}));
    EXPECT_DOUBLE_EQ(j.coluna(QStringLiteral("VL_CHEQUE")).value(0).toDouble(), 300);
    const Currency antes = SaldoConta::NoInicioDoDia(db.connection(), BancoB, QDate(2026, 3, 20)).disponivel;
    const Currency depois = SaldoConta::NoInicioDoDia(db.connection(), BancoB, QDate(2026, 3, 21)).disponivel;
    EXPECT_DOUBLE_EQ((antes - depois).toDouble(), 300);
}

TEST_F(ConferenciaContas, ChequesRecebidosComoOsCreditosDoBancoA)
{
    // the client's two cheques: the one deposited cleared on 01/04, the day
    // Banco A was credited with it; the one handed to a supplier stays with
    // no clearing and moved no account of ours
    sql("UPDATE ORV_RECEBIMENTOS SET TX_CHEQUE = '000555', TX_BANCO = '001', DT_COMPENSACAO = ? WHERE ID_RECEBIMENTO = 2",
        {em(1, 4)});
    sql("UPDATE ORV_RECEBIMENTOS SET TX_CHEQUE = '000777', TX_BANCO = '237' WHERE ID_RECEBIMENTO = 4");
    const struct { QDate de, ate; QVariantList ids; double soma; } casos[] = {
        {{}, {}, {4, 2}, 1250},
        {QDate(2026, 4, 1), QDate(2026, 4, 30), {2}, 800},
    };
    for (const auto &c : casos) {
        Capturada<TrelRecebimentosCheques> j(nullptr, &db.connection());
        j.edtCompensacaoInicial->setData(c.de);
        j.edtCompensacaoFinal->setData(c.ate);
        j.btnVisualizarClick();
        ASSERT_EQ(j.vezes, 1);
        EXPECT_EQ(j.coluna(QStringLiteral("ID_RECEBIMENTO")), c.ids);
        EXPECT_DOUBLE_EQ(soma(j.coluna(QStringLiteral("VL_DOCUMENTO"))), c.soma);
    }
    // what cleared in April is what Banco A received in April by its credit date
    EXPECT_DOUBLE_EQ(movimento(QDate(2026, 4, 1), QDate(2026, 4, 30), BancoA).recebimentos.toDouble(), 800);
}

TEST_F(ConferenciaContas, AnaliseFinanceiraPelosTitulos)
{
    // April by the titles: invoiced 600 + 700 (issued on their due dates),
    // nothing received in April (the cheque of 27/03 was received in March,
    // though the bank got it on 01/04), 1 300 still to receive (the overdue
    // 600 with the 700), 400 paid, 1 350 still to pay; nothing open before
    AnaliseFinanceira::Filtros f;
    f.inicio = QDate(2026, 4, 1);
    f.fim = QDate(2026, 4, 30);
    const AnaliseFinanceira::Resultado r = AnaliseFinanceira::Calcular(db.connection(), f);
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.dias.size(), 30);
    EXPECT_DOUBLE_EQ(r.receber.toDouble(), 0);
    EXPECT_DOUBLE_EQ(r.pagar.toDouble(), 0);
    const AnaliseFinanceira::Dia &ultimo = r.dias.last();
    using A = AnaliseFinanceira::Medida;
    const struct { A medida; double total; } casos[] = {
        {A::Vendido, 1300}, {A::Recebido, 0}, {A::Receber, 1300}, {A::Pago, 400}, {A::Pagar, 1350},
        {A::Real, -400},    {A::Previsto, -50}, {A::Final, -450},
    };
    for (const auto &c : casos) EXPECT_DOUBLE_EQ(ultimo.total[c.medida].toDouble(), c.total) << AnaliseFinanceira::NomeMedida(c.medida).toStdString();
    // from 16/04 the overdue titles are the opening position
    f.inicio = QDate(2026, 4, 16);
    const AnaliseFinanceira::Resultado depois = AnaliseFinanceira::Calcular(db.connection(), f);
    EXPECT_DOUBLE_EQ(depois.receber.toDouble(), 600);
    EXPECT_DOUBLE_EQ(depois.pagar.toDouble(), 350);
}

TEST_F(ConferenciaContas, DemonstrativoPorCentroDeCustoPelosTitulos)
{
    // March realised, by centre, from the titles themselves (a revenue
    // statement counts the cheque handed on: it was a sale and a purchase)
    const struct { int centro; double vendas, fornecedores, aluguel; } casos[] = {
        {1, 2250, 450, 1500},
        {2, 550, 420, 0},
    };
    for (const auto &c : casos) {
        DemonstrativoResultados::Filtros f;
        f.inicio = QDate(2026, 3, 1);
        f.fim = QDate(2026, 3, 31);
        f.analitico = true;
        f.somenteComMovimento = false;
        f.centroCusto = c.centro;
        const DemonstrativoResultados::Resultado r = DemonstrativoResultados::Calcular(db.connection(), f);
        ASSERT_TRUE(r.ok);
        const auto total = [&](const char *titulo) {
            const DemonstrativoResultados::Linha *l = r.linha(QString::fromUtf8(titulo));
            return l ? l->total.toDouble() : 0.0;
        };
        EXPECT_DOUBLE_EQ(total("Vendas"), c.vendas) << c.centro;
        EXPECT_DOUBLE_EQ(total("Fornecedores"), c.fornecedores) << c.centro;
        EXPECT_DOUBLE_EQ(total("Aluguel"), c.aluguel) << c.centro;
    }
}

} // namespace

namespace {

// A newcomer's first month: a bank account given 5 000,00 and a till given
// 300,00 on 13/12, two payments from the bank that day, and a receipt of
// 300,00 into the till that grew to 308,97 with its fine after the till's day
// sheet had stored its totals.  Today is 13/12/2026.
class PrimeiroMes : public RelatoriosTeste {
protected:
    void SetUp() override
    {
        RelatoriosTeste::SetUp();
        if (HasFatalFailure()) return;
        Relogio::DefinirParaTestes([] { return QDateTime(QDate(2026, 12, 13), QTime(17, 0)); });
        const auto sql = [this](const char *texto, const QVariantList &v = {}) { EXPECT_TRUE(exec(texto, v)) << texto; };
        const QDateTime dia13(QDate(2026, 12, 13), QTime(0, 0));
        sql("INSERT INTO ORV_CONFIGURACAO (ID_CONFIGURACAO, CD_CONTA_RECEITAS, CD_CONTA_DESPESAS) VALUES (1, '3', '4')");
        struct Plano { int id; const char *cls, *titulo, *grupo, *tipo, *corrente; };
        const Plano plano[] = {
            {10, "1.1.01", "Banco", "A", "A", "S"}, {12, "1.1.02", "Caixa", "A", "A", "S"},
            {30, "3", "RECEITAS", "R", "S", "N"},   {31, "3.1", "Vendas", "R", "A", "N"},
            {40, "4", "DESPESAS", "D", "S", "N"},   {41, "4.1", "Fornecedores", "D", "A", "N"},
            {50, "1.2.01", "Cliente", "A", "A", "N"}, {60, "2.1.01", "Fornecedor", "P", "A", "N"},
        };
        for (const Plano &p : plano)
            sql("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, CD_CLASSIFICACAO, TX_TITULO, TP_GRUPO, TP_CONTA, TP_CONTACORRENTE, "
                "TP_SITUACAO) VALUES (?, ?, ?, ?, ?, ?, 'A')",
                {p.id, p.cls, p.titulo, p.grupo, p.tipo, p.corrente});
        sql("INSERT INTO ORV_CONTASBANCARIAS (ID_CONTABANCARIA, TX_DESCRICAO, ID_PLANOCONTA, TP_CONTA, VL_SALDO_BANCARIO, "
            "VL_SALDO_DISPONIVEL, DT_SALDO) VALUES (1, 'Banco', 10, 'C', 5000, 5000, ?)", {dia13});
        sql("INSERT INTO ORV_CONTASCAIXA (ID_CONTACAIXA, TX_DESCRICAO, ID_PLANOCONTA, VL_SALDO, DT_SALDO) VALUES (1, 'Caixa', 12, 300, ?)",
            {dia13});
        for (const auto &[id, valor] : {std::pair{1, 200.0}, std::pair{2, 150.0}})
            sql("INSERT INTO ORV_PAGAMENTOS (ID_PAGAMENTO, ID_CONTA_CREDITO, ID_CONTA_DESPESA, ID_CONTA_DEBITO, TP_SITUACAO, "
                "TP_PAGAMENTO, DT_EMISSAO, DT_VENCIMENTO, DT_PAGAMENTO, DT_DEBITO, VL_DOCUMENTO, VL_PAGAMENTO) "
                "VALUES (?, 60, 41, 10, 'B', 'R', ?, ?, ?, ?, ?, ?)",
                {id, dia13, dia13, dia13.addSecs(3600 * (10 + id)), dia13.addSecs(3600 * (10 + id)), valor, valor});
        sql("INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, ID_CONTA_DEBITO, ID_CONTA_CREDITO, ID_CONTA_RECEITA, TP_SITUACAO, "
            "TP_RECEBIMENTO, DT_EMISSAO, DT_VENCIMENTO, DT_RECEBIMENTO, DT_CREDITO, VL_DOCUMENTO, VL_MULTA, VL_RECEBIMENTO) "
            "VALUES (1, 50, 12, 31, 'B', 'R', ?, ?, ?, ?, 300, 8.97, 308.97)",
            {dia13, dia13, dia13.addSecs(3600 * 15), dia13.addSecs(3600 * 15)});
        // the till's open day, with the totals it stored before the fine
        sql("INSERT INTO ORV_CAIXA (ID_MOVIMENTO, ID_CONTACAIXA, TP_SITUACAO, DT_MOVIMENTO, VL_SALDO_ANTERIOR, VL_RECEBIMENTOS, "
            "VL_SALDO_ATUAL) VALUES (1, 1, 'A', ?, 300, 300, 600)", {dia13});
    }
};

TEST_F(PrimeiroMes, OsSaldosPartemDoQueFoiInformadoNoInicioDoDia)
{
    struct Caso { int conta; QDate dia; double saldo; };
    const Caso casos[] = {
        {10, QDate(2026, 12, 1), 5000},  {10, QDate(2026, 12, 13), 5000}, {10, QDate(2026, 12, 14), 4650},
        {12, QDate(2026, 12, 1), 300},   {12, QDate(2026, 12, 13), 300},  {12, QDate(2026, 12, 14), 608.97},
    };
    for (const Caso &c : casos)
        EXPECT_DOUBLE_EQ(SaldoConta::NoInicioDoDia(db.connection(), c.conta, c.dia).disponivel.toDouble(), c.saldo)
            << c.conta << " " << c.dia.toString(Qt::ISODate).toStdString();

    FluxoCaixa::Filtros f;
    f.inicio = QDate(2026, 12, 1);
    f.fim = QDate(2026, 12, 31);
    f.formato = FluxoCaixa::Formato::Mensal;
    const FluxoCaixa::Resultado r = FluxoCaixa::Calcular(db.connection(), f);
    ASSERT_TRUE(r.ok) << r.mensagem.toStdString();
    ASSERT_TRUE(r.linha(QStringLiteral("SALDO INICIAL")) && r.linha(QStringLiteral("SALDO FINAL")));
    EXPECT_DOUBLE_EQ(r.linha(QStringLiteral("SALDO INICIAL"))->valores[0].toDouble(), 5300);
    EXPECT_DOUBLE_EQ(r.linha(QStringLiteral("SALDO FINAL"))->valores[0].toDouble(), 5258.97);

    MovimentoDiario::Filtros m;
    m.inicio = QDate(2026, 12, 13);
    m.fim = QDate(2026, 12, 13);
    const MovimentoDiario::Resultado d = MovimentoDiario::Calcular(db.connection(), m);
    ASSERT_TRUE(d.ok);
    EXPECT_DOUBLE_EQ(d.saldoAnterior.toDouble(), 5300);
    EXPECT_DOUBLE_EQ(d.saldoAtual.toDouble(), 5258.97);
}

} // namespace
