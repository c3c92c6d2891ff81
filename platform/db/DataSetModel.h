#pragma once
// A table model over a DataSet for grids.  Rows are the DataSet's visible rows
// (fetched as the view scrolls); columns are chosen fields.  Selecting a row in
// a grid moves the DataSet's current row through setCurrentRow().
#include <QAbstractTableModel>
#include <QPointer>
#include <QStringList>

class DataSet;

class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataSetModel(DataSet *dataSet = nullptr, QObject *parent = nullptr);

    void setDataSet(DataSet *dataSet);
    DataSet *dataSet() const { return m_ds; }
    // Field names shown, in order; empty means every visible field.
    void setColumns(const QStringList &fieldNames);
    // Column titles (same order as the columns); empty uses the fields' labels.
    void setTitles(const QStringList &titles) { m_titles = titles; emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1); }
    void setReadOnly(bool ro) { m_readOnly = ro; }
    QString fieldNameAt(int column) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    int currentRow() const;
    bool setCurrentRow(int row);

signals:
    // The DataSet moved; grids follow by selecting this row.
    void currentRowChanged(int row);

private:
    void reset();
    int fieldIndex(int column) const;

    QPointer<DataSet> m_ds;
    QStringList m_columnNames;
    QStringList m_titles;
    std::vector<int> m_fieldIndexes;
    int m_rows = 0;
    bool m_readOnly = false;
    bool m_changing = false;
};
