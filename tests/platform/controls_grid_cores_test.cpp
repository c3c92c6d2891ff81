// Row backgrounds of the data-aware grid, asked per row.
#include "db/DataSet.h"
#include "support/TestDatabase.h"
#include "ui/DBGrid.h"

#include <gtest/gtest.h>

TEST(ControlsGridCores, EachRowTakesTheColourItsValuesGive)
{
    TestDatabase db;
    ASSERT_DB_OK(db);
    Connection &c = db.connection();
    const char *names[] = {"COMPRAS", "ADMINISTRADORES", "BANCOS"};
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(c.exec("INSERT INTO SIS_GRUPOS (ID_GRUPO, TX_DESCRICAO, ID_USUARIO) VALUES (?, ?, 0)",
                           {i + 1, QString::fromLatin1(names[i])}));
    DataSet ds(&c);
    ds.setSql("SELECT ID_GRUPO, TX_DESCRICAO FROM SIS_GRUPOS ORDER BY ID_GRUPO");
    ds.setUpdateTable("SIS_GRUPOS");
    ASSERT_TRUE(ds.open());
    DBGrid grid;
    grid.setDataSource(&ds);
    grid.setColumns({"ID_GRUPO", "TX_DESCRICAO"});
    auto fundo = [&](int row) { return grid.model()->index(row, 1).data(Qt::BackgroundRole); };
    EXPECT_FALSE(fundo(0).isValid());
    grid.setRowColors([](DataSet &d, int row) {
        const QString nome = d.valueAt(row, 1).toString();
        if (nome == QLatin1String("BANCOS")) return QColor(Qt::cyan);
        if (nome == QLatin1String("COMPRAS")) return QColor(Qt::white);
        return QColor();
    });
    EXPECT_EQ(fundo(0).value<QColor>(), QColor(Qt::white));
    EXPECT_FALSE(fundo(1).isValid());
    EXPECT_EQ(fundo(2).value<QColor>(), QColor(Qt::cyan));
}
