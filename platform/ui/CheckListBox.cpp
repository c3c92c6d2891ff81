/*
 * Check list over QListWidget that reports only ticks made by the user, through clickCheck. Code
 * that fills the list or changes a tick raises m_loading, and the itemChanged handler ignores
 * changes made while it is up.
 */
#include "ui/CheckListBox.h"

#include "db/DataSet.h"

CheckListBox::CheckListBox(QWidget *parent) : QListWidget(parent)
{
    // itemChanged also fires when items are added or ticked from code; the flag filters those out.
    connect(this, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        if (!m_loading) emit clickCheck(row(item));
    });
}

void CheckListBox::setItems(const QStringList &texts)
{
    m_loading = true;
    clear();
    for (const QString &t : texts) addCheckItem(t);
    m_loading = false;
}

int CheckListBox::addCheckItem(const QString &text, bool checked)
{
    // Restores the earlier flag rather than clearing it, so when setItems or fillFromDataSet call
    // this, loading stays raised until they finish.
    const bool was = m_loading;
    m_loading = true;
    auto *item = new QListWidgetItem(text, this);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    m_loading = was;
    return count() - 1;
}

void CheckListBox::fillFromDataSet(DataSet *ds, const QString &fieldName)
{
    m_loading = true;
    clear();
    if (ds && ds->isActive() && ds->first()) {
        do {
            addCheckItem(ds->fieldByName(fieldName).asString());
        } while (ds->next());
        // The loop ended past the last row, so the DataSet is rewound to its first row.
        ds->first();
    }
    m_loading = false;
}

bool CheckListBox::isChecked(int index) const
{
    const QListWidgetItem *i = item(index);
    // An index out of range has no item and counts as unticked.
    return i && i->checkState() == Qt::Checked;
}

void CheckListBox::setChecked(int index, bool checked)
{
    if (QListWidgetItem *i = item(index)) {
        m_loading = true;
        i->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
        m_loading = false;
    }
}

void CheckListBox::setAllChecked(bool checked)
{
    for (int i = 0; i < count(); ++i) setChecked(i, checked);
}

int CheckListBox::checkedCount() const
{
    return int(checkedIndexes().size());
}

QList<int> CheckListBox::checkedIndexes() const
{
    QList<int> out;
    for (int i = 0; i < count(); ++i)
        if (isChecked(i)) out << i;
    return out;
}
