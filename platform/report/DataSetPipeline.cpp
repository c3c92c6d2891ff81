/*
 * Serves a DataSet to a report by moving the DataSet itself. In Walk mode first() opens an
 * inactive DataSet and goes to its first record, and next() advances it; in CurrentRow mode the
 * record it stands on is the only one and is never moved. m_eof marks the end, and eof() also
 * reports it once the DataSet is gone or closed.
 */
#include "DataSetPipeline.h"
#include "db/DataSet.h"
#include "db/Field.h"

DataSetPipeline::DataSetPipeline(const QString &name, DataSet *dataSet, Mode mode)
    : DataPipeline(name), m_dataSet(dataSet), m_mode(mode)
{
}

void DataSetPipeline::first()
{
    if (!m_dataSet) { m_eof = true; return; }
    if (m_mode == Mode::CurrentRow) {
        m_eof = !m_dataSet->isActive() || m_dataSet->isEmpty();
        return;
    }
    if (!m_dataSet->isActive() && !m_dataSet->open()) { m_eof = true; return; }
    m_dataSet->first();
    m_eof = m_dataSet->eof();
}

void DataSetPipeline::next()
{
    // A pipeline already at its end stays there without touching the DataSet.
    if (!m_dataSet || m_eof) { m_eof = true; return; }
    if (m_mode == Mode::CurrentRow) { m_eof = true; return; }
    m_dataSet->next();
    m_eof = m_dataSet->eof();
}

bool DataSetPipeline::eof() const
{
    return m_eof || !m_dataSet || !m_dataSet->isActive();
}

QVariant DataSetPipeline::value(const QString &field) const
{
    if (!m_dataSet || !m_dataSet->isActive()) return QVariant();
    const Field *f = m_dataSet->findField(field);
    return f ? f->value() : QVariant();
}

QStringList DataSetPipeline::fieldNames() const
{
    QStringList names;
    if (!m_dataSet) return names;
    for (int i = 0; i < m_dataSet->fieldCount(); ++i) names << m_dataSet->field(i).name();
    return names;
}

bool DataSetPipeline::hasField(const QString &field) const
{
    return m_dataSet && m_dataSet->findField(field) != nullptr;
}
