#pragma once
// List of items each with a tick box.  fillFromDataSet() lists one item per
// row of a DataSet, in the DataSet's order, so item i stands for row i.
#include <QListWidget>

class DataSet;

class CheckListBox : public QListWidget {
    Q_OBJECT
public:
    explicit CheckListBox(QWidget *parent = nullptr);

    void setItems(const QStringList &texts);
    int addCheckItem(const QString &text, bool checked = false);
    // One item per row of the DataSet (the text of `fieldName`), unticked;
    // the DataSet is left on its first row.
    void fillFromDataSet(DataSet *dataSet, const QString &fieldName);

    bool isChecked(int index) const;
    void setChecked(int index, bool checked);
    void setAllChecked(bool checked);
    int checkedCount() const;
    QList<int> checkedIndexes() const;

signals:
    // The user ticked or unticked an item.
    void clickCheck(int index);

private:
    bool m_loading = false;
};
