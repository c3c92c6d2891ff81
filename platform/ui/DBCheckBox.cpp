/*
 * Check box bound to a field through a FieldDataLink. The link's dataChanged reloads the tick from
 * the field, and a user click writes the checked or unchecked string back. Both nextCheckState and
 * userClicked ask canModify first, so a box whose field can't be edited does not toggle.
 */
#include "ui/DBCheckBox.h"

#include "db/DataSet.h"

DBCheckBox::DBCheckBox(QWidget *parent) : QCheckBox(parent), m_link(new FieldDataLink(this)) { init(); }

DBCheckBox::DBCheckBox(const QString &text, QWidget *parent)
    : QCheckBox(text, parent), m_link(new FieldDataLink(this))
{
    init();
}

void DBCheckBox::init()
{
    new FocusTracker(this, [this] { emit entered(); }, [this] { emit exited(); });
    connect(m_link, &FieldDataLink::dataChanged, this, &DBCheckBox::reload);
    connect(this, &QAbstractButton::clicked, this, &DBCheckBox::userClicked);
}

void DBCheckBox::setDataSource(DataSet *ds, const QString &fieldName) { m_link->setDataSource(ds, fieldName); }
DataSet *DBCheckBox::dataSet() const { return m_link->dataSet(); }
QString DBCheckBox::dataField() const { return m_link->fieldName(); }
bool DBCheckBox::autoEdit() const { return m_link->autoEdit(); }
void DBCheckBox::setAutoEdit(bool on) { m_link->setAutoEdit(on); }
QVariant DBCheckBox::value() const { return m_link->value(); }
void DBCheckBox::setValue(const QVariant &v) { m_link->setValue(v); }

void DBCheckBox::setReadOnly(bool on)
{
    m_readOnly = on;
    m_link->setReadOnly(on);
}

void DBCheckBox::setValues(const QString &checked, const QString &unchecked)
{
    m_checked = checked;
    m_unchecked = unchecked;
    reload();
}

void DBCheckBox::reload()
{
    const QVariant v = m_link->value();
    // Only trimmed text equal to m_checked ticks the box: " S " ticks, "s" or null unticks.
    const bool on = !v.isNull() && v.isValid() && v.toString().trimmed() == m_checked;
    if (on != isChecked()) setChecked(on);
}

void DBCheckBox::nextCheckState()
{
    // Refusing the toggle here keeps the tick unchanged when the field can't be modified.
    if (m_link->canModify()) QCheckBox::nextCheckState();
}

void DBCheckBox::userClicked(bool checked)
{
    if (!m_link->canModify()) {
        // Puts the tick back to what the field holds.
        reload();
        return;
    }
    // valueChanged is emitted only when the link accepts the write.
    if (m_link->write(checked ? m_checked : m_unchecked)) emit valueChanged();
}
