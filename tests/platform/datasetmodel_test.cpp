#include "db/DataSet.h"
#include "db/DataSetModel.h"
#include "support/TestDatabase.h"
#include <QAbstractItemModelTester>
#include <gtest/gtest.h>

TEST(DataSetModel, GridFollowsTheDataSetAndFetchesAsItScrolls)
{
    TestDatabase db;
    ASSERT_DB_OK(db);
    Connection &c = db.connection();
    ASSERT_TRUE(c.exec("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 1000) DO BEGIN "
                       "INSERT INTO SIS_GRUPOS (ID_GRUPO, TX_DESCRICAO) VALUES (:I, 'G' || :I); I = I + 1; END END"));
    DataSet ds(&c);
    ds.setSql("SELECT ID_GRUPO, TX_DESCRICAO FROM SIS_GRUPOS ORDER BY ID_GRUPO");
    ds.setUpdateTable("SIS_GRUPOS");
    DataSetModel model(&ds);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_TRUE(ds.open());
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_LT(model.rowCount(), 1000);
    EXPECT_TRUE(model.canFetchMore({}));
    while (model.canFetchMore({})) model.fetchMore({});
    EXPECT_EQ(model.rowCount(), 1000);
    EXPECT_EQ(model.data(model.index(9, 1)).toString(), "G10");

    int signalled = -1;
    QObject::connect(&model, &DataSetModel::currentRowChanged, [&](int r) { signalled = r; });
    ASSERT_TRUE(model.setCurrentRow(41));
    EXPECT_EQ(ds["ID_GRUPO"].asInteger(), 42);
    ds.next();
    EXPECT_EQ(signalled, 42);

    // editing in place writes through the DataSet
    ASSERT_TRUE(model.setData(model.index(0, 1), "PRIMEIRO"));
    EXPECT_TRUE(ds.post());
    EXPECT_EQ(c.scalar("SELECT TX_DESCRICAO FROM SIS_GRUPOS WHERE ID_GRUPO = 1").toString(), "PRIMEIRO");

    ds.append();
    EXPECT_EQ(model.rowCount(), 1001);
    ds.cancel();
    EXPECT_EQ(model.rowCount(), 1000);

    model.sort(0, Qt::DescendingOrder);
    EXPECT_EQ(model.data(model.index(0, 0)).toInt(), 1000);
}
