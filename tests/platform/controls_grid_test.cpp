// The data-aware grid over the groups table.
#include "db/DataSet.h"
#include "db/DataSetModel.h"
#include "support/TestDatabase.h"
#include "ui/DBGrid.h"
#include "ui/Dialogs.h"

#include <QFont>
#include <QHeaderView>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

class ControlsGrid : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_DB_OK(db);
        c = &db.connection();
        const char *names[] = {"COMPRAS", "ADMINISTRADORES", "BANCOS"};
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(c->exec("INSERT INTO SIS_GRUPOS (ID_GRUPO, TX_DESCRICAO, ID_USUARIO) VALUES (?, ?, 0)",
                                {i + 1, QString::fromLatin1(names[i])}));
        ds.setConnection(c);
        ds.setSql("SELECT ID_GRUPO, TX_DESCRICAO, ID_USUARIO FROM SIS_GRUPOS ORDER BY ID_GRUPO");
        ds.setUpdateTable("SIS_GRUPOS");
        ASSERT_TRUE(ds.open());
        grid.setDataSource(&ds);
        grid.setColumns({"ID_GRUPO", "TX_DESCRICAO"}, {"Código", "Descrição"});
        grid.resize(400, 300);
        grid.show();
    }
    QString cell(int row, int column) { return grid.model()->index(row, column).data().toString(); }
    QStringList column(int col)
    {
        QStringList out;
        for (int r = 0; r < grid.model()->rowCount(); ++r) out << cell(r, col);
        return out;
    }
    // Opens the cell editor with F2, types, and ends with Enter.
    void typeInCell(const QString &text)
    {
        QTest::keyClick(&grid, Qt::Key_F2);
        auto *editor = qobject_cast<QLineEdit *>(grid.cellEditor());
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        settle();
    }
    // The view ends an edit through queued calls.
    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void clickTitle(int section)
    {
        QHeaderView *h = grid.horizontalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(section) + 5, 5));
    }

    TestDatabase db;
    Connection *c = nullptr;
    DataSet ds;
    DBGrid grid;
};

TEST_F(ControlsGrid, FollowsTheDataSetBothWays)
{
    EXPECT_EQ(grid.currentIndex().row(), 0);
    ds.last();
    EXPECT_EQ(grid.currentIndex().row(), 2);
    grid.setCurrentIndex(grid.model()->index(1, 1));
    EXPECT_EQ(ds.recNo(), 1);
    EXPECT_EQ(grid.selectedField(), "TX_DESCRICAO");
}

TEST_F(ControlsGrid, EditsInPlaceAndAppendsAtTheEnd)
{
    ds.last();
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(ds.state(), DataSetState::Insert);
    EXPECT_EQ(ds.recNo(), 3);
    EXPECT_EQ(grid.model()->rowCount(), 4);
    EXPECT_EQ(grid.currentIndex().row(), 3);

    // Down again on an untouched new row adds nothing
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(grid.model()->rowCount(), 4);

    grid.setCurrentIndex(grid.model()->index(3, 0));
    typeInCell("4");
    EXPECT_EQ(grid.currentIndex().column(), 1) << "Enter moves to the next cell";
    typeInCell("CONTABILIDADE");
    // Enter on the last cell posts the row and starts another at the end
    EXPECT_EQ(c->scalar("SELECT TX_DESCRICAO FROM SIS_GRUPOS WHERE ID_GRUPO = 4").toString(), "CONTABILIDADE");
    EXPECT_EQ(ds.state(), DataSetState::Insert);
    EXPECT_EQ(grid.model()->rowCount(), 5);
    EXPECT_EQ(grid.currentIndex().row(), 4);

    // Esc drops the untouched row
    QTest::keyClick(&grid, Qt::Key_Escape);
    EXPECT_EQ(ds.state(), DataSetState::Browse);
    EXPECT_EQ(grid.model()->rowCount(), 4);

    // a cell edited and left as it was starts no edit
    grid.setCurrentIndex(grid.model()->index(0, 1));
    QTest::keyClick(&grid, Qt::Key_F2);
    QTest::keyClick(grid.cellEditor(), Qt::Key_Return);
    settle();
    EXPECT_EQ(ds.state(), DataSetState::Browse);

    // text the column cannot take is refused naming the column, never cut
    grid.setCurrentIndex(grid.model()->index(0, 1));
    {
        RecordingResponder r(nullptr, false);
        ScopedDialogResponder escopo(r);
        typeInCell(QString(70, u'X'));
        const QString titulo = grid.model()->headerData(1, Qt::Horizontal).toString();
        const QString motivo = QStringLiteral("O texto tem mais de 60 caracteres.");
        EXPECT_EQ(r.texts(), QStringList{titulo.isEmpty() ? motivo : titulo + QStringLiteral(": ") + motivo});
        auto *editor = qobject_cast<QLineEdit *>(grid.cellEditor());
        ASSERT_NE(editor, nullptr) << "the editor keeps the text";
        EXPECT_EQ(editor->text(), QString(70, u'X'));
        editor->setText(QString(60, u'X'));
        QTest::keyClick(editor, Qt::Key_Return);
        settle();
    }
    ASSERT_TRUE(ds.post());
    EXPECT_EQ(c->scalar("SELECT TX_DESCRICAO FROM SIS_GRUPOS WHERE ID_GRUPO = 1").toString(), QString(60, u'X'));
}

