// The data layer on Firebird's client interface: types through the message
// buffers, affected rows, connection strings, status codes reaching the
// handler, the transactions the lists and the writes run in, and searches
// with values longer than their column.
#include "db/DataSet.h"
#include "db/Query.h"
#include "support/BancoComErros.h"
#include "support/TestDatabase.h"
#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

class QueryTest : public BancoComErros {
protected:
    void exec(const QString &sql, const QVariantList &v = {}) { ASSERT_TRUE(c->exec(sql, v)) << sql.toStdString(); }
    QString errors() const
    {
        QStringList l;
        for (const DbError &e : handler.errors) l << e.fullText();
        return l.join(" | ");
    }
};

QString textOf(int n)
{
    QString s;
    for (int i = 0; s.size() < n; ++i) s += QStringLiteral("ação %1 ").arg(i);
    return s.left(n);
}

} // namespace

TEST_F(QueryTest, EveryTypeRoundTripsThroughTheMessageBuffers)
{
    exec("CREATE TABLE T_TIPOS (ID INTEGER NOT NULL PRIMARY KEY, V_SMALL SMALLINT, V_INT INTEGER, V_BIG BIGINT, "
         "V_NUM2 NUMERIC(15,2), V_NUM1 NUMERIC(4,1), V_NUM4 NUMERIC(9,4), V_DOUBLE DOUBLE PRECISION, V_FLOAT FLOAT, "
         "V_CHAR CHAR(5), V_VARCHAR VARCHAR(60), V_DATE DATE, V_TIME TIME, V_TS TIMESTAMP, V_BOOL BOOLEAN, "
         "V_TEXTO BLOB SUB_TYPE TEXT, V_BIN BLOB SUB_TYPE BINARY)");
    QByteArray binary;
    for (int i = 0; i < 3 * 256; ++i) binary.append(char(i % 256));
    const QString bigText = textOf(70000) + QStringLiteral("€ fim");
    const struct {
        const char *column;
        QVariant value;
        QVariant expected; // invalid: the value itself
        QMetaType::Type type;
    } cases[] = {
        {"V_SMALL", -32768, {}, QMetaType::Int},
        {"V_INT", 2147483647, {}, QMetaType::Int},
        {"V_BIG", qint64(9007199254740993LL), {}, QMetaType::LongLong},
        {"V_NUM2", 12345678901.25, {}, QMetaType::Double},
        {"V_NUM1", -123.4, {}, QMetaType::Double},
        {"V_NUM4", 0.0001, {}, QMetaType::Double},
        // a scaled column rounds to its scale
        {"V_NUM2", 10.005001, 10.01, QMetaType::Double},
        {"V_DOUBLE", 1.0 / 3.0, {}, QMetaType::Double},
        {"V_FLOAT", 0.5, {}, QMetaType::Double},
        // CHAR keeps its width in characters, accents included
        {"V_CHAR", QStringLiteral("ção"), QStringLiteral("ção  "), QMetaType::QString},
        {"V_VARCHAR", QStringLiteral("São João — 日本"), {}, QMetaType::QString},
        {"V_DATE", QDate(1858, 11, 17), {}, QMetaType::QDate},
        {"V_DATE", QDate(2024, 2, 29), {}, QMetaType::QDate},
        {"V_DATE", QDateTime(QDate(2024, 3, 1), QTime(23, 59)), QDate(2024, 3, 1), QMetaType::QDate},
        {"V_TIME", QTime(23, 59, 58, 999), {}, QMetaType::QTime},
        {"V_TS", QDateTime(QDate(2024, 12, 31), QTime(13, 14, 15, 678)), {}, QMetaType::QDateTime},
        {"V_TS", QDate(2024, 1, 5), QDateTime(QDate(2024, 1, 5), QTime(0, 0)), QMetaType::QDateTime},
        {"V_BOOL", true, {}, QMetaType::Bool},
        {"V_BOOL", false, {}, QMetaType::Bool},
        {"V_TEXTO", bigText, {}, QMetaType::QString},
        {"V_BIN", binary, {}, QMetaType::QByteArray},
    };
    int id = 0;
    for (const auto &k : cases) {
        SCOPED_TRACE(k.column);
        ++id;
        exec(QStringLiteral("INSERT INTO T_TIPOS (ID, %1) VALUES (?, ?)").arg(k.column), {id, k.value});
        Query q(*c);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT %1, CAST(NULL AS INTEGER) FROM T_TIPOS WHERE ID = ?").arg(k.column), {id}));
        EXPECT_EQ(q.columnType(0).id(), int(k.type));
        ASSERT_TRUE(q.next());
        const QVariant got = q.value(0);
        const QVariant want = k.expected.isValid() ? k.expected : k.value;
        EXPECT_EQ(got.typeId(), int(k.type));
        if (k.type == QMetaType::Double) {
            EXPECT_DOUBLE_EQ(got.toDouble(), want.toDouble());
        }
        else EXPECT_EQ(got, want) << got.toString().left(80).toStdString();
        // the other column of the row is NULL, typed
        EXPECT_TRUE(q.value(1).isNull());
        EXPECT_EQ(q.value(1).typeId(), int(QMetaType::Int));
        EXPECT_FALSE(q.next());
    }
    // a parameter bound as text is converted to the column's type
    exec("INSERT INTO T_TIPOS (ID, V_INT, V_NUM2, V_DATE) VALUES (?, ?, ?, ?)", {999, "42", "7.5", "2024-06-30"});
    Query q(*c);
    ASSERT_TRUE(q.exec("SELECT V_INT, V_NUM2, V_DATE FROM T_TIPOS WHERE ID = 999"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value("V_INT"), QVariant(42));
    EXPECT_EQ(q.value("v_num2"), QVariant(7.5));
    EXPECT_EQ(q.value(2), QVariant(QDate(2024, 6, 30)));
    // a row of NULLs, read through a DataSet
    exec("INSERT INTO T_TIPOS (ID) VALUES (1000)");
    DataSet ds(c);
    ds.setSql("SELECT * FROM T_TIPOS WHERE ID = :ID");
    ds.setUpdateTable("T_TIPOS");
    ds.setParam("ID", 1000);
    ASSERT_TRUE(ds.open());
    for (int i = 1; i < ds.fieldCount(); ++i) EXPECT_TRUE(ds.field(i).isNull()) << ds.field(i).name().toStdString();
    EXPECT_EQ(ds["V_TS"].type().id(), int(QMetaType::QDateTime));
    EXPECT_EQ(ds["V_VARCHAR"].size(), 60);
    EXPECT_TRUE(handler.errors.empty()) << errors().toStdString();
}

TEST_F(QueryTest, AffectedRowsOfEveryWrite)
{
    for (int i = 1; i <= 5; ++i)
        exec("INSERT INTO SIS_GRUPOS (ID_GRUPO, TX_DESCRICAO) VALUES (?, ?)", {i, i <= 3 ? "A" : "B"});
    const struct {
        const char *sql;
        int rows;
    } cases[] = {
        {"UPDATE SIS_GRUPOS SET TX_DESCRICAO = 'C' WHERE ID_GRUPO = 99", 0},
        {"UPDATE SIS_GRUPOS SET TX_DESCRICAO = 'C' WHERE ID_GRUPO = 4", 1},
        {"UPDATE SIS_GRUPOS SET TX_DESCRICAO = 'D' WHERE TX_DESCRICAO = 'A'", 3},
        {"DELETE FROM SIS_GRUPOS WHERE ID_GRUPO = 99", 0},
        {"DELETE FROM SIS_GRUPOS WHERE ID_GRUPO = 5", 1},
        {"INSERT INTO SIS_GRUPOS (ID_GRUPO, TX_DESCRICAO) VALUES (9, 'E')", 1},
    };
    for (const auto &k : cases) {
        EXPECT_TRUE(c->exec(k.sql));
        EXPECT_EQ(c->rowsAffected(), k.rows) << k.sql;
    }
    // a prepared statement run again counts each run on its own
    Query q(*c);
    ASSERT_TRUE(q.prepare("UPDATE SIS_GRUPOS SET TX_DESCRICAO = ? WHERE ID_GRUPO <= ?"));
    for (const int upTo : {0, 1, 4}) {
        q.bindValues({"Q", upTo});
        ASSERT_TRUE(q.exec());
        EXPECT_EQ(q.rowsAffected(), upTo) << upTo;
    }
    // the same through a DataSet: its statement, its post and its delete
    DataSet upd(c);
    upd.setSql("UPDATE SIS_GRUPOS SET TX_DESCRICAO = :T WHERE ID_GRUPO >= :DESDE");
    upd.setParam("T", "F");
    upd.setParam("DESDE", 2);
    ASSERT_TRUE(upd.execSql());
    EXPECT_EQ(upd.rowsAffected(), 4); // 2, 3, 4 and 9

    DataSet ds(c);
    ds.setSql("SELECT * FROM SIS_GRUPOS ORDER BY ID_GRUPO");
    ds.setUpdateTable("SIS_GRUPOS");
    ASSERT_TRUE(ds.open());
    ASSERT_TRUE(ds.edit());
    ds["TX_DESCRICAO"].setAsString("G");
    ASSERT_TRUE(ds.post());
    EXPECT_EQ(ds.rowsAffected(), 1);
    // the row is gone under the dataset: the write touches nothing, and the
    // post fails through the handler
    exec("DELETE FROM SIS_GRUPOS WHERE ID_GRUPO = 1");
    ASSERT_TRUE(ds.edit());
    ds["TX_DESCRICAO"].setAsString("H");
    EXPECT_FALSE(ds.post());
    EXPECT_EQ(ds.rowsAffected(), 0);
    EXPECT_EQ(handler.errors.size(), 1u);
    handler.errors.clear();
    ds.cancel();
    ASSERT_TRUE(ds.last());
    ASSERT_TRUE(ds.deleteRecord());
    EXPECT_EQ(ds.rowsAffected(), 1);
    EXPECT_TRUE(handler.errors.empty()) << errors().toStdString();
}

TEST(ConnectionTarget, EmbeddedPathsAndServers)
{
    const struct {
        const char *text;
        const char *host;
        int port;
        const char *path;
    } cases[] = {
        {"/dados/orvanel.fdb", "", -1, "/dados/orvanel.fdb"},
        {"orvanel.fdb", "", -1, "orvanel.fdb"},
        {"C:\\Orvanel\\ORVANEL.FDB", "", -1, "C:\\Orvanel\\ORVANEL.FDB"},
        {"servidor:/dados/orvanel.fdb", "servidor", -1, "/dados/orvanel.fdb"},
        {"192.168.0.10:C:\\Dados\\ORVANEL.FDB", "192.168.0.10", -1, "C:\\Dados\\ORVANEL.FDB"},
        {"127.0.0.1/3051:/dados/orvanel.fdb", "127.0.0.1", 3051, "/dados/orvanel.fdb"},
        {"servidor/3050:apelido", "servidor", 3050, "apelido"},
    };
    for (const auto &k : cases) {
        const Connection::Target t = Connection::parseTarget(QString::fromUtf8(k.text));
        EXPECT_EQ(t.host, QString::fromUtf8(k.host)) << k.text;
        EXPECT_EQ(t.port, k.port) << k.text;
        EXPECT_EQ(t.path, QString::fromUtf8(k.path)) << k.text;
        EXPECT_EQ(t.embedded(), !*k.host) << k.text;
    }
}

TEST_F(QueryTest, EmbeddedAttachmentOpensThePlainPath)
{
    Connection other;
    ASSERT_TRUE(other.open(db.path()));
    // no network protocol: the engine runs in this process
    const QVariant protocol =
        other.scalar("SELECT MON$REMOTE_PROTOCOL FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION");
    EXPECT_TRUE(protocol.isValid() && protocol.isNull());
    EXPECT_EQ(other.scalar("SELECT RDB$GET_CONTEXT('SYSTEM', 'DB_NAME') FROM RDB$DATABASE").toString(), db.path());
    EXPECT_EQ(other.scalar("SELECT MON$SQL_DIALECT FROM MON$DATABASE").toInt(), 3);
    EXPECT_EQ(other.scalar("SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM MON$ATTACHMENTS A JOIN RDB$CHARACTER_SETS S "
                           "ON S.RDB$CHARACTER_SET_ID = A.MON$CHARACTER_SET_ID WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION")
                  .toString(),
              "UTF8");
}

TEST_F(QueryTest, StatusCodesOfTheServerReachTheHandler)
{
    exec("INSERT INTO SIS_GRUPOS (ID_GRUPO, TX_DESCRICAO) VALUES (1, 'A')");
    EXPECT_FALSE(c->exec("INSERT INTO SIS_GRUPOS (ID_GRUPO, TX_DESCRICAO) VALUES (1, 'B')"));
    ASSERT_EQ(handler.errors.size(), 1u);
    EXPECT_EQ(handler.errors[0].status(), 335544665L);
    EXPECT_EQ(handler.errors[0].sqlCode, -803);
    EXPECT_TRUE(handler.errors[0].lines().value(0).startsWith("violation of PRIMARY or UNIQUE KEY constraint"));
    EXPECT_TRUE(handler.errors[0].statement.startsWith("INSERT INTO SIS_GRUPOS"));

    // a row locked by another computer: the write waits the lock timeout, then fails with the lock code
    handler.errors.clear();
    auto other = db.openAnother();
    ASSERT_TRUE(other->beginTransaction());
    ASSERT_TRUE(other->exec("UPDATE SIS_GRUPOS SET TX_DESCRICAO = 'OUTRO' WHERE ID_GRUPO = 1"));
    // the engine counts the wait in whole seconds, and may end a second's wait
    // a little early: two seconds, told apart from the default five
    c->setLockTimeout(2);
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(c->exec("UPDATE SIS_GRUPOS SET TX_DESCRICAO = 'MEU' WHERE ID_GRUPO = 1"));
    const qint64 waited = timer.elapsed();
    EXPECT_GE(waited, 900);
    EXPECT_LT(waited, 5000);   // not the default wait
    ASSERT_EQ(handler.errors.size(), 1u);
    // deadlock, update conflicts with concurrent update
    EXPECT_EQ(handler.errors[0].status(), 335544336L) << handler.errors[0].fullText().toStdString();
    EXPECT_TRUE(handler.errors[0].hasCode(335544451L));
    ASSERT_TRUE(other->commit());
    // once the other side committed, the next write goes through
    handler.errors.clear();
    EXPECT_TRUE(c->exec("UPDATE SIS_GRUPOS SET TX_DESCRICAO = 'MEU' WHERE ID_GRUPO = 1"));
    EXPECT_EQ(c->scalar("SELECT TX_DESCRICAO FROM SIS_GRUPOS WHERE ID_GRUPO = 1").toString(), "MEU");

    // scalar and a fetch that fails halfway route their errors to the handler
    handler.errors.clear();
    EXPECT_FALSE(c->scalar("SELECT NADA FROM SIS_GRUPOS").isValid());
    ASSERT_EQ(handler.errors.size(), 1u);
    EXPECT_EQ(handler.errors[0].sqlCode, -206);
    handler.errors.clear();
    for (int i = 2; i <= 100; ++i) exec("INSERT INTO SIS_GRUPOS (ID_GRUPO, TX_DESCRICAO) VALUES (?, 'X')", {i});
    DataSet ds(c);
    ds.setSql("SELECT ID_GRUPO, 1 / (ID_GRUPO - 90) AS INVERSO FROM SIS_GRUPOS ORDER BY ID_GRUPO");
    ASSERT_TRUE(ds.open());
    EXPECT_EQ(ds.recordCount(), 89);
    ASSERT_EQ(handler.errors.size(), 1u);
    EXPECT_TRUE(handler.errors[0].hasCode(335544778L)) << handler.errors[0].fullText().toStdString(); // division by zero
    EXPECT_TRUE(ds.allFetched());
}

TEST_F(QueryTest, MetadataReadsThatFailReachTheHandlerAndAreNotKept)
{
    Connection closed;
    closed.setErrorHandler(&handler);
    EXPECT_FALSE(closed.tableInfo("SIS_GRUPOS").exists());
    EXPECT_EQ(handler.errors.size(), 1u);
    ASSERT_TRUE(closed.open(db.path()));
    EXPECT_TRUE(closed.tableInfo("SIS_GRUPOS").exists());
    EXPECT_EQ(closed.tableInfo("SIS_GRUPOS").primaryKey, QStringList{"ID_GRUPO"});
}

TEST_F(QueryTest, ListsReadInReadOnlyReadCommittedTransactionsAndWritesCommitAtOnce)
{
    for (int i = 1; i <= 500; ++i)
        exec("INSERT INTO SIS_GRUPOS (ID_GRUPO, TX_DESCRICAO) VALUES (?, ?)", {i, QString("GRUPO %1").arg(i)});
    // a long list kept open on a second computer
    auto other = db.openAnother();
    DataSet list(other.get());
    list.setSql("SELECT * FROM SIS_GRUPOS ORDER BY ID_GRUPO");
    ASSERT_TRUE(list.open());
    ASSERT_FALSE(list.allFetched());
    const int otherId = other->scalar("SELECT CURRENT_CONNECTION FROM RDB$DATABASE").toInt();

    // this computer writes meanwhile; nothing waits for the list
    for (int i = 1; i <= 10; ++i) exec("UPDATE SIS_GRUPOS SET TX_DESCRICAO = 'NOVO' WHERE ID_GRUPO = ?", {i});
    Query t(*c);
    ASSERT_TRUE(t.exec("SELECT MON$ISOLATION_MODE, MON$READ_ONLY, MON$STATE FROM MON$TRANSACTIONS "
                       "WHERE MON$ATTACHMENT_ID = ?",
                       {otherId}));
    int open = 0;
    while (t.next()) {
        ++open;
        // 2: read committed, record version; no snapshot (0, 1) is held
        EXPECT_EQ(t.value(0).toInt(), 2);
        EXPECT_EQ(t.value(1).toInt(), 1);
    }
    EXPECT_GE(open, 1);
    // no transaction of the list's attachment holds back the oldest snapshot
    const int oldestSnapshot = c->scalar("SELECT MON$OLDEST_SNAPSHOT FROM MON$DATABASE").toInt();
    const int oldestActive = c->scalar("SELECT MON$OLDEST_ACTIVE FROM MON$DATABASE").toInt();
    const int listTransaction = c->scalar("SELECT MIN(MON$TRANSACTION_ID) FROM MON$TRANSACTIONS WHERE MON$ATTACHMENT_ID = ?",
                                          {otherId}).toInt();
    EXPECT_GT(oldestSnapshot, listTransaction);
    EXPECT_GT(oldestActive, listTransaction);

    // the list's later rows show what was committed after it opened; a reopened list shows all of it
    list.fetchAll();
    ASSERT_TRUE(list.refresh());
    ASSERT_TRUE(list.first());
    EXPECT_EQ(list["TX_DESCRICAO"].asString(), "NOVO");

    // an explicit transaction is read committed and writes
    ASSERT_TRUE(c->beginTransaction());
    EXPECT_EQ(c->scalar("SELECT MON$ISOLATION_MODE FROM MON$TRANSACTIONS WHERE MON$TRANSACTION_ID = CURRENT_TRANSACTION")
                  .toInt(),
              2);
    EXPECT_EQ(c->scalar("SELECT MON$READ_ONLY FROM MON$TRANSACTIONS WHERE MON$TRANSACTION_ID = CURRENT_TRANSACTION").toInt(), 0);
    ASSERT_TRUE(c->commit());
    EXPECT_TRUE(handler.errors.empty()) << errors().toStdString();
}

TEST_F(QueryTest, ValuesLongerThanTheirColumnFindNothingInsteadOfFailing)
{
    // SIS_GRUPOS.TX_DESCRICAO: a text column narrower than what is typed
    const int width = c->tableInfo("SIS_GRUPOS").column("TX_DESCRICAO")->length;
    ASSERT_GT(width, 0);
    ASSERT_LT(width, 80);
    const QString stored = textOf(width);
    exec("INSERT INTO SIS_GRUPOS (ID_GRUPO, TX_DESCRICAO) VALUES (1, ?)", {stored});
    const QString typed = stored + textOf(80 - width); // starts with the stored text
    ASSERT_EQ(typed.size(), 80);
    const struct {
        const char *where;
        QString value;
        int found;
    } cases[] = {
        {"TX_DESCRICAO = ?", typed, 0},
        {"TX_DESCRICAO LIKE ?", typed, 0},
        {"TX_DESCRICAO LIKE ? || '%'", typed, 0},
        {"TX_DESCRICAO COLLATE UNICODE_CI_AI LIKE '%' || ? || '%'", typed, 0},
        {"UPPER(TX_DESCRICAO) STARTING WITH UPPER(?)", typed, 0},
        {"TX_DESCRICAO <> ?", typed, 1},
        // trailing blanks beyond the width compare as the text itself
        {"TX_DESCRICAO = ?", stored + QString(20, u' '), 1},
        {"TX_DESCRICAO LIKE ? || '%'", stored.left(10), 1},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.where);
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM SIS_GRUPOS WHERE %1").arg(k.where);
        EXPECT_EQ(c->scalar(sql, {k.value}).toInt(), k.found);
        DataSet ds(c);
        ds.setSql(QString(sql).replace("?", ":VALOR"));
        ds.setParam("VALOR", k.value);
        ASSERT_TRUE(ds.open());
        EXPECT_EQ(ds.field(0).asInteger(), k.found);
    }
    EXPECT_TRUE(handler.errors.empty()) << errors().toStdString();
    // a search left open when the attachment closes ends with it
    {
        auto other = db.openAnother();
        Query open(*other);
        ASSERT_TRUE(open.exec("SELECT ID_GRUPO FROM SIS_GRUPOS WHERE TX_DESCRICAO <> ?", {typed}));
        ASSERT_TRUE(open.next());
        other->close();
        EXPECT_FALSE(open.next());
        EXPECT_TRUE(other->open(db.path()));
        ASSERT_TRUE(open.exec("SELECT ID_GRUPO FROM SIS_GRUPOS WHERE TX_DESCRICAO = ?", {stored}));
        EXPECT_TRUE(open.next());
    }
    // a write cuts the text to the column's width
    exec("UPDATE SIS_GRUPOS SET TX_DESCRICAO = ? WHERE ID_GRUPO = 1", {typed});
    EXPECT_EQ(c->scalar("SELECT TX_DESCRICAO FROM SIS_GRUPOS WHERE ID_GRUPO = 1").toString(), typed.left(width));
}
