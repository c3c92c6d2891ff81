// Lookup combo, combo box with stored values and radio group over users and groups.
#include "db/Abort.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "support/TestDatabase.h"
#include "ui/DBComboBox.h"
#include "ui/DBLookupCombo.h"
#include "ui/DBRadioGroup.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class ControlsLookup : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_DB_OK(db);
        c = &db.connection();
        ASSERT_TRUE(c->exec("INSERT INTO SIS_GRUPOS (ID_GRUPO, TX_DESCRICAO) VALUES (1, 'ADMINISTRADORES')"));
        ASSERT_TRUE(c->exec("INSERT INTO SIS_GRUPOS (ID_GRUPO, TX_DESCRICAO) VALUES (2, 'FINANCEIRO')"));
        ASSERT_TRUE(c->exec("INSERT INTO SIS_USUARIOS (ID_USUARIO, TX_NOME, ID_GRUPO, TP_USUARIO, TP_BLOQUEADA) "
                            "VALUES (1, 'MARIA', 2, 'I', 'J')"));
        groups.setConnection(c);
        groups.setSql("SELECT ID_GRUPO, TX_DESCRICAO FROM SIS_GRUPOS ORDER BY ID_GRUPO");
        groups.setUpdateTable("SIS_GRUPOS");
        users.setConnection(c);
        users.setSql("SELECT * FROM SIS_USUARIOS");
        users.setUpdateTable("SIS_USUARIOS");
        ASSERT_TRUE(groups.open());
        ASSERT_TRUE(users.open());
    }
    static void retype(QLineEdit *e, const QString &text)
    {
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, text);
    }

    TestDatabase db;
    Connection *c = nullptr;
    DataSet groups, users;
};

TEST_F(ControlsLookup, LookupShowsTheListTextAndStoresTheKey)
{
    DBLookupCombo lk;
    lk.setLookup(&groups, "ID_GRUPO", "TX_DESCRICAO");
    lk.setDataSource(&users, "ID_GRUPO");
    EXPECT_EQ(lk.text(), "FINANCEIRO");
    EXPECT_EQ(lk.comboBox()->count(), 2);

    // a pick from the list: the key is stored and the lookup row becomes current
    int changes = 0;
    QObject::connect(&lk, &DBLookupCombo::valueChanged, [&] { ++changes; });
    QTest::keyClick(lk.comboBox(), Qt::Key_Up);
    EXPECT_EQ(users["ID_GRUPO"].asInteger(), 1);
    EXPECT_EQ(users.state(), DataSetState::Edit);
    EXPECT_EQ(groups.recNo(), 0);
    EXPECT_EQ(lk.text(), "ADMINISTRADORES");
    EXPECT_EQ(changes, 1);

    // typing an item's text (any case) stores its key at once
    retype(lk.comboBox()->lineEdit(), "financeiro");
    EXPECT_EQ(users["ID_GRUPO"].asInteger(), 2);
    ASSERT_TRUE(users.post());
    EXPECT_EQ(c->scalar("SELECT ID_GRUPO FROM SIS_USUARIOS WHERE ID_USUARIO = 1").toInt(), 2);

    // emptied and committed: no group
    retype(lk.comboBox()->lineEdit(), "");
    lk.commitText();
    EXPECT_TRUE(users["ID_GRUPO"].isNull());
    users.cancel();
    EXPECT_EQ(lk.text(), "FINANCEIRO");

    // a row the lookup's filter hides keeps its text
    groups.setFilterText("ID_GRUPO = 1");
    groups.setFiltered(true);
    EXPECT_EQ(lk.comboBox()->count(), 1);
    EXPECT_EQ(lk.text(), "FINANCEIRO");
    groups.setFiltered(false);
    EXPECT_EQ(lk.text(), "FINANCEIRO");
}

// A box whose list is read only when the box is first used: until then the
// list stays closed and the box shows the name its own row reads with the key,
// also for a key set in an edit; typing in it reads the list and stores the
// key of the item typed.
TEST_F(ControlsLookup, AListReadOnFirstUseStaysClosedUntilTheBoxIsUsed)
{
    groups.close();
    DataSet named(c);
    named.setSql("SELECT U.*, G.TX_DESCRICAO AS TX_GRUPO FROM SIS_USUARIOS U "
                 "LEFT JOIN SIS_GRUPOS G ON G.ID_GRUPO = U.ID_GRUPO");
    named.setUpdateTable("SIS_USUARIOS");
    named.addDataField("ID_GRUPO").onChange = [&](Field &k) {
        named["TX_GRUPO"].setValue(c->scalar("SELECT TX_DESCRICAO FROM SIS_GRUPOS WHERE ID_GRUPO = ?", {k.value()}));
    };
    ASSERT_TRUE(named.open());
    DBLookupCombo lk;
    lk.setDataSource(&named, "ID_GRUPO");
    lk.setLookup(&groups, "ID_GRUPO", "TX_DESCRICAO");
    lk.setOpenOnUse("TX_GRUPO");
    EXPECT_EQ(lk.text(), "FINANCEIRO");
    ASSERT_TRUE(named.edit());
    named["ID_GRUPO"].setValue(1);
    EXPECT_EQ(lk.text(), "ADMINISTRADORES");
    lk.commitText(); // left without typing
    EXPECT_FALSE(groups.isActive());
    retype(lk.comboBox()->lineEdit(), "financeiro");
    EXPECT_TRUE(groups.isActive());
    EXPECT_EQ(lk.comboBox()->count(), 2);
    EXPECT_EQ(named["ID_GRUPO"].asInteger(), 2);
    EXPECT_EQ(named["TX_GRUPO"].asString(), "FINANCEIRO");
    named.cancel();
}

