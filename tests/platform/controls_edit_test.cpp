// Bound edits, check box and date picker over a payables row.
#include "db/DataSet.h"
#include "support/TestDatabase.h"
#include "ui/DBCheckBox.h"
#include "ui/DBDateEdit.h"
#include "ui/DBEdit.h"
#include "ui/DBImage.h"
#include "ui/DBMemo.h"
#include "ui/DBNavigator.h"
#include "ui/Dialogs.h"

#include <QApplication>
#include <QBuffer>
#include <QCalendarWidget>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

class ControlsEdit : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_DB_OK(db);
        c = &db.connection();
        ASSERT_TRUE(c->exec("INSERT INTO ORV_PAGAMENTOS (ID_PAGAMENTO, TX_REFERENCIA, VL_DOCUMENTO, TP_CUSTO, "
                            "DT_VENCIMENTO, PR_BOLETO_JUROS) VALUES (1, 'REF', 1234.56, 'N', ?, 12.5)",
                            {QDateTime(QDate(2024, 3, 15), QTime(10, 30))}));
        ASSERT_TRUE(c->exec("INSERT INTO ORV_PAGAMENTOS (ID_PAGAMENTO, TX_REFERENCIA, TP_CUSTO) "
                            "VALUES (2, 'OUTRA', 'S')"));
        ds.setConnection(c);
        ds.setSql("SELECT * FROM ORV_PAGAMENTOS ORDER BY ID_PAGAMENTO");
        ds.setUpdateTable("ORV_PAGAMENTOS");
    }
    QVariant stored(const QString &column, int id = 1)
    {
        return c->scalar("SELECT " + column + " FROM ORV_PAGAMENTOS WHERE ID_PAGAMENTO = ?", {id});
    }
    // Types over the whole text, as a user who selects it first.
    static void retype(QLineEdit &e, const QString &text)
    {
        e.selectAll();
        QTest::keyClick(&e, Qt::Key_Backspace);
        QTest::keyClicks(&e, text);
    }

    TestDatabase db;
    Connection *c = nullptr;
    DataSet ds;
};

