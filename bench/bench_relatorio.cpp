// Report benchmarks: the payables listing ("Relatório de Pagamentos", grouped
// by date with subtotals and a total) over 10 000 titles read from an embedded
// database through a DataSet with a lookup field:
//  - generating the pages;
//  - generating the pages and writing them to a PDF file.
// The "s_por_pagina" counter is the time per page.
// Set ORVANEL_BENCH_PDF to a file name to keep one PDF for a look.
#include "SchemaBuilder.h"
#include "VisualizarRelatorio.h"
#include "relPagamentosLayouts.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "db/Query.h"
#include <QHash>
#include "report/DataSetPipeline.h"
#include "report/ReportEngine.h"
#include "report/ReportRenderer.h"
#include <QApplication>
#include <QTemporaryDir>
#include "BenchPadrao.h"
#include <benchmark/benchmark.h>

namespace {
const int Titulos = BenchPadrao::Tamanho(10000, 200);
constexpr int PorData = 50;
constexpr int Favorecidos = 60;

struct Fixture {
    QTemporaryDir dir;
    Connection conn;
    std::unique_ptr<DataSet> favorecidos, pagamentos;
    std::unique_ptr<DataSetPipeline> ppl;
    std::unique_ptr<CallbackPipeline> configuracao;
    std::unique_ptr<PipelinesSistema> sistema;
    Report layout = LayoutsPagamentos::RelatorioPagamentos();