TEST_F(ControlsLookup, TextNotInTheListIsOfferedToTheWindow)
{
    DBLookupCombo lk;
    lk.setLookup(&groups, "ID_GRUPO", "TX_DESCRICAO");
    lk.setDataSource(&users, "ID_GRUPO");

    QStringList offered;
    bool accept = false;
    lk.onNotInList = [&](const QString &text) {
        offered << text;
        if (!accept) Abort();
        EXPECT_TRUE(c->exec("INSERT INTO SIS_GRUPOS (ID_GRUPO, TX_DESCRICAO) VALUES (3, ?)", {text}));
        groups.refresh();
        return true;
    };
    // refused: the field keeps its value and shows it again
    retype(lk.comboBox()->lineEdit(), "CONTABIL");
    lk.commitText();
    EXPECT_EQ(offered, QStringList{"CONTABIL"});
    EXPECT_EQ(users["ID_GRUPO"].asInteger(), 2);
    EXPECT_EQ(lk.text(), "FINANCEIRO");

    // accepted: the window added the row, and its key is stored
    accept = true;
    retype(lk.comboBox()->lineEdit(), "CONTABIL");
    lk.commitText();
    EXPECT_EQ(users["ID_GRUPO"].asInteger(), 3);
    EXPECT_EQ(lk.text(), "CONTABIL");
    EXPECT_EQ(groups["TX_DESCRICAO"].asString(), "CONTABIL");

    // nothing to offer when the text is the one shown
    offered.clear();
    lk.commitText();
    EXPECT_TRUE(offered.isEmpty());
}

TEST_F(ControlsLookup, UnboundLookupAndAddButton)
{
    DBLookupCombo lk;
    lk.setLookup(&groups, "ID_GRUPO", "TX_DESCRICAO");
    EXPECT_FALSE(lk.addButton()->isVisibleTo(&lk));
    lk.setAddButtonVisible(true);
    EXPECT_TRUE(lk.addButton()->isVisibleTo(&lk));
    int adds = 0;
    QObject::connect(&lk, &DBLookupCombo::addClicked, [&] { ++adds; });
    lk.addButton()->click();
    EXPECT_EQ(adds, 1);

    EXPECT_FALSE(lk.value().isValid());
    lk.pickRow(1);
    EXPECT_EQ(lk.value().toInt(), 2);
    EXPECT_EQ(lk.text(), "FINANCEIRO");
    lk.clear();
    EXPECT_TRUE(lk.text().isEmpty());
}

TEST_F(ControlsLookup, ComboBoxAndRadioGroupStoreTheirValues)
{
    DBComboBox cb;
    cb.setItems({"Administrador\tA", "Interno\tI", "Externo\tE"});
    cb.setDataSource(&users, "TP_USUARIO");
    EXPECT_EQ(cb.currentText(), "Interno");
    QTest::keyClick(&cb, Qt::Key_Down);
    EXPECT_EQ(users["TP_USUARIO"].asString(), "E");
    users["TP_USUARIO"].setAsString("Z");
    EXPECT_EQ(cb.currentIndex(), -1) << "a value the list does not have shows nothing";
    users.cancel();
    EXPECT_EQ(cb.currentText(), "Interno");

    DBRadioGroup rg("Tipo");
    rg.setItems({"Física\tF", "Jurídica\tJ"});
    rg.setDataSource(&users, "TP_BLOQUEADA");
    EXPECT_EQ(rg.itemIndex(), 1);
    rg.button(0)->click();
    EXPECT_EQ(users["TP_BLOQUEADA"].asString(), "F");
    EXPECT_EQ(rg.itemIndex(), 0);
    users.cancel();
    EXPECT_EQ(rg.itemIndex(), 1);

    // unbound, as a choice of a search page
    DBRadioGroup choice;
    choice.setItems({"Nome", "Fantasia", "Código"});
    int changed = -1;
    QObject::connect(&choice, &DBRadioGroup::itemIndexChanged, [&](int i) { changed = i; });
    choice.setItemIndex(2);
    EXPECT_EQ(choice.itemIndex(), 2);
    EXPECT_EQ(changed, 2);
    choice.button(1)->click();
    EXPECT_EQ(choice.itemIndex(), 1);
    EXPECT_EQ(choice.value().toString(), "Fantasia");
}

} // namespace

namespace {

TEST_F(ControlsLookup, TagIsFoundFromThePartThatHasTheFocus)
{
    DBLookupCombo lk;
    DBComboBox cb;
    EXPECT_EQ(lk.tag(), 0);
    lk.setTag(1);
    EXPECT_EQ(lk.property("Tag").toInt(), 1);
    DataControl *owner = DataControl::of(lk.comboBox()->lineEdit());
    ASSERT_EQ(owner, static_cast<DataControl *>(&lk));
    EXPECT_EQ(owner->controlKind(), DataControlKind::LookupCombo);
    EXPECT_EQ(owner->tag(), 1);
    EXPECT_EQ(DataControl::of(&cb)->tag(), 0);
    QWidget plain;
    EXPECT_EQ(DataControl::of(&plain), nullptr);
}

} // namespace
