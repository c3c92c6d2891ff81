#include "ui/DBEdit.h"
#include "db/TypedValue.h"

#include "db/Connection.h"
#include "db/DataSet.h"
#include "ui/DBLookupCombo.h"
#include "ui/Dialogs.h"
#include "ui/TypicalText.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QTabWidget>
#include <QValidator>

namespace {
QString plainText(const QVariant &v)
{
    if (v.isNull() || !v.isValid()) return QString();
    switch (v.typeId()) {
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        return dt.time() == QTime(0, 0) ? dt.date().toString(QStringLiteral("dd/MM/yyyy"))
                                        : dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    case QMetaType::Double: {
        QString s = QString::number(v.toDouble(), 'g', 15);
        s.replace(u'.', u',');
        return s;
    }
    default: return v.toString();
    }
}

// Whether a masked text holds anything typed (its literals alone do not count).
bool anythingTyped(const QString &text)
{
    for (const QChar c : text)
        if (c.isLetterOrNumber()) return true;
    return false;
}

// Shows the pages of tab widgets that hold `w`, innermost last.
void showPagesOf(QWidget *w)
{
    QList<QWidget *> chain;
    for (QWidget *p = w; p && !p->isWindow(); p = p->parentWidget()) chain << p;
    for (int i = int(chain.size()) - 1; i >= 0; --i) {
        auto *tabs = qobject_cast<QTabWidget *>(chain[i]);
        if (!tabs) continue;
        for (int k = i - 1; k >= 0; --k)
            if (const int at = tabs->indexOf(chain[k]); at >= 0) {
                if (tabs->isTabEnabled(at)) tabs->setCurrentIndex(at);
                break;
            }
    }
}

// A refusal in the words the user reads: the box's caption, then why.
QString refusalText(const QWidget *box, const QString &message)
{
    const QString caption = boxCaption(box);
    return caption.isEmpty() ? message : caption + QStringLiteral(": ") + message;
}

// Tells a refusal and takes the user to the box that holds it.
void tellRefusal(QWidget *box, const QString &text)
{
    Dialogs::error(text);
    if (!box) return;
    showPagesOf(box);
    box->setFocus(Qt::OtherFocusReason);
}
}

// ---- DBLineEdit -------------------------------------------------------------------

DBLineEdit::DBLineEdit(QWidget *parent) : QLineEdit(parent), m_link(new FieldDataLink(this))
{
    m_focus = new FocusTracker(this,
                               [this] {
                                   if (!m_keepTyped) reload();
                                   emit entered();
                               },
                               [this] { left(); });
    connect(m_link, &FieldDataLink::dataChanged, this, [this] {
        m_keepTyped = false;
        reload();
    });
    connect(m_link, &FieldDataLink::stateChanged, this, &DBLineEdit::updateState);
    connect(this, &QLineEdit::textEdited, this, &DBLineEdit::userEdited);
    // typed text that is no value stops the post of the row it was typed for
    m_link->setPostCheck([this] { return !holdsUnreadableTypedText() || confirmReadable(); });
    // a value its column may not hold is refused at the post naming this box
    m_link->setLimitTeller([this](const QString &fault) {
        const QString text = refusalText(this, fault);
        // the guarded run that posted tells it in the same words
        if (DataSet *ds = dataSet(); ds && ds->connection()) ds->connection()->noteRefusal(text);
        tellRefusal(this, text);
    });
}

void DBLineEdit::setDataSource(DataSet *ds, const QString &fieldName)
{
    m_link->setDataSource(ds, fieldName);
}

DataSet *DBLineEdit::dataSet() const { return m_link->dataSet(); }
QString DBLineEdit::dataField() const { return m_link->fieldName(); }
Field *DBLineEdit::field() const { return m_link->field(); }
bool DBLineEdit::autoEdit() const { return m_link->autoEdit(); }
void DBLineEdit::setAutoEdit(bool on) { m_link->setAutoEdit(on); }
bool DBLineEdit::isReadOnly() const { return m_readOnly; }

