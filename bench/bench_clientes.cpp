// The client registry over 100 000 clients, each beside the plain query:
//  - the window opened until its first rows are on the screen, against a
//    DataSet that reads the first screenful of the same listing;
//  - the accent-blind duplicate-name search of a new client's name (what the
//    window runs when the name is left), against the same prefix search
//    compared as stored (case and accents counting) on the plain name index.
#include "ModulosEdicao.h"
#include "SchemaBuilder.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "dtmOrvanel.h"
#include "dtmSistema.h"
#include "registries/cadClientes.h"
#include "settings/UserSettings.h"
#include "ui/Dialogs.h"
#include "ui/DBNavigator.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include "BenchPadrao.h"
#include "SistemaBench.h"
#include <benchmark/benchmark.h>

namespace {
const int Clientes = BenchPadrao::Tamanho(100000, 500);
// The client the searches look for, and its name as stored: "RÇÃO JOSÉ DA
// CONCEIÇÃO 12345" (the first letter follows the key, as the fixture makes it).
const int Procurado = BenchPadrao::Tamanho(12345, 345);
QString nomeProcurado(bool guardado)
{
    const QChar letra(char16_t(u'A' + Procurado * 7 % 26));
    return guardado ? letra + QStringLiteral("ÇÃO JOSÉ DA CONCEIÇÃO %1").arg(Procurado)
                    : letra.toLower() + QStringLiteral("cao jose da conceicao %1").arg(Procurado);
}
constexpr int Tela = 64;

struct Fixture {
    SistemaBench base;
    RecordingResponder &respostas = base.respostas;
    std::unique_ptr<TdtmSistema> &sistema = base.sistema;
    std::unique_ptr<QObject> dono;
    Fixture()
    {
        const QString banco = base.dir.filePath(QStringLiteral("clientes.fdb"));
        QString erro;
        if (!SchemaBuilder::createDatabase(banco, {}, {}, &erro, !BenchPadrao::Pequeno())) qFatal("%s", qPrintable(erro));
        {
            Connection c;
            c.open(banco);
            // names with accents, first letters spread over the alphabet
            c.exec(QStringLiteral(
                "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                "INSERT INTO ORV_CLIENTES (ID_CLIENTE, CD_CLIENTE, TX_NOME, TX_FANTASIA, TP_SITUACAO, TP_CLIENTE, "
                "TX_CIDADE, TX_ESTADO) VALUES (:I, LPAD(:I, 6, '0'), "
                "ASCII_CHAR(65 + MOD(:I * 7, 26)) || 'ÇÃO JOSÉ DA CONCEIÇÃO ' || :I, 'FANTASIA ' || :I, "
                "IIF(MOD(:I, 10) = 0, 'I', 'A'), 'J', 'SÃO PAULO', 'SP'); I = I + 1; END END")
                       .arg(Clientes));
            c.exec(QStringLiteral("INSERT INTO ORV_CONFIGURACAO (ID_CONFIGURACAO, CD_CONTA_CLIENTES) VALUES (1, '1.1.03')"));
            c.close();
        }
        base.iniciar(banco);
        dono = std::make_unique<QObject>();
        CriarModulosEdicao(dono.get());
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

// The window as the menu opens it, until its first rows are shown.
void BM_Janela_PrimeirasLinhas(benchmark::State &state)
{
    fixture();
    for (auto _ : state) {
        auto *j = new TcadClientes(nullptr);
        j->show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(j->dtsDB()->fieldByName(QStringLiteral("TX_NOME")).asString());
        if (j->dtsDB()->fetchedCount() < 1) state.SkipWithError("no rows");
        state.PauseTiming();
        j->close();
        delete j;
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

// The same listing read plainly: one screenful of active clients by name.
void BM_Consulta_PrimeirasLinhas(benchmark::State &state)
{
    Connection &c = fixture().sistema->IBODatabase();
    for (auto _ : state) {
        DataSet ds(&c);
        ds.setSql(QStringLiteral("SELECT * FROM ORV_CLIENTES WHERE TP_SITUACAO = :SITUACAO ORDER BY TX_NOME"));
        ds.setParam(QStringLiteral("SITUACAO"), QStringLiteral("A"));
        ds.open();
        int n = 0;
        for (ds.first(); !ds.eof() && n < Tela; ds.next(), ++n)
            benchmark::DoNotOptimize(ds.fieldByName(QStringLiteral("TX_NOME")).asString());
        if (n != Tela) state.SkipWithError("short listing");
    }
}

// A new client named without accents and in lower case: the window finds
// the stored "RÇÃO JOSÉ DA CONCEIÇÃO 12345".
void BM_Janela_BuscaSemAcento(benchmark::State &state)
{
    fixture();
    RecordingResponder &r = fixture().respostas;
    auto *j = new TcadClientes(nullptr);
    j->show();
    QApplication::processEvents();
    DataSet &ds = *j->dtsDB();
    r.answerText(QString());
    j->navPrincipal->click(NavButton::Insert);
    ds.fieldByName(QStringLiteral("TX_NOME")).setValue(nomeProcurado(false));
    for (auto _ : state) {
        r.clear();
        j->edtNomeExit();
        if (r.count() != 1) state.SkipWithError("no duplicate found");
    }
    ds.cancel();
    j->close();
    delete j;
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The same prefix search on the name as stored.
void BM_Consulta_BuscaPrefixo(benchmark::State &state)
{
    Connection &c = fixture().sistema->IBODatabase();
    for (auto _ : state) {
        DataSet q(&c);
        q.setSql(QStringLiteral("SELECT FIRST 1 CD_CLIENTE, TX_NOME FROM ORV_CLIENTES WHERE TX_NOME STARTING WITH :TEXTO"));
        q.setParam(QStringLiteral("TEXTO"), nomeProcurado(true));
        q.open();
        if (q.isEmpty()) state.SkipWithError("nothing found");
    }
}

}

BENCHMARK(BM_Consulta_PrimeirasLinhas)->Unit(benchmark::kMillisecond)->MinTime(BenchPadrao::TempoMinimo(2.0));
BENCHMARK(BM_Janela_PrimeirasLinhas)->Unit(benchmark::kMillisecond)->MinTime(BenchPadrao::TempoMinimo(2.0));
BENCHMARK(BM_Consulta_BuscaPrefixo)->Unit(benchmark::kMillisecond)->MinTime(BenchPadrao::TempoMinimo(2.0));
BENCHMARK(BM_Janela_BuscaSemAcento)->Unit(benchmark::kMillisecond)->MinTime(BenchPadrao::TempoMinimo(2.0));

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    fixture(); // the database is filled before the clocks start
    return BenchPadrao::executar(argc, argv);
}
