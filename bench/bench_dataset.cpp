// Data layer benchmarks on an embedded database of 100 000 rows of a
// 30-column table, each beside the plain loop over the layer's own statement
// (Query: Firebird's client interface with nothing on top but the conversion
// to Qt types):
//  - walking every row reading four fields (DataSet vs a Query fetch loop);
//  - time to the first row shown in a grid;
//  - posting 10 000 new rows with key and stamp events, in one transaction
//    and committed one by one (DataSet vs a prepared INSERT loop);
//  - editing two fields of 10 000 stored rows and posting each, with the
//    stamp event, in one transaction (DataSet vs a Query loop and a prepared
//    UPDATE with the same lost-update condition);
//  - peak memory of walking 1 000 000 rows of four columns, per row.
#include "SchemaBuilder.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "db/DataSetModel.h"
#include "db/Query.h"
#include <QApplication>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include "BenchPadrao.h"
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <ctime>

namespace {
const int Rows = BenchPadrao::Tamanho(100000, 500);
const int Posts = BenchPadrao::Tamanho(10000, 100);
const int BigRows = BenchPadrao::Tamanho(1000000, 2000);
// rows committed one by one (each commit waits for the disk)
const int CommittedPosts = BenchPadrao::Tamanho(1000, 10);

QString columnsDdl()
{
    QStringList cols{QStringLiteral("ID INTEGER NOT NULL PRIMARY KEY")};
    for (int i = 1; i <= 29; ++i) {
        switch (i % 4) {
        case 0: cols << QStringLiteral("C%1 INTEGER").arg(i); break;
        case 1: cols << QStringLiteral("C%1 VARCHAR(40)").arg(i); break;
        case 2: cols << QStringLiteral("C%1 DOUBLE PRECISION").arg(i); break;
        default: cols << QStringLiteral("C%1 TIMESTAMP").arg(i); break;
        }
    }
    return cols.join(QStringLiteral(", "));
}

struct Fixture {
    QTemporaryDir dir;
    Connection conn;
    Fixture()
    {
        const QString path = dir.filePath(QStringLiteral("bench.fdb"));
        QString error;
        if (!SchemaBuilder::createDatabase(path, {}, {}, &error, !BenchPadrao::Pequeno())) qFatal("%s", qPrintable(error));
        conn.open(path);
        conn.exec(QStringLiteral("CREATE TABLE BENCH (%1)").arg(columnsDdl()));
        conn.exec(QStringLiteral("CREATE TABLE BENCH_POST (%1, ID_USUARIO INTEGER, DT_ATUALIZACAO TIMESTAMP)").arg(columnsDdl()));
        QStringList sets;
        for (int i = 1; i <= 29; ++i) {
            switch (i % 4) {
            case 0: sets << QStringLiteral(":I * %1").arg(i); break;
            case 1: sets << QStringLiteral("'TEXTO ' || :I || ' COLUNA %1'").arg(i); break;
            case 2: sets << QStringLiteral(":I * 1.25"); break;
            default: sets << QStringLiteral("DATEADD(:I SECOND TO TIMESTAMP '2024-01-01 00:00:00')"); break;
            }
        }
        QStringList names;
        for (int i = 1; i <= 29; ++i) names << QStringLiteral("C%1").arg(i);
        conn.exec(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                                 "INSERT INTO BENCH (ID, %2) VALUES (:I, %3); I = I + 1; END END")
                      .arg(Rows).arg(names.join(u','), sets.join(u',')));
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

// The million-row table, made on first use.
Connection &bigTable()
{
    Connection &conn = fixture().conn;
    static bool made = false;
    if (!made) {
        made = true;
        conn.exec(QStringLiteral("CREATE TABLE BENCH_BIG (ID INTEGER NOT NULL PRIMARY KEY, C1 VARCHAR(40), "
                                 "C2 DOUBLE PRECISION, C3 TIMESTAMP)"));
        conn.exec(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                                 "INSERT INTO BENCH_BIG VALUES (:I, 'TEXTO ' || :I, :I * 1.25, "
                                 "DATEADD(:I SECOND TO TIMESTAMP '2024-01-01 00:00:00')); I = I + 1; END END")
                      .arg(BigRows));
    }
    return conn;
}

// The table whose stored rows are edited: BENCH_POST's columns, 10 000 rows
// stamped, made on first use.
Connection &updateTable()
{
    Connection &conn = fixture().conn;
    static bool made = false;
    if (!made) {
        made = true;
        conn.exec(QStringLiteral("CREATE TABLE BENCH_UPD (%1, ID_USUARIO INTEGER, DT_ATUALIZACAO TIMESTAMP)").arg(columnsDdl()));
        QStringList names;
        for (int i = 1; i <= 29; ++i) names << QStringLiteral("C%1").arg(i);
        conn.exec(QStringLiteral("INSERT INTO BENCH_UPD (ID, %1, ID_USUARIO, DT_ATUALIZACAO) SELECT ID, %1, 1, "
                                 "DATEADD(ID SECOND TO TIMESTAMP '2024-02-01 08:00:00') FROM BENCH WHERE ID <= %2")
                      .arg(names.join(u','))
                      .arg(Posts));
    }
    return conn;
}

const QString Select = QStringLiteral("SELECT * FROM BENCH");

void BM_Walk_Query(benchmark::State &state)
{
    Connection &c = fixture().conn;
    for (auto _ : state) {
        Query q(c);
        q.exec(Select);
        qint64 sum = 0;
        int n = 0;
        while (q.next()) {
            sum += q.value(0).toInt();
            benchmark::DoNotOptimize(q.value(1).toString());
            benchmark::DoNotOptimize(q.value(2).toDouble());
            benchmark::DoNotOptimize(q.value(3).toDateTime());
            ++n;
        }
        if (n != Rows) state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}

// The same loop converting every column of the row, as a DataSet keeps them.
void BM_Walk_QueryAllColumns(benchmark::State &state)
{
    Connection &c = fixture().conn;
    for (auto _ : state) {
        Query q(c);
        q.exec(Select);
        const int columns = q.columnCount();
        qint64 sum = 0;
        int n = 0;
        while (q.next()) {
            for (int i = 0; i < columns; ++i) benchmark::DoNotOptimize(q.value(i));
            sum += q.value(0).toInt();
            ++n;
        }
        if (n != Rows) state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}

void BM_Walk_DataSet(benchmark::State &state)
{
    Connection &c = fixture().conn;
    for (auto _ : state) {
        DataSet ds(&c);
        ds.setSql(Select);
        ds.open();
        Field &id = ds["ID"], &c1 = ds["C1"], &c2 = ds["C2"], &c3 = ds["C3"];
        qint64 sum = 0;
        int n = 0;
        for (ds.first(); !ds.eof(); ds.next()) {
            sum += id.asInteger();
            benchmark::DoNotOptimize(c1.asString());
            benchmark::DoNotOptimize(c2.asFloat());
            benchmark::DoNotOptimize(c3.asDateTime());
            ++n;
        }
        if (n != Rows) state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}

// The DataSet side of the loop above: every column of every row read.
void BM_Walk_DataSetAllColumns(benchmark::State &state)
{
    Connection &c = fixture().conn;
    for (auto _ : state) {
        DataSet ds(&c);
        ds.setSql(Select);
        ds.open();
        const int columns = ds.fieldCount();
        QList<Field *> campos;
        for (int i = 0; i < columns; ++i) campos << &ds.field(i);
        Field &id = ds["ID"];
        qint64 sum = 0;
        int n = 0;
        for (ds.first(); !ds.eof(); ds.next()) {
            for (Field *f : std::as_const(campos)) benchmark::DoNotOptimize(f->value());
            sum += id.asInteger();
            ++n;
        }
        if (n != Rows) state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}

void BM_Grid_FirstRowShown(benchmark::State &state)
{
    Connection &c = fixture().conn;
    for (auto _ : state) {
        DataSet ds(&c);
        ds.setSql(Select);
        DataSetModel model(&ds);
        QTableView view;
        view.setModel(&model);
        ds.open();
        view.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(model.data(model.index(0, 1)).toString());
    }
}

void insertRowsPlainN(Connection &c, int posts)
{
    QStringList cols{QStringLiteral("ID")}, marks{QStringLiteral("?")};
    for (int i = 1; i <= 29; ++i) { cols << QStringLiteral("C%1").arg(i); marks << QStringLiteral("?"); }
    cols << QStringLiteral("ID_USUARIO") << QStringLiteral("DT_ATUALIZACAO");
    marks << QStringLiteral("?") << QStringLiteral("?");
    Query q(c);
    q.prepare(QStringLiteral("INSERT INTO BENCH_POST (%1) VALUES (%2)").arg(cols.join(u','), marks.join(u',')));
    int next = 0;
    for (int r = 1; r <= posts; ++r) {
        q.bind(0, ++next);
        for (int i = 1; i <= 29; ++i) {
            switch (i % 4) {
            case 0: q.bind(i, r * i); break;
            case 1: q.bind(i, QStringLiteral("TEXTO %1").arg(r)); break;
            case 2: q.bind(i, r * 1.25); break;
            default: q.bind(i, QDateTime(QDate(2024, 1, 1), QTime(0, 0))); break;
            }
        }
        q.bind(30, 1);
        q.bind(31, QDateTime::currentDateTime());
        q.exec();
    }
}

void insertRowsDataSetN(Connection &c, int posts)
{
    DataSet ds(&c);
    ds.setSql(QStringLiteral("SELECT * FROM BENCH_POST WHERE 1=2"));
    ds.setUpdateTable(QStringLiteral("BENCH_POST"));
    int next = 0;
    ds.afterInsert = [&](DataSet &d) { d["ID"].setAsInteger(++next); };
    ds.beforePost = [](DataSet &d) {
        d["ID_USUARIO"].setAsInteger(1);
        d["DT_ATUALIZACAO"].setAsDateTime(QDateTime::currentDateTime());
    };
    ds.open();
    std::vector<Field *> f;
    for (int i = 1; i <= 29; ++i) f.push_back(&ds[QStringLiteral("C%1").arg(i)]);
    for (int r = 1; r <= posts; ++r) {
        ds.append();
        for (int i = 1; i <= 29; ++i) {
            switch (i % 4) {
            case 0: f[size_t(i - 1)]->setAsInteger(r * i); break;
            case 1: f[size_t(i - 1)]->setAsString(QStringLiteral("TEXTO %1").arg(r)); break;
            case 2: f[size_t(i - 1)]->setAsFloat(r * 1.25); break;
            default: f[size_t(i - 1)]->setAsDateTime(QDateTime(QDate(2024, 1, 1), QTime(0, 0))); break;
            }
        }
        ds.post();
    }
}

void insertRowsPlain(Connection &c) { insertRowsPlainN(c, Posts); }
void insertRowsDataSet(Connection &c) { insertRowsDataSetN(c, Posts); }
void insertRowsPlainCommitted(Connection &c) { insertRowsPlainN(c, CommittedPosts); }
void insertRowsDataSetCommitted(Connection &c) { insertRowsDataSetN(c, CommittedPosts); }

template <void (*Insert)(Connection &)>
void BM_Post(benchmark::State &state)
{
    Connection &c = fixture().conn;
    for (auto _ : state) {
        c.beginTransaction();
        Insert(c);
        state.PauseTiming();
        c.rollback();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * Posts);
}

// Without an explicit transaction every row is committed as it is written,
// as the windows post.
template <void (*Insert)(Connection &)>
void BM_PostCommitted(benchmark::State &state)
{
    Connection &c = fixture().conn;
    for (auto _ : state) {
        Insert(c);
        state.PauseTiming();
        c.exec(QStringLiteral("DELETE FROM BENCH_POST"));
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * CommittedPosts);
}

// The two changed values of a stored row, the same on both sides.
QString changedText(int id) { return QStringLiteral("ALTERADO %1").arg(id); }
double changedNumber(int id) { return id * 2.5; }

// A window's edit of stored rows: each row edited, two fields changed, the
// stamp event, posted (the update names the key and the read values of the
// changed fields and of the stamp, and must change one row).
bool updateRowsDataSet(Connection &c)
{
    DataSet ds(&c);
    ds.setSql(QStringLiteral("SELECT * FROM BENCH_UPD"));
    ds.setUpdateTable(QStringLiteral("BENCH_UPD"));
    ds.beforePost = [](DataSet &d) {
        d["ID_USUARIO"].setAsInteger(1);
        d["DT_ATUALIZACAO"].setAsDateTime(QDateTime::currentDateTime());
    };
    if (!ds.open()) return false;
    Field &id = ds["ID"], &c1 = ds["C1"], &c2 = ds["C2"];
    int n = 0;
    for (ds.first(); !ds.eof(); ds.next()) {
        if (!ds.edit()) return false;
        const int r = id.asInteger();
        c1.setAsString(changedText(r));
        c2.setAsFloat(changedNumber(r));
        if (!ds.post()) return false;
        ++n;
    }
    return n == Posts;
}

// The plain loop: the same rows read by a Query, the same UPDATE prepared
// once and run for each row, its affected-row count checked.
bool updateRowsPlain(Connection &c)
{
    Query sel(c);
    if (!sel.exec(QStringLiteral("SELECT * FROM BENCH_UPD"))) return false;
    const int id = sel.columnIndex(QStringLiteral("ID")), c1 = sel.columnIndex(QStringLiteral("C1")),
              c2 = sel.columnIndex(QStringLiteral("C2")), stamp = sel.columnIndex(QStringLiteral("DT_ATUALIZACAO"));
    Query upd(c);
    if (!upd.prepare(QStringLiteral("UPDATE BENCH_UPD SET C1 = ?, C2 = ?, DT_ATUALIZACAO = ? "
                                    "WHERE ID = ? AND C1 = ? AND C2 = ? AND DT_ATUALIZACAO = ?")))
        return false;
    int n = 0;
    while (sel.next()) {
        const QVariant key = sel.value(id);
        const int r = key.toInt();
        upd.bind(0, changedText(r));
        upd.bind(1, changedNumber(r));
        upd.bind(2, QDateTime::currentDateTime());
        upd.bind(3, key);
        upd.bind(4, sel.value(c1));
        upd.bind(5, sel.value(c2));
        upd.bind(6, sel.value(stamp));
        if (!upd.exec() || upd.rowsAffected() != 1) return false;
        ++n;
    }
    return n == Posts;
}

// Each run edits the rows as they were stored: the transaction is rolled
// back off the clock.
template <bool (*Update)(Connection &)>
void BM_Update(benchmark::State &state)
{
    Connection &c = updateTable();
    for (auto _ : state) {
        c.beginTransaction();
        const bool ok = Update(c);
        state.PauseTiming();
        c.rollback();
        state.ResumeTiming();
        if (!ok) {
            state.SkipWithError("a row was not updated");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * Posts);
}

// Ours and the plain loop in the same iterations (BenchPadrao::Pareado), each
// in its own transaction rolled back off the clock.
void pareado(benchmark::State &state, Connection &c, bool (*nosso)(Connection &), bool (*plano)(Connection &))
{
    const auto lado = [&c](const char *contador, bool (*escrever)(Connection &)) {
        return BenchPadrao::Lado{contador, [&c] { c.beginTransaction(); }, [&c, escrever] { return escrever(c); },
                                 [&c] { c.rollback(); }};
    };
    BenchPadrao::Pareado(state, lado("nosso_ms", nosso), lado("plano_ms", plano), "a row was not written");
}

void BM_Post_Pareado(benchmark::State &state)
{
    pareado(
        state, fixture().conn, [](Connection &c) { insertRowsDataSet(c); return true; },
        [](Connection &c) { insertRowsPlain(c); return true; });
    state.SetItemsProcessed(state.iterations() * 2 * Posts);
}

void BM_Update_Pareado(benchmark::State &state)
{
    pareado(state, updateTable(), updateRowsDataSet, updateRowsPlain);
    state.SetItemsProcessed(state.iterations() * 2 * Posts);
}

// The process's peak resident memory in bytes; resetPeak() starts a new peak
// from the memory in use now.
qint64 peakResident()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    return 0;
}
qint64 resident()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    return 0;
}
void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

// A DataSet keeps the rows it fetched (grids move back and forth over them);
// a Query loop holds one row at a time.
void BM_Memory_Walk1M_DataSet(benchmark::State &state)
{
    Connection &c = bigTable();
    for (auto _ : state) {
        // the walk's own memory, not what earlier benchmarks left free
        DataSet::releaseRowBlocks();
        malloc_trim(0);
        const qint64 before = resident();
        resetPeak();
        DataSet ds(&c);
        ds.setSql(QStringLiteral("SELECT * FROM BENCH_BIG"));
        ds.open();
        Field &id = ds["ID"], &c1 = ds["C1"], &c2 = ds["C2"], &c3 = ds["C3"];
        int n = 0;
        // the row's own data: numbers and dates at their natural sizes, text at its length
        qint64 own = 0;
        for (ds.first(); !ds.eof(); ds.next()) {
            benchmark::DoNotOptimize(id.asInteger());
            const QString text = c1.asString();
            benchmark::DoNotOptimize(c2.asFloat());
            benchmark::DoNotOptimize(c3.asDateTime());
            own += 4 + text.toUtf8().size() + 8 + 8;
            ++n;
        }
        if (n != BigRows) state.SkipWithError("wrong row count");
        const double perRow = double(peakResident() - before) / BigRows;
        state.counters["peak_bytes_per_row"] = perRow;
        state.counters["row_data_bytes"] = double(own) / BigRows;
        state.counters["ratio_to_row_data"] = perRow * BigRows / double(own);
    }
}

void BM_Memory_Walk1M_Query(benchmark::State &state)
{
    Connection &c = bigTable();
    for (auto _ : state) {
        // the walk's own memory, not what earlier benchmarks left free
        DataSet::releaseRowBlocks();
        malloc_trim(0);
        const qint64 before = resident();
        resetPeak();
        Query q(c);
        q.exec(QStringLiteral("SELECT * FROM BENCH_BIG"));
        int n = 0;
        while (q.next()) {
            benchmark::DoNotOptimize(q.value(0).toInt());
            benchmark::DoNotOptimize(q.value(1).toString());
            benchmark::DoNotOptimize(q.value(2).toDouble());
            benchmark::DoNotOptimize(q.value(3).toDateTime());
            ++n;
        }
        if (n != BigRows) state.SkipWithError("wrong row count");
        state.counters["peak_bytes_per_row"] = double(peakResident() - before) / BigRows;
    }
}

}

BENCHMARK(BM_Walk_Query)->Unit(benchmark::kMillisecond)->MinTime(BenchPadrao::TempoMinimo(2.0));
BENCHMARK(BM_Walk_QueryAllColumns)->Unit(benchmark::kMillisecond)->MinTime(BenchPadrao::TempoMinimo(2.0));
BENCHMARK(BM_Walk_DataSet)->Unit(benchmark::kMillisecond)->MinTime(BenchPadrao::TempoMinimo(2.0));
BENCHMARK(BM_Walk_DataSetAllColumns)->Unit(benchmark::kMillisecond)->MinTime(BenchPadrao::TempoMinimo(2.0));
BENCHMARK(BM_Grid_FirstRowShown)->Unit(benchmark::kMillisecond)->MinTime(BenchPadrao::TempoMinimo(1.0));
BENCHMARK(BM_Post<insertRowsPlain>)->Name("BM_Post_PlainPreparedInsert")->Unit(benchmark::kMillisecond)->MinTime(BenchPadrao::TempoMinimo(2.0));
BENCHMARK(BM_Post<insertRowsDataSet>)->Name("BM_Post_DataSet")->Unit(benchmark::kMillisecond)->MinTime(BenchPadrao::TempoMinimo(2.0));
BENCHMARK(BM_Update<updateRowsPlain>)->Name("BM_Update_PlainPrepared")->Unit(benchmark::kMillisecond)->MinTime(BenchPadrao::TempoMinimo(2.0));
BENCHMARK(BM_Update<updateRowsDataSet>)->Name("BM_Update_DataSet")->Unit(benchmark::kMillisecond)->MinTime(BenchPadrao::TempoMinimo(2.0));
BENCHMARK(BM_Post_Pareado)->Unit(benchmark::kMillisecond)->MinTime(BenchPadrao::TempoMinimo(2.0));
BENCHMARK(BM_Update_Pareado)->Unit(benchmark::kMillisecond)->MinTime(BenchPadrao::TempoMinimo(2.0));
BENCHMARK(BM_PostCommitted<insertRowsPlainCommitted>)->Name("BM_PostCommitted_PlainPreparedInsert")->Unit(benchmark::kMillisecond)->Iterations(BenchPadrao::Iteracoes(1));
BENCHMARK(BM_PostCommitted<insertRowsDataSetCommitted>)->Name("BM_PostCommitted_DataSet")->Unit(benchmark::kMillisecond)->Iterations(BenchPadrao::Iteracoes(1));
BENCHMARK(BM_Memory_Walk1M_Query)->Unit(benchmark::kMillisecond)->Iterations(BenchPadrao::Iteracoes(1));
BENCHMARK(BM_Memory_Walk1M_DataSet)->Unit(benchmark::kMillisecond)->Iterations(BenchPadrao::Iteracoes(1));

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // as the program does: local time conversions read the zone file once
    if (qEnvironmentVariableIsEmpty("TZ")) qputenv("TZ", ":/etc/localtime");
    QApplication app(argc, argv);
    fixture(); // the database is filled before the clocks start
    // the million rows only when a memory benchmark may run
    bool memoria = true;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg = argv[i];
        if (arg.startsWith("--benchmark_filter=")) memoria = arg.contains("Memory") || arg.contains("Walk1M");
    }
    if (memoria) bigTable();
    updateTable();
    return BenchPadrao::executar(argc, argv);
}