void DBLineEdit::setReadOnly(bool on)
{
    m_readOnly = on;
    m_link->setReadOnly(on);
}

QVariant DBLineEdit::value() const { return m_link->value(); }
void DBLineEdit::setValue(const QVariant &v) { m_link->setValue(v); }
bool DBLineEdit::hasFocusInside() const { return m_focus->hasFocusInside(); }

void DBLineEdit::reload()
{
    m_typed = false;
    const QString t = textForValue(hasFocusInside());
    if (t == text()) return;
    const bool masked = !inputMask().isEmpty();
    // an empty masked box shows its literals only ("//" of a date): setting
    // it again would move the cursor past them and lose what is typed next
    if (masked && !anythingTyped(t) && !anythingTyped(text())) return;
    setText(t);
    if (masked && !anythingTyped(t)) setCursorPosition(0);
}

// Text that does not read as a value is never dropped in silence: when the
// focus moves on to another control of the window, the text stays as typed
// (it was not written) and the user is told why.  Leaving for another window
// (a message, a closing window) shows the value again, as before.
void DBLineEdit::left()
{
    if (m_telling) {
        // the message of confirmReadable(): the text stays as typed
        emit exited();
        return;
    }
    leaving();
    QVariant v;
    const QString typed = text();
    if (m_link->canModify() && !readText(typed, &v)) {
        const QWidget *now = QApplication::focusWidget();
        if (now && now->window() == window() && isVisible()) {
            m_keepTyped = true;
            emit exited();
            Dialogs::error(unreadableMessage(typed.trimmed()));
            return;
        }
    }
    m_keepTyped = false;
    reload();
    emit exited();
}

QString DBLineEdit::unreadableMessage(const QString &typed) const
{
    const Field *f = field();
    QVariant v;
    const QString fault = f ? typedFault(*f, typed, &v) : QString();
    if (fault.isEmpty()) return QStringLiteral("'%1' não é um valor válido.").arg(typed);
    return refusalText(this, fault);
}

bool DBLineEdit::hasUnreadableText() const
{
    QVariant v;
    return !readText(text(), &v);
}

bool DBLineEdit::holdsUnreadableTypedText() const
{
    return m_typed && m_link->canModify() && hasUnreadableText();
}

bool DBLineEdit::confirmReadable()
{
    if (!hasUnreadableText()) return true;
    m_keepTyped = true;
    m_telling = true;
    Dialogs::error(unreadableMessage(text().trimmed()));
    m_telling = false;
    showPagesOf(this);
    setFocus(Qt::OtherFocusReason);
    return false;
}

namespace {
// The layout, `inside` or one nested in it, that holds `w` directly.
QLayout *layoutHolding(QLayout *inside, const QWidget *w)
{
    if (!inside) return nullptr;
    for (int i = 0; i < inside->count(); ++i) {
        QLayoutItem *item = inside->itemAt(i);
        if (item->widget() == w) return inside;
        if (QLayout *found = layoutHolding(item->layout(), w)) return found;
    }
    return nullptr;
}

QString captionText(QString t)
{
    t.remove(u'&');
    t = t.trimmed();
    while (t.endsWith(u':')) t.chop(1);
    return t.trimmed();
}

// A caption label in a grid's cell: not one that shows a value (those have a
// name of their own, "lblTotal"), nor an empty one.
const QLabel *labelAt(QGridLayout *g, int row, int column)
{
    if (row < 0 || column < 0) return nullptr;
    QLayoutItem *item = g->itemAtPosition(row, column);
    const auto *l = item ? qobject_cast<const QLabel *>(item->widget()) : nullptr;
    if (!l || l->objectName().startsWith(QLatin1String("lbl")) || captionText(l->text()).isEmpty()) return nullptr;
    return l;
}
}

