/*
 * TablePipeline keeps its rows in memory and moves a cursor over them. When a master link is set,
 * it skips rows whose detail column differs from the master's current value. first and
 * syncToMaster re-read that value, so they must run after the master moves. CallbackPipeline and
 * CurrentRowPipeline only store what they are given.
 */
#include "DataPipeline.h"

bool DataPipeline::hasField(const QString &field) const
{
    const QStringList names = fieldNames();
    // A pipeline that lists no field names is taken to have every field.
    return names.isEmpty() || names.contains(field, Qt::CaseInsensitive);
}

TablePipeline::TablePipeline(const QString &name, const QStringList &fields)
    : DataPipeline(name), m_fields(fields)
{
}

void TablePipeline::addRow(const QVariantList &values)
{
    QVariantList row = values;
    while (row.size() < m_fields.size()) row.append(QVariant());
    m_rows.append(row);
}

void TablePipeline::setMasterLink(DataPipeline *master, const QString &masterField, const QString &detailField)
{
    m_master = master;
    m_masterField = masterField;
    // A detail field that is not among the fields leaves the column at -1, and visible then shows
    // every row.
    m_detailColumn = column(detailField);
}

int TablePipeline::column(const QString &field) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields.at(i).compare(field, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

bool TablePipeline::visible(int row) const
{
    if (!m_master || m_detailColumn < 0) return true;
    return m_rows.at(row).at(m_detailColumn) == m_masterValue;
}

void TablePipeline::syncToMaster()
{
    if (m_master) m_masterValue = m_master->value(m_masterField);
    DataPipeline::syncToMaster();
    first();
}

void TablePipeline::first()
{
    if (m_master) m_masterValue = m_master->value(m_masterField);
    m_pos = 0;
    while (m_pos < m_rows.size() && !visible(m_pos)) ++m_pos;
}

void TablePipeline::next()
{
    // At the end next stays where it is, so eof keeps returning true.
    if (m_pos >= m_rows.size()) return;
    ++m_pos;
    while (m_pos < m_rows.size() && !visible(m_pos)) ++m_pos;
}

bool TablePipeline::eof() const { return m_pos >= m_rows.size(); }

QVariant TablePipeline::value(const QString &field) const
{
    const int c = column(field);
    if (c < 0 || m_rows.isEmpty()) return QVariant();
    // At the end the last record stays readable, as a DataSet's does.
    int row = m_pos;
    if (row >= m_rows.size()) {
        row = m_rows.size() - 1;
        while (row >= 0 && !visible(row)) --row;
        // Every row is hidden by the master link, so there is no record to read.
        if (row < 0) return QVariant();
    }
    return m_rows.at(row).at(c);
}

CallbackPipeline::CallbackPipeline(const QString &name, Getter getter, const QStringList &fields)
    : DataPipeline(name), m_getter(std::move(getter)), m_fields(fields)
{
}

CurrentRowPipeline::CurrentRowPipeline(const QString &name, const DataPipeline *source)
    : DataPipeline(name), m_source(source)
{
}
