// A firm's ten years of data: 1 000 000 receivables (a third open), 300 000
// payables (a tenth of them split in two cost lines), 200 000 transfers,
// 50 000 clients, 5 000 suppliers, 50 bank accounts and 5 cash accounts with
// 3 650 day sheets each, every benchmark beside the same statements read
// plainly:
//  - the receivables, payables, bank-day and cash-day windows opened until their first
//    rows are shown, beside every statement the window ran while it opened
//    (listed once, before the clocks start, through Plano::observar, on an
//    opening like the measured ones), each opened by a plain Query and read
//    for its first 64 rows;
//  - the receivables' search by document and the check run on leaving the
//    document box, beside the same statements read plainly;
//  - a return file of 10 000 lines (two thirds found by the boleto number,
//    one third by the firm's own reference) read and matched, on this database
//    and on one of 100 000 receivables filled alike: the time per line must not
//    grow with the table; and the same file read, matched and settled as
//    "Processar" settles it, in one transaction rolled back afterwards, so the
//    cached databases stay as they were built.
// The databases are built once and kept in a cache folder under the build
// folder (ORVANEL_BENCH_CACHE overrides it), named after the version of the
// database definition and of this fill, so a changed definition builds them
// anew; a database left half built is never used.  Rows are written by
// EXECUTE BLOCK loops, a few hundred thousand to a transaction.  The smoke run
// (ORVANEL_BENCH_PEQUENO) builds small databases in a temporary folder.
#include "ModulosEdicao.h"
#include "Relogio.h"
#include "SchemaBuilder.h"
#include "billing/ConciliacaoRetorno.h"
#include "billing/LeitorRetorno.h"
#include "billing/ProcessamentoRetorno.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "db/Plano.h"
#include "db/Query.h"
#include "dtmOrvanel.h"
#include "dtmSistema.h"
#include "movements/movBancario.h"
#include "movements/movCaixa.h"
#include "movements/movPagamentos.h"
#include "movements/movRecebimentos.h"
#include "settings/UserSettings.h"
#include "ui/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include "BenchPadrao.h"
#include "SistemaBench.h"
#include "RetornoItau.h"
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>
#include <memory>

#ifndef ORVANEL_BENCH_CACHE_DIR
#define ORVANEL_BENCH_CACHE_DIR "bench_cache"
#endif

namespace {

// Bump when the fill below changes: the cached databases are built again.
constexpr int VersaoCarga = 2;

const int Grande = BenchPadrao::Tamanho(1000000, 3000);
// the smoke run matches on its one small database twice: creating a second
// one would double its time
const int Medio = BenchPadrao::Tamanho(100000, 3000);
const int LinhasRetorno = BenchPadrao::Tamanho(10000, 150);
constexpr int Contas = 50;          // bank accounts
constexpr int Caixas = 5;           // cash accounts
constexpr int ChartFornecedor = 1000000, ChartBanco = 2000000, ChartCaixa = 2500000, ChartReceita = 3000001,
              ChartDespesa = 3000002;
constexpr int Itau = ChartBanco + 1; // the account of half the receivables and of the return file
constexpr int Tela = 64;

struct Volumes {
    int recebimentos, pagamentos, transferencias, clientes, fornecedores, dias;
    explicit Volumes(int n)
        : recebimentos(n), pagamentos(n * 3 / 10), transferencias(n / 5), clientes(qMax(10, n / 20)),
          fornecedores(qMax(5, n / 200)), dias(qMax(5, n / 274))
    {
    }
};

void executar(Connection &c, const QString &sql)
{
    DbError e;
    if (!c.execDirect(sql, &e)) qFatal("%s\n%s", qPrintable(e.fullText()), qPrintable(sql));
}

// Rows i = 1..n written by one EXECUTE BLOCK per slice of `fatia` rows, each
// slice its own transaction; `corpo` is the loop's body over :I.
void laco(Connection &c, int n, const QString &corpo, int fatia = 200000)
{
    for (int de = 1; de <= n; de += fatia) {
        const int ate = qMin(n, de + fatia - 1);
        executar(c, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = %1; BEGIN WHILE (I <= %2) DO BEGIN %3 "
                                   "I = I + 1; END END")
                        .arg(de)
                        .arg(ate)
                        .arg(corpo));
    }
}

