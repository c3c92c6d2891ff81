#pragma once
// Data-aware radio group: a titled box of choices laid out in columns (top to
// bottom, then the next column).  Each item has its text and the value stored
// ("Física" -> "F"); an item without a stored value stores its text.  Unbound
// it is a plain choice whose itemIndex the window reads.
// Binding and write-back: ui/DataControl.h.
#include "ui/DataControl.h"

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QGridLayout;
class QRadioButton;

class DBRadioGroup : public QGroupBox, public DataControl {
    Q_OBJECT
public:
    explicit DBRadioGroup(QWidget *parent = nullptr);
    explicit DBRadioGroup(const QString &title, QWidget *parent = nullptr);

    void setDataSource(DataSet *dataSet, const QString &fieldName);
    DataSet *dataSet() const override;
    QString dataField() const override;
    DataControlKind controlKind() const override { return DataControlKind::RadioGroup; }

    // Items as "text" or "text<TAB>stored value".
    void setItems(const QStringList &items);
    // Stored values in item order (replaces those given with the items).
    void setValues(const QStringList &values);
    QStringList items() const { return m_texts; }
    int count() const { return int(m_texts.size()); }
    QVariant storedValue(int index) const;
    int columns() const { return m_columns; }
    void setColumns(int columns);
    QRadioButton *button(int index) const;

    // The item shown as chosen (-1 for none).
    int itemIndex() const { return m_index; }
    // Chooses an item (bound: writes its value to the field).
    void setItemIndex(int index);

    bool autoEdit() const;
    void setAutoEdit(bool on);
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool on);

    QVariant value() const;
    void setValue(const QVariant &value);
    void reload();

signals:
    void entered();
    void exited();
    // The item chosen changed (by the user, the program or the row shown).
    void itemIndexChanged(int index);
    // The user chose an item.
    void clicked(int index);
    void valueChanged();

private:
    void init();
    void rebuild();
    void show(int index);
    void userClicked(int index);

    FieldDataLink *m_link;
    QButtonGroup *m_group;
    QGridLayout *m_layout;
    QStringList m_texts;
    QList<QVariant> m_values;
    int m_columns = 1;
    int m_index = -1;
    bool m_readOnly = false;
};
