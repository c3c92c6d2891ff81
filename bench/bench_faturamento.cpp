// Bulk runs on an embedded database: the posting of the monthly billing run
// (one receivable for each of 10 000 clients billed monthly, through the
// financial data module's receivables dataset with all its record rules: key,
// stamps, defaults, the after-post rules), its keys reserved for the run by
// one counter statement and its rows written in one transaction, beside the
// plain alternative: the same clients read and the same rows written by a
// prepared INSERT in one transaction, the keys taken by the same one
// statement.
//
// Also a single post as the windows post: its own key (drawn and committed on
// the side connection) and its own commit, beside the plain counter UPDATE
// and INSERT, each committed.  Two durable commits a post are the limit there.
#include "ChavesCarimbos.h"
#include "Relogio.h"
#include "SchemaBuilder.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "db/Query.h"
#include "dtmOrvanel.h"
#include "BenchPadrao.h"
#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {
const int Clientes = BenchPadrao::Tamanho(10000, 100);
const QString SelecaoClientes = QStringLiteral(
    "SELECT ID_CLIENTE, TX_NOME, ID_PLANOCONTA, ID_CENTROCUSTO, ID_FORMARECEBIMENTO, ID_CONTA_CREDITO, "
    "ID_CONTA_RECEITA, VL_MENSALIDADE_1, NR_VENCIMENTO_1 FROM ORV_CLIENTES "
    "WHERE TP_SITUACAO = 'A' AND TP_COBRANCA = 'S' ORDER BY TX_NOME");
const QDate Hoje(2026, 3, 2);

struct Fixture {
    QTemporaryDir dir;
    Connection conn;
    std::unique_ptr<TdtmOrvanel> modulo;

