#include "support/TestDatabase.h"
#include "SchemaBuilder.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Schema, FreshDatabaseIsDialect3Utf8)
{
    TestDatabase db;
    ASSERT_DB_OK(db);
    EXPECT_EQ(db.connection().scalar(QStringLiteral("SELECT MON$SQL_DIALECT FROM MON$DATABASE")).toInt(), 3);
    EXPECT_EQ(db.connection().scalar(QStringLiteral("SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE")).toString(),
              QStringLiteral("UTF8"));
}

// A database the program makes keeps its writes synchronous once made: only
// the filling of the definition runs without them.  A test's copy runs
// without them throughout.
TEST(Schema, ANewDatabaseEndsWithForcedWritesOn)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("nova.fdb"));
    QString error;
    ASSERT_TRUE(SchemaBuilder::createDatabase(path, {}, {}, &error)) << error.toStdString();
    {
        Connection c;
        ASSERT_TRUE(c.open(path));
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT MON$FORCED_WRITES FROM MON$DATABASE")).toInt(), 1);
        EXPECT_GT(c.scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0")).toInt(), 10);
    }
    TestDatabase copia;
    ASSERT_DB_OK(copia);
    EXPECT_EQ(copia.connection().scalar(QStringLiteral("SELECT MON$FORCED_WRITES FROM MON$DATABASE")).toInt(), 0);
}
