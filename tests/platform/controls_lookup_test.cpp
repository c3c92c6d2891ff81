// Lookup combo, combo box with stored values and radio group over users and groups.
#include "db/Abort.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "support/Digitacao.h"
#include "support/TestDatabase.h"
#include "ui/Dialogs.h"
#include "ui/DBComboBox.h"
#include "ui/DBLookupCombo.h"
#include "ui/DBRadioGroup.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QTest>
#include <QVBoxLayout>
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

namespace {

// A box on a window of its own, after a line edit the focus starts in, and
// bound to the users read with their group's name; its list is the groups,
// read with the window or when the box is first used.
struct BoxOnAWindow {
    BoxOnAWindow(Connection *c, DataSet &groups, bool readOnUse) : named(c)
    {
        named.setSql("SELECT U.*, G.TX_DESCRICAO AS TX_GRUPO FROM SIS_USUARIOS U "
                     "LEFT JOIN SIS_GRUPOS G ON G.ID_GRUPO = U.ID_GRUPO");
        named.setUpdateTable("SIS_USUARIOS");
        named.addDataField("ID_GRUPO").onChange = [this, c](Field &k) {
            named["TX_GRUPO"].setValue(
                c->scalar("SELECT TX_DESCRICAO FROM SIS_GRUPOS WHERE ID_GRUPO = ?", {k.value()}));
        };
        EXPECT_TRUE(named.open());
        groups.setFiltered(false);
        if (readOnUse) {
            groups.close();
        } else if (!groups.isActive()) {
            EXPECT_TRUE(groups.open());
        }
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(before);
        layout->addWidget(box);
        box->setDataSource(&named, "ID_GRUPO");
        box->setLookup(&groups, "ID_GRUPO", "TX_DESCRICAO");
        if (readOnUse) box->setOpenOnUse("TX_GRUPO");
        window.resize(400, 120);
        Digitacao::ativar(&window);
        before->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
    }
    ~BoxOnAWindow() { named.cancel(); }
    QStringList listed() const
    {
        QStringList rows;
        const QAbstractItemModel *m = box->comboBox()->view()->model();
        for (int r = 0; r < m->rowCount(); ++r) rows << m->index(r, 0).data().toString();
        return rows;
    }
    // Nothing of the box's list is made before it is used.
    bool listMade() const { return !box->comboBox()->findChildren<QAbstractItemView *>().isEmpty(); }

