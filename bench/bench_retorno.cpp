// Return files on an embedded database of 10 000 open receivables of one Itaú
// account: a CNAB 400 return of 10 000 payments (a third paid as billed, a
// third with interest, a third with a discount), each beside its plain
// alternative:
//  - reading and matching: the file read by LeitorRetorno and matched by
//    ConciliacaoRetorno, beside the file split into lines, the same fields
//    cut out and converted by plain code and the same lookup run per line as
//    a prepared plain statement;
//  - reading, matching and settling, as the return window does ("Ler" and
//    then "Processar"): the above, then the 10 000 titles settled by
//    ProcessamentoRetorno through the receivables' rules (each title read again), in
//    one transaction; beside the same plain parsing and lookup, then one
//    prepared UPDATE per title writing the same columns with the same values
//    (guarded against a title settled since it was read) in one transaction,
//    committed.
// The titles are put back open between iterations, outside the timing.  Before
// any clock starts, both settling sides run once and must leave the same rows.
#include "Relogio.h"
#include "SchemaBuilder.h"
#include "billing/ConciliacaoRetorno.h"
#include "billing/LeitorRetorno.h"
#include "billing/ProcessamentoRetorno.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "dtmOrvanel.h"
#include <QApplication>
#include <QCryptographicHash>
#include <QTemporaryDir>
#include "BenchPadrao.h"
#include "RetornoItau.h"
#include <benchmark/benchmark.h>
#include <memory>