QString boxCaption(const QWidget *box)
{
    if (!box) return QString();
    if (!box->accessibleName().isEmpty()) return captionText(box->accessibleName());
    if (const QWidget *w = box->window())
        for (const QLabel *l : w->findChildren<QLabel *>())
            if (l->buddy() == box && !captionText(l->text()).isEmpty()) return captionText(l->text());
    const QLabel *found = nullptr;
    if (QLayout *lay = layoutHolding(box->parentWidget() ? box->parentWidget()->layout() : nullptr, box)) {
        if (auto *f = qobject_cast<QFormLayout *>(lay)) {
            found = qobject_cast<const QLabel *>(f->labelForField(const_cast<QWidget *>(box)));
        } else if (auto *g = qobject_cast<QGridLayout *>(lay)) {
            int row = 0, column = 0, rows = 0, columns = 0;
            g->getItemPosition(g->indexOf(box), &row, &column, &rows, &columns);
            // beside it, above it, or at the head of its row (a range's two boxes)
            found = labelAt(g, row, column - 1);
            if (!found) found = labelAt(g, row - 1, column);
            for (int c = column - 2; !found && c >= 0; --c) found = labelAt(g, row, c);
        } else if (auto *b = qobject_cast<QBoxLayout *>(lay)) {
            const int at = b->indexOf(box);
            for (int i = at - 1; i >= 0 && !found; --i) {
                QWidget *before = b->itemAt(i)->widget();
                if (!before) continue;
                found = qobject_cast<const QLabel *>(before);
                if (!found) break;
            }
        }
    }
    if (found && !captionText(found->text()).isEmpty()) return captionText(found->text());
    if (auto *e = qobject_cast<const QLineEdit *>(box); e && !e->placeholderText().isEmpty())
        return captionText(e->placeholderText());
    return box->objectName();
}

void refuseBox(QWidget *box, const QString &message)
{
    tellRefusal(box, refusalText(box, message));
}

bool readNumberBox(QLineEdit *box, int decimals, NumberLimit limit, std::optional<Currency> *value)
{
    value->reset();
    const QString typed = box->text();
    const TypedNumber n = readTypedNumber(typed, decimals);
    if (!n.ok()) {
        refuseBox(box, typedNumberFault(typed, decimals, n.fault));
        return false;
    }
    if (n.empty) return true;
    if (limit != NumberLimit::Any && *n.value < Currency()) {
        refuseBox(box, QStringLiteral("O valor não pode ser negativo."));
        return false;
    }
    if (limit == NumberLimit::AboveZero && n.value->isZero()) {
        refuseBox(box, decimals == 0 ? QStringLiteral("O valor deve ser no mínimo 1.")
                                     : QStringLiteral("O valor deve ser maior que zero."));
        return false;
    }
    *value = n.value;
    return true;
}

bool confirmTextFits(QLineEdit *box, int width)
{
    if (!box || width <= 0 || box->text().trimmed().size() <= width) return true;
    refuseBox(box, QStringLiteral("O texto tem mais de %1 caracteres.").arg(width));
    return false;
}

int columnWidth(Connection &connection, const QString &table, const QString &column)
{
    const ColumnInfo *c = connection.tableInfo(table).column(column);
    return c ? c->length : 0;
}

std::optional<qint64> readWholeNumberPrompt(const QString &caption, const QString &prompt, const QString &initial,
                                            qint64 least)
{
    bool ok = false;
    const QString answer = Dialogs::inputText(caption, prompt, initial, &ok);
    if (!ok) return std::nullopt;
    const TypedNumber n = readTypedNumber(answer, 0);
    QString fault;
    if (!n.ok()) fault = typedNumberFault(answer, 0, n.fault);
    else if (!n.value || n.value->raw() / 10000 < least) fault = QStringLiteral("O valor deve ser no mínimo %1.").arg(least);
    if (!fault.isEmpty()) {
        QString name = prompt.trimmed();
        while (name.endsWith(u':')) name.chop(1);
        Dialogs::error(name + QStringLiteral(": ") + fault);
        return std::nullopt;
    }
    return n.value->raw() / 10000;
}

