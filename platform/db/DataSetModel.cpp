#include "DataSetModel.h"
#include "Abort.h"
#include "DataSet.h"
#include <QBrush>

DataSetModel::DataSetModel(DataSet *dataSet, QObject *parent) : QAbstractTableModel(parent)
{
    setDataSet(dataSet);
}

void DataSetModel::setDataSet(DataSet *ds)
{
    if (m_ds) disconnect(m_ds, nullptr, this, nullptr);
    m_ds = ds;
    if (ds) {
        connect(ds, &DataSet::layoutReset, this, &DataSetModel::reset);
        connect(ds, &DataSet::rowsFetched, this, [this](int, int) {
            const int n = m_ds->fetchedCount();
            if (n > m_rows) {
                m_changing = true;
                beginInsertRows({}, m_rows, n - 1);
                m_rows = n;
                endInsertRows();
                m_changing = false;
            }
        });
        connect(ds, &DataSet::rowInserted, this, [this](int pos) {
            beginInsertRows({}, pos, pos);
            m_rows = m_ds->fetchedCount();
            endInsertRows();
        });
        connect(ds, &DataSet::rowRemoved, this, [this](int pos) {
            if (pos >= m_rows) return;
            beginRemoveRows({}, pos, pos);
            m_rows = m_ds->fetchedCount();
            endRemoveRows();
        });
        connect(ds, &DataSet::rowUpdated, this, [this](int pos) {
            emit dataChanged(index(pos, 0), index(pos, columnCount() - 1));
        });
        connect(ds, &DataSet::fieldChanged, this, [this](int) {
            const int r = m_ds->recNo();
            if (r >= 0 && r < m_rows) emit dataChanged(index(r, 0), index(r, columnCount() - 1));
        });
        connect(ds, &DataSet::currentChanged, this, [this] { emit currentRowChanged(m_ds->recNo()); });
    }
    reset();
}

void DataSetModel::setColumns(const QStringList &fieldNames)
{
    m_columnNames.clear();
    for (const QString &n : fieldNames) m_columnNames << n.toUpper();
    reset();
}

void DataSetModel::reset()
{
    m_changing = true;
    beginResetModel();
    m_fieldIndexes.clear();
    if (m_ds && m_ds->isActive()) {
        if (m_columnNames.isEmpty()) {
            for (int i = 0; i < m_ds->fieldCount(); ++i)
                if (m_ds->field(i).isVisible()) m_fieldIndexes.push_back(i);
        } else {
            for (const QString &n : m_columnNames) {
                const Field *f = m_ds->findField(n);
                m_fieldIndexes.push_back(f ? f->index() : -1);
            }
        }
    }
    m_rows = m_ds && m_ds->isActive() ? m_ds->fetchedCount() : 0;
    endResetModel();
    m_changing = false;
    if (m_ds) emit currentRowChanged(m_ds->recNo());
}

int DataSetModel::fieldIndex(int column) const
{
    if (column < 0 || column >= int(m_fieldIndexes.size())) return -1;
    return m_fieldIndexes[size_t(column)];
}

QString DataSetModel::fieldNameAt(int column) const
{
    const int fi = fieldIndex(column);
    return fi >= 0 ? m_ds->field(fi).name() : QString();
}

int DataSetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int DataSetModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid()) return 0;
    if (!m_columnNames.isEmpty()) return int(m_columnNames.size());
    return int(m_fieldIndexes.size());
}

QVariant DataSetModel::data(const QModelIndex &index, int role) const
{
    if (!m_ds || !index.isValid()) return {};
    const int fi = fieldIndex(index.column());
    if (fi < 0) return {};
    const Field &f = m_ds->field(fi);
    const QVariant v = m_ds->valueAt(index.row(), fi);
    switch (role) {
    case Qt::DisplayRole: {
        if (v.isNull() || !v.isValid()) return QString();
        if (!f.displayFormat().isEmpty()) return formatValue(v, f.displayFormat());
        if (v.typeId() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        if (v.typeId() == QMetaType::QDateTime) {
            const QDateTime dt = v.toDateTime();
            return dt.time() == QTime(0, 0) ? dt.date().toString(QStringLiteral("dd/MM/yyyy"))
                                            : dt.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
        }
        if (v.typeId() == QMetaType::Double) return formatValue(v, QStringLiteral("#,0.00"));
        return v.toString();
    }
    case Qt::EditRole:
        return v;
    case Qt::TextAlignmentRole:
        return f.isNumeric() ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

bool DataSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!m_ds || !index.isValid() || role != Qt::EditRole || m_readOnly) return false;
    const int fi = fieldIndex(index.column());
    if (fi < 0) return false;
    try {
        if (index.row() != m_ds->recNo() && !m_ds->setRecNo(index.row())) return false;
        if (!m_ds->edit()) return false;
        m_ds->field(fi).setValue(value);
    } catch (const SilentAbort &) {
        return false;
    }
    return true;
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return section + 1;
    if (section < m_titles.size()) return m_titles[section];
    const int fi = fieldIndex(section);
    if (fi >= 0) return m_ds->field(fi).displayLabel();
    return section < m_columnNames.size() ? m_columnNames[section] : QString();
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    const int fi = fieldIndex(index.column());
    if (!m_readOnly && fi >= 0 && m_ds && !m_ds->isReadOnly() && !m_ds->field(fi).readOnly()
        && m_ds->field(fi).kind() == FieldKind::Data)
        f |= Qt::ItemIsEditable;
    return f;
}

bool DataSetModel::canFetchMore(const QModelIndex &parent) const
{
    return !m_changing && !parent.isValid() && m_ds && m_ds->isActive() && !m_ds->allFetched();
}

void DataSetModel::fetchMore(const QModelIndex &parent)
{
    // views may ask for more while the model is announcing rows
    if (m_changing || !canFetchMore(parent)) return;
    m_ds->fetchMore(256); // rowsFetched adds the rows to the model
}

void DataSetModel::sort(int column, Qt::SortOrder order)
{
    const QString name = fieldNameAt(column);
    if (!name.isEmpty()) m_ds->sortBy(name, order == Qt::AscendingOrder);
}

int DataSetModel::currentRow() const
{
    return m_ds ? m_ds->recNo() : -1;
}

bool DataSetModel::setCurrentRow(int row)
{
    if (!m_ds || row == m_ds->recNo()) return true;
    try {
        return m_ds->setRecNo(row);
    } catch (const SilentAbort &) {
        return false;
    }
}
