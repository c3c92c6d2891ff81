// The remittance run on an embedded database of 10 000 open receivables of one
// Itaú account, beside the plain alternative:
//  - the run: selection, checks, the file built and written aside, number,
//    remittance row and 10 000 marks in one transaction, the file put in place;
//  - plain: the same work without the window and its layers: the same
//    selection read through a plain Query, the same bytes written to a file,
//    the number drawn, the remittance row and the 10 000 marks written in one
//    transaction and committed;
//  - reading and writing alone: the selection through the window's read-only
//    DataSet and the bytes written (no number, row or marks).
// The marks are cleared between iterations, outside the timing.
#include "SchemaBuilder.h"
#include "billing/EscritoresRemessa.h"
#include "billing/frmCobrancaRemessa.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "db/Query.h"
#include "dtmOrvanel.h"
#include "ui/DBDateEdit.h"
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QTemporaryDir>
#include "BenchPadrao.h"
#include <benchmark/benchmark.h>

namespace {
const int Titulos = BenchPadrao::Tamanho(10000, 100);

struct Fixture {
    QTemporaryDir dir;
    Connection conn;
    std::unique_ptr<TdtmOrvanel> orvanel;
    TfrmCobrancaRemessa *janela = nullptr;
    QString arquivo;
    Fixture()
    {
        const QString path = dir.filePath(QStringLiteral("bench.fdb"));
        QString error;
        if (!SchemaBuilder::createDatabase(path, {}, {}, &error, !BenchPadrao::Pequeno())) qFatal("%s", qPrintable(error));
        conn.open(path);
        conn.exec(QStringLiteral("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, TP_CONTA, TP_GRUPO, TP_SITUACAO) "
                                 "VALUES (10, 'BANCO ITAU', 'A', 'A', 'A')"));
        conn.exec(QStringLiteral("INSERT INTO ORV_CONTASBANCARIAS (ID_CONTABANCARIA, TX_DESCRICAO, ID_PLANOCONTA, CD_BANCO, "
                                 "TP_SITUACAO, TX_TITULAR, TX_CNPJ, CD_AGENCIA, CD_CONTA, CD_CONTA_DV, CD_COBRANCA, NR_REMESSA) "
                                 "VALUES (4, 'ITAU', 10, '341', 'A', 'Empresa Teste Ltda', '12.345.678/0001-95', '1234', "
                                 "'12345', '6', '341-109', 0)"));
        // a hundred clients, each with a hundred titles
        conn.exec(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 100) DO BEGIN "
            "INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, TP_CONTA, TP_GRUPO, TP_SITUACAO) "
            "VALUES (1000 + :I, 'CLIENTE ' || :I, 'A', 'A', 'A'); "
            "INSERT INTO ORV_CLIENTES (ID_CLIENTE, TX_NOME, ID_PLANOCONTA, TP_CLIENTE, TP_SITUACAO, TX_CPF, TX_COB_ENDERECO, "
            "NR_COB_NUMERO, TX_COB_COMPLEMENTO, TX_COB_BAIRRO, TX_COB_CIDADE, TX_COB_ESTADO, TX_COB_CEP) VALUES (:I, "
            "'José da Silva Cliente ' || :I, 1000 + :I, 'F', 'A', '123.456.789-09', 'Avenida Presidente Juscelino Kubitschek', "
            "'120', 'apto 3', 'Centro', 'São Paulo', 'SP', '01310-100'); I = I + 1; END END"));
        conn.exec(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
            "INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, CD_CREDITO, TP_SITUACAO, TP_RECEBIMENTO, ID_CONTA_CREDITO, "
            "ID_CONTA_DEBITO, VL_DOCUMENTO, VL_BOLETO_JUROS, DT_VENCIMENTO, TL_MENSAGENS) VALUES (:I, 100000 + :I, 'A', 'R', 10, "
            "1001 + MOD(:I, 100), 100 + :I / 100.0, 0.05, DATE '2025-08-20', 'Não receber após o vencimento'); "
            "I = I + 1; END END")
                      .arg(Titulos));
        orvanel = std::make_unique<TdtmOrvanel>(conn);
        janela = new TfrmCobrancaRemessa;
        janela->edtDataInicial->setDate(QDate());
        janela->edtDataFinal->setDate(QDate());
        janela->chkReenviar->setChecked(true);
        arquivo = dir.filePath(QStringLiteral("remessa.rem"));
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_Remessa_Execucao(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        if (!f.janela->GerarRemessa(f.arquivo)) state.SkipWithError("run failed");
        state.PauseTiming();
        f.conn.exec(QStringLiteral("UPDATE ORV_RECEBIMENTOS SET ID_REMESSA = NULL"));
        state.ResumeTiming();
    }
    state.counters["titulos/s"] = benchmark::Counter(double(Titulos), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Remessa_LeituraEEscrita(benchmark::State &state)
{
    Fixture &f = fixture();
    // the bytes of a run, written again by the plain side
    if (!QFile::exists(f.arquivo) && !f.janela->GerarRemessa(f.arquivo)) state.SkipWithError("run failed");
    QFile origem(f.arquivo);
    origem.open(QIODevice::ReadOnly);
    const QByteArray bytes = origem.readAll();
    const QString destino = f.dir.filePath(QStringLiteral("simples.rem"));
    for (auto _ : state) {
        f.janela->Selecionar();
        DataSet &d = f.janela->tblCobranca;
        qint64 soma = 0;
        for (d.first(); !d.eof(); d.next())
            for (int i = 0; i < d.fieldCount(); ++i) soma += d.field(i).value().toString().size();
        benchmark::DoNotOptimize(soma);
        QFile saida(destino);
        saida.open(QIODevice::WriteOnly | QIODevice::Truncate);
        saida.write(bytes);
        saida.close();
    }
    state.counters["titulos/s"] = benchmark::Counter(double(Titulos), benchmark::Counter::kIsIterationInvariantRate);
}

// The plain side of the run: the same selection, bytes, number, row and
// marks, in one transaction, straight on the connection.
void BM_Remessa_Simples(benchmark::State &state)
{
    Fixture &f = fixture();
    if (!QFile::exists(f.arquivo) && !f.janela->GerarRemessa(f.arquivo)) state.SkipWithError("run failed");
    QFile origem(f.arquivo);
    origem.open(QIODevice::ReadOnly);
    const QByteArray bytes = origem.readAll();
    const QString destino = f.dir.filePath(QStringLiteral("simples.rem"));
    f.janela->Selecionar();
    QString selecao = f.janela->tblCobranca.sql();
    selecao.replace(QStringLiteral(":CONTA"), QStringLiteral("?"));
    int idRemessa = 1000000;
    for (auto _ : state) {
        Connection &c = f.conn;
        c.beginTransaction();
        QList<int> ids;
        {
            Query q(c);
            q.prepare(selecao);
            q.bind(0, 10);
            q.exec();
            const int colunas = q.columnCount();
            qint64 soma = 0;
            while (q.next()) {
                for (int i = 0; i < colunas; ++i) soma += q.value(i).toString().size();
                ids << q.value(0).toInt();
            }
            benchmark::DoNotOptimize(soma);
        }
        QFile saida(destino);
        saida.open(QIODevice::WriteOnly | QIODevice::Truncate);
        saida.write(bytes);
        saida.close();
        const QVariant numero = c.scalar(QStringLiteral("UPDATE ORV_CONTASBANCARIAS SET NR_REMESSA = COALESCE(NR_REMESSA, 0) + 1 "
                                                        "WHERE ID_CONTABANCARIA = 4 RETURNING NR_REMESSA"));
        benchmark::DoNotOptimize(numero);
        ++idRemessa;
        c.exec(QStringLiteral("INSERT INTO ORV_REMESSAS (ID_REMESSA, ID_CONTABANCARIA, TX_ARQUIVO, VL_TOTAL) VALUES (?, 4, ?, ?)"),
               {idRemessa, destino, 1.0});
        constexpr int Lote = 1000;
        for (qsizetype i = 0; i < ids.size(); i += Lote) {
            const qsizetype n = std::min<qsizetype>(Lote, ids.size() - i);
            QVariantList valores{idRemessa};
            for (qsizetype k = 0; k < n; ++k) valores << ids.at(i + k);
            c.exec(QStringLiteral("UPDATE ORV_RECEBIMENTOS SET ID_REMESSA = ? WHERE ID_RECEBIMENTO IN (%1)")
                       .arg(QStringList(n, QStringLiteral("?")).join(u',')),
                   valores);
        }
        if (!c.commit() || ids.size() != Titulos) state.SkipWithError("plain run failed");
        state.PauseTiming();
        f.conn.exec(QStringLiteral("UPDATE ORV_RECEBIMENTOS SET ID_REMESSA = NULL"));
        state.ResumeTiming();
    }
    state.counters["titulos/s"] = benchmark::Counter(double(Titulos), benchmark::Counter::kIsIterationInvariantRate);
}

// The writer alone: the bytes of 10 000 titles, without the database.
void BM_Remessa_SoEscritor(benchmark::State &state)
{
    ValoresRemessa r;
    r.codigo = QStringLiteral("341-109");
    r.DefinirConta(QStringLiteral("Empresa Teste Ltda"), QStringLiteral("12.345.678/0001-95"), QStringLiteral("1234"),
                   QString(), QStringLiteral("12345"), QStringLiteral("6"), QString(), QString(), QString());
    r.dataArquivo = QDate(2025, 7, 14);
    QList<ValoresTitulo> titulos;
    for (int i = 1; i <= Titulos; ++i) {
        ValoresTitulo t;
        t.idRecebimento = i;
        t.documento = QString::number(100000 + i);
        t.vencimento = QDate(2025, 8, 20);
        t.valor = Currency(100 + i / 100);
        t.nome = QStringLiteral("José da Silva Cliente %1").arg(i % 100);
        t.tipoCliente = QStringLiteral("F");
        t.cpf = QStringLiteral("123.456.789-09");
        t.endereco = QStringLiteral("Avenida Presidente Juscelino Kubitschek");
        t.numero = QStringLiteral("120");
        t.complemento = QStringLiteral("apto 3");
        t.bairro = QStringLiteral("Centro");
        t.cidade = QStringLiteral("São Paulo");
        t.estado = QStringLiteral("SP");
        t.cep = QStringLiteral("01310-100");
        titulos << t;
    }
    EscritorItau400 escritor;
    for (auto _ : state) benchmark::DoNotOptimize(escritor.Gerar(r, titulos).bytes.size());
    state.counters["titulos/s"] = benchmark::Counter(double(Titulos), benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

BENCHMARK(BM_Remessa_SoEscritor)->Unit(benchmark::kMillisecond)->MinTime(BenchPadrao::TempoMinimo(1.0));
BENCHMARK(BM_Remessa_LeituraEEscrita)->Unit(benchmark::kMillisecond)->MinTime(BenchPadrao::TempoMinimo(2.0));
BENCHMARK(BM_Remessa_Simples)->Unit(benchmark::kMillisecond)->MinTime(BenchPadrao::TempoMinimo(2.0));
BENCHMARK(BM_Remessa_Execucao)->Unit(benchmark::kMillisecond)->MinTime(BenchPadrao::TempoMinimo(2.0));

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    fixture(); // the database is filled before the clocks start
    return BenchPadrao::executar(argc, argv);
}
