#include "support/TestDatabase.h"
#include <gtest/gtest.h>

TEST(Schema, FreshDatabaseIsDialect3Utf8)
{
    TestDatabase db;
    ASSERT_DB_OK(db);
    EXPECT_EQ(db.connection().scalar(QStringLiteral("SELECT MON$SQL_DIALECT FROM MON$DATABASE")).toInt(), 3);
    EXPECT_EQ(db.connection().scalar(QStringLiteral("SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE")).toString(),
              QStringLiteral("UTF8"));
}
