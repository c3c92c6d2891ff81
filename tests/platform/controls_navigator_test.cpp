// The navigator's hooks, confirmations and buttons, and the incremental search.
#include "db/Abort.h"
#include "db/DataSet.h"
#include "support/TestDatabase.h"
#include "ui/DBNavigator.h"
#include "ui/Dialogs.h"
#include "ui/IncrementalSearch.h"

#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

class ControlsNavigator : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_DB_OK(db);
        c = &db.connection();
        const char *names[] = {"Ana Souza", "José da Silva", "Josefa Lima", "João Pereira", "Érica Antunes"};
        for (int i = 0; i < 5; ++i)
            ASSERT_TRUE(c->exec("INSERT INTO SIS_GRUPOS (ID_GRUPO, TX_DESCRICAO) VALUES (?, ?)",
                                {i + 1, QString::fromUtf8(names[i])}));
        ds.setConnection(c);
        ds.setSql("SELECT * FROM SIS_GRUPOS ORDER BY ID_GRUPO");
        ds.setUpdateTable("SIS_GRUPOS");
        ASSERT_TRUE(ds.open());
        nav.setDataSource(&ds);
    }
    int rows() { return c->scalar("SELECT COUNT(*) FROM SIS_GRUPOS").toInt(); }
    bool enabled(NavButton b) { return nav.button(b)->isEnabled(); }

    TestDatabase db;
    Connection *c = nullptr;
    DataSet ds;
    DBNavigator nav;
};

TEST_F(ControlsNavigator, HooksRunFirstAndAnAbortStopsTheAction)
{
    QList<NavButton> seen;
    bool refuse = true;
    nav.beforeAction = [&](NavButton b) {
        seen << b;
        if (refuse && b == NavButton::Next) Abort();
    };
    EXPECT_FALSE(nav.click(NavButton::Next));
    EXPECT_EQ(ds.recNo(), 0);
    refuse = false;
    nav.button(NavButton::Next)->click(); // a real click goes the same way
    EXPECT_EQ(ds.recNo(), 1);
    EXPECT_EQ(seen, (QList<NavButton>{NavButton::Next, NavButton::Next}));

    // the button's own handler runs after the general hook, and may stop it too
    nav.setHandler(NavButton::Delete, [] { Abort(); });
    EXPECT_FALSE(nav.click(NavButton::Delete));
    EXPECT_EQ(rows(), 5);

    // any other failure of a handler is shown and stops the action
    nav.setHandler(NavButton::Delete, [] { throw std::runtime_error("falhou"); });
    RecordingResponder boxes;
    ScopedDialogResponder guard(boxes);
    EXPECT_FALSE(nav.click(NavButton::Delete));
    EXPECT_EQ(boxes.texts(), QStringList{"falhou"});
    EXPECT_EQ(rows(), 5);

    // a handler that does the work itself and aborts replaces the action
    nav.setHandler(NavButton::Insert, [&] {
        ds.append();
        Abort();
    });
    EXPECT_FALSE(nav.click(NavButton::Insert));
    EXPECT_EQ(ds.state(), DataSetState::Insert);
    EXPECT_EQ(ds.recNo(), 5) << "appended at the end, not inserted at the current row";
}

TEST_F(ControlsNavigator, ConfirmationsGivenByTheCaller)
{
    RecordingResponder boxes;
    ScopedDialogResponder guard(boxes);
    EXPECT_TRUE(nav.click(NavButton::Delete)) << "no confirmation unless one is given";
    EXPECT_EQ(rows(), 4);
    EXPECT_EQ(boxes.count(), 0);

    nav.setConfirmDelete("Deseja apagar este registro?");
    boxes.answerNo().answerYes();
    EXPECT_FALSE(nav.click(NavButton::Delete));
    EXPECT_EQ(rows(), 4);
    EXPECT_TRUE(nav.click(NavButton::Delete));
    EXPECT_EQ(rows(), 3);
    EXPECT_EQ(boxes.texts(), (QStringList{"Deseja apagar este registro?", "Deseja apagar este registro?"}));

    nav.setConfirmCancel("Deseja cancelar as modificações?");
    ASSERT_TRUE(nav.click(NavButton::Edit));
    boxes.answerNo().answerYes();
    EXPECT_FALSE(nav.click(NavButton::Cancel));
    EXPECT_EQ(ds.state(), DataSetState::Edit);
    EXPECT_TRUE(nav.click(NavButton::Cancel));
    EXPECT_EQ(ds.state(), DataSetState::Browse);
}

TEST_F(ControlsNavigator, ButtonsFollowTheDataSet)
{
    EXPECT_FALSE(enabled(NavButton::First));
    EXPECT_FALSE(enabled(NavButton::Prior));
    EXPECT_TRUE(enabled(NavButton::Next));
    EXPECT_FALSE(enabled(NavButton::Post));
    nav.click(NavButton::Last);
    EXPECT_TRUE(enabled(NavButton::Prior));
    EXPECT_FALSE(enabled(NavButton::Next));

    nav.click(NavButton::Edit);
    EXPECT_TRUE(enabled(NavButton::Post));
    EXPECT_TRUE(enabled(NavButton::Cancel));
    EXPECT_FALSE(enabled(NavButton::Edit));
    EXPECT_TRUE(enabled(NavButton::First)) << "moves stay offered while editing (windows refuse them)";
    ds["TX_DESCRICAO"].setAsString("Outro");
    EXPECT_TRUE(nav.click(NavButton::Post));
    EXPECT_EQ(c->scalar("SELECT TX_DESCRICAO FROM SIS_GRUPOS WHERE ID_GRUPO = 5").toString(), "Outro");

    ds.setReadOnly(true);
    nav.updateButtons();
    EXPECT_FALSE(enabled(NavButton::Insert));
    EXPECT_FALSE(enabled(NavButton::Delete));
    EXPECT_TRUE(enabled(NavButton::Refresh));
    ds.close();
    for (NavButton b : {NavButton::First, NavButton::Next, NavButton::Insert, NavButton::Refresh})
        EXPECT_FALSE(enabled(b));
}

TEST_F(ControlsNavigator, IncrementalSearchIsBlindToCaseAndAccents)
{
    IncrementalSearch search;
    search.setDataSource(&ds, "TX_DESCRICAO");
    struct Case { const char *typed; const char *found; };
    const Case cases[] = {
        {"jose", "José da Silva"}, {"JOSEF", "Josefa Lima"}, {"joao", "João Pereira"},
        {"erica", "Érica Antunes"}, {"a", "Ana Souza"},     {"zzz", "Ana Souza"}, // not found: stays
    };
    for (const Case &k : cases) {
        search.clear();
        QTest::keyClicks(&search, QString::fromUtf8(k.typed));
        EXPECT_EQ(ds["TX_DESCRICAO"].asString(), QString::fromUtf8(k.found)) << k.typed;
    }

    // showing the matched text: the rest is selected, and deleting does not complete again
    search.setShowMatchText(true);
    search.clear();
    QTest::keyClicks(&search, "jos");
    EXPECT_EQ(search.text(), QString::fromUtf8("José da Silva"));
    EXPECT_EQ(search.selectedText(), QString::fromUtf8("é da Silva"));
    QTest::keyClicks(&search, "ef");
    EXPECT_EQ(search.text(), "Josefa Lima");
    QTest::keyClick(&search, Qt::Key_Backspace);
    EXPECT_EQ(search.text(), "Josef");
    EXPECT_EQ(ds["TX_DESCRICAO"].asString(), "Josefa Lima");
}

} // namespace