void preencher(Connection &c, const Volumes &v)
{
    QElapsedTimer t;
    t.start();
    executar(c, QStringLiteral("INSERT INTO ORV_CONFIGURACAO (ID_CONFIGURACAO, CD_CONTA_CLIENTES, CD_CONTA_FORNECEDORES, "
                               "CD_CONTA_CONTASBANCARIAS, PR_MULTA, PR_JUROS) VALUES (1, '1.1.03', '2.1.01', '1.1.02', 2, 0.1)"));
    executar(c, QStringLiteral("INSERT INTO ORV_CENTROSCUSTO (ID_CENTROCUSTO, TX_TITULO, CD_CLASSIFICACAO, TP_CONTA, "
                               "TP_SITUACAO) VALUES (1, 'ADMINISTRACAO', '01', 'A', 'A')"));
    executar(c, QStringLiteral("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, CD_CLASSIFICACAO, TP_CONTA, TP_GRUPO, "
                               "TP_SITUACAO) VALUES (%1, 'VENDAS', '3.1.01', 'A', 'R', 'A')")
                        .arg(ChartReceita));
    executar(c, QStringLiteral("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, CD_CLASSIFICACAO, TP_CONTA, TP_GRUPO, "
                               "TP_SITUACAO) VALUES (%1, 'DESPESAS GERAIS', '4.1.01', 'A', 'D', 'A')")
                        .arg(ChartDespesa));
    // clients and their chart rows (chart key = client key)
    laco(c, v.clientes,
         QStringLiteral("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, CD_CLASSIFICACAO, TP_CONTA, TP_GRUPO, TP_ORIGEM, "
                        "TP_ACESSO, TP_SITUACAO) VALUES (:I, 'CLIENTE ' || LPAD(:I, 6, '0'), '1.1.03', 'A', 'A', 'D', 'S', 'A'); "
                        "INSERT INTO ORV_CLIENTES (ID_CLIENTE, CD_CLIENTE, TX_NOME, ID_PLANOCONTA, TP_SITUACAO, TP_CLIENTE, "
                        "TX_CIDADE, TX_ESTADO) VALUES (:I, LPAD(:I, 6, '0'), 'CLIENTE ' || LPAD(:I, 6, '0'), :I, 'A', 'J', "
                        "'CAMPINAS', 'SP');"));
    laco(c, v.fornecedores,
         QStringLiteral("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, CD_CLASSIFICACAO, TP_CONTA, TP_GRUPO, TP_ORIGEM, "
                        "TP_ACESSO, TP_SITUACAO) VALUES (%1 + :I, 'FORNECEDOR ' || LPAD(:I, 5, '0'), '2.1.01', 'A', 'P', 'C', "
                        "'S', 'A'); "
                        "INSERT INTO ORV_FORNECEDORES (ID_FORNECEDOR, TX_NOME, ID_PLANOCONTA, TP_SITUACAO) "
                        "VALUES (:I, 'FORNECEDOR ' || LPAD(:I, 5, '0'), %1 + :I, 'A');")
             .arg(ChartFornecedor));
    // bank accounts, each with its day sheets from 31/03/2016 on
    laco(c, Contas,
         QStringLiteral("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, CD_CLASSIFICACAO, TP_CONTA, TP_GRUPO, "
                        "TP_CONTACORRENTE, TP_ACESSO, TP_SITUACAO) VALUES (%1 + :I, 'BANCO ' || :I, '1.1.02', 'A', 'A', 'S', "
                        "'S', 'A'); "
                        "INSERT INTO ORV_CONTASBANCARIAS (ID_CONTABANCARIA, TX_DESCRICAO, ID_PLANOCONTA, CD_BANCO, TP_SITUACAO, "
                        "VL_SALDO_BANCARIO, VL_SALDO_DISPONIVEL, DT_SALDO) VALUES (:I, 'BANCO ' || :I, %1 + :I, '341', 'A', "
                        "1000, 1000, DATE '2016-03-31');")
             .arg(ChartBanco));
    laco(c, Contas * v.dias,
         QStringLiteral("INSERT INTO ORV_BANCARIO (ID_MOVIMENTO, ID_CONTABANCARIA, TP_SITUACAO, DT_MOVIMENTO, VL_SALDO_ANTERIOR, "
                        "VL_DISPONIVEL_ANTERIOR, VL_RECEBIMENTOS, VL_PAGAMENTOS, VL_TRANSFERENCIAS, VL_EMITIDOS, VL_COMPENSADOS, "
                        "VL_SALDO_ATUAL, VL_DISPONIVEL_ATUAL) VALUES (:I, 1 + MOD(:I - 1, %1), IIF(:I > %1 * (%2 - 1), 'A', "
                        "'F'), DATE '2016-03-31' + (:I - 1) / %1, 1000, 1000, 0, 0, 0, 0, 0, 1000, 1000);")
             .arg(Contas)
             .arg(v.dias));
    // cash accounts, each with its day sheets from 31/03/2016 on
    laco(c, Caixas,
         QStringLiteral("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, CD_CLASSIFICACAO, TP_CONTA, TP_GRUPO, "
                        "TP_CONTACORRENTE, TP_ACESSO, TP_SITUACAO) VALUES (%1 + :I, 'CAIXA ' || :I, '1.1.01', 'A', 'A', 'S', "
                        "'S', 'A'); "
                        "INSERT INTO ORV_CONTASCAIXA (ID_CONTACAIXA, TX_DESCRICAO, ID_PLANOCONTA, TP_SITUACAO, VL_SALDO, "
                        "DT_SALDO) VALUES (:I, 'CAIXA ' || :I, %1 + :I, 'A', 500, DATE '2016-03-31');")
             .arg(ChartCaixa));
    laco(c, Caixas * v.dias,
         QStringLiteral("INSERT INTO ORV_CAIXA (ID_MOVIMENTO, ID_CONTACAIXA, TP_SITUACAO, DT_MOVIMENTO, VL_SALDO_ANTERIOR, "
                        "VL_RECEBIMENTOS, VL_PAGAMENTOS, VL_TRANSFERENCIAS, VL_SALDO_ATUAL) VALUES (:I, 1 + MOD(:I - 1, %1), "
                        "IIF(:I > %1 * (%2 - 1), 'A', 'F'), DATE '2016-03-31' + (:I - 1) / %1, 500, 0, 0, 0, 500);")
             .arg(Caixas)
             .arg(v.dias));
    // receivables: due over ten years; half of them on the Itaú account, the
    // rest spread over the others; a third open, the rest settled when due
    laco(c, v.recebimentos,
         QStringLiteral("INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, TP_RECEBIMENTO, TP_SITUACAO, TP_LANCAMENTO, "
                        "ID_CONTA_DEBITO, ID_CONTA_CREDITO, ID_CONTA_RECEITA, ID_CENTROCUSTO, ID_LANCAMENTO, CD_DEBITO, "
                        "CD_CREDITO, CD_REGISTRO, DT_EMISSAO, DT_LANCAMENTO, DT_VENCIMENTO, DT_RECEBIMENTO, DT_CREDITO, "
                        "VL_DOCUMENTO, VL_RECEBIMENTO, TX_DESCRICAO) VALUES (:I, 'R', IIF(MOD(:I, 3) = 0, 'A', 'B'), 'ORV', "
                        "1 + MOD(:I, %1), IIF(MOD(:I, 2) = 0, %2, %2 + MOD(:I, %3)), %4, 1, :I, 'NF' || LPAD(:I, 8, '0'), "
                        "LPAD(:I, 10, '0'), LPAD(:I, 8, '0'), DATE '2016-04-01' + (:I * 3650 / %5) - 30, "
                        "DATE '2016-04-01' + (:I * 3650 / %5) - 30, DATE '2016-04-01' + (:I * 3650 / %5), "
                        "IIF(MOD(:I, 3) = 0, NULL, DATE '2016-04-01' + (:I * 3650 / %5)), "
                        "IIF(MOD(:I, 3) = 0, NULL, DATE '2016-04-01' + (:I * 3650 / %5)), 100, "
                        "IIF(MOD(:I, 3) = 0, NULL, 100), 'MENSALIDADE ' || :I);")
             .arg(v.clientes)
             .arg(Itau)
             .arg(Contas)
             .arg(ChartReceita)
             .arg(v.recebimentos));
    laco(c, v.pagamentos,
         QStringLiteral("INSERT INTO ORV_PAGAMENTOS (ID_PAGAMENTO, TP_PAGAMENTO, TP_SITUACAO, TP_LANCAMENTO, ID_CONTA_CREDITO, "
                        "ID_CONTA_DEBITO, ID_CONTA_DESPESA, ID_CENTROCUSTO, ID_LANCAMENTO, CD_CREDITO, DT_EMISSAO, "
                        "DT_LANCAMENTO, DT_VENCIMENTO, DT_PAGAMENTO, DT_DEBITO, VL_DOCUMENTO, VL_PAGAMENTO, TX_DESCRICAO) "
                        "VALUES (:I, 'R', IIF(MOD(:I, 3) = 0, 'A', 'B'), 'ORV', %1 + 1 + MOD(:I, %2), "
                        "IIF(MOD(:I, 3) = 0, NULL, %3 + 1 + MOD(:I, %4)), %5, 1, :I, 'P' || LPAD(:I, 9, '0'), "
                        "DATE '2016-04-01' + (:I * 3650 / %6) - 30, DATE '2016-04-01' + (:I * 3650 / %6) - 30, "
                        "DATE '2016-04-01' + (:I * 3650 / %6), "
                        "IIF(MOD(:I, 3) = 0, NULL, DATE '2016-04-01' + (:I * 3650 / %6)), "
                        "IIF(MOD(:I, 3) = 0, NULL, DATE '2016-04-01' + (:I * 3650 / %6)), 250, "
                        "IIF(MOD(:I, 3) = 0, NULL, 250), 'COMPRA ' || :I);")
             .arg(ChartFornecedor)
             .arg(v.fornecedores)
             .arg(ChartBanco)
             .arg(Contas)
             .arg(ChartDespesa)
             .arg(v.pagamentos));
    // a tenth of the payables split in two cost lines
    laco(c, v.pagamentos / 10,
         QStringLiteral("INSERT INTO ORV_PAGAMENTOS_CUSTOS (ID_CUSTO, ID_PAGAMENTO, ID_CONTA_DESPESA, ID_CENTROCUSTO, "
                        "VL_PAGAMENTO) VALUES (2 * :I - 1, 10 * :I, %1, 1, 150); "
                        "INSERT INTO ORV_PAGAMENTOS_CUSTOS (ID_CUSTO, ID_PAGAMENTO, ID_CONTA_DESPESA, ID_CENTROCUSTO, "
                        "VL_PAGAMENTO) VALUES (2 * :I, 10 * :I, %1, 1, 100);")
             .arg(ChartDespesa));
    laco(c, v.transferencias,
         QStringLiteral("INSERT INTO ORV_TRANSFERENCIAS (ID_TRANSFERENCIA, ID_CONTA_DEBITO, ID_CONTA_CREDITO, DT_TRANSFERENCIA, "
                        "VL_TRANSFERENCIA, TX_DESCRICAO) VALUES (:I, %1 + 1 + MOD(:I, %2), %1 + 1 + MOD(:I + 1, %2), "
                        "DATE '2016-04-01' + (:I * 3650 / %3), 50, 'TRANSFERENCIA ' || :I);")
             .arg(ChartBanco)
             .arg(Contas)
             .arg(v.transferencias));
    // the counters past the rows written
    const std::pair<const char *, int> contadores[] = {
        {"ORV_RECEBIMENTOS", v.recebimentos}, {"ORV_PAGAMENTOS", v.pagamentos}, {"ORV_TRANSFERENCIAS", v.transferencias},
        {"ORV_BANCARIO", Contas * v.dias},   {"ORV_CLIENTES", v.clientes},     {"ORV_PLANOCONTAS", ChartDespesa},
        {"ORV_CAIXA", Caixas * v.dias},      {"ORV_CONTASCAIXA", Caixas},
        {"ORV_PAGAMENTOS_CUSTOS", v.pagamentos / 5}};
    for (const auto &[tabela, ultimo] : contadores)
        executar(c, QStringLiteral("INSERT INTO SIS_CODIGOS (TX_TABELA, ID_CODIGO) VALUES ('%1', %2)")
                        .arg(QString::fromLatin1(tabela))
                        .arg(ultimo + 1));
    if (!BenchPadrao::Pequeno())
        std::fprintf(stderr, "database of %d receivables filled in %.1f s\n", v.recebimentos, t.elapsed() / 1000.0);
}