bool confirmTypedValues(QWidget *window)
{
    if (!window) return true;
    for (DBLineEdit *e : window->findChildren<DBLineEdit *>()) {
        if (e->dataSet() || !e->isVisibleTo(window) || !e->isEnabled() || e->isReadOnly()) continue;
        if (!e->confirmReadable()) return false;
    }
    return confirmLookupChoices(window);
}

bool confirmLookupChoices(QWidget *within)
{
    if (!within) return true;
    for (DBLookupCombo *c : within->findChildren<DBLookupCombo *>()) {
        if (c->dataSet() || !c->isVisibleTo(within->window()) || !c->isEnabled()) continue;
        if (!c->confirmChosen()) return false;
    }
    return true;
}

bool confirmTypedValues(std::initializer_list<DBLineEdit *> boxes)
{
    for (DBLineEdit *e : boxes)
        if (e && e->isEnabled() && !e->isReadOnly() && !e->confirmReadable()) return false;
    return true;
}

void DBLineEdit::updateState()
{
    QLineEdit::setReadOnly(!m_link->canModify());
    updateLimits();
    // a box bound to a field is never narrower than a typical value of it
    if (const Field *f = field()) makeRoomFor(this, typicalText(*f));
}

void DBLineEdit::updateLimits()
{
    // nothing typed is cut: text longer than the column is refused naming the box (readText)
    setMaxLength(32767);
}

QString DBLineEdit::textForValue(bool editing) const
{
    if (const Field *f = field()) return editing ? f->asString() : f->displayText();
    return plainText(m_link->value());
}

bool DBLineEdit::readText(const QString &text, QVariant *value) const
{
    if (text.isEmpty()) {
        *value = QVariant();
        return true;
    }
    if (const Field *f = field()) return typedFault(*f, text, value).isEmpty();
    *value = text;
    return true;
}

QString DBLineEdit::typedFault(const Field &f, const QString &text, QVariant *value) const
{
    // the places, least value and length declared for the column are read there
    QString fault;
    if (!readTypedValue(f, text, value, &fault)) return fault;
    // a column of whole numbers is never below zero unless its column is declared otherwise
    if (f.isNumeric() && f.typedDecimals() == 0 && !f.least() && !semValor(*value) && value->toLongLong() < 0)
        return QStringLiteral("O valor deve ser no mínimo 0.");
    return QString();
}

void DBLineEdit::userEdited(const QString &typed)
{
    m_keepTyped = false;
    m_typed = true;
    QString t = typed;
    if (m_charCase == CharCase::Upper) t = t.toUpper();
    else if (m_charCase == CharCase::Lower) t = t.toLower();
    if (t != typed) {
        const int pos = cursorPosition();
        setText(t);
        setCursorPosition(pos);
    }
    if (!m_link->canModify()) {
        reload();
        return;
    }
    QVariant v;
    if (!readText(t, &v)) return;
    if (!m_link->write(v)) return;
    // a rule of the field may have changed what was typed
    if (const Field *f = field(); f && f->isText()) {
        const QString shown = textForValue(true);
        if (shown != text()) {
            const int pos = cursorPosition();
            setText(shown);
            setCursorPosition(std::min(pos, int(shown.size())));
        }
    }
    emit valueChanged();
}

void DBLineEdit::mousePressEvent(QMouseEvent *event)
{
    QLineEdit::mousePressEvent(event);
    // a click into an empty masked box starts typing at its first position
    if (event->button() == Qt::LeftButton && !inputMask().isEmpty() && !hasSelectedText() && !anythingTyped(text()))
        setCursorPosition(0);
}

// ---- DBMaskEdit -------------------------------------------------------------------

DBMaskEdit::DBMaskEdit(QWidget *parent) : DBLineEdit(parent) {}

