#pragma once
// Data-aware one-line edits: plain text (DBLineEdit), a picture mask
// (DBMaskEdit), amounts and percentages in Brazilian notation (DBCurrencyEdit,
// DBPercentEdit).  Binding and the write-back rule: ui/DataControl.h.
#include "money/Currency.h"
#include "money/TypedNumber.h"
#include "ui/DataControl.h"

#include <QLineEdit>
#include <initializer_list>
#include <optional>

class FieldDataLink;
class FocusTracker;

class DBLineEdit : public QLineEdit, public DataControl {
    Q_OBJECT
public:
    enum class CharCase { Normal, Upper, Lower };

    explicit DBLineEdit(QWidget *parent = nullptr);

    // Binds to a field; the maximum length is the column's width.
    void setDataSource(DataSet *dataSet, const QString &fieldName);
    DataSet *dataSet() const override;
    QString dataField() const override;
    DataControlKind controlKind() const override { return DataControlKind::Edit; }
    Field *field() const;

    bool autoEdit() const;
    void setAutoEdit(bool on);
    // The control's own read-only switch; the field, the DataSet and its
    // state may make the control read-only as well.
    bool isReadOnly() const;
    void setReadOnly(bool on);
    // Letters typed are turned to upper or lower case.
    CharCase charCase() const { return m_charCase; }
    void setCharCase(CharCase c) { m_charCase = c; }

    // What a bound box takes is what the database definition declares of
    // its column (the field's rule: least value, places, characters or
    // digits): a value outside it is not written, and leaving the box says
    // so, naming it.  A box on a column of whole numbers takes none below
    // zero unless its column is declared otherwise.

    // The field's value (unbound: the control's own value).
    QVariant value() const;
    // Bound: writes the field (putting the DataSet in edit); unbound: shows it.
    void setValue(const QVariant &value);
    // Shows the field's value again, dropping text that was not written.
    void reload();
    // The text shown does not read as a value (it was not written).
    bool hasUnreadableText() const;
    // True when the text reads; otherwise says why (as leaving the box does),
    // keeps the text and gives the box the focus (showing the page it sits
    // on), for the user to mend.
    bool confirmReadable();
    // The user typed text here that is not (yet) a value of the field.  Bound,
    // such a box stops its DataSet's post, whatever window or rule posts it:
    // the post is refused with the box's message and the box takes the focus.
    bool holdsUnreadableTypedText() const;

signals:
    void entered();
    void exited();
    // The user changed the value and it was written.
    void valueChanged();

protected:
    // Text that shows the value: while the control has the focus (editing)
    // or not (display format applied).
    virtual QString textForValue(bool editing) const;
    // The value typed text stands for; false when it does not read as one yet.
    virtual bool readText(const QString &text, QVariant *value) const;
    // Length limits and the like, when the field or its DataSet changes.
    virtual void updateLimits();
    // Runs when the control loses the focus, before exited() is sent.
    virtual void leaving() {}
    // What the user is told when the text left in the control does not read
    // as a value.
    virtual QString unreadableMessage(const QString &typed) const;
    void mousePressEvent(QMouseEvent *event) override;

    FieldDataLink *link() const { return m_link; }
    bool hasFocusInside() const;
    // Why `text` is no value of the bound field `f` (empty when it reads, with `value` set).
    QString typedFault(const Field &f, const QString &text, QVariant *value) const;

private:
    void userEdited(const QString &text);
    void updateState();
    void left();

    FieldDataLink *m_link;
    FocusTracker *m_focus;
    CharCase m_charCase = CharCase::Normal;
    bool m_readOnly = false;
    // the text typed did not read as a value and is kept until the user
    // changes it or the field changes
    bool m_keepTyped = false;
    // confirmReadable()'s message is on the screen
    bool m_telling = false;
    // the text shown was typed by the user, not set from the field
    bool m_typed = false;
};

// Before a window runs a search, a report or an operation with its unbound
// boxes (filters and criteria, whose text is written nowhere), it calls this:
// the first visible and enabled unbound box of `window` whose text does not
// read as a date or an amount says so and takes the focus, and the window
// stops (false).  True when every such box reads.
bool confirmTypedValues(QWidget *window);
// The same for the boxes a run reads, in this order.
bool confirmTypedValues(std::initializer_list<DBLineEdit *> boxes);
// Before a filter or report runs: the first visible and enabled unbound
// lookup box inside `within` holding a name typed and not matched to one
// row (DBLookupCombo::confirmChosen) says so and takes the focus (false).
bool confirmLookupChoices(QWidget *within);

// The caption a person reads beside a box (its accessible name, the label
// whose buddy it is, or the label above or before it in its layout), without
// "&" and ":"; the box's object name when it has none.
QString boxCaption(const QWidget *box);
// Tells the person what is wrong with a box, naming it ("Valor Recebido: O
// valor tem mais de duas casas decimais."), shows the page it sits on and
// gives it the focus.
void refuseBox(QWidget *box, const QString &message);