    Fixture()
    {
        const QString path = dir.filePath(QStringLiteral("bench.fdb"));
        QString error;
        if (!SchemaBuilder::createDatabase(path, {}, {}, &error, !BenchPadrao::Pequeno())) qFatal("%s", qPrintable(error));
        conn.open(path);
        conn.exec(QStringLiteral("INSERT INTO SIS_EMPRESA (ID_EMPRESA, TX_NOME) VALUES (1, 'Comércio Exemplo Ltda')"));
        conn.exec(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                                 "INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO) VALUES (:I, 'Fornecedor ' || :I); "
                                 "I = I + 1; END END").arg(Favorecidos));
        conn.exec(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
            "INSERT INTO ORV_PAGAMENTOS (ID_PAGAMENTO, TP_PAGAMENTO, TP_SITUACAO, ID_CONTA_CREDITO, CD_CREDITO, TX_DESCRICAO, "
            "DT_VENCIMENTO, VL_DOCUMENTO, VL_PAGAMENTO) VALUES (:I + 1, 'R', 'A', MOD(:I * 7, %3) + 1, 'D' || :I, "
            "'Título de pagamento ' || :I, DATEADD(:I / %2 DAY TO TIMESTAMP '2026-01-01 00:00:00'), "
            "MOD(:I * 7919, 250000) / 100.0 + 1, MOD(:I * 104729, 250000) / 100.0); I = I + 1; END END")
                     .arg(Titulos).arg(PorData).arg(Favorecidos));
        favorecidos = std::make_unique<DataSet>(&conn);
        favorecidos->setSql(QStringLiteral("SELECT * FROM ORV_PLANOCONTAS ORDER BY TX_TITULO"));
        favorecidos->open();
        pagamentos = std::make_unique<DataSet>(&conn);
        pagamentos->setSql(QStringLiteral(" SELECT DT_VENCIMENTO AS DT_REFERENCIA, ORV_PAGAMENTOS.* FROM ORV_PAGAMENTOS "
                                          "WHERE TP_PAGAMENTO = 'R' AND TP_SITUACAO <> 'X' AND TP_SITUACAO <> 'S' "
                                          "ORDER BY DT_REFERENCIA, ORV_PAGAMENTOS.ID_CONTA_CREDITO, ORV_PAGAMENTOS.CD_CREDITO"));
        pagamentos->addLookupField(QStringLiteral("TX_FAVORECIDO"), QMetaType(QMetaType::QString), QStringLiteral("ID_CONTA_CREDITO"),
                                   favorecidos.get(), QStringLiteral("ID_PLANOCONTA"), QStringLiteral("TX_TITULO"));
        ppl = std::make_unique<DataSetPipeline>(QStringLiteral("Pagamentos"), pagamentos.get());
        configuracao = std::make_unique<CallbackPipeline>(QStringLiteral("Configuracao"), [](const QString &f) {
            if (f == QLatin1String("TX_TITULO")) return QVariant(QStringLiteral("Referência: Data de Vencimento"));
            if (f == QLatin1String("TX_PERIODO")) return QVariant(QStringLiteral("Período: Todos"));
            return QVariant();
        }, QStringList{QStringLiteral("TX_TITULO"), QStringLiteral("TX_PERIODO")});
        sistema = std::make_unique<PipelinesSistema>(conn);
    }

    // The window's run: the query opened afresh, then the pages.
    GeneratedReport gerar()
    {
        pagamentos->close();
        pagamentos->open();
        ReportEngine engine;
        engine.addPipeline(ppl.get());
        engine.addPipeline(configuracao.get());
        for (DataPipeline *p : sistema->Lista()) engine.addPipeline(p);
        return engine.generate(layout);
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void porPagina(benchmark::State &state, int paginas)
{
    state.counters["paginas"] = paginas;
    state.counters["s_por_pagina"] = benchmark::Counter(double(paginas) * double(state.iterations()),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Listagem_Paginas(benchmark::State &state)
{
    int paginas = 0;
    for (auto _ : state) {
        GeneratedReport out = fixture().gerar();
        paginas = out.pageCount();
        benchmark::DoNotOptimize(out);
    }
    porPagina(state, paginas);
}

void BM_Listagem_Pdf(benchmark::State &state)
{
    const QString pdf = fixture().dir.filePath(QStringLiteral("relatorio.pdf"));
    int paginas = 0;
    for (auto _ : state) {
        GeneratedReport out = fixture().gerar();
        paginas = out.pageCount();
        if (!ReportRenderer::writePdf(out, pdf)) state.SkipWithError("PDF not written");
    }
    porPagina(state, paginas);
}

// The plain alternative: the same rows read through the data layer's own
// statement, the payee found by key, the date subtotals and the total summed;
// no layout, no pages.
void BM_Listagem_ConsultaSimples(benchmark::State &state)
{
    Connection &c = fixture().conn;
    for (auto _ : state) {
        QHash<int, QString> nomes;
        Query f(c);
        f.exec(QStringLiteral("SELECT ID_PLANOCONTA, TX_TITULO FROM ORV_PLANOCONTAS"));
        while (f.next()) nomes.insert(f.value(0).toInt(), f.value(1).toString());
        Query q(c);
        q.exec(fixture().pagamentos->sql());
        const int data = q.columnIndex(QStringLiteral("DT_REFERENCIA")), conta = q.columnIndex(QStringLiteral("ID_CONTA_CREDITO")),
                  documento = q.columnIndex(QStringLiteral("CD_CREDITO")), descricao = q.columnIndex(QStringLiteral("TX_DESCRICAO")),
                  valor = q.columnIndex(QStringLiteral("VL_DOCUMENTO")), pago = q.columnIndex(QStringLiteral("VL_PAGAMENTO"));
        QDateTime grupo;
        double subtotal = 0, total = 0;
        int linhas = 0;
        while (q.next()) {
            const QDateTime d = q.value(data).toDateTime();
            if (d != grupo) { benchmark::DoNotOptimize(subtotal); subtotal = 0; grupo = d; }
            benchmark::DoNotOptimize(nomes.value(q.value(conta).toInt()));
            benchmark::DoNotOptimize(q.value(documento).toString());
            benchmark::DoNotOptimize(q.value(descricao).toString());
            benchmark::DoNotOptimize(q.value(pago).toDouble());
            const double v = q.value(valor).toDouble();
            subtotal += v;
            total += v;
            ++linhas;
        }
        if (linhas != Titulos) state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(total);
    }
}

} // namespace

BENCHMARK(BM_Listagem_ConsultaSimples)->Unit(benchmark::kMillisecond)->MinTime(BenchPadrao::TempoMinimo(3.0));
BENCHMARK(BM_Listagem_Paginas)->Unit(benchmark::kMillisecond)->MinTime(BenchPadrao::TempoMinimo(3.0));
BENCHMARK(BM_Listagem_Pdf)->Unit(benchmark::kMillisecond)->MinTime(BenchPadrao::TempoMinimo(3.0));

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    fixture(); // the database and the datasets are made before the clocks start
    if (const QString keep = qEnvironmentVariable("ORVANEL_BENCH_PDF"); !keep.isEmpty())
        ReportRenderer::writePdf(fixture().gerar(), keep);
    return BenchPadrao::executar(argc, argv);
}