QString pastaCache()
{
    static QTemporaryDir temporaria;
    if (BenchPadrao::Pequeno()) return temporaria.path();
    const QByteArray outra = qgetenv("ORVANEL_BENCH_CACHE");
    return outra.isEmpty() ? QStringLiteral(ORVANEL_BENCH_CACHE_DIR) : QString::fromLocal8Bit(outra);
}

// The database of `n` receivables, built when the cache does not hold it.
QString banco(int n)
{
    QDir pasta(pastaCache());
    pasta.mkpath(QStringLiteral("."));
    const QString prefixo = QStringLiteral("dez_anos_%1_").arg(n);
    const QString nome = prefixo + QStringLiteral("d%1_c%2.fdb").arg(SchemaBuilder::schemaVersion()).arg(VersaoCarga);
    const QString caminho = pasta.filePath(nome);
    if (QFile::exists(caminho)) return caminho;
    // databases of earlier definitions go
    for (const QString &velho : pasta.entryList({prefixo + QStringLiteral("*")}, QDir::Files)) pasta.remove(velho);
    const QString obra = caminho + QStringLiteral(".obra");
    QString erro;
    if (!SchemaBuilder::createDatabase(obra, {}, {}, &erro)) qFatal("%s", qPrintable(erro));
    {
        Connection c;
        if (!c.open(obra)) qFatal("cannot open %s", qPrintable(obra));
        preencher(c, Volumes(n));
        c.close();
    }
    if (!QFile::rename(obra, caminho)) qFatal("cannot keep %s", qPrintable(caminho));
    return caminho;
}