// What a number typed in a box may be, beyond reading as one.
enum class NumberLimit { Any, NotNegative, AboveZero };
// Reads the number typed in an unbound box by the program's one rule
// (readTypedNumber), keeping `decimals` places.  Empty text gives no value.
// Text that does not read, more decimals than the box keeps, or a number
// outside `limit`, is refused naming the box (false), and nothing is read.
bool readNumberBox(QLineEdit *box, int decimals, NumberLimit limit, std::optional<Currency> *value);

// The text typed in an unbound box that is matched with a column of `width`
// characters (a document or cheque number searched): longer text is refused
// naming the box (false), never cut.  `width` 0: any length.
bool confirmTextFits(QLineEdit *box, int width);
// The width of a text column of the database open on `connection`, 0 when unknown.
class Connection;
int columnWidth(Connection &connection, const QString &table, const QString &column);

// Asks for a whole number through Dialogs::inputText and reads the answer by
// the program's one rule (readTypedNumber, no decimals).  A fraction, text
// that is no number, or a number below `least` is refused naming the prompt
// ("Posição de Impressão: O valor deve ser no mínimo 1."); a cancel or a
// refusal gives no value.
std::optional<qint64> readWholeNumberPrompt(const QString &caption, const QString &prompt, const QString &initial,
                                            qint64 least);

// A picture mask: '#' a digit, '?' a letter, '@' any character, '&' a letter
// and '!' any character turned to upper case; everything else is written as it
// stands ("#####-###", "##.###.###/####-##").  The old notation
// "picture;0;_" (0: keep only what was typed, without the literals) is
// understood too.  Nothing typed writes an empty (NULL) value; a value typed
// in part ("013-10" of a CEP) is not written, and leaving the box says so and
// keeps it, as an impossible date does.
class DBMaskEdit : public DBLineEdit {
    Q_OBJECT
public:
    explicit DBMaskEdit(QWidget *parent = nullptr);
    void setEditMask(const QString &picture);
    QString editMask() const { return m_picture; }
    // Whether the literals of the mask are written with the typed characters (default true).
    void setSaveLiterals(bool on) { m_saveLiterals = on; }
    bool saveLiterals() const { return m_saveLiterals; }

protected:
    bool readText(const QString &text, QVariant *value) const override;
    QString unreadableMessage(const QString &typed) const override;
    void updateLimits() override;

private:
    QString m_picture;
    bool m_saveLiterals = true;
};

// An amount in Brazilian notation: shown "1.234,56" (thousands separated,
// `decimals` places, right-aligned), typed as every number is typed
// (readTypedNumber): "1.234,56", "1234,56", "1234.56", "R$ 10,00".  More
// decimals than the box keeps are not written: leaving the box says so,
// naming it, and keeps the text.  A keystroke
// that would make the text no amount (a letter: "12,5x") is refused as it is
// typed; text that is no amount all the same (set by the program) is not
// written, and leaving it says so and keeps it.
class DBCurrencyEdit : public DBLineEdit {
    Q_OBJECT
public:
    explicit DBCurrencyEdit(QWidget *parent = nullptr);
    int decimals() const { return m_decimals; }
    void setDecimals(int decimals);
    // Text shown after the number while the control does not have the focus.
    QString suffix() const { return m_suffix; }
    void setSuffix(const QString &suffix);
    // Bound to a column declared never below zero (a fee, a rate): a
    // negative amount is kept as typed and refused naming the box.
    bool allowNegative() const;

    // The value as money (zero when empty) and whether it is empty.
    Currency currency() const;
    bool isEmpty() const;
    void setCurrency(Currency value);
    // The number a text reads as, in this edit's notation (any decimals up to four).
    static std::optional<Currency> parse(const QString &text, const QString &suffix = {});
    // Places always shown; those between it and decimals() only when not zero.
    void setShownDecimals(int places);

protected:
    QString textForValue(bool editing) const override;
    bool readText(const QString &text, QVariant *value) const override;
    QString unreadableMessage(const QString &typed) const override;
    void updateLimits() override {}

private:
    TypedNumber readTyped(const QString &text) const;
    // places a typed value keeps: as declared for the bound column, else the box's
    int keptDecimals() const;
    int m_decimals = 2;
    int m_shown = 2;
    QString m_suffix;
};

// A percentage: the same edit showing "12,50 %" (the value kept is 12.5).
// A rate keeps four places ("0,0333 %"); two are always shown.
class DBPercentEdit : public DBCurrencyEdit {
    Q_OBJECT
public:
    explicit DBPercentEdit(QWidget *parent = nullptr);
};
