/*
 * Shows a group box of exclusive radio buttons, one per item text, bound to a field through a
 * FieldDataLink. reload finds the item whose stored value matches the field, and show checks it. A
 * user click goes to userClicked, which writes that item's stored value and falls back to reload
 * when the write is refused. m_index keeps the index last shown, so itemIndexChanged fires only on
 * a real change.
 */
#include "ui/DBRadioGroup.h"

#include "db/DataSet.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

DBRadioGroup::DBRadioGroup(QWidget *parent) : QGroupBox(parent), m_link(new FieldDataLink(this)) { init(); }

DBRadioGroup::DBRadioGroup(const QString &title, QWidget *parent)
    : QGroupBox(title, parent), m_link(new FieldDataLink(this))
{
    init();
}

void DBRadioGroup::init()
{
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    m_layout = new QGridLayout(this);
    new FocusTracker(this, [this] { emit entered(); }, [this] { emit exited(); });
    connect(m_link, &FieldDataLink::dataChanged, this, &DBRadioGroup::reload);
    connect(m_group, &QButtonGroup::idClicked, this, &DBRadioGroup::userClicked);
}

void DBRadioGroup::setDataSource(DataSet *ds, const QString &fieldName) { m_link->setDataSource(ds, fieldName); }
DataSet *DBRadioGroup::dataSet() const { return m_link->dataSet(); }
QString DBRadioGroup::dataField() const { return m_link->fieldName(); }
bool DBRadioGroup::autoEdit() const { return m_link->autoEdit(); }
void DBRadioGroup::setAutoEdit(bool on) { m_link->setAutoEdit(on); }
QVariant DBRadioGroup::value() const { return m_link->value(); }
void DBRadioGroup::setValue(const QVariant &v) { m_link->setValue(v); }

void DBRadioGroup::setReadOnly(bool on)
{
    m_readOnly = on;
    m_link->setReadOnly(on);
}

void DBRadioGroup::setItems(const QStringList &items)
{
    m_texts.clear();
    m_values.clear();
    for (const QString &item : items) {
        // Only the first tab splits the item: "Física\tF" gives text "Física" and value "F". An
        // item without a tab gets an invalid QVariant, so storedValue falls back to its text.
        const int tab = item.indexOf(u'\t');
        m_texts << (tab >= 0 ? item.left(tab) : item);
        m_values << (tab >= 0 ? QVariant(item.mid(tab + 1)) : QVariant());
    }
    rebuild();
}

void DBRadioGroup::setValues(const QStringList &values)
{
    m_values.clear();
    // When fewer values than items are given, the remaining items get invalid values and store
    // their text; extra values are dropped.
    for (int i = 0; i < m_texts.size(); ++i) m_values << (i < values.size() ? QVariant(values[i]) : QVariant());
    reload();
}

QVariant DBRadioGroup::storedValue(int index) const
{
    if (index < 0 || index >= m_texts.size()) return QVariant();
    // m_values.value gives an invalid QVariant past the end of the list, so a short list also
    // falls back to the text.
    return m_values.value(index).isValid() ? m_values.value(index) : QVariant(m_texts[index]);
}

void DBRadioGroup::setColumns(int columns)
{
    // Columns below 1 become 1, which keeps rebuild from dividing by zero.
    m_columns = std::max(1, columns);
    rebuild();
}

QRadioButton *DBRadioGroup::button(int index) const
{
    return qobject_cast<QRadioButton *>(m_group->button(index));
}

void DBRadioGroup::rebuild()
{
    for (QAbstractButton *b : m_group->buttons()) {
        m_group->removeButton(b);
        delete b;
    }
    // Items fill top to bottom: 5 items in 2 columns give 3 rows, so items 0 to 2 go in column 0
    // and items 3 to 4 in column 1.
    const int rows = (int(m_texts.size()) + m_columns - 1) / m_columns;
    for (int i = 0; i < m_texts.size(); ++i) {
        auto *b = new QRadioButton(m_texts[i], this);
        // Button ids equal item indexes, which button(), show and idClicked rely on.
        m_group->addButton(b, i);
        m_layout->addWidget(b, rows ? i % rows : 0, rows ? i / rows : 0);
    }
    // Reset because the old buttons are gone; reload then picks the item again from the field.
    m_index = -1;
    reload();
}

void DBRadioGroup::show(int index)
{
    if (index < 0 || index >= m_texts.size()) index = -1;
    if (index >= 0) {
        m_group->button(index)->setChecked(true);
    } else if (QAbstractButton *b = m_group->checkedButton()) {
        // An exclusive group will not let the checked button be unchecked, so exclusivity is
        // turned off for that moment.
        m_group->setExclusive(false);
        b->setChecked(false);
        m_group->setExclusive(true);
    }
    if (index != m_index) {
        m_index = index;
        emit itemIndexChanged(index);
    }
}

void DBRadioGroup::reload()
{
    const QVariant v = m_link->value();
    int idx = -1;
    if (!v.isNull() && v.isValid())
        for (int i = 0; i < m_texts.size() && idx < 0; ++i)
            if (storedValue(i).toString().trimmed() == v.toString().trimmed()) idx = i;
    show(idx);
}

void DBRadioGroup::setItemIndex(int index)
{
    if (index < 0 || index >= m_texts.size()) {
        // An index out of range clears the field, or the own value when unbound.
        m_link->setValue(QVariant());
        return;
    }
    m_link->setValue(storedValue(index));
    // A bound write suppresses dataChanged while m_writing is set, so reload is called here to
    // show the new choice. Unbound, setValue has already emitted dataChanged, which reloads.
    if (!m_link->isBound()) return;
    reload();
}

void DBRadioGroup::userClicked(int index)
{
    // The button group has already checked the clicked button, so reload puts the check back on
    // the field's item when the write is refused.
    if (!m_link->canModify() || !m_link->write(storedValue(index))) {
        reload();
        return;
    }
    show(index);
    emit clicked(index);
    emit valueChanged();
}
