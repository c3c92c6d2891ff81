// Cash flow and income statement benchmarks, each beside the plain grouped
// queries it rests on (the same statements, their rows only read):
//  - the cash flow of 200 current accounts by day over a month ("Diário (31
//    dias)"), over 31 000 receivables, 15 500 payables and 3 100 transfers;
//  - the income statement by month over 100 000 titles (50 000 receivables
//    and 50 000 payables on 100 accounts over a year), its work table created,
//    filled, read back and dropped on every run.
#include "SchemaBuilder.h"
#include "relDemonstrativoResultados.h"
#include "relFluxoCaixa.h"
#include "relPadrao.h"
#include "Relogio.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include <QApplication>
#include <QTemporaryDir>
#include "BenchPadrao.h"
#include <benchmark/benchmark.h>

namespace {

const int Contas = BenchPadrao::Tamanho(200, 20);
constexpr int Despesas = 100;
// the cash flow's month: five receivables per account and day, payables and transfers
const int Pagamentos = BenchPadrao::Tamanho(15500, 310);
const int Transferencias = BenchPadrao::Tamanho(3100, 62);
// the income statement's year, the month's titles included
const int TitulosAno = BenchPadrao::Tamanho(50000, 3500);

struct Fixture {
    QTemporaryDir dir;
    Connection conn;