namespace {
const int Titulos = BenchPadrao::Tamanho(10000, 99);
constexpr int ContaBanco = 61;   // the Itaú account's chart row
const QDateTime Agora(QDate(2024, 5, 10), QTime(14, 30));

QByteArray arquivoItau()
{
    return RetornoItau(Titulos, [](int i, QByteArray &l) {
        // a third as billed, a third with 2,50 of interest, a third with 5,00 off
        const char *pago = i % 3 == 0 ? "0000000010000" : i % 3 == 1 ? "0000000010250" : "0000000009500";
        l.replace(116, 10, QByteArray::number(i).rightJustified(10, '0'));
        l.replace(146, 6, "010524");
        l.replace(152, 13, "0000000010000");
        l.replace(227, 13, i % 3 == 2 ? "0000000000500" : "0000000000000");
        l.replace(253, 13, pago);
        l.replace(266, 13, i % 3 == 1 ? "0000000000250" : "0000000000000");
    });
}

// The fields of a detail line, cut out and converted by plain code.
struct Detalhe {
    QString boleto;
    QDate ocorrencia, credito, vencimento;
    qint64 documento = 0, pago = 0, desconto = 0, juros = 0;   // cents
};

QDate dataDDMMAA(const QByteArray &l, int at)
{
    auto n = [&](int i) { return (l[at + i] - '0') * 10 + (l[at + i + 1] - '0'); };
    return QDate(2000 + n(4), n(2), n(0));
}

qint64 centavos(const QByteArray &l, int at, int tamanho)
{
    qint64 v = 0;
    for (int i = 0; i < tamanho; ++i) v = v * 10 + (l[at + i] - '0');
    return v;
}

QList<Detalhe> detalhesSimples(const QByteArray &arquivo)
{
    QList<Detalhe> out;
    const QList<QByteArray> linhas = arquivo.split('\n');
    for (int i = 1; i < linhas.size(); ++i) {
        const QByteArray &l = linhas[i];
        if (l.size() < 400 || l[0] != '1') continue;
        Detalhe d;
        d.boleto = QString::fromLatin1(l.mid(116, 10)).trimmed();
        d.ocorrencia = dataDDMMAA(l, 110);
        d.credito = dataDDMMAA(l, 295);
        d.vencimento = dataDDMMAA(l, 146);
        d.documento = centavos(l, 152, 13);
        d.desconto = centavos(l, 227, 13);
        d.pago = centavos(l, 253, 13);
        d.juros = centavos(l, 266, 13);
        out << d;
    }
    return out;
}

const QString ConsultaSimples = QStringLiteral(
    "SELECT ID_RECEBIMENTO, VL_DOCUMENTO, DT_RECEBIMENTO, VL_BOLETO_TAXA, TP_SITUACAO FROM ORV_RECEBIMENTOS "
    "WHERE COALESCE(TP_SITUACAO, '') <> 'X' AND ID_CONTA_CREDITO + 0 = ? AND CD_CREDITO = ?");

struct Fixture {
    QTemporaryDir dir;
    Connection conn;
    std::unique_ptr<TdtmOrvanel> modulo;
    QByteArray arquivo = arquivoItau();
    Fixture()
    {
        const QString path = dir.filePath(QStringLiteral("retorno.fdb"));
        QString error;
        if (!SchemaBuilder::createDatabase(path, {}, {}, &error, !BenchPadrao::Pequeno())) qFatal("%s", qPrintable(error));
        conn.open(path);
        Relogio::DefinirParaTestes([] { return Agora; });
        exec(QStringLiteral("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO) VALUES (21, 'MARIA DA SILVA')"));
        exec(QStringLiteral("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO) VALUES (%1, 'BANCO ITAU')")
                 .arg(ContaBanco));
        exec(QStringLiteral(
                 "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                 "INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, TP_RECEBIMENTO, TP_SITUACAO, ID_CONTA_DEBITO, "
                 "ID_CONTA_CREDITO, ID_LANCAMENTO, CD_CREDITO, DT_VENCIMENTO, VL_DOCUMENTO, TX_DESCRICAO) "
                 "VALUES (:I, 'R', 'A', 21, %2, :I, LPAD(:I, 10, '0'), DATE '2024-05-01', 100, "
                 "'MENSALIDADE MAIO/2024'); I = I + 1; END END")
                 .arg(Titulos)
                 .arg(ContaBanco));
        modulo = std::make_unique<TdtmOrvanel>(conn, [] { return 7; });
    }
    void exec(const QString &sql)
    {
        if (!conn.exec(sql)) qFatal("%s", qPrintable(sql));
    }
    // The titles open again, as before any settling (not timed).
    void reabrir()
    {
        exec(QStringLiteral("UPDATE ORV_RECEBIMENTOS SET TP_SITUACAO = 'A', DT_RECEBIMENTO = NULL, DT_CREDITO = NULL, "
                            "VL_RECEBIMENTO = NULL, VL_DESCONTO = NULL, VL_MULTA = NULL, VL_JUROS = NULL, "
                            "TP_OCORRENCIA = NULL, DT_OCORRENCIA = NULL, ID_USUARIO = NULL, DT_ATUALIZACAO = NULL"));
        conn.scalar(QStringLiteral("SELECT COUNT(*) FROM ORV_RECEBIMENTOS")); // old versions collected now
    }
    // What the titles hold, as one digest.
    QByteArray retrato()
    {
        Query q(conn);
        if (!q.exec(QStringLiteral("SELECT * FROM ORV_RECEBIMENTOS ORDER BY ID_RECEBIMENTO"))) qFatal("retrato");
        QCryptographicHash h(QCryptographicHash::Sha1);
        while (q.next())
            for (int c = 0; c < q.columnCount(); ++c)
                h.addData((q.columnName(c) + u'=' + q.value(c).toString() + u';').toUtf8());
        return h.result();
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

// ---- reading and matching --------------------------------------------------------------

void BM_Retorno_LinhasEConsultasSimples(benchmark::State &state)
{
    Fixture &f = fixture();
    Query q(f.conn);
    q.prepare(ConsultaSimples);
    for (auto _ : state) {
        int achados = 0;
        for (const Detalhe &d : detalhesSimples(f.arquivo)) {
            q.bindValues({ContaBanco, d.boleto});
            if (q.exec() && q.next() && q.value(0).toInt() > 0) ++achados;
            q.close();
        }
        if (achados != Titulos) state.SkipWithError("lookups missed titles");
    }
    state.SetItemsProcessed(state.iterations() * Titulos);
}

QList<LinhaRetorno> lerECasar(Fixture &f) { return LerECasarItau(f.conn, f.arquivo, ContaBanco); }

void BM_Retorno_LeituraECasamento(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        const QList<LinhaRetorno> linhas = lerECasar(f);
        int ag = 0;
        for (const LinhaRetorno &l : linhas) ag += l.tpSituacao == u"AG";
        if (ag != Titulos) state.SkipWithError("rows not matched");
    }
    state.SetItemsProcessed(state.iterations() * Titulos);
}

// ---- reading, matching and settling ------------------------------------------------------

int baixarPeloModulo(Fixture &f)
{
    QList<LinhaRetorno> linhas = lerECasar(f);
    ContagemProcessamento cont;
    if (!ProcessamentoRetorno(*f.modulo).processar(linhas, ContaBanco, cont)) return -1;
    return cont.baixas;
}

// The same titles settled by plain statements: the title found as above, the
// amounts checked against it, and one UPDATE that finds the title still open.
int baixarSimples(Fixture &f)
{
    Connection &c = f.conn;
    Query consulta(c), baixa(c);
    const QDateTime agora = Relogio::Agora();
    if (!c.beginTransaction()) return -1;
    consulta.prepare(ConsultaSimples);
    baixa.prepare(QStringLiteral(
        "UPDATE ORV_RECEBIMENTOS SET ID_CONTA_CREDITO = ?, DT_CREDITO = ?, DT_RECEBIMENTO = ?, VL_RECEBIMENTO = ?, "
        "VL_DESCONTO = ?, VL_MULTA = ?, VL_JUROS = ?, TP_SITUACAO = 'B', ID_USUARIO = ?, DT_ATUALIZACAO = ? "
        "WHERE ID_RECEBIMENTO = ? AND TP_SITUACAO = 'A' AND DT_RECEBIMENTO IS NULL"));
    int baixas = 0;
    for (const Detalhe &d : detalhesSimples(f.arquivo)) {
        consulta.bindValues({ContaBanco, d.boleto});
        if (!consulta.exec()) break;
        if (!consulta.next()) continue;
        const int id = consulta.value(0).toInt();
        const qint64 documento = qRound64(consulta.value(1).toDouble() * 100);
        const bool baixado = !consulta.isNull(2) || consulta.value(4).toString() == u"B";
        const qint64 taxa = qRound64(consulta.value(3).toDouble() * 100);
        consulta.close();
        if (baixado || d.pago != documento - d.desconto + d.juros + taxa) continue;
        baixa.bindValues({ContaBanco, d.credito.startOfDay(), d.ocorrencia.startOfDay(), d.pago / 100.0,
                          d.desconto / 100.0, 0.0, d.juros / 100.0, 7, agora, id});
        if (!baixa.exec()) break;
        if (baixa.rowsAffected() == 1) ++baixas;
    }
    if (baixas != Titulos || !c.commit()) {
        c.rollback();
        return -1;
    }
    return baixas;
}

void BM_Retorno_LeituraCasamentoEBaixas(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        const int baixas = baixarPeloModulo(f);
        state.PauseTiming();
        f.reabrir();
        state.ResumeTiming();
        if (baixas != Titulos) state.SkipWithError("titles not settled");
    }
    state.SetItemsProcessed(state.iterations() * Titulos);
}

void BM_Retorno_LinhasConsultasEUpdatesSimples(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        const int baixas = baixarSimples(f);
        state.PauseTiming();
        f.reabrir();
        state.ResumeTiming();
        if (baixas != Titulos) state.SkipWithError("titles not settled");
    }
    state.SetItemsProcessed(state.iterations() * Titulos);
}

