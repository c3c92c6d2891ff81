// Data layer benchmarks on an embedded database of 100 000 rows of a
// 30-column table, each beside the plain Qt alternative:
//  - walking every row reading four fields (DataSet vs forward-only QSqlQuery);
//  - time to the first row shown in a grid;
//  - posting 10 000 new rows with key and stamp events in one transaction
//    (DataSet vs a prepared INSERT loop).
#include "SchemaBuilder.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "db/DataSetModel.h"
#include <QApplication>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
constexpr int Rows = 100000;
constexpr int Posts = 10000;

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
        if (!SchemaBuilder::createDatabase(path, {}, {}, &error)) qFatal("%s", qPrintable(error));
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

const QString Select = QStringLiteral("SELECT * FROM BENCH");

void BM_Walk_PlainQuery(benchmark::State &state)
{
    Connection &c = fixture().conn;
    for (auto _ : state) {
        QSqlQuery q(c.database());
        q.setForwardOnly(true);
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

void insertRowsPlain(Connection &c)
{
    QStringList cols{QStringLiteral("ID")}, marks{QStringLiteral("?")};
    for (int i = 1; i <= 29; ++i) { cols << QStringLiteral("C%1").arg(i); marks << QStringLiteral("?"); }
    cols << QStringLiteral("ID_USUARIO") << QStringLiteral("DT_ATUALIZACAO");
    marks << QStringLiteral("?") << QStringLiteral("?");
    QSqlQuery q(c.database());
    q.prepare(QStringLiteral("INSERT INTO BENCH_POST (%1) VALUES (%2)").arg(cols.join(u','), marks.join(u',')));
    for (int r = 1; r <= Posts; ++r) {
        q.bindValue(0, r);
        for (int i = 1; i <= 29; ++i) {
            switch (i % 4) {
            case 0: q.bindValue(i, r * i); break;
            case 1: q.bindValue(i, QStringLiteral("TEXTO %1").arg(r)); break;
            case 2: q.bindValue(i, r * 1.25); break;
            default: q.bindValue(i, QDateTime(QDate(2024, 1, 1), QTime(0, 0))); break;
            }
        }
        q.bindValue(30, 1);
        q.bindValue(31, QDateTime::currentDateTime());
        q.exec();
    }
}

void insertRowsDataSet(Connection &c)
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
    for (int r = 1; r <= Posts; ++r) {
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

}

BENCHMARK(BM_Walk_PlainQuery)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Walk_DataSet)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Grid_FirstRowShown)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Post<insertRowsPlain>)->Name("BM_Post_PlainPreparedInsert")->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Post<insertRowsDataSet>)->Name("BM_Post_DataSet")->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    fixture();
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