TEST_F(ControlsEdit, LineEditRefusesTextLongerThanTheColumnAndWritesAsTheUserTypes)
{
    DBLineEdit e;
    e.setDataSource(&ds, "TX_REFERENCIA");
    EXPECT_TRUE(e.QLineEdit::isReadOnly()) << "closed DataSet";
    ASSERT_TRUE(ds.open());
    EXPECT_EQ(e.text(), "REF");
    EXPECT_FALSE(e.QLineEdit::isReadOnly());

    QString seenByBeforePost;
    ds.beforePost = [&](DataSet &d) { seenByBeforePost = d["TX_REFERENCIA"].asString(); };
    // nothing typed is cut: the text longer than the column stays as typed and the post says why
    retype(e, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ(ds.state(), DataSetState::Edit) << "typing puts the DataSet in edit";
    EXPECT_EQ(e.text(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    {
        RecordingResponder r(nullptr, false);
        ScopedDialogResponder escopo(r);
        EXPECT_FALSE(ds.post());
        EXPECT_EQ(r.texts(), QStringList{"O texto tem mais de 20 caracteres."});
        EXPECT_EQ(ds.state(), DataSetState::Edit);
    }
    retype(e, "ABCDEFGHIJKLMNOPQRST");
    ASSERT_TRUE(ds.post());
    EXPECT_EQ(seenByBeforePost, "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(stored("TX_REFERENCIA").toString(), "ABCDEFGHIJKLMNOPQRST");

    // the control follows moves and cancels
    ds.next();
    EXPECT_EQ(e.text(), "OUTRA");
    retype(e, "X");
    ds.cancel();
    EXPECT_EQ(e.text(), "OUTRA");

    // clearing the text empties the column
    retype(e, "");
    ASSERT_TRUE(ds.post());
    EXPECT_TRUE(stored("TX_REFERENCIA", 2).isNull());
}

TEST_F(ControlsEdit, LineEditCaseReadOnlyAndAutoEdit)
{
    ASSERT_TRUE(ds.open());
    DBLineEdit e;
    e.setCharCase(DBLineEdit::CharCase::Upper);
    e.setDataSource(&ds, "TX_REFERENCIA");
    retype(e, "abc");
    EXPECT_EQ(ds["TX_REFERENCIA"].asString(), "ABC");
    ds.cancel();

    // read-only by the control, the field or the DataSet: typing changes nothing
    const auto typingIsRefused = [&](const char *why) {
        retype(e, "ZZZ");
        EXPECT_EQ(ds.state(), DataSetState::Browse) << why;
        EXPECT_EQ(e.text(), "REF") << why;
    };
    e.setReadOnly(true);
    typingIsRefused("control read-only");
    e.setReadOnly(false);
    ds["TX_REFERENCIA"].setReadOnly(true);
    typingIsRefused("field read-only");
    ds["TX_REFERENCIA"].setReadOnly(false);

    // without autoEdit the user types only after someone started the edit
    e.setAutoEdit(false);
    typingIsRefused("no autoEdit in browse");
    ASSERT_TRUE(ds.edit());
    retype(e, "ok");
    EXPECT_EQ(ds["TX_REFERENCIA"].asString(), "OK");
}

TEST_F(ControlsEdit, CheckBoxStoresSAndN)
{
    ASSERT_TRUE(ds.open());
    DBCheckBox cb("Custo");
    cb.setDataSource(&ds, "TP_CUSTO");
    EXPECT_FALSE(cb.isChecked());
    cb.click();
    EXPECT_EQ(ds["TP_CUSTO"].asString(), "S");
    cb.click();
    EXPECT_EQ(ds["TP_CUSTO"].asString(), "N");
    cb.click();
    ASSERT_TRUE(ds.post());
    EXPECT_EQ(stored("TP_CUSTO").toString(), "S");
    ds.next();
    EXPECT_TRUE(cb.isChecked());

    // other stored values, and a value that is neither shows unticked
    cb.setValues("1", "0");
    EXPECT_FALSE(cb.isChecked());
    cb.click();
    EXPECT_EQ(ds["TP_CUSTO"].asString(), "1");
    ds.cancel();

    // read-only: a click does not tick
    cb.setValues("S", "N");
    cb.setReadOnly(true);
    cb.click();
    EXPECT_TRUE(cb.isChecked());
    EXPECT_EQ(ds.state(), DataSetState::Browse);
}

TEST_F(ControlsEdit, CurrencyEditShowsAndReadsBrazilianAmounts)
{
    struct Case { const char *text; std::optional<double> value; };
    const Case cases[] = {
        {"1.234,56", 1234.56}, {"1234,56", 1234.56}, {"1234.56", 1234.56}, {"1.234.567,8", 1234567.8},
        {"-0,5", -0.5},        {"12,50 %", 12.5},   {"abc", std::nullopt}, {"-", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case &k : cases) {
        const auto got = DBCurrencyEdit::parse(k.text, " %");
        ASSERT_EQ(got.has_value(), k.value.has_value()) << k.text;
        if (k.value) {
            EXPECT_DOUBLE_EQ(got->toDouble(), *k.value) << k.text;
        }
    }

    ASSERT_TRUE(ds.open());
    DBCurrencyEdit e;
    e.setDataSource(&ds, "VL_DOCUMENTO");
    EXPECT_EQ(e.text(), "1.234,56");
    retype(e, "9.876,5");
    EXPECT_DOUBLE_EQ(ds["VL_DOCUMENTO"].asFloat(), 9876.5);
    e.reload();
    EXPECT_EQ(e.text(), "9.876,50");
    // a place more than the edit keeps is never rounded away: the text is not
    // written (the field keeps what was last typed that it can hold)
    retype(e, "1,235");
    EXPECT_DOUBLE_EQ(ds["VL_DOCUMENTO"].asFloat(), 1.23);
    EXPECT_TRUE(e.hasUnreadableText());
    // a rate keeps four places, shown with two at least
    DBPercentEdit taxa;
    taxa.setDataSource(&ds, "PR_BOLETO_JUROS");
    retype(taxa, "0,0333");
    EXPECT_DOUBLE_EQ(ds["PR_BOLETO_JUROS"].asFloat(), 0.0333);
    taxa.reload();
    EXPECT_EQ(taxa.text(), "0,0333 %");
    retype(taxa, "2");
    taxa.reload();
    EXPECT_EQ(taxa.text(), "2,00 %");
    retype(e, "");
    EXPECT_TRUE(ds["VL_DOCUMENTO"].isNull());
    ds.cancel();

    e.setDecimals(4);
    EXPECT_EQ(e.text(), "1.234,5600");

    DBPercentEdit p;
    p.setDataSource(&ds, "PR_BOLETO_JUROS");
    EXPECT_EQ(p.text(), "12,50 %");

    // unbound, as filter forms use it
    DBCurrencyEdit filter;
    EXPECT_TRUE(filter.isEmpty());
    retype(filter, "2.500,00");
    EXPECT_EQ(filter.currency(), Currency::fromString("2500").value());
}

TEST_F(ControlsEdit, DatePickerWritesWholeDatesAndKeepsTheTime)
{
    ASSERT_TRUE(ds.open());
    DBDateEdit e;
    e.setDataSource(&ds, "DT_VENCIMENTO");
    EXPECT_EQ(e.text(), "15/03/2024");

    e.setCursorPosition(0);
    QTest::keyClicks(&e, "01042024");
    EXPECT_EQ(ds["DT_VENCIMENTO"].asDateTime(), QDateTime(QDate(2024, 4, 1), QTime(10, 30)));

    // not a date yet (or never): nothing written
    e.setCursorPosition(0);
    QTest::keyClicks(&e, "3102");
    EXPECT_EQ(e.text(), "31/02/2024");
    EXPECT_EQ(ds["DT_VENCIMENTO"].asDate(), QDate(2024, 4, 1));
    e.reload();
    EXPECT_EQ(e.text(), "01/04/2024");

    // emptied: no date
    e.selectAll();
    QTest::keyClick(&e, Qt::Key_Delete);
    EXPECT_TRUE(ds["DT_VENCIMENTO"].isNull());
    ASSERT_TRUE(ds.post());
    EXPECT_TRUE(stored("DT_VENCIMENTO").isNull());

    // the calendar writes the day picked
    e.showCalendar();
    ASSERT_NE(e.calendar(), nullptr);
    emit e.calendar()->clicked(QDate(2025, 1, 31));
    EXPECT_EQ(e.calendar(), nullptr);
    EXPECT_EQ(ds["DT_VENCIMENTO"].asDate(), QDate(2025, 1, 31));
    EXPECT_EQ(e.text(), "31/01/2025");
}

TEST_F(ControlsEdit, MaskEditWritesWithOrWithoutTheLiterals)
{
    ASSERT_TRUE(ds.open());
    DBMaskEdit e;
    e.setDataSource(&ds, "TX_REFERENCIA");
    e.setEditMask("#####-###");
    e.setCursorPosition(0);
    QTest::keyClicks(&e, "12345678");
    EXPECT_EQ(ds["TX_REFERENCIA"].asString(), "12345-678");

    e.setEditMask("#####-###;0;_");
    e.setCursorPosition(0);
    QTest::keyClicks(&e, "87654321");
    EXPECT_EQ(ds["TX_REFERENCIA"].asString(), "87654321");
    e.reload();
    EXPECT_EQ(e.text(), "87654-321");

    e.selectAll();
    QTest::keyClick(&e, Qt::Key_Delete);
    EXPECT_TRUE(ds["TX_REFERENCIA"].isNull());
}

TEST_F(ControlsEdit, LeavingShowsTheFieldAgainAndMemoWrites)
{
    ASSERT_TRUE(ds.open());
    QWidget w;
    auto *layout = new QVBoxLayout(&w);
    auto *date = new DBDateEdit;
    auto *amount = new DBPercentEdit;
    auto *memo = new DBMemo;
    layout->addWidget(date);
    layout->addWidget(amount);
    layout->addWidget(memo);
    date->setDataSource(&ds, "DT_VENCIMENTO");
    amount->setDataSource(&ds, "PR_BOLETO_JUROS");
    memo->setDataSource(&ds, "TL_OBSERVACAO");
    int exits = 0;
    QObject::connect(date, &DBDateEdit::exited, [&] { ++exits; });
    w.show();
    QApplication::setActiveWindow(&w);

    amount->setFocus();
    exits = 0;
    EXPECT_EQ(amount->text(), "12,50") << "no suffix while typing";
    date->setFocus();
    EXPECT_EQ(amount->text(), "12,50 %");
    // a complete date typed is written; leaving shows it again
    date->setCursorPosition(0);
    QTest::keyClicks(date, "16");
    memo->setFocus();
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(date->text(), "16/03/2024");
    EXPECT_EQ(ds["DT_VENCIMENTO"].asDate(), QDate(2024, 3, 16));

    QTest::keyClicks(memo, "linha 1");
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, "linha 2");
    ASSERT_TRUE(ds.post());
    EXPECT_EQ(stored("TL_OBSERVACAO").toString(), "linha 1\nlinha 2");
}

// An amount box refuses, as they are typed, the keys that would make its text
// no amount, so what it shows is what was written; bound or not.
TEST_F(ControlsEdit, AnAmountBoxRefusesKeysThatMakeItNoAmount)
{
    ASSERT_TRUE(ds.open());
    QWidget w;
    auto *layout = new QVBoxLayout(&w);
    auto *amount = new DBCurrencyEdit;
    auto *unbound = new DBCurrencyEdit;
    auto *positive = new DBCurrencyEdit;
    auto *percent = new DBPercentEdit;
    auto *other = new DBLineEdit;
    for (QWidget *e : std::initializer_list<QWidget *>{amount, unbound, positive, percent, other}) layout->addWidget(e);
    amount->setDataSource(&ds, "VL_DOCUMENTO");
    // a fee: declared never below zero
    positive->setDataSource(&ds, "VL_BOLETO_TAXA");
    w.show();
    QApplication::setActiveWindow(&w);

    const struct {
        DBCurrencyEdit *edit;
        const char *typed;
        const char *shown;
        double value;
    } cases[] = {
        {amount, "abc12x", "12", 12},
        {amount, "12,5x", "12,5", 12.5},
        {amount, "1,2,3", "1,23", 1.23},
        {amount, "-7,5", "-7,5", -7.5},
        {unbound, "12,5x", "12,5", 12.5},
        {unbound, "-x3", "-3", -3},
        {positive, "4a", "4", 4},
        {percent, "2,5%x", "2,5%", 2.5},
    };
    RecordingResponder box;
    ScopedDialogResponder guard(box);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        c.edit->setFocus();
        ASSERT_TRUE(c.edit->hasFocus());
        c.edit->selectAll();
        QTest::keyClick(c.edit, Qt::Key_Delete);
        QTest::keyClicks(c.edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(c.edit->text(), QString::fromLatin1(c.shown));
        EXPECT_FALSE(c.edit->hasUnreadableText());
        EXPECT_DOUBLE_EQ(c.edit->value().toDouble(), c.value);
        other->setFocus();
    }
    EXPECT_EQ(box.count(), 0) << box.texts().join(u'|').toStdString();
    EXPECT_DOUBLE_EQ(ds["VL_DOCUMENTO"].asFloat(), -7.5);
}

// Text that is no date is neither written nor dropped: leaving the box keeps
// it and says why; the field keeps its value.
TEST_F(ControlsEdit, TextThatIsNoValueIsKeptAndReportedOnLeaving)
{
    ASSERT_TRUE(ds.open());
    QWidget w;
    auto *layout = new QVBoxLayout(&w);
    auto *date = new DBDateEdit;
    auto *amount = new DBCurrencyEdit;
    auto *positive = new DBCurrencyEdit;
    auto *other = new DBLineEdit;
    for (QWidget *e : std::initializer_list<QWidget *>{date, amount, positive, other}) layout->addWidget(e);
    date->setDataSource(&ds, "DT_VENCIMENTO");
    amount->setDataSource(&ds, "VL_DOCUMENTO");
    positive->setDataSource(&ds, "VL_BOLETO_TAXA");
    positive->setAccessibleName(QStringLiteral("Valor Pago"));
    w.show();
    QApplication::setActiveWindow(&w);

    const struct {
        DBLineEdit *edit;
        const char *typed;
        const char *shown;
        const char *message;
    } cases[] = {
        {date, "31022027", "31/02/2027", "'31/02/2027' não é uma data válida."},
        {date, "0103", "01/03/    ", "'01/03/' não é uma data válida."},
        // never rounded, never turned into its opposite: named by the box
        {amount, "10,555", "10,555", "O valor tem mais de duas casas decimais."},
        {positive, "-4", "-4", "Valor Pago: O valor não pode ser negativo."},
        {positive, "4,001", "4,001", "Valor Pago: O valor tem mais de duas casas decimais."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        RecordingResponder box;
        box.answerOk();
        ScopedDialogResponder guard(box);
        c.edit->setFocus();
        ASSERT_TRUE(c.edit->hasFocus());
        c.edit->selectAll();
        QTest::keyClick(c.edit, Qt::Key_Delete);
        c.edit->setCursorPosition(0);
        QTest::keyClicks(c.edit, QString::fromLatin1(c.typed));
        other->setFocus();
        ASSERT_EQ(box.count(), 1) << box.texts().join(u'|').toStdString();
        EXPECT_EQ(box.last().kind, DialogKind::Error);
        EXPECT_EQ(box.last().text, QString::fromUtf8(c.message));
        EXPECT_EQ(c.edit->displayText(), QString::fromLatin1(c.shown)) << "the text typed stays";
        EXPECT_TRUE(c.edit->hasUnreadableText());
        // coming back to it keeps it too, for the user to mend; leaving it
        // unmended says so again
        box.answerOk();
        c.edit->setFocus();
        EXPECT_EQ(c.edit->displayText(), QString::fromLatin1(c.shown));
        other->setFocus();
        EXPECT_EQ(box.count(), 2);
    }
    // nothing that was not a date reached the row
    EXPECT_TRUE(ds["DT_VENCIMENTO"].isNull());

    // mended, the value is written and nothing is said
    RecordingResponder none;
    ScopedDialogResponder guard(none);
    date->setFocus();
    date->selectAll();
    QTest::keyClick(date, Qt::Key_Delete);
    date->setCursorPosition(0);
    QTest::keyClicks(date, "28022027");
    other->setFocus();
    EXPECT_EQ(none.count(), 0);
    EXPECT_EQ(ds["DT_VENCIMENTO"].asDate(), QDate(2027, 2, 28));
    EXPECT_EQ(date->text(), "28/02/2027");
    // another row shows its own value, whatever was left typed before
    amount->setFocus();
    QTest::keyClicks(amount, "x");
    ds.cancel();
    EXPECT_EQ(amount->text(), "1.234,56");
}

// Before a run, a window asks its unbound boxes (filters): the first whose
// text is no date or no amount says so, keeps its text and takes the focus,
// and the run stops; empty or readable boxes pass, and bound or hidden boxes
// are not asked.
TEST_F(ControlsEdit, UnboundBoxesThatDoNotReadStopARun)
{
    ASSERT_TRUE(ds.open());
    QWidget w;
    auto *layout = new QVBoxLayout(&w);
    auto *inicio = new DBDateEdit;
    auto *valor = new DBCurrencyEdit;
    auto *ligada = new DBDateEdit;
    auto *oculta = new DBDateEdit;
    auto *other = new DBLineEdit;
    for (QWidget *e : std::initializer_list<QWidget *>{inicio, valor, ligada, oculta, other}) layout->addWidget(e);
    ligada->setDataSource(&ds, "DT_VENCIMENTO");
    w.show();
    QApplication::setActiveWindow(&w);
    oculta->hide();

    const struct {
        const char *data, *valor;
        DBLineEdit *recusada;
        const char *mensagem;
    } cases[] = {
        {"31/02/2027", "", inicio, "'31/02/2027' não é uma data válida."},
        {"01/03/", "12", inicio, "'01/03/' não é uma data válida."},
        {"28/02/2027", "12,5x", valor, "'12,5x' não é um valor válido."},
        {"28/02/2027", "1.234,56", nullptr, nullptr},
        {"", "", nullptr, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.data);
        RecordingResponder box;
        ScopedDialogResponder guard(box);
        // (leaving the box the last case refused says so again)
        box.answerOk();
        other->setFocus();
        box.clear();
        box.answerOk();
        // text the boxes were given, readable or not, written nowhere
        inicio->setText(QString::fromLatin1(c.data));
        valor->setText(QString::fromLatin1(c.valor));
        ligada->setText(QStringLiteral("99/99/9999"));
        oculta->setText(QStringLiteral("99/99/9999"));
        const QString mostrado = c.recusada ? c.recusada->displayText() : QString();
        EXPECT_EQ(confirmTypedValues(&w), c.recusada == nullptr);
        EXPECT_EQ(confirmTypedValues({inicio, valor}), c.recusada == nullptr);
        if (!c.recusada) {
            EXPECT_EQ(box.count(), 0) << box.texts().join(u'|').toStdString();
            continue;
        }
        EXPECT_EQ(box.texts(), (QStringList{QString::fromUtf8(c.mensagem), QString::fromUtf8(c.mensagem)}));
        EXPECT_EQ(box.last().kind, DialogKind::Error);
        EXPECT_TRUE(c.recusada->hasFocus());
        EXPECT_EQ(c.recusada->displayText(), mostrado) << "the text stays for the user to mend";
    }
}

// A click into an empty masked box, wherever it lands, starts typing at the
// first position; a click into a box already typed in moves the cursor there.
TEST_F(ControlsEdit, AClickIntoAnEmptyMaskStartsAtItsFirstPosition)
{
    QWidget w;
    auto *layout = new QVBoxLayout(&w);
    auto *cnpj = new DBMaskEdit;
    auto *date = new DBDateEdit;
    layout->addWidget(cnpj);
    layout->addWidget(date);
    cnpj->setEditMask("##.###.###/####-##");
    cnpj->setMinimumWidth(300);
    w.show();
    QApplication::setActiveWindow(&w);

    const QPoint middle(cnpj->width() / 2, cnpj->height() / 2);
    QTest::mouseClick(cnpj, Qt::LeftButton, {}, middle);
    ASSERT_TRUE(cnpj->hasFocus());
    EXPECT_EQ(cnpj->cursorPosition(), 0);
    QTest::keyClicks(cnpj, "11222333000181");
    EXPECT_EQ(cnpj->text(), "11.222.333/0001-81");
    EXPECT_EQ(cnpj->value().toString(), "11.222.333/0001-81");

    QTest::mouseClick(date, Qt::LeftButton, {}, QPoint(date->width() / 2, date->height() / 2));
    ASSERT_TRUE(date->hasFocus());
    QTest::keyClicks(date, "05012027");
    EXPECT_EQ(date->date(), QDate(2027, 1, 5));

    // typed in already: the click places the cursor where it lands
    QTest::mouseClick(cnpj, Qt::LeftButton, {}, middle);
    EXPECT_GT(cnpj->cursorPosition(), 0);
}

// Typed text that is no value stops every post of the row it was typed for:
// the DataSet's own post (a window's, a rule's), a move that posts, and the
// navigator's.  Each says the box's own message, gives the box the focus,
// keeps the text and writes nothing; mended, the row posts.
TEST_F(ControlsEdit, TypedTextThatIsNoValueStopsEveryPostOfItsRow)
{
    ASSERT_TRUE(ds.open());
    QWidget w;
    auto *layout = new QVBoxLayout(&w);
    auto *date = new DBDateEdit;
    auto *cep = new DBMaskEdit;
    auto *other = new DBLineEdit;
    auto *nav = new DBNavigator;
    for (QWidget *e : std::initializer_list<QWidget *>{date, cep, other, nav}) layout->addWidget(e);
    date->setDataSource(&ds, "DT_VENCIMENTO");
    cep->setEditMask("#####-###");
    cep->setDataSource(&ds, "CD_CREDITO");
    other->setDataSource(&ds, "TX_DESCRICAO");
    nav->setDataSource(&ds);
    w.show();
    QApplication::setActiveWindow(&w);

    const struct {
        DBLineEdit *box;
        const char *typed, *message;
    } cases[] = {
        {date, "31022027", "'31/02/2027' não é uma data válida."},
        {date, "29022027", "'29/02/2027' não é uma data válida."},
        {date, "00132027", "'00/13/2027' não é uma data válida."},
        {cep, "0131010", "'01310-10' está incompleto."},
    };
    const struct {
        const char *path;
        std::function<bool()> save;
    } paths[] = {
        {"post", [&] { return ds.post(); }},
        {"move", [&] { return ds.next() && ds.recNo() == 1; }},
        {"navigator", [&] { return nav->click(NavButton::Post); }},
    };
    for (const auto &c : cases) {
        for (const auto &p : paths) {
            SCOPED_TRACE(std::string(c.typed) + " " + p.path);
            ASSERT_TRUE(ds.first());
            RecordingResponder box;
            box.answerOk();
            ScopedDialogResponder guard(box);
            other->setFocus();
            QTest::keyClicks(other, "X");  // the row in edit, something else changed
            ASSERT_TRUE(ds.isEditing());
            QTest::keyClick(other, Qt::Key_Tab);
            if (c.box == cep) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), c.box);
            c.box->selectAll();
            QTest::keyClick(c.box, Qt::Key_Delete);
            c.box->setCursorPosition(0);
            QTest::keyClicks(c.box, QString::fromLatin1(c.typed));
            other->setFocus();  // leaving says so once
            box.clear();
            box.answerOk();

            EXPECT_FALSE(p.save());
            EXPECT_EQ(box.texts(), QStringList{QString::fromUtf8(c.message)});
            EXPECT_EQ(QApplication::focusWidget(), c.box);
            EXPECT_EQ(ds.recNo(), 0);
            EXPECT_TRUE(ds.isEditing());
            EXPECT_TRUE(c.box->hasUnreadableText()) << "the text stays for the user to mend";
            EXPECT_EQ(stored("TX_DESCRICAO").toString(), QString()) << "nothing written";
            EXPECT_EQ(stored("DT_VENCIMENTO").toDate(), QDate(2024, 3, 15));
            EXPECT_TRUE(stored("CD_CREDITO").isNull());
            ds.cancel();
        }
    }
    // mended, it posts and nothing is said
    RecordingResponder none;
    ScopedDialogResponder guard(none);
    date->setFocus();
    date->selectAll();
    QTest::keyClick(date, Qt::Key_Delete);
    date->setCursorPosition(0);
    QTest::keyClicks(date, "28022027");
    ASSERT_TRUE(ds.isEditing());
    EXPECT_TRUE(ds.post());
    EXPECT_EQ(none.count(), 0) << none.texts().join(u'|').toStdString();
    EXPECT_EQ(stored("DT_VENCIMENTO").toDate(), QDate(2027, 2, 28));
}

// Entering an empty masked box with Tab and typing gives what was typed, as
// entering it with the mouse does: the cursor starts at the first place and
// no key is lost.  A value left incomplete is reported, never kept cut.
TEST_F(ControlsEdit, KeysTypedAfterTabLandWhereTyped)
{
    ASSERT_TRUE(ds.open());
    QWidget w;
    auto *layout = new QVBoxLayout(&w);
    auto *first = new DBLineEdit;
    auto *date = new DBDateEdit;
    auto *bound = new DBDateEdit;
    auto *cpf = new DBMaskEdit;
    auto *cnpj = new DBMaskEdit;
    auto *cep = new DBMaskEdit;
    auto *phone = new DBLineEdit;
    auto *last = new DBLineEdit;
    for (QWidget *e : std::initializer_list<QWidget *>{first, date, bound, cpf, cnpj, cep, phone, last})
        layout->addWidget(e);
    cpf->setEditMask("###.###.###-##");
    cnpj->setEditMask("!!.!!!.!!!/!!!!-##");
    cep->setEditMask("#####-###");
    ASSERT_TRUE(ds.next());  // the row without a due date
    bound->setDataSource(&ds, "DT_VENCIMENTO");
    w.show();
    QApplication::setActiveWindow(&w);
    RecordingResponder box;
    ScopedDialogResponder guard(box);

    const struct {
        DBLineEdit *box;
        const char *typed, *shown;
    } cases[] = {
        {date, "05012027", "05/01/2027"},     {bound, "31122026", "31/12/2026"},
        {cpf, "52998224725", "529.982.247-25"}, {cnpj, "11222333000181", "11.222.333/0001-81"},
        {cep, "01310100", "01310-100"},       {phone, "1133334444", "1133334444"},
    };
    first->setFocus();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), c.box);
        QTest::keyClicks(c.box, QString::fromLatin1(c.typed));
        EXPECT_EQ(c.box->text(), QString::fromLatin1(c.shown));
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(box.count(), 0) << box.texts().join(u'|').toStdString();
    EXPECT_EQ(date->date(), QDate(2027, 1, 5));
    EXPECT_EQ(ds["DT_VENCIMENTO"].asDate(), QDate(2026, 12, 31));
    EXPECT_EQ(cpf->value().toString(), "529.982.247-25");
    EXPECT_EQ(cnpj->value().toString(), "11.222.333/0001-81");
    EXPECT_EQ(cep->value().toString(), "01310-100");
    EXPECT_EQ(phone->value().toString(), "1133334444");

    // a CEP left short is reported like an impossible date, and not kept cut
    box.answerOk();
    cep->setFocus();
    cep->selectAll();
    QTest::keyClick(cep, Qt::Key_Delete);
    cep->setCursorPosition(0);
    QTest::keyClicks(cep, "0131010");
    last->setFocus();
    EXPECT_EQ(box.texts(), QStringList{QString::fromUtf8("'01310-10' está incompleto.")});
    EXPECT_TRUE(cep->value().isNull());
}

TEST_F(ControlsEdit, ImageShowsAndWritesTheBlob)
{
    ASSERT_TRUE(c->exec("INSERT INTO SIS_EMPRESA (ID_EMPRESA) VALUES (1)"));
    DataSet company(c);
    company.setSql("SELECT ID_EMPRESA, BL_LOGOMARCA FROM SIS_EMPRESA");
    company.setUpdateTable("SIS_EMPRESA");
    ASSERT_TRUE(company.open());
    DBImage img;
    img.setDataSource(&company, "BL_LOGOMARCA");
    EXPECT_TRUE(img.image().isNull());

    QImage picture(8, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    EXPECT_FALSE(img.setBytes("not a picture"));
    EXPECT_EQ(company.state(), DataSetState::Browse);
    ASSERT_TRUE(img.setBytes(png));
    EXPECT_EQ(img.image().size(), QSize(8, 4));
    ASSERT_TRUE(company.post());
    EXPECT_EQ(c->scalar("SELECT BL_LOGOMARCA FROM SIS_EMPRESA").toByteArray(), png);

    ASSERT_TRUE(img.clearImage());
    EXPECT_TRUE(img.image().isNull());
    EXPECT_TRUE(company["BL_LOGOMARCA"].isNull());
}

} // namespace
