#pragma once
// Data given to a report.  A pipeline walks records (first/next/eof) and answers
// field values by name; the report engine walks the pipeline of each section and
// reads the others at whatever record they stand on.  Field names are matched
// without regard to case.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QList>
#include <functional>

class DataPipeline {
public:
    explicit DataPipeline(const QString &name = QString()) : m_name(name) {}
    virtual ~DataPipeline() = default;
    DataPipeline(const DataPipeline &) = delete;
    DataPipeline &operator=(const DataPipeline &) = delete;

    // The name layouts use ("Cobranca", "Configuracao", ...).
    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }

    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;
    virtual QVariant value(const QString &field) const = 0;
    // The fields it serves, for the designer and for resolving plain names; an
    // empty list means "answers any name asked" (see hasField).
    virtual QStringList fieldNames() const { return {}; }
    virtual bool hasField(const QString &field) const;

    // Master-detail: before a sub-report walks this pipeline for the master's
    // current record, the engine calls syncToMaster(), which runs the callback
    // given here (re-open the detail query for the master's key, say).
    void setMasterSync(std::function<void()> sync) { m_masterSync = std::move(sync); }
    virtual void syncToMaster() { if (m_masterSync) m_masterSync(); }

private:
    QString m_name;
    std::function<void()> m_masterSync;
};

// Rows held in memory: for tests, work tables and small lists.
class TablePipeline : public DataPipeline {
public:
    TablePipeline(const QString &name, const QStringList &fields);

    void addRow(const QVariantList &values);
    void clear() { m_rows.clear(); m_pos = 0; }
    int rowCount() const { return int(m_rows.size()); }
    const QList<QVariantList> &rows() const { return m_rows; }

    // Detail of another pipeline: only the rows whose detailField equals the
    // master's masterField at the master's current record are walked.
    void setMasterLink(DataPipeline *master, const QString &masterField, const QString &detailField);

    void first() override;
    void next() override;
    bool eof() const override;
    QVariant value(const QString &field) const override;
    QStringList fieldNames() const override { return m_fields; }
    void syncToMaster() override;

private:
    bool visible(int row) const;
    int column(const QString &field) const;

    QStringList m_fields;
    QList<QVariantList> m_rows;
    int m_pos = 0;
    DataPipeline *m_master = nullptr;
    QString m_masterField;
    int m_detailColumn = -1;
    QVariant m_masterValue;
};

// One record whose values come from a function of the field name (header texts
// a window serves on request, the fields of the current row of another DataSet).
class CallbackPipeline : public DataPipeline {
public:
    using Getter = std::function<QVariant(const QString &field)>;
    CallbackPipeline(const QString &name, Getter getter, const QStringList &fields = {});

    void first() override { m_eof = false; }
    void next() override { m_eof = true; }
    bool eof() const override { return m_eof; }
    QVariant value(const QString &field) const override { return m_getter ? m_getter(field) : QVariant(); }
    QStringList fieldNames() const override { return m_fields; }

private:
    Getter m_getter;
    QStringList m_fields;
    bool m_eof = false;
};

// The current record of another pipeline, served as a one-record pipeline and
// never moved (a bank account located before the report runs, say).
class CurrentRowPipeline : public DataPipeline {
public:
    CurrentRowPipeline(const QString &name, const DataPipeline *source);

    void first() override { m_eof = false; }
    void next() override { m_eof = true; }
    bool eof() const override { return m_eof || !m_source; }
    QVariant value(const QString &field) const override { return m_source ? m_source->value(field) : QVariant(); }
    QStringList fieldNames() const override { return m_source ? m_source->fieldNames() : QStringList(); }
    bool hasField(const QString &field) const override { return m_source && m_source->hasField(field); }

private:
    const DataPipeline *m_source;
    bool m_eof = false;
};