void DBMaskEdit::setEditMask(const QString &mask)
{
    QString picture = mask;
    const QStringList parts = mask.split(u';');
    if (parts.size() >= 2 && (parts[1] == QLatin1String("0") || parts[1] == QLatin1String("1"))) {
        picture = parts[0];
        m_saveLiterals = parts[1] == QLatin1String("1");
    }
    m_picture = picture;
    static const QString special = QStringLiteral("AaNnXx90DdHhBb#><!{}[];\\");
    QString qt;
    for (const QChar c : picture) {
        switch (c.unicode()) {
        case '#': qt += u'0'; break;
        case '?': qt += u'a'; break;
        case '@': qt += u'x'; break;
        case '&': qt += QStringLiteral(">a!"); break;
        case '!': qt += QStringLiteral(">x!"); break;
        default:
            if (special.contains(c)) qt += u'\\';
            qt += c;
        }
    }
    setInputMask(qt.isEmpty() ? QString() : qt + QStringLiteral("; "));
    reload();
}

void DBMaskEdit::updateLimits()
{
    if (m_picture.isEmpty()) DBLineEdit::updateLimits();
}

bool DBMaskEdit::readText(const QString &text, QVariant *value) const
{
    if (m_picture.isEmpty()) return DBLineEdit::readText(text, value);
    QString typed;
    for (const QChar c : text)
        if (c.isLetterOrNumber()) typed += c;
    if (typed.isEmpty()) {
        *value = QVariant();
        return true;
    }
    // every place of the picture filled: a value typed in part is no value
    qsizetype places = 0;
    for (const QChar c : m_picture)
        if (QStringView(u"#?@&!").contains(c)) ++places;
    if (typed.size() < places) {
        // what the field already holds reads as it is (a value written
        // before the picture was set is not refused for its shape)
        QString held;
        for (const QChar c : textForValue(true))
            if (c.isLetterOrNumber()) held += c;
        if (held != typed) return false;
    }
    *value = m_saveLiterals ? text.trimmed() : typed;
    return true;
}

QString DBMaskEdit::unreadableMessage(const QString &typed) const
{
    if (m_picture.isEmpty()) return DBLineEdit::unreadableMessage(typed);
    return QStringLiteral("'%1' está incompleto.").arg(typed);
}

// ---- DBCurrencyEdit ---------------------------------------------------------------

namespace {
// Typing that would leave the box holding no amount is refused as it is typed
// (a letter, a second comma, a dot after the comma): the box never shows more
// than what was written.  On the way to an amount ("1.234.5" before
// "1.234.567", a lone sign, "R") the text is let through; one that is still
// no amount, or holds more places than the box keeps, is refused by name when
// the box is left.
class ValidadorValor : public QValidator {
public:
    explicit ValidadorValor(DBCurrencyEdit *edit) : QValidator(edit), m_edit(edit) {}
    State validate(QString &input, int &) const override
    {
        QString t = input.trimmed();
        const QString sufixo = m_edit->suffix().trimmed();
        if (!sufixo.isEmpty() && t.endsWith(sufixo)) t = t.chopped(sufixo.size()).trimmed();
        if (t.isEmpty()) return Acceptable;
        if (t == QLatin1String("-") || t == QLatin1String("+")) return Intermediate;
        for (const QChar c : t)
            if (!c.isDigit() && !c.isSpace() && !QStringView(u".,-+R$r%").contains(c)) return Invalid;
        const qsizetype virgula = t.indexOf(u',');
        if (virgula >= 0 && (t.indexOf(u',', virgula + 1) >= 0 || t.indexOf(u'.', virgula) >= 0)) return Invalid;
        const TypedNumber lido = readTypedNumber(t, 4);
        if (lido.fault == TypedNumber::Fault::TooManyDecimals) return Intermediate;
        if (!lido.value) return lido.empty ? Acceptable : Intermediate;
        // a negative amount where none can be stays as typed and is refused,
        // by name, when the box is left: never turned into its opposite
        return m_edit->allowNegative() || !(*lido.value < Currency()) ? Acceptable : Intermediate;
    }

private:
    DBCurrencyEdit *m_edit;
};
}