// ---- the return file ---------------------------------------------------------------------

// Itaú CNAB 400, one line per title of the Itaú account spread over the table:
// two thirds carry the boleto number, one third only the firm's reference.
QByteArray arquivoItau(int titulos)
{
    const int passo = qMax(2, titulos / LinhasRetorno / 2 * 2); // even keys: the Itaú account
    return RetornoItau(LinhasRetorno, [passo](int k, QByteArray &l) {
        const int i = k * passo;
        if (k % 3 != 0) l.replace(116, 10, QByteArray::number(i).rightJustified(10, '0'));
        else l.replace(126, 8, QByteArray::number(i).rightJustified(8, '0'));
        l.replace(146, 6, "010524");
        l.replace(152, 13, "0000000010000");
        l.replace(253, 13, "0000000010000");
    });
}

struct Retorno {
    Connection conn;
    QByteArray arquivo;
    explicit Retorno(int n) : arquivo(arquivoItau(n))
    {
        if (!conn.open(banco(n))) qFatal("cannot open the database of %d receivables", n);
    }
};

Retorno &retorno(int n)
{
    static std::map<int, std::unique_ptr<Retorno>> bancos;
    auto &r = bancos[n];
    if (!r) r = std::make_unique<Retorno>(n);
    return *r;
}

