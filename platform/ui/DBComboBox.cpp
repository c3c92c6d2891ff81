/*
 * Combo box bound to a field through a FieldDataLink, mapping between item texts and stored
 * values. The link's dataChanged reloads the selection and stateChanged sets the line edit's
 * read-only state. User picks (activated) and typing (textEdited) write back through the link.
 * m_loading marks selection changes made by code, so they are not taken as user choices. On focus
 * entry the field's value is saved, so leave() can restore it when onNotInList refuses typed text.
 */
#include "ui/DBComboBox.h"

#include "db/DataSet.h"
#include "ui/EventGuard.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {
// Null and invalid count as one empty value, equal only to another empty one; otherwise trimmed
// texts are compared, so "A " matches "A".
bool sameText(const QVariant &a, const QVariant &b)
{
    const bool an = a.isNull() || !a.isValid(), bn = b.isNull() || !b.isValid();
    if (an || bn) return an == bn;
    return a.toString().trimmed() == b.toString().trimmed();
}
}

DBComboBox::DBComboBox(QWidget *parent) : QComboBox(parent), m_link(new FieldDataLink(this))
{
    // NoInsert stops text typed into an editable combo from being added as a new item.
    setInsertPolicy(QComboBox::NoInsert);
    new FocusTracker(this,
                     [this] {
                         m_valueOnEnter = m_link->value();
                         emit entered();
                     },
                     [this] {
                         leave();
                         emit exited();
                     });
    connect(m_link, &FieldDataLink::dataChanged, this, &DBComboBox::reload);
    connect(m_link, &FieldDataLink::stateChanged, this, &DBComboBox::updateState);
    connect(this, qOverload<int>(&QComboBox::activated), this, &DBComboBox::userActivated);
}

void DBComboBox::setDataSource(DataSet *ds, const QString &fieldName) { m_link->setDataSource(ds, fieldName); }
DataSet *DBComboBox::dataSet() const { return m_link->dataSet(); }
QString DBComboBox::dataField() const { return m_link->fieldName(); }
bool DBComboBox::autoEdit() const { return m_link->autoEdit(); }
void DBComboBox::setAutoEdit(bool on) { m_link->setAutoEdit(on); }
QVariant DBComboBox::value() const { return m_link->value(); }
void DBComboBox::setValue(const QVariant &v) { m_link->setValue(v); }

void DBComboBox::setReadOnly(bool on)
{
    m_readOnly = on;
    m_link->setReadOnly(on);
}

void DBComboBox::setItems(const QStringList &items)
{
    m_loading = true;
    clear();
    for (const QString &item : items) {
        const int tab = item.indexOf(u'\t');
        // "Ativo\tA" shows "Ativo" and stores "A" as item data; a line without a tab has no data
        // and stores its text.
        if (tab >= 0) addItem(item.left(tab), item.mid(tab + 1));
        else addItem(item);
    }
    m_loading = false;
    // After refilling, the field's current value is looked up in the new list.
    reload();
}

QVariant DBComboBox::storedValue(int index) const
{
    if (index < 0 || index >= count()) return QVariant();
    const QVariant d = itemData(index);
    return d.isValid() ? d : QVariant(itemText(index));
}

int DBComboBox::indexOfValue(const QVariant &v) const
{
    for (int i = 0; i < count(); ++i)
        if (sameText(storedValue(i), v)) return i;
    return -1;
}

// Matches shown text, ignoring case; typed text is matched this way, while indexOfValue compares
// stored values.
int DBComboBox::indexOfText(const QString &text) const
{
    for (int i = 0; i < count(); ++i)
        if (itemText(i).compare(text, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

void DBComboBox::setEditable(bool on)
{
    QComboBox::setEditable(on);
    if (on && lineEdit()) {
        // UniqueConnection keeps repeated setEditable(true) calls from connecting userTyped more
        // than once.
        connect(lineEdit(), &QLineEdit::textEdited, this, &DBComboBox::userTyped, Qt::UniqueConnection);
        setInsertPolicy(QComboBox::NoInsert);
    }
    updateState();
    reload();
}

void DBComboBox::updateState()
{
    if (lineEdit()) lineEdit()->setReadOnly(!m_link->canModify());
}

void DBComboBox::reload()
{
    const QVariant v = m_link->value();
    // A null value, or one no item stores, gives -1 and clears the selection.
    const int idx = (v.isNull() || !v.isValid()) ? -1 : indexOfValue(v);
    m_loading = true;
    setCurrentIndex(idx);
    // In an editable combo an unmatched value is shown as text rather than blank.
    if (isEditable() && idx < 0) setEditText(v.isNull() || !v.isValid() ? QString() : v.toString());
    m_loading = false;
}

void DBComboBox::userActivated(int index)
{
    // Ignores activations caused by reload or setItems.
    if (m_loading) return;
    if (!m_link->canModify()) {
        reload();
        return;
    }
    if (m_link->write(storedValue(index))) emit valueChanged();
}

void DBComboBox::userTyped(const QString &text)
{
    if (!m_link->canModify()) {
        reload();
        return;
    }
    const int idx = indexOfText(text);
    // Empty text writes null; text matching an item's text in any case writes that item's stored
    // value ("ativo" writes "A"); other text is written as typed.
    const QVariant v = text.isEmpty() ? QVariant() : (idx >= 0 ? storedValue(idx) : QVariant(text));
    if (m_link->write(v)) emit valueChanged();
}

void DBComboBox::leave()
{
    if (!isEditable() || !lineEdit()) return;
    const QString text = lineEdit()->text();
    // The handler is asked only for non-empty text that matches no item, and only when the field
    // changed since focus came in.
    if (!text.isEmpty() && indexOfText(text) < 0 && onNotInList && !sameText(m_link->value(), m_valueOnEnter)) {
        bool accepted = false;
        // accepted starts false, so unless the handler returns true the value saved on focus entry
        // is written back.
        runGuarded([&] { accepted = onNotInList(text); });
        if (!accepted) m_link->write(m_valueOnEnter);
    }
    reload();
}

void DBComboBox::keyPressEvent(QKeyEvent *event)
{
    if (!m_link->canModify()) {
        // When the field can't be modified, keys that would move the selection or open the list
        // are swallowed.
        switch (event->key()) {
        case Qt::Key_Up: case Qt::Key_Down: case Qt::Key_PageUp: case Qt::Key_PageDown:
        case Qt::Key_Home: case Qt::Key_End: case Qt::Key_F4: case Qt::Key_Space:
            event->accept();
            return;
        default:
            // In a non-editable combo, printable keys would pick an item by its first letter, so
            // they are swallowed too.
            if (!isEditable() && !event->text().isEmpty()) { event->accept(); return; }
        }
    }
    QComboBox::keyPressEvent(event);
}

void DBComboBox::mousePressEvent(QMouseEvent *event)
{
    // A click only takes focus; the list does not open.
    if (!m_link->canModify()) { setFocus(Qt::MouseFocusReason); return; }
    QComboBox::mousePressEvent(event);
}

void DBComboBox::wheelEvent(QWheelEvent *event)
{
    if (!m_link->canModify()) return;
    QComboBox::wheelEvent(event);
}

void DBComboBox::showPopup()
{
    if (m_link->canModify()) QComboBox::showPopup();
}