// Ours and the plain statements in the same iterations
// (BenchPadrao::Pareado), the titles reopened off the clock before each side.
void pareado(benchmark::State &state, bool (*nosso)(Fixture &), bool (*plano)(Fixture &), const char *falha)
{
    Fixture &f = fixture();
    const auto lado = [&f](const char *contador, bool (*fazer)(Fixture &)) {
        return BenchPadrao::Lado{contador, [&f] { f.reabrir(); }, [&f, fazer] { return fazer(f); }, {}};
    };
    BenchPadrao::Pareado(state, lado("nosso_ms", nosso), lado("plano_ms", plano), falha);
    f.reabrir();
    state.SetItemsProcessed(state.iterations() * 2 * Titulos);
}

bool casouTudo(Fixture &f)
{
    int ag = 0;
    for (const LinhaRetorno &l : lerECasar(f)) ag += l.tpSituacao == u"AG";
    return ag == Titulos;
}

bool achouTudo(Fixture &f)
{
    Query q(f.conn);
    q.prepare(ConsultaSimples);
    int achados = 0;
    for (const Detalhe &d : detalhesSimples(f.arquivo)) {
        q.bindValues({ContaBanco, d.boleto});
        if (q.exec() && q.next() && q.value(0).toInt() > 0) ++achados;
        q.close();
    }
    return achados == Titulos;
}

void BM_Retorno_LeituraECasamento_Pareado(benchmark::State &state)
{
    pareado(state, casouTudo, achouTudo, "rows not matched");
}

void BM_Retorno_LeituraCasamentoEBaixas_Pareado(benchmark::State &state)
{
    pareado(
        state, [](Fixture &f) { return baixarPeloModulo(f) == Titulos; },
        [](Fixture &f) { return baixarSimples(f) == Titulos; }, "titles not settled");
}

// Both settling sides leave the same rows.
void conferirMesmasEscritas(Fixture &f)
{
    f.reabrir();
    if (baixarPeloModulo(f) != Titulos) qFatal("the module did not settle every title");
    const QByteArray modulo = f.retrato();
    f.reabrir();
    if (baixarSimples(f) != Titulos) qFatal("the plain statements did not settle every title");
    const QByteArray simples = f.retrato();
    f.reabrir();
    if (modulo != simples) qFatal("the two sides wrote different rows");
}

}

BENCHMARK(BM_Retorno_LinhasEConsultasSimples)->Unit(benchmark::kMillisecond)->MinTime(BenchPadrao::TempoMinimo(3.0));
BENCHMARK(BM_Retorno_LeituraECasamento)->Unit(benchmark::kMillisecond)->MinTime(BenchPadrao::TempoMinimo(3.0));
BENCHMARK(BM_Retorno_LinhasConsultasEUpdatesSimples)->Unit(benchmark::kMillisecond)->MinTime(BenchPadrao::TempoMinimo(3.0));
BENCHMARK(BM_Retorno_LeituraCasamentoEBaixas)->Unit(benchmark::kMillisecond)->MinTime(BenchPadrao::TempoMinimo(3.0));
BENCHMARK(BM_Retorno_LeituraECasamento_Pareado)->Unit(benchmark::kMillisecond)->MinTime(BenchPadrao::TempoMinimo(3.0));
BENCHMARK(BM_Retorno_LeituraCasamentoEBaixas_Pareado)->Unit(benchmark::kMillisecond)->MinTime(BenchPadrao::TempoMinimo(3.0));

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // as the program does: local time conversions read the zone file once
    if (qEnvironmentVariableIsEmpty("TZ")) qputenv("TZ", ":/etc/localtime");
    QApplication app(argc, argv);
    conferirMesmasEscritas(fixture()); // the database is filled and checked before the clocks start
    return BenchPadrao::executar(argc, argv);
}