QList<LinhaRetorno> lerECasar(Retorno &r) { return LerECasarItau(r.conn, r.arquivo, Itau); }

void BM_Retorno_LeituraECasamento(benchmark::State &state)
{
    Retorno &r = retorno(int(state.range(0)));
    for (auto _ : state) {
        const QList<LinhaRetorno> linhas = lerECasar(r);
        int achados = 0;
        for (const LinhaRetorno &l : linhas) achados += l.idRecebimento > 0;
        if (achados != LinhasRetorno) state.SkipWithError("lines not matched");
    }
    state.SetItemsProcessed(state.iterations() * LinhasRetorno);
}

// The open titles of the file (every third line) are settled; the others were
// settled when due and are left as they are.
void BM_Retorno_Baixa(benchmark::State &state)
{
    Retorno &r = retorno(int(state.range(0)));
    TdtmOrvanel modulo(r.conn, [] { return 1; });
    for (auto _ : state) {
        QList<LinhaRetorno> linhas = lerECasar(r);
        if (!r.conn.beginTransaction()) {
            state.SkipWithError("no transaction");
            break;
        }
        ContagemProcessamento cont;
        const bool ok = ProcessamentoRetorno(modulo).processar(linhas, Itau, cont);
        state.PauseTiming();
        r.conn.rollback();
        state.ResumeTiming();
        // the lines are numbered from 1: every third one is open
        if (!ok || cont.baixas != LinhasRetorno / 3) {
            state.SkipWithError("the open titles were not settled");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * LinhasRetorno);
}

// ---- the windows -------------------------------------------------------------------------

struct Janelas {
    SistemaBench base;
    std::unique_ptr<QObject> dono;
    Janelas()
    {
        base.respostas.setDefaultAnswer(DialogAnswer::yes());
        base.iniciar(banco(Grande));
        modulos();
    }
    // The data modules as the program makes them at start: nothing open.
    void modulos()
    {
        dono.reset();
        dono = std::make_unique<QObject>();
        CriarModulosEdicao(dono.get());
    }
    Connection &conexao() { return base.sistema->IBODatabase(); }
};

Janelas &janelas()
{
    static Janelas j;
    return j;
}

// What each window needs before it opens, as its menu item leaves it.
void prepararBancario()
{
    TdtmOrvanel &o = *dtmOrvanel;
    o.tblContasBancarias.open();
    o.tblContasBancarias.locate(QStringLiteral("ID_CONTABANCARIA"), 1);
    o.tblBancario.open();
}

void prepararCaixa()
{
    TdtmOrvanel &o = *dtmOrvanel;
    o.tblContasCaixa.open();
    o.tblContasCaixa.locate(QStringLiteral("ID_CONTACAIXA"), 1);
    o.tblCaixa.open();
}

enum class Qual { Recebimentos, Pagamentos, Bancario, Caixa };

QWidget *abrirJanela(Qual q)
{
    QWidget *w = nullptr;
    switch (q) {
    case Qual::Recebimentos: w = new TmovRecebimentos; break;
    case Qual::Pagamentos: w = new TmovPagamentos; break;
    case Qual::Bancario:
        prepararBancario();
        w = new TmovBancario;
        break;
    case Qual::Caixa:
        prepararCaixa();
        w = new TmovCaixa;
        break;
    }
    w->show();
    QApplication::processEvents();
    return w;
}

void fecharJanela(QWidget *w)
{
    if (dtmOrvanel)
        for (DataSet *dia : {&dtmOrvanel->tblBancario, &dtmOrvanel->tblCaixa})
            if (dia->isEditing()) dia->cancel();
    w->close();
    delete w;
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Every SELECT a window runs while it opens, on fresh data modules, as the
// measured openings run them: those come after a first one, which also read
// the columns and keys of each table it wrote to (kept by the connection for
// the rest of the run), so the statements are listed on a second opening.
// Each statement is listed once, in the order it first ran: the plain side
// reads each of the window's statements once, and a statement the window
// runs twice counts against the window.
QStringList consultasDaJanela(Qual q)
{
    static std::map<Qual, QStringList> vistas;
    auto it = vistas.find(q);
    if (it != vistas.end()) return it->second;
    Janelas &j = janelas();
    j.modulos();
    fecharJanela(abrirJanela(q));
    j.modulos();
    QStringList lidas;
    Plano::observar(j.conexao(), [&lidas](const QString &sql) { lidas << sql; });
    QWidget *w = abrirJanela(q);
    Plano::observar(j.conexao(), {});
    fecharJanela(w);
    const int rodadas = int(lidas.size());
    lidas.removeDuplicates();
    if (!BenchPadrao::Pequeno()) {
        std::fprintf(stderr, "window %d runs %d statements as it opens, %d of them different:\n", int(q), rodadas,
                     int(lidas.size()));
        for (const QString &s : lidas) std::fprintf(stderr, "  %s\n", qPrintable(s.simplified().left(160)));
    }
    vistas[q] = lidas;
    return lidas;
}

void janelaPrimeirasLinhas(benchmark::State &state, Qual q)
{
    Janelas &j = janelas();
    consultasDaJanela(q);
    for (auto _ : state) {
        state.PauseTiming();
        j.modulos();
        state.ResumeTiming();
        QWidget *w = abrirJanela(q);
        state.PauseTiming();
        if (q == Qual::Bancario || q == Qual::Caixa) {
            // the window shows the account's latest day sheet
            const bool banco = q == Qual::Bancario;
            const QDate dia = (banco ? dtmOrvanel->tblBancario : dtmOrvanel->tblCaixa)
                                  .fieldByName(QStringLiteral("DT_MOVIMENTO"))
                                  .asDate();
            const QVariant ultimo = j.conexao().scalar(
                banco ? QStringLiteral("SELECT MAX(DT_MOVIMENTO) FROM ORV_BANCARIO WHERE ID_CONTABANCARIA = 1")
                      : QStringLiteral("SELECT MAX(DT_MOVIMENTO) FROM ORV_CAIXA WHERE ID_CONTACAIXA = 1"));
            if (dia != ultimo.toDate()) state.SkipWithError("the day window is not on its latest sheet");
        }
        fecharJanela(w);
        state.ResumeTiming();
    }
}

// The statements a window ran, each opened plainly and read for its first
// rows (parameters left empty, as an empty window binds them).
bool lerPrimeirasLinhas(Connection &conexao, const QStringList &lidas)
{
    for (const QString &sql : lidas) {
        Query c(conexao);
        if (!c.exec(sql)) return false;
        for (int n = 0; n < Tela && c.next(); ++n) benchmark::DoNotOptimize(c.value(0));
    }
    return true;
}

void consultasPrimeirasLinhas(benchmark::State &state, Qual q)
{
    Janelas &j = janelas();
    const QStringList lidas = consultasDaJanela(q);
    if (lidas.isEmpty()) state.SkipWithError("the window ran no statement");
    for (auto _ : state)
        if (!lerPrimeirasLinhas(j.conexao(), lidas)) {
            state.SkipWithError("a statement failed");
            break;
        }
}

// The window and its statements in the same iterations, one after the
// other, the window first in one iteration and the statements first in the
// next, each after the data modules are made anew: both sides find the
// engine's and the processor's caches, and the machine, in the same state.
// Measured in separate benchmarks, each repetition a couple of seconds long,
// the two sides fall in different states of this virtual machine, which
// moves between a fast and a slow state from one minute to the next (one
// side's repetitions were 13 ms in one state and 24 ms in the other).  The
// engine runs a statement on the thread that asks for it, so the thread's
// CPU time holds the engine's work.  The
// counters are each side's CPU time an iteration and their ratio, over the
// repetition; the benchmark's own times are of both sides together.
void janelaEConsultas(benchmark::State &state, Qual q)
{
    Janelas &j = janelas();
    const QStringList lidas = consultasDaJanela(q);
    if (lidas.isEmpty()) {
        state.SkipWithError("the window ran no statement");
        return;
    }
    QWidget *w = nullptr;
    const auto modulos = [&j] { j.modulos(); };
    BenchPadrao::Pareado(state,
                         {"janela_ms", modulos, [&w, q] { return (w = abrirJanela(q)) != nullptr; },
                          [&w] { fecharJanela(w); w = nullptr; }},
                         {"consultas_ms", modulos, [&j, &lidas] { return lerPrimeirasLinhas(j.conexao(), lidas); }, {}},
                         "a statement failed");
}

void BM_Recebimentos_Janela(benchmark::State &s) { janelaPrimeirasLinhas(s, Qual::Recebimentos); }
void BM_Recebimentos_Consultas(benchmark::State &s) { consultasPrimeirasLinhas(s, Qual::Recebimentos); }
void BM_Pagamentos_Janela(benchmark::State &s) { janelaPrimeirasLinhas(s, Qual::Pagamentos); }
void BM_Pagamentos_Consultas(benchmark::State &s) { consultasPrimeirasLinhas(s, Qual::Pagamentos); }
void BM_Bancario_Janela(benchmark::State &s) { janelaPrimeirasLinhas(s, Qual::Bancario); }
void BM_Bancario_Consultas(benchmark::State &s) { consultasPrimeirasLinhas(s, Qual::Bancario); }
void BM_Caixa_Janela(benchmark::State &s) { janelaPrimeirasLinhas(s, Qual::Caixa); }
void BM_Caixa_Consultas(benchmark::State &s) { consultasPrimeirasLinhas(s, Qual::Caixa); }
void BM_Recebimentos_JanelaEConsultas(benchmark::State &s) { janelaEConsultas(s, Qual::Recebimentos); }
void BM_Pagamentos_JanelaEConsultas(benchmark::State &s) { janelaEConsultas(s, Qual::Pagamentos); }
void BM_Bancario_JanelaEConsultas(benchmark::State &s) { janelaEConsultas(s, Qual::Bancario); }
void BM_Caixa_JanelaEConsultas(benchmark::State &s) { janelaEConsultas(s, Qual::Caixa); }

// ---- the document: the search page and the check on leaving the box ----------------------

// A document in the middle of the table.
QString documentoProcurado() { return QStringLiteral("NF%1").arg(Grande / 2 + 1, 8, 10, QLatin1Char('0')); }

void BM_Recebimentos_BuscaDocumento(benchmark::State &state)
{
    Janelas &j = janelas();
    j.modulos();
    auto *w = static_cast<TmovRecebimentos *>(abrirJanela(Qual::Recebimentos));
    w->pcClientes->setCurrentWidget(w->tbsSelecionar);
    w->edtSelDocAceite->setText(documentoProcurado());
    for (auto _ : state) {
        w->btnSelecionar->click();
        if (dtmOrvanel->tblRecebimentos.fetchedCount() != 1) state.SkipWithError("the document was not found");
    }
    fecharJanela(w);
}

void BM_Recebimentos_BuscaDocumentoConsulta(benchmark::State &state)
{
    Janelas &j = janelas();
    for (auto _ : state) {
        DataSet ds(&j.conexao());
        ds.setSql(QStringLiteral("SELECT * FROM ORV_RECEBIMENTOS WHERE CD_DEBITO STARTING WITH :DOC"));
        ds.setParam(QStringLiteral("DOC"), documentoProcurado());
        ds.open();
        if (ds.fetchedCount() != 1) state.SkipWithError("the document was not found");
    }
}

void BM_Recebimentos_DocumentoExistente(benchmark::State &state)
{
    Janelas &j = janelas();
    for (auto _ : state)
        if (!j.conexao().scalar(TmovRecebimentos::SqlDocumentoExistente(), {documentoProcurado()}).isValid())
            state.SkipWithError("the document was not found");
}

void BM_Pagamentos_DocumentoExistente(benchmark::State &state)
{
    Janelas &j = janelas();
    const QString doc = QStringLiteral("P%1").arg(Volumes(Grande).pagamentos / 2, 9, 10, QLatin1Char('0'));
    for (auto _ : state)
        if (!j.conexao().scalar(TmovPagamentos::SqlDocumentoExistente(), {doc}).isValid())
            state.SkipWithError("the document was not found");
}

} // namespace

BENCHMARK(BM_Recebimentos_Consultas)->Unit(benchmark::kMillisecond)->MinTime(BenchPadrao::TempoMinimo(2.0));
BENCHMARK(BM_Recebimentos_Janela)->Unit(benchmark::kMillisecond)->MinTime(BenchPadrao::TempoMinimo(2.0));
BENCHMARK(BM_Pagamentos_Consultas)->Unit(benchmark::kMillisecond)->MinTime(BenchPadrao::TempoMinimo(2.0));
BENCHMARK(BM_Pagamentos_Janela)->Unit(benchmark::kMillisecond)->MinTime(BenchPadrao::TempoMinimo(2.0));
BENCHMARK(BM_Bancario_Consultas)->Unit(benchmark::kMillisecond)->MinTime(BenchPadrao::TempoMinimo(2.0));
BENCHMARK(BM_Bancario_Janela)->Unit(benchmark::kMillisecond)->MinTime(BenchPadrao::TempoMinimo(2.0));
BENCHMARK(BM_Caixa_Consultas)->Unit(benchmark::kMillisecond)->MinTime(BenchPadrao::TempoMinimo(2.0));
BENCHMARK(BM_Caixa_Janela)->Unit(benchmark::kMillisecond)->MinTime(BenchPadrao::TempoMinimo(2.0));
BENCHMARK(BM_Recebimentos_JanelaEConsultas)->Unit(benchmark::kMillisecond)->MinTime(BenchPadrao::TempoMinimo(2.0));
BENCHMARK(BM_Pagamentos_JanelaEConsultas)->Unit(benchmark::kMillisecond)->MinTime(BenchPadrao::TempoMinimo(2.0));
BENCHMARK(BM_Bancario_JanelaEConsultas)->Unit(benchmark::kMillisecond)->MinTime(BenchPadrao::TempoMinimo(2.0));
BENCHMARK(BM_Caixa_JanelaEConsultas)->Unit(benchmark::kMillisecond)->MinTime(BenchPadrao::TempoMinimo(2.0));
BENCHMARK(BM_Recebimentos_BuscaDocumentoConsulta)->Unit(benchmark::kMillisecond)->MinTime(BenchPadrao::TempoMinimo(1.0));
BENCHMARK(BM_Recebimentos_BuscaDocumento)->Unit(benchmark::kMillisecond)->MinTime(BenchPadrao::TempoMinimo(1.0));
BENCHMARK(BM_Recebimentos_DocumentoExistente)->Unit(benchmark::kMicrosecond)->MinTime(BenchPadrao::TempoMinimo(1.0));
BENCHMARK(BM_Pagamentos_DocumentoExistente)->Unit(benchmark::kMicrosecond)->MinTime(BenchPadrao::TempoMinimo(1.0));
BENCHMARK(BM_Retorno_LeituraECasamento)
    ->Arg(Medio)
    ->Arg(Grande)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(BenchPadrao::TempoMinimo(3.0));
BENCHMARK(BM_Retorno_Baixa)->Arg(Medio)->Arg(Grande)->Unit(benchmark::kMillisecond)->MinTime(BenchPadrao::TempoMinimo(3.0));

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // as the program does: local time conversions read the zone file once
    if (qEnvironmentVariableIsEmpty("TZ")) qputenv("TZ", ":/etc/localtime");
    QApplication app(argc, argv);
    Relogio::DefinirParaTestes([] { return QDateTime(QDate(2026, 3, 20), QTime(10, 0)); });
    // the databases are built (or found in the cache) before the clocks start
    retorno(Medio);
    retorno(Grande);
    janelas();
    // the catalogue (a table's columns and key) is read once for the
    // connection, by whichever window opens first: it is read before any
    // window's statements are listed, so each list holds that window's own
    for (Qual q : {Qual::Recebimentos, Qual::Pagamentos, Qual::Bancario, Qual::Caixa}) fecharJanela(abrirJanela(q));
    return BenchPadrao::executar(argc, argv);
}