    Fixture()
    {
        const QString path = dir.filePath(QStringLiteral("bench.fdb"));
        QString error;
        if (!SchemaBuilder::createDatabase(path, {}, {}, &error, !BenchPadrao::Pequeno())) qFatal("%s", qPrintable(error));
        conn.open(path);
        Relogio::DefinirParaTestes([] { return QDateTime(Hoje, QTime(10, 0)); });
        const auto exec = [this](const QString &sql) {
            if (!conn.exec(sql)) qFatal("%s", qPrintable(sql));
        };
        // what the clients and their receivables name: each client's chart
        // row, the cost centres, the forms of receipt, the current and the
        // revenue accounts (the database refuses rows naming others)
        exec(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                            "INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, TP_CONTA, TP_GRUPO, TP_SITUACAO) "
                            "VALUES (100000 + :I, 'CLIENTE ' || LPAD(:I, 6, '0'), 'A', 'A', 'A'); I = I + 1; END END")
                 .arg(Clientes));
        exec(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 7) DO BEGIN "
                            "INSERT INTO ORV_CENTROSCUSTO (ID_CENTROCUSTO, TX_TITULO, TP_SITUACAO) VALUES (:I, 'Centro ' || :I, 'A'); "
                            "I = I + 1; END END"));
        exec(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 3) DO BEGIN "
                            "INSERT INTO ORV_FORMASRECEBIMENTO (ID_FORMARECEBIMENTO, TX_DESCRICAO) VALUES (:I, 'Forma ' || :I); "
                            "I = I + 1; END END"));
        exec(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 4) DO BEGIN "
                            "INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, TP_CONTA, TP_GRUPO, TP_CONTACORRENTE, TP_SITUACAO) "
                            "VALUES (50 + :I, 'Banco ' || :I, 'A', 'A', 'S', 'A'); I = I + 1; END END"));
        exec(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 5) DO BEGIN "
                            "INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, TP_CONTA, TP_GRUPO, TP_SITUACAO) "
                            "VALUES (60 + :I, 'Receita ' || :I, 'A', 'R', 'A'); I = I + 1; END END"));
        exec(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
            "INSERT INTO ORV_CLIENTES (ID_CLIENTE, TX_NOME, ID_PLANOCONTA, TP_SITUACAO, TP_COBRANCA, ID_CENTROCUSTO, "
            "ID_FORMARECEBIMENTO, ID_CONTA_CREDITO, ID_CONTA_RECEITA, VL_MENSALIDADE_1, NR_VENCIMENTO_1) "
            "VALUES (:I, 'CLIENTE ' || LPAD(:I, 6, '0'), 100000 + :I, 'A', 'S', MOD(:I, 7) + 1, MOD(:I, 3) + 1, "
            "50 + MOD(:I, 4), 60 + MOD(:I, 5), 80 + MOD(:I, 40) * 2.5, MOD(:I, 28) + 1); I = I + 1; END END")
                 .arg(Clientes));
        modulo = std::make_unique<TdtmOrvanel>(conn, [] { return 1; });
    }

    // What the run leaves, taken away between iterations (not timed).
    void limpar()
    {
        modulo->tblRecebimentos.close();
        conn.exec(QStringLiteral("DELETE FROM ORV_RECEBIMENTOS"));
        conn.exec(QStringLiteral("SELECT COUNT(*) FROM ORV_RECEBIMENTOS")); // old versions collected now
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

QString descricao(const QDate &d)
{
    static const char *const Meses[] = {"JANEIRO/", "FEVEREIRO/", "MARÇO/", "ABRIL/", "MAIO/", "JUNHO/",
                                        "JULHO/", "AGOSTO/", "SETEMBRO/", "OUTUBRO/", "NOVEMBRO/", "DEZEMBRO/"};
    return QString::fromUtf8(Meses[d.month() - 1]) + QString::number(d.year());
}

// The run through the module: every rule of a receivable runs for each row.
int faturarDataSet(Fixture &f)
{
    Connection &c = f.conn;
    DataSet clientes(&c);
    clientes.setSql(SelecaoClientes);
    clientes.setReadOnly(true);
    clientes.open();
    DataSet &r = f.modulo->tblRecebimentos;
    r.open();
    int titulos = 0;
    Chaves::LoteChaves lote(c, QStringLiteral("ORV_RECEBIMENTOS"), clientes.recordCount());
    c.beginTransaction();
    // as runs do: no control follows each row
    r.disableControls();
    Field &planoConta = clientes["ID_PLANOCONTA"], &centro = clientes["ID_CENTROCUSTO"],
          &forma = clientes["ID_FORMARECEBIMENTO"], &credito = clientes["ID_CONTA_CREDITO"],
          &receita = clientes["ID_CONTA_RECEITA"], &mensalidade = clientes["VL_MENSALIDADE_1"],
          &dia = clientes["NR_VENCIMENTO_1"];
    for (clientes.first(); !clientes.eof(); clientes.next()) {
        const Currency valor = mensalidade.asCurrency();
        if (valor <= Currency()) continue;
        const QDate vencimento(2026, 3, dia.asInteger());
        if (!r.append()) break;
        r["ID_CONTA_DEBITO"].setAsInteger(planoConta.asInteger());
        r["ID_CENTROCUSTO"].setAsInteger(centro.asInteger());
        r["ID_FORMA_CREDITO"].setAsInteger(forma.asInteger());
        r["ID_CONTA_CREDITO"].setAsInteger(credito.asInteger());
        r["ID_CONTA_RECEITA"].setAsInteger(receita.asInteger());
        r["VL_DOCUMENTO"].setAsCurrency(valor);
        r["VL_BOLETO_TAXA"].setAsCurrency(Currency::fromString(QStringLiteral("2,50")).value());
        r["DT_EMISSAO"].setAsDate(Hoje);
        r["DT_LANCAMENTO"].setAsDate(Hoje);
        r["TX_DESCRICAO"].setAsString(descricao(vencimento));
        r["DT_VENCIMENTO"].setAsDate(vencimento);
        r["CD_CREDITO"].setAsString(QString::number(titulos + 1).rightJustified(5, u'0'));
        if (!r.post()) break;
        ++titulos;
    }
    r.enableControls();
    if (!c.commit()) return 0;
    return titulos;
}

// The same rows written by one prepared INSERT, the same keys drawn at once.
int faturarPlain(Fixture &f)
{
    Connection &c = f.conn;
    Query clientes(c);
    clientes.exec(SelecaoClientes);
    struct Cliente { int planoConta, centro, forma, credito, receita, dia; Currency valor; };
    std::vector<Cliente> lidos;
    while (clientes.next())
        lidos.push_back({clientes.value(2).toInt(), clientes.value(3).toInt(), clientes.value(4).toInt(),
                         clientes.value(5).toInt(), clientes.value(6).toInt(), clientes.value(8).toInt(),
                         Currency::fromDouble(clientes.value(7).toDouble())});
    int chave = Chaves::ReservarCodigos(c, QStringLiteral("ORV_RECEBIMENTOS"), int(lidos.size()));
    c.beginTransaction();
    Query ins(c);
    ins.prepare(QStringLiteral(
        "INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, TP_RECEBIMENTO, TP_SITUACAO, DT_LANCAMENTO, TP_CONFERIDO, "
        "TP_CONTABILIZAR, TP_CUSTO, TP_LANCAMENTO, PR_BOLETO_JUROS, PR_BOLETO_MULTA, PR_BOLETO_DESCONTO_DIA, "
        "PR_BOLETO_DESCONTO_FIXO, ID_CONTA_DEBITO, ID_CENTROCUSTO, ID_FORMA_CREDITO, ID_CONTA_CREDITO, "
        "ID_CONTA_RECEITA, VL_DOCUMENTO, VL_BOLETO_TAXA, DT_EMISSAO, TX_DESCRICAO, DT_VENCIMENTO, CD_CREDITO, "
        "ID_LANCAMENTO, ID_USUARIO, DT_ATUALIZACAO) VALUES "
        "(?, 'R', 'A', ?, 'N', 'N', 'N', 'ORV', 0, 0, 0, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?)"));
    int titulos = 0;
    for (const Cliente &k : lidos) {
        if (k.valor <= Currency()) continue;
        const QDate vencimento(2026, 3, k.dia);
        const int id = chave++;
        ins.bindValues({id, Hoje, k.planoConta, k.centro, k.forma, k.credito, k.receita, k.valor.toDouble(), 2.5,
                        Hoje, descricao(vencimento), vencimento, QString::number(titulos + 1).rightJustified(5, u'0'),
                        id, Relogio::Agora()});
        if (!ins.exec()) break;
        ++titulos;
    }
    if (!c.commit()) return 0;
    return titulos;
}

template <int (*Run)(Fixture &)>
void BM_Faturamento(benchmark::State &state)
{
    Fixture &f = fixture();
    bool faltou = false;
    for (auto _ : state) {
        const int n = Run(f);
        state.PauseTiming();
        faltou = faltou || n != Clientes;
        f.limpar();
        state.ResumeTiming();
    }
    if (faltou) state.SkipWithError("not every client was billed");
    state.SetItemsProcessed(state.iterations() * Clientes);
}

// One receivable posted as the windows post it: key and row each committed.
void BM_PostagemUnica_DataSet(benchmark::State &state)
{
    Fixture &f = fixture();
    DataSet &r = f.modulo->tblRecebimentos;
    r.open();
    for (auto _ : state) {
        r.append();
        r["ID_CONTA_DEBITO"].setAsInteger(100001);
        r["VL_DOCUMENTO"].setAsCurrency(Currency::fromDouble(120.5));
        r["TX_DESCRICAO"].setAsString(QStringLiteral("MARÇO/2026"));
        r["DT_VENCIMENTO"].setAsDate(QDate(2026, 3, 10));
        if (!r.post()) { state.SkipWithError("post failed"); break; }
    }
    f.limpar();
    state.SetItemsProcessed(state.iterations());
}

void BM_PostagemUnica_Plain(benchmark::State &state)
{
    Fixture &f = fixture();
    Connection &c = f.conn;
    Query contador(c), ins(c);
    contador.prepare(QStringLiteral("UPDATE SIS_CODIGOS SET ID_CODIGO = ID_CODIGO + 1, DT_ATUALIZACAO = ? "
                                    "WHERE TX_TABELA = 'ORV_RECEBIMENTOS' RETURNING ID_CODIGO"));
    ins.prepare(QStringLiteral(
        "INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, TP_RECEBIMENTO, TP_SITUACAO, DT_LANCAMENTO, TP_CONFERIDO, "
        "TP_CONTABILIZAR, TP_CUSTO, TP_LANCAMENTO, ID_CONTA_DEBITO, VL_DOCUMENTO, TX_DESCRICAO, DT_VENCIMENTO, "
        "ID_LANCAMENTO, ID_USUARIO, DT_ATUALIZACAO) VALUES (?, 'R', 'A', ?, 'N', 'N', 'N', 'ORV', ?, ?, ?, ?, ?, 1, ?)"));
    Chaves::GerarCodigo(c, QStringLiteral("ORV_RECEBIMENTOS")); // the counter exists
    for (auto _ : state) {
        contador.bindValues({Relogio::Agora()});
        if (!contador.exec() || !contador.next()) { state.SkipWithError("no key"); break; }
        const int id = contador.value(0).toInt();
        contador.close();
        ins.bindValues({id, Hoje, 100001, 120.5, QStringLiteral("MARÇO/2026"), QDate(2026, 3, 10), id, Relogio::Agora()});
        if (!ins.exec()) { state.SkipWithError("insert failed"); break; }
    }
    f.limpar();
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(BM_Faturamento<faturarPlain>)->Name("BM_Faturamento_PlainInsert")->Unit(benchmark::kMillisecond)->Iterations(BenchPadrao::Iteracoes(3));
BENCHMARK(BM_Faturamento<faturarDataSet>)->Name("BM_Faturamento_DataSet")->Unit(benchmark::kMillisecond)->Iterations(BenchPadrao::Iteracoes(3));
BENCHMARK(BM_PostagemUnica_Plain)->Unit(benchmark::kMicrosecond)->Iterations(BenchPadrao::Iteracoes(200));
BENCHMARK(BM_PostagemUnica_DataSet)->Unit(benchmark::kMicrosecond)->Iterations(BenchPadrao::Iteracoes(200));

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    fixture(); // built before anything is timed
    return BenchPadrao::executar(argc, argv);
}