TEST_F(ControlsGrid, LeavingAnUntouchedNewRowDropsIt)
{
    ds.last();
    QTest::keyClick(&grid, Qt::Key_Down);
    ASSERT_EQ(grid.model()->rowCount(), 4);
    grid.setCurrentIndex(grid.model()->index(1, 0));
    EXPECT_EQ(ds.state(), DataSetState::Browse);
    EXPECT_EQ(grid.model()->rowCount(), 3);
    EXPECT_EQ(ds.recNo(), 1);
    EXPECT_EQ(grid.currentIndex().row(), 1);
    EXPECT_EQ(ds["TX_DESCRICAO"].asString(), "ADMINISTRADORES");
}

TEST_F(ControlsGrid, TitleClickSortsAndReverses)
{
    QStringList clicked;
    QObject::connect(&grid, &DBGrid::titleClicked, [&](int, const QString &f) { clicked << f; });
    clickTitle(1);
    EXPECT_EQ(clicked, QStringList{"TX_DESCRICAO"});
    EXPECT_EQ(column(1), (QStringList{"COMPRAS", "ADMINISTRADORES", "BANCOS"})) << "sorting is off by default";

    grid.setTitleSort(true);
    ds.locate("ID_GRUPO", 1);
    clickTitle(1);
    EXPECT_EQ(column(1), (QStringList{"ADMINISTRADORES", "BANCOS", "COMPRAS"}));
    EXPECT_EQ(ds["TX_DESCRICAO"].asString(), "COMPRAS") << "the current row stays current";
    EXPECT_EQ(grid.currentIndex().row(), 2);
    clickTitle(1);
    EXPECT_EQ(column(1), (QStringList{"COMPRAS", "BANCOS", "ADMINISTRADORES"}));
    clickTitle(0);
    EXPECT_EQ(column(0), (QStringList{"1", "2", "3"}));
}