DBCurrencyEdit::DBCurrencyEdit(QWidget *parent) : DBLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValidator(new ValidadorValor(this));
}

void DBCurrencyEdit::setDecimals(int decimals)
{
    m_decimals = qBound(0, decimals, 4);
    m_shown = m_decimals;
    reload();
}

void DBCurrencyEdit::setSuffix(const QString &suffix)
{
    m_suffix = suffix;
    reload();
}

std::optional<Currency> DBCurrencyEdit::parse(const QString &text, const QString &suffix)
{
    QString t = text.trimmed();
    if (!suffix.trimmed().isEmpty() && t.endsWith(suffix.trimmed())) t.chop(suffix.trimmed().size());
    return readTypedNumber(t, 4).value;
}

TypedNumber DBCurrencyEdit::readTyped(const QString &text) const
{
    QString t = text.trimmed();
    if (!m_suffix.trimmed().isEmpty() && t.endsWith(m_suffix.trimmed())) t.chop(m_suffix.trimmed().size());
    return readTypedNumber(t, keptDecimals());
}

int DBCurrencyEdit::keptDecimals() const
{
    const Field *f = field();
    if (f && f->rule() && f->rule()->places >= 0) return qBound(0, f->rule()->places, 4);
    return m_decimals;
}

bool DBCurrencyEdit::allowNegative() const
{
    const Field *f = field();
    return !f || !f->least() || *f->least() < 0;
}

void DBCurrencyEdit::setShownDecimals(int places)
{
    m_shown = qBound(0, places, 4);
    reload();
}

Currency DBCurrencyEdit::currency() const
{
    const QVariant v = value();
    return v.isNull() || !v.isValid() ? Currency() : Currency::fromDouble(v.toDouble());
}

bool DBCurrencyEdit::isEmpty() const
{
    const QVariant v = value();
    return v.isNull() || !v.isValid();
}

void DBCurrencyEdit::setCurrency(Currency value)
{
    setValue(value.toDouble());
}

QString DBCurrencyEdit::textForValue(bool editing) const
{
    const QVariant v = value();
    if (v.isNull() || !v.isValid()) return QString();
    QString s = Currency::fromDouble(v.toDouble()).toString(m_decimals, true);
    // places beyond those always shown appear only when they hold something
    for (int extra = m_decimals - m_shown; extra > 0 && s.endsWith(u'0'); --extra) s.chop(1);
    if (s.endsWith(u',')) s.chop(1);
    if (!editing) s += m_suffix;
    return s;
}

bool DBCurrencyEdit::readText(const QString &text, QVariant *value) const
{
    if (text.trimmed().isEmpty()) {
        *value = QVariant();
        return true;
    }
    // what is kept is what was typed: a place more than the box keeps is refused
    const TypedNumber n = readTyped(text);
    if (!n.ok() || !n.value) return false;
    *value = n.value->toDouble();
    // what the definition declares of the column (least value, digits)
    if (const Field *f = field(); f && f->rule() && !f->rule()->fault(*value).isEmpty()) return false;
    return true;
}

QString DBCurrencyEdit::unreadableMessage(const QString &typed) const
{
    const TypedNumber n = readTyped(typed);
    QString message;
    const Field *f = field();
    if (n.fault == TypedNumber::Fault::TooManyDecimals) message = typedNumberFault(typed, keptDecimals(), n.fault);
    else if (n.ok() && n.value && f && f->rule()) message = f->rule()->fault(n.value->toDouble());
    if (message.isEmpty()) return DBLineEdit::unreadableMessage(typed);
    return refusalText(this, message);
}

// ---- DBPercentEdit ----------------------------------------------------------------

DBPercentEdit::DBPercentEdit(QWidget *parent) : DBCurrencyEdit(parent)
{
    setSuffix(QStringLiteral(" %"));
    setDecimals(4);
    setShownDecimals(2);
}