    Fixture()
    {
        const QString path = dir.filePath(QStringLiteral("bench.fdb"));
        QString error;
        if (!SchemaBuilder::createDatabase(path, {}, {}, &error, !BenchPadrao::Pequeno())) qFatal("%s", qPrintable(error));
        conn.open(path);
        const auto exec = [this](const QString &sql) {
            if (!conn.exec(sql)) qFatal("%s", qPrintable(sql));
        };
        exec(QStringLiteral("INSERT INTO ORV_CONFIGURACAO (ID_CONFIGURACAO, CD_CONTA_RECEITAS, CD_CONTA_DESPESAS) VALUES (1, '3', '4')"));
        // current accounts 1..200, each with its bank account; ten of them investments
        exec(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                            "INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, CD_CLASSIFICACAO, TX_TITULO, TP_CONTA, TP_GRUPO, "
                            "TP_CONTACORRENTE, TP_SITUACAO) VALUES (:I, '1.1.' || LPAD(:I, 3, '0'), 'Banco ' || :I, 'A', 'A', 'S', 'A'); "
                            "INSERT INTO ORV_CONTASBANCARIAS (ID_CONTABANCARIA, ID_PLANOCONTA, TX_DESCRICAO, TP_CONTA, VL_SALDO_BANCARIO) "
                            "VALUES (:I, :I, 'Conta ' || :I, IIF(MOD(:I, 20) = 0, 'I', 'C'), 1000); I = I + 1; END END").arg(Contas));
        // revenue and expense trees: 3 > 3.1..3.10 > analytic; 4 > 4.1..4.10 > analytic
        exec(QStringLiteral("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, CD_CLASSIFICACAO, TX_TITULO, TP_CONTA, TP_GRUPO, TP_SITUACAO) "
                            "VALUES (1000, '3', 'RECEITAS', 'S', 'R', 'A')"));
        exec(QStringLiteral("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, CD_CLASSIFICACAO, TX_TITULO, TP_CONTA, TP_GRUPO, TP_SITUACAO) "
                            "VALUES (2000, '4', 'DESPESAS', 'S', 'D', 'A')"));
        exec(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 10) DO BEGIN "
            "INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, CD_CLASSIFICACAO, TX_TITULO, TP_CONTA, TP_GRUPO, TP_SITUACAO) "
            "VALUES (1000 + :I, '3.' || :I, 'Grupo de receitas ' || :I, 'S', 'R', 'A'); "
            "INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, CD_CLASSIFICACAO, TX_TITULO, TP_CONTA, TP_GRUPO, TP_SITUACAO) "
            "VALUES (2000 + :I, '4.' || :I, 'Grupo de despesas ' || :I, 'S', 'D', 'A'); I = I + 1; END END"));
        exec(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
            "INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, CD_CLASSIFICACAO, TX_TITULO, TP_CONTA, TP_GRUPO, TP_APROPRIACAO, TP_SITUACAO) "
            "VALUES (1100 + :I, '3.' || (MOD(:I, 10) + 1) || '.' || LPAD(:I, 2, '0'), 'Receita ' || :I, 'A', 'R', 'D', 'A'); "
            "INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, CD_CLASSIFICACAO, TX_TITULO, TP_CONTA, TP_GRUPO, TP_APROPRIACAO, TP_SITUACAO) "
            "VALUES (2100 + :I, '4.' || (MOD(:I, 10) + 1) || '.' || LPAD(:I, 2, '0'), 'Despesa ' || :I, 'A', 'D', 'D', 'A'); "
            "I = I + 1; END END").arg(Despesas / 2));
        // the month of the cash flow: five receivables per account and day
        // (four received, one open: no received amount), 500 payables a day, 100 transfers a day
        exec(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1 * 31 * 5) DO BEGIN "
            "INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, TP_RECEBIMENTO, TP_SITUACAO, ID_CONTA_CREDITO, ID_CONTA_RECEITA, "
            "DT_EMISSAO, DT_VENCIMENTO, DT_RECEBIMENTO, DT_CREDITO, VL_DOCUMENTO, VL_RECEBIMENTO) VALUES (:I + 1, 'R', "
            "IIF(MOD(:I, 5) = 0, 'A', 'B'), "
            "MOD(:I, %1) + 1, 1100 + MOD(:I, 50), DATEADD(MOD(:I / %1, 31) DAY TO TIMESTAMP '2026-03-01 09:00:00'), "
            "DATEADD(MOD(:I / %1, 31) DAY TO TIMESTAMP '2026-03-01 00:00:00'), "
            "IIF(MOD(:I, 5) = 0, NULL, DATEADD(MOD(:I / %1, 31) DAY TO TIMESTAMP '2026-03-01 15:00:00')), "
            "IIF(MOD(:I, 5) = 0, NULL, DATEADD(MOD(:I / %1, 31) DAY TO TIMESTAMP '2026-03-01 15:00:00')), "
            "MOD(:I * 7919, 50000) / 100.0 + 1, IIF(MOD(:I, 5) = 0, NULL, MOD(:I * 7919, 50000) / 100.0 + 1)); "
            "I = I + 1; END END").arg(Contas));
        exec(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %2) DO BEGIN "
            "INSERT INTO ORV_PAGAMENTOS (ID_PAGAMENTO, TP_PAGAMENTO, TP_SITUACAO, ID_CONTA_DEBITO, ID_CONTA_DESPESA, "
            "DT_EMISSAO, DT_VENCIMENTO, DT_PAGAMENTO, DT_DEBITO, VL_DOCUMENTO, VL_PAGAMENTO) VALUES (:I + 1, 'R', "
            "IIF(MOD(:I, 4) = 0, 'A', 'B'), "
            "MOD(:I, %1) + 1, 2100 + MOD(:I, 50), DATEADD(MOD(:I, 31) DAY TO TIMESTAMP '2026-03-01 00:00:00'), "
            "DATEADD(MOD(:I, 31) DAY TO TIMESTAMP '2026-03-01 00:00:00'), "
            "IIF(MOD(:I, 4) = 0, NULL, DATEADD(MOD(:I, 31) DAY TO TIMESTAMP '2026-03-01 11:00:00')), "
            "IIF(MOD(:I, 4) = 0, NULL, DATEADD(MOD(:I, 31) DAY TO TIMESTAMP '2026-03-01 11:00:00')), "
            "MOD(:I * 104729, 30000) / 100.0 + 1, MOD(:I * 104729, 30000) / 100.0 + 1); I = I + 1; END END").arg(Contas).arg(Pagamentos));
        exec(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %2) DO BEGIN "
            "INSERT INTO ORV_TRANSFERENCIAS (ID_TRANSFERENCIA, DT_TRANSFERENCIA, VL_TRANSFERENCIA, ID_CONTA_DEBITO, ID_CONTA_CREDITO) "
            "VALUES (:I + 1, DATEADD(MOD(:I, 31) DAY TO TIMESTAMP '2026-03-01 10:00:00'), 100, MOD(:I, %1) + 1, MOD(:I * 7, %1) + 1); "
            "I = I + 1; END END").arg(Contas).arg(Transferencias));
        // the rest of the year for the income statement: 100 000 titles in all
        exec(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
            "INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, TP_RECEBIMENTO, TP_SITUACAO, ID_CONTA_RECEITA, ID_CONTA_CREDITO, "
            "DT_EMISSAO, DT_VENCIMENTO, DT_RECEBIMENTO, DT_CREDITO, VL_DOCUMENTO, VL_RECEBIMENTO) VALUES (100000 + :I, 'R', 'B', "
            "1100 + MOD(:I, 50), "
            "1, DATEADD(MOD(:I, 365) DAY TO TIMESTAMP '2026-01-01 00:00:00'), DATEADD(MOD(:I, 365) DAY TO TIMESTAMP '2026-01-01 00:00:00'), "
            "DATEADD(MOD(:I, 365) DAY TO TIMESTAMP '2026-01-01 14:00:00'), "
            "DATEADD(MOD(:I, 365) DAY TO TIMESTAMP '2026-01-01 14:00:00'), 10, 10); I = I + 1; END END").arg(TitulosAno - Contas * 31 * 5));
        exec(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
            "INSERT INTO ORV_PAGAMENTOS (ID_PAGAMENTO, TP_PAGAMENTO, TP_SITUACAO, ID_CONTA_DESPESA, ID_CONTA_DEBITO, "
            "DT_EMISSAO, DT_VENCIMENTO, DT_PAGAMENTO, DT_DEBITO, VL_DOCUMENTO, VL_PAGAMENTO) VALUES (100000 + :I, 'R', "
            "IIF(MOD(:I, 9) = 0, 'X', 'B'), "
            "2100 + MOD(:I, 50), 1, DATEADD(MOD(:I, 365) DAY TO TIMESTAMP '2026-01-01 00:00:00'), "
            "DATEADD(MOD(:I, 365) DAY TO TIMESTAMP '2026-01-01 00:00:00'), DATEADD(MOD(:I, 365) DAY TO TIMESTAMP '2026-01-01 08:00:00'), "
            "DATEADD(MOD(:I, 365) DAY TO TIMESTAMP '2026-01-01 08:00:00'), "
            "7, 7); I = I + 1; END END").arg(TitulosAno - Pagamentos));
    }

    // The statements alone: each grouped query opened and its rows read.
    int lerConsultas(const QStringList &sqls, const QVariantList &limites)
    {
        int linhas = 0;
        for (const QString &sql : sqls) {
            DataSet q(&conn);
            q.setSql(sql);
            q.setParam(QStringLiteral("A"), limites[0]);
            q.setParam(QStringLiteral("B"), limites[1]);
            if (!q.open()) qFatal("%s", qPrintable(sql));
            for (q.first(); !q.eof(); q.next()) {
                benchmark::DoNotOptimize(q.field(2).asCurrency());
                ++linhas;
            }
        }
        return linhas;
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

FluxoCaixa::Filtros filtrosFluxo()
{
    FluxoCaixa::Filtros f;
    f.inicio = QDate(2026, 3, 1);
    f.fim = QDate(2026, 3, 31);
    f.formato = FluxoCaixa::Formato::Diario31;
    f.analitico = true;
    return f;
}

void BM_FluxoCaixa_200ContasDiario(benchmark::State &state)
{
    for (auto _ : state) {
        const FluxoCaixa::Resultado r = FluxoCaixa::Calcular(fixture().conn, filtrosFluxo());
        if (!r.ok) state.SkipWithError("run failed");
        benchmark::DoNotOptimize(r.linhas.size());
    }
}

// The same statements the report runs (its accounts and its grouped
// statements, taken from the report itself), each opened and every column of
// its rows read.
void BM_FluxoCaixa_ConsultasAgrupadas(benchmark::State &state)
{
    const QList<SqlRelatorio> consultas = FluxoCaixa::ConsultasAgrupadas(fixture().conn, filtrosFluxo());
    if (consultas.isEmpty()) state.SkipWithError("no statements");
    for (auto _ : state) {
        int linhas = 0;
        for (const SqlRelatorio &sql : consultas) {
            DataSet q(&fixture().conn);
            sql.Aplicar(q);
            if (!q.open()) {
                state.SkipWithError("statement failed");
                break;
            }
            for (q.first(); !q.eof(); q.next()) {
                for (int i = 0; i < q.fieldCount(); ++i) benchmark::DoNotOptimize(q.field(i).value());
                ++linhas;
            }
        }
        benchmark::DoNotOptimize(linhas);
    }
}

DemonstrativoResultados::Filtros filtrosDemonstrativo()
{
    DemonstrativoResultados::Filtros f;
    f.inicio = QDate(2026, 1, 1);
    f.fim = QDate(2026, 12, 31);
    f.formato = DemonstrativoResultados::Formato::Mensal;
    f.analitico = true;
    return f;
}

void BM_Demonstrativo_100000Titulos(benchmark::State &state)
{
    for (auto _ : state) {
        const DemonstrativoResultados::Resultado r = DemonstrativoResultados::Calcular(fixture().conn, filtrosDemonstrativo());
        if (!r.ok) state.SkipWithError("run failed");
        benchmark::DoNotOptimize(r.linhas.size());
    }
}

void BM_Demonstrativo_ConsultasAgrupadas(benchmark::State &state)
{
    const QString filtros = QStringLiteral(" AND T.TP_SITUACAO <> 'S' AND T.TP_SITUACAO <> 'X'");
    const QStringList sqls{
        QStringLiteral("SELECT T.ID_CONTA_RECEITA, CAST(T.DT_RECEBIMENTO AS DATE), SUM(T.VL_DOCUMENTO) FROM ORV_RECEBIMENTOS T "
                       "WHERE T.DT_RECEBIMENTO >= :A AND T.DT_RECEBIMENTO < :B AND T.TP_RECEBIMENTO = 'R'") + filtros
            + QStringLiteral(" GROUP BY T.ID_CONTA_RECEITA, CAST(T.DT_RECEBIMENTO AS DATE)"),
        QStringLiteral("SELECT C.ID_CONTA_RECEITA, CAST(T.DT_RECEBIMENTO AS DATE), SUM(C.VL_RECEBIMENTO) FROM ORV_RECEBIMENTOS_CUSTOS C "
                       "JOIN ORV_RECEBIMENTOS T ON T.ID_RECEBIMENTO = C.ID_RECEBIMENTO "
                       "WHERE T.DT_RECEBIMENTO >= :A AND T.DT_RECEBIMENTO < :B AND T.TP_RECEBIMENTO = 'R'") + filtros
            + QStringLiteral(" GROUP BY C.ID_CONTA_RECEITA, CAST(T.DT_RECEBIMENTO AS DATE)"),
        QStringLiteral("SELECT T.ID_CONTA_DESPESA, CAST(T.DT_PAGAMENTO AS DATE), SUM(T.VL_DOCUMENTO) FROM ORV_PAGAMENTOS T "
                       "WHERE T.DT_PAGAMENTO >= :A AND T.DT_PAGAMENTO < :B AND T.TP_PAGAMENTO = 'R'") + filtros
            + QStringLiteral(" GROUP BY T.ID_CONTA_DESPESA, CAST(T.DT_PAGAMENTO AS DATE)"),
        QStringLiteral("SELECT C.ID_CONTA_DESPESA, CAST(T.DT_PAGAMENTO AS DATE), SUM(C.VL_PAGAMENTO) FROM ORV_PAGAMENTOS_CUSTOS C "
                       "JOIN ORV_PAGAMENTOS T ON T.ID_PAGAMENTO = C.ID_PAGAMENTO "
                       "WHERE T.DT_PAGAMENTO >= :A AND T.DT_PAGAMENTO < :B AND T.TP_PAGAMENTO = 'R'") + filtros
            + QStringLiteral(" GROUP BY C.ID_CONTA_DESPESA, CAST(T.DT_PAGAMENTO AS DATE)"),
    };
    const QVariantList limites{QDateTime(QDate(2026, 1, 1), QTime(0, 0)), QDateTime(QDate(2027, 1, 1), QTime(0, 0))};
    for (auto _ : state) benchmark::DoNotOptimize(fixture().lerConsultas(sqls, limites));
}

} // namespace

BENCHMARK(BM_FluxoCaixa_200ContasDiario)->Unit(benchmark::kMillisecond)->MinTime(BenchPadrao::TempoMinimo(2.0));
BENCHMARK(BM_FluxoCaixa_ConsultasAgrupadas)->Unit(benchmark::kMillisecond)->MinTime(BenchPadrao::TempoMinimo(2.0));
BENCHMARK(BM_Demonstrativo_100000Titulos)->Unit(benchmark::kMillisecond)->MinTime(BenchPadrao::TempoMinimo(2.0));
BENCHMARK(BM_Demonstrativo_ConsultasAgrupadas)->Unit(benchmark::kMillisecond)->MinTime(BenchPadrao::TempoMinimo(2.0));

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // today falls inside the month of the cash flow: its first half is rolled
    // back from the balances held today, its second half holds open titles
    Relogio::DefinirParaTestes([] { return QDateTime(QDate(2026, 3, 16), QTime(10, 0)); });
    fixture(); // the database is filled before the clocks start
    return BenchPadrao::executar(argc, argv);
}