// What the titles need is measured again whenever anything they are
// measured from changes: after each change below the header asks, for each
// title and for itself, what a header of Qt's own measuring afresh asks.
// Where the grid fits its columns (new titles, the rows read again) every
// column is at least that wide.  Back to the first titles and font, the
// measures are those of the start again.
TEST_F(ControlsGrid, TitlesAreMeasuredAgainAsTheyChange)
{
    QHeaderView *h = grid.horizontalHeader();
    const QFont font = grid.font();
    const auto measuredAfresh = [&](bool fitted) {
        QCoreApplication::processEvents();
        QHeaderView fresh(Qt::Horizontal);
        fresh.setModel(grid.model());
        fresh.setFont(h->font());
        fresh.setStyleSheet(grid.styleSheet());
        fresh.setSortIndicatorShown(h->isSortIndicatorShown());
        fresh.setSortIndicator(h->sortIndicatorSection(), h->sortIndicatorOrder());
        QList<int> needs;
        for (int c = 0; c < grid.model()->columnCount(); ++c) {
            needs << fresh.sectionSizeHint(c);
            EXPECT_EQ(h->sectionSizeHint(c), needs.last()) << "column " << c;
            if (fitted) {
                EXPECT_GE(grid.columnWidth(c), needs.last()) << "column " << c;
            }
        }
        EXPECT_EQ(h->sizeHint(), fresh.sizeHint());
        return needs;
    };
    const QList<int> first = measuredAfresh(true);
    struct Step {
        const char *name;
        std::function<void()> change;
        bool fitted, needsChange;
    };
    const Step steps[] = {
        {"other titles, the rows read again",
         [&] {
             grid.setColumns({"ID_GRUPO", "TX_DESCRICAO"}, {"Código do grupo", "Descrição do grupo, bem mais comprida"});
             ASSERT_TRUE(ds.refresh());
         },
         true, true},
        {"a title in bold", [&] { grid.setBoldTitle("TX_DESCRICAO"); }, true, false},
        {"a larger font",
         [&] {
             QFont larger = font;
             larger.setPointSizeF(font.pointSizeF() * 2);
             grid.setFont(larger);
         },
         false, true},
        {"the sort arrow",
         [&] {
             grid.setTitleSort(true);
             clickTitle(1);
             ASSERT_TRUE(h->isSortIndicatorShown());
         },
         false, true},
        {"a style sheet's padding", [&] { grid.setStyleSheet("QHeaderView::section { padding: 0 24px; }"); }, false,
         true},
        {"the first titles and font again",
         [&] {
             grid.setStyleSheet(QString());
             grid.setFont(font);
             grid.setBoldTitle(QString());
             grid.setTitleSort(false);
             h->setSortIndicatorShown(false);
             grid.setColumns({"ID_GRUPO", "TX_DESCRICAO"}, {"Código", "Descrição"});
             ASSERT_TRUE(ds.refresh());
         },
         true, true},
    };
    QList<int> before = first;
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        const QList<int> now = measuredAfresh(step.fitted);
        if (step.needsChange) {
            EXPECT_NE(now, before);
        }
        before = now;
    }
    EXPECT_EQ(before, first);
}

TEST_F(ControlsGrid, ReadOnlyWholeRowVariant)
{
    grid.setReadOnly(true);
    grid.setRowSelect(true);
    const QModelIndex idx = grid.model()->index(1, 1);
    EXPECT_FALSE(grid.model()->flags(idx) & Qt::ItemIsEditable);
    grid.setCurrentIndex(idx);
    EXPECT_EQ(ds.recNo(), 1);
    EXPECT_TRUE(grid.selectionModel()->isRowSelected(1, {}));
    ds.last();
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(ds.state(), DataSetState::Browse);
    EXPECT_EQ(grid.model()->rowCount(), 3);
}

TEST_F(ControlsGrid, CheckColumnStoresSAndN)
{
    ASSERT_TRUE(c->exec("UPDATE SIS_GRUPOS SET TX_DESCRICAO = 'S' WHERE ID_GRUPO = 1"));
    ds.refresh();
    grid.setCheckColumn("TX_DESCRICAO");
    const QModelIndex first = grid.model()->index(0, 1);
    EXPECT_EQ(first.data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(grid.model()->index(1, 1).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    ASSERT_TRUE(grid.model()->setData(first, Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(ds["TX_DESCRICAO"].asString(), "N");
}

} // namespace

// Every column is at least as wide as its title whenever the grid is on the
// screen: at once when its rows are read while it is shown, and as its page
// is brought up when they were read while the page was hidden.
TEST(ControlsGridTitles, ColumnsFitTheirTitlesOnTheScreen)
{
    TestDatabase db;
    ASSERT_DB_OK(db);
    for (const bool paginaVisivel : {true, false}) {
        SCOPED_TRACE(paginaVisivel ? "read while shown" : "read while its page was hidden");
        DataSet ds(&db.connection());
        ds.setSql("SELECT ID_GRUPO, TX_DESCRICAO FROM SIS_GRUPOS ORDER BY ID_GRUPO");
        QTabWidget abas;
        auto *outra = new QWidget;
        auto *grid = new DBGrid;
        abas.addTab(outra, "Outra");
        abas.addTab(grid, "Grade");
        abas.resize(500, 300);
        grid->setDataSource(&ds);
        grid->setColumns({"ID_GRUPO", "TX_DESCRICAO"},
                         {"Código do grupo com um título bem comprido", "Descrição do grupo, título também comprido"});
        abas.setCurrentIndex(paginaVisivel ? 1 : 0);
        abas.show();
        ASSERT_TRUE(ds.open());
        QCoreApplication::processEvents();
        abas.setCurrentIndex(1);
        QCoreApplication::processEvents();
        ASSERT_TRUE(grid->isVisible());
        for (int c = 0; c < 2; ++c)
            EXPECT_GE(grid->columnWidth(c), grid->horizontalHeader()->sectionSizeHint(c)) << c;
    }
}
