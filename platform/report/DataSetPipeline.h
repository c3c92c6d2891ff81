#pragma once
// A DataSet given to a report.  Walking the pipeline moves the DataSet itself
// (first/next), as the old data pipelines did, so detail DataSets linked with
// DataSet::setMasterSource re-open for each master record and serve the
// sub-reports of that record.  Field names are the DataSet's (calculated and
// lookup fields included).
//
//   DataSetPipeline pplPagamentos(QStringLiteral("Pagamentos"), &qryPagamentos);
//   DataSetPipeline pplConta(QStringLiteral("Conta"), &tblContas, DataSetPipeline::Mode::CurrentRow);
#include "DataPipeline.h"
#include <QPointer>

class DataSet;

class DataSetPipeline : public DataPipeline {
public:
    enum class Mode {
        Walk,       // every record of the DataSet, from the first
        CurrentRow, // only the record the DataSet stands on; never moves it
    };

    DataSetPipeline(const QString &name, DataSet *dataSet, Mode mode = Mode::Walk);

    DataSet *dataSet() const { return m_dataSet; }
    void setDataSet(DataSet *dataSet) { m_dataSet = dataSet; }
    Mode mode() const { return m_mode; }

    // Walk: an inactive DataSet is opened on first().
    void first() override;
    void next() override;
    bool eof() const override;
    QVariant value(const QString &field) const override;
    QStringList fieldNames() const override;
    bool hasField(const QString &field) const override;

private:
    QPointer<DataSet> m_dataSet;
    Mode m_mode;
    bool m_eof = true;
};