    DataSet named;
    QWidget window;
    QLineEdit *before = new QLineEdit(&window);
    DBLookupCombo *box = new DBLookupCombo(&window);
};

// Before any use the box shows its row's group, drawn as Qt draws an
// editable combo box; its list, made as it first opens (Tab and F4, or a
// click on its arrow), shows the groups with the row's one current, drawn as
// that combo box's list, and a row picked there is stored.
TEST_F(ControlsLookup, ANeverUsedBoxShowsItsNameAndListsItsRowsWhenFirstOpened)
{
    struct Case {
        const char *name;
        bool readOnUse, click;
    };
    for (const Case &k : {Case{"Tab and F4", false, false}, Case{"a click on the arrow", false, true},
                          Case{"list read on use, Tab and F4", true, false},
                          Case{"list read on use, a click on the arrow", true, true}}) {
        SCOPED_TRACE(k.name);
        BoxOnAWindow w(c, groups, k.readOnUse);
        DBLookupCombo *box = w.box;
        QComboBox *combo = box->comboBox();
        EXPECT_EQ(box->text(), "FINANCEIRO");
        EXPECT_EQ(combo->lineEdit()->text(), "FINANCEIRO");
        EXPECT_FALSE(w.listMade());
        EXPECT_EQ(groups.isActive(), !k.readOnUse);

        // drawn as the editable box Qt makes, showing the same name
        auto *reference = new QComboBox;
        w.window.layout()->addWidget(reference);
        reference->setEditable(true);
        reference->addItems({"ADMINISTRADORES", "FINANCEIRO"});
        reference->setCurrentIndex(1);
        QCoreApplication::processEvents();
        ASSERT_EQ(reference->size(), combo->size());
        EXPECT_EQ(combo->grab().toImage(), reference->grab().toImage());
        EXPECT_FALSE(w.listMade());

        if (k.click) {
            QTest::mouseClick(combo, Qt::LeftButton, {}, QPoint(combo->width() - 6, combo->height() / 2));
        } else {
            QTest::keyClick(w.before, Qt::Key_Tab);
            ASSERT_TRUE(combo->hasFocus());
            QTest::keyClick(combo, Qt::Key_F4);
        }
        QAbstractItemView *view = combo->view();
        ASSERT_TRUE(view->isVisible());
        EXPECT_TRUE(groups.isActive());
        EXPECT_EQ(w.listed(), (QStringList{"ADMINISTRADORES", "FINANCEIRO"}));
        EXPECT_EQ(view->currentIndex().row(), 1);
        EXPECT_EQ(box->text(), "FINANCEIRO");
        const QImage list = view->parentWidget()->grab().toImage();
        combo->hidePopup();
        reference->showPopup();
        ASSERT_TRUE(reference->view()->isVisible());
        EXPECT_EQ(list, reference->view()->parentWidget()->grab().toImage());
        reference->hidePopup();

        // a row picked in the list is stored, once
        int changes = 0;
        QObject::connect(box, &DBLookupCombo::valueChanged, [&] { ++changes; });
        combo->showPopup();
        QTest::keyClick(view, Qt::Key_Up);
        QTest::keyClick(view, Qt::Key_Return);
        EXPECT_FALSE(view->isVisible());
        EXPECT_EQ(w.named["ID_GRUPO"].asInteger(), 1);
        EXPECT_EQ(w.named["TX_GRUPO"].asString(), "ADMINISTRADORES");
        EXPECT_EQ(box->text(), "ADMINISTRADORES");
        EXPECT_EQ(changes, 1);
    }
}

// Typed into a box never used before, the text completes from the items the
// list shows (its filter holds), case aside, and the item is stored as the
// box is left; a text no item starts with is told and nothing is stored.
TEST_F(ControlsLookup, TypingIntoANeverUsedBoxCompletesFromItsList)
{
    struct Case {
        const char *name;
        bool readOnUse;
        const char *filter; // of the lookup, before the box is used
        const char *typed, *shown, *selected;
        int stored; // 0: nothing stored, the field keeps FINANCEIRO (2)
        const char *told;
    };
    const Case cases[] = {
        {"completes", false, "", "adm", "admINISTRADORES", "INISTRADORES", 1, ""},
        {"completes, list read on use", true, "", "adm", "admINISTRADORES", "INISTRADORES", 1, ""},
        {"a whole item in other case", false, "", "administradores", "administradores", "", 1, ""},
        {"the list's filter holds", false, "ID_GRUPO = 2", "adm", "adm", "", 0,
         "Nenhum item da lista começa com 'adm'."},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        BoxOnAWindow w(c, groups, k.readOnUse);
        DBLookupCombo *box = w.box;
        if (*k.filter) {
            groups.setFilterText(k.filter);
            groups.setFiltered(true);
        }
        EXPECT_FALSE(w.listMade());
        RecordingResponder told;
        ScopedDialogResponder guard(told);
        Digitacao::digitar(box->comboBox(), QString::fromUtf8(k.typed), Qt::Key_unknown);
        QLineEdit *edit = box->comboBox()->lineEdit();
        EXPECT_EQ(edit->text(), QString::fromUtf8(k.shown));
        EXPECT_EQ(edit->selectedText(), QString::fromUtf8(k.selected));
        EXPECT_FALSE(w.listMade()) << "typing makes no list";
        QTest::keyClick(box->comboBox(), Qt::Key_Tab);
        if (k.stored) {
            EXPECT_EQ(w.named["ID_GRUPO"].asInteger(), k.stored);
            EXPECT_EQ(box->text(), "ADMINISTRADORES");
            EXPECT_EQ(told.count(), 0) << told.texts().join(u'|').toStdString();
        } else {
            EXPECT_EQ(w.named["ID_GRUPO"].asInteger(), 2);
            ASSERT_EQ(told.count(), 1);
            EXPECT_TRUE(told.last().text.endsWith(QString::fromUtf8(k.told))) << told.last().text.toStdString();
            EXPECT_TRUE(box->holdsUnresolvedText());
        }
    }
}

} // namespace
