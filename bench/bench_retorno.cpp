// Return file reading and matching: a CNAB 400 file of 10 000 payments read
// and matched against 10 000 receivables, beside the plain alternative that
// only splits the file into lines, cuts the bank number out of each detail
// and runs the same lookup as a plain statement.
#include "SchemaBuilder.h"
#include "billing/ConciliacaoRetorno.h"
#include "billing/LeitorRetorno.h"
#include "db/Connection.h"
#include <QApplication>
#include <QTemporaryDir>
#include "BenchPadrao.h"
#include <benchmark/benchmark.h>

namespace {
constexpr int Titulos = 10000;

QByteArray arquivoItau()
{
    QByteArray out;
    QByteArray header(400, ' ');
    header.replace(0, 19, "02RETORNO01COBRANCA");
    header.replace(76, 3, "341");
    out += header + "\r\n";
    for (int i = 1; i <= Titulos; ++i) {
        QByteArray l(400, ' ');
        l[0] = '1';
        l.replace(108, 2, "06");
        l.replace(110, 6, "080524");
        l.replace(116, 10, QByteArray::number(i).rightJustified(10, '0'));
        l.replace(140, 6, "090524");
        l.replace(146, 6, "010524");
        l.replace(152, 13, "0000000010000");
        l.replace(253, 13, "0000000010000");
        out += l + "\r\n";
    }
    return out;
}

struct Fixture {
    QTemporaryDir dir;
    Connection conn;
    QByteArray arquivo = arquivoItau();
    Fixture()
    {
        const QString path = dir.filePath(QStringLiteral("retorno.fdb"));
        QString error;
        if (!SchemaBuilder::createDatabase(path, {}, {}, &error)) qFatal("%s", qPrintable(error));
        conn.open(path);
        conn.exec(QStringLiteral(
                      "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                      "INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, TP_RECEBIMENTO, TP_SITUACAO, ID_CONTA_DEBITO, "
                      "CD_CREDITO, DT_VENCIMENTO, VL_DOCUMENTO) "
                      "VALUES (:I, 'R', 'A', 21, LPAD(:I, 10, '0'), DATE '2024-05-01', 100); I = I + 1; END END")
                      .arg(Titulos));
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_Retorno_LinhasEConsultasSimples(benchmark::State &state)
{
    Fixture &f = fixture();
    const QString sql = QStringLiteral(
        "SELECT ID_RECEBIMENTO FROM ORV_RECEBIMENTOS WHERE COALESCE(TP_SITUACAO, '') <> 'X' AND CD_CREDITO = ?");
    for (auto _ : state) {
        int achados = 0;
        const QList<QByteArray> linhas = f.arquivo.split('\n');
        for (int i = 1; i < linhas.size(); ++i) {
            const QByteArray &l = linhas[i];
            if (l.size() < 126 || l[0] != '1') continue;
            const QString boleto = QString::fromLatin1(l.mid(116, 10)).trimmed();
            if (f.conn.scalar(sql, {boleto}).toInt() > 0) ++achados;
        }
        if (achados != Titulos) state.SkipWithError("lookups missed titles");
    }
    state.SetItemsProcessed(state.iterations() * Titulos);
}

void BM_Retorno_LeituraECasamento(benchmark::State &state)
{
    Fixture &f = fixture();
    OpcoesRetorno opcoes;
    for (auto _ : state) {
        ResultadoRetorno r = LeitorRetorno().ler(f.arquivo, QStringLiteral("341-109"), QStringLiteral("N"), opcoes);
        ConciliacaoRetorno(f.conn).casar(r.linhas, {});
        int ag = 0;
        for (const LinhaRetorno &l : r.linhas) ag += l.tpSituacao == u"AG";
        if (ag != Titulos) state.SkipWithError("rows not matched");
    }
    state.SetItemsProcessed(state.iterations() * Titulos);
}

}

BENCHMARK(BM_Retorno_LinhasEConsultasSimples)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_Retorno_LeituraECasamento)->Unit(benchmark::kMillisecond)->MinTime(3.0);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    fixture(); // the database is filled before the clocks start
    return BenchPadrao::executar(argc, argv);
}
