// An 800 kB INI file read whole: its sections listed, every section's keys
// and values listed and one key read from each, beside the plain alternative
// that only splits the same text into lines and cuts each at its "=".
#include "settings/IniFile.h"
#include <QFile>
#include <QTemporaryDir>
#include "BenchPadrao.h"
#include <benchmark/benchmark.h>

namespace {
const int Secoes = BenchPadrao::Tamanho(20000, 200);

struct Fixture {
    QTemporaryDir dir;
    QString arquivo;
    QByteArray bytes;
    Fixture()
    {
        arquivo = dir.filePath(QStringLiteral("grande.ini"));
        for (int i = 1; i <= Secoes; ++i)
            bytes += "[Empresa_" + QByteArray::number(i) + "]\r\nTX_FANTASIA=Loja " + QByteArray::number(i)
                + "\r\nValor=1,00\r\n";
        QFile f(arquivo);
        if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_Ini_LinhasSimples(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        QFile arq(f.arquivo);
        if (!arq.open(QIODevice::ReadOnly)) state.SkipWithError("file");
        const QString texto = QString::fromUtf8(arq.readAll());
        qsizetype chaves = 0;
        for (const QStringView l : QStringView(texto).split(u'\n'))
            chaves += l.indexOf(u'=') > 0;
        benchmark::DoNotOptimize(chaves);
    }
}

void BM_Ini_SecoesEChaves(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        const IniFile ini(f.arquivo);
        const QStringList secoes = ini.readSections();
        qsizetype n = 0;
        for (const QString &s : secoes) {
            n += ini.readSectionValues(s).size();
            n += ini.readString(s, QStringLiteral("valor")).size();
        }
        if (secoes.size() != Secoes) state.SkipWithError("sections not listed");
        benchmark::DoNotOptimize(n);
    }
}

}

BENCHMARK(BM_Ini_LinhasSimples)->Unit(benchmark::kMillisecond)->MinTime(BenchPadrao::TempoMinimo(1.0));
BENCHMARK(BM_Ini_SecoesEChaves)->Unit(benchmark::kMillisecond)->MinTime(BenchPadrao::TempoMinimo(1.0));

int main(int argc, char **argv)
{
    fixture(); // the file is written before the clocks start
    return BenchPadrao::executar(argc, argv);
}
