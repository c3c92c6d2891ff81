#pragma once
// Data-aware memo (several lines of text).  Enter breaks the line and Tab moves
// to the next control.  Binding and write-back: ui/DataControl.h.
#include "ui/DataControl.h"

#include <QPlainTextEdit>

class DBMemo : public QPlainTextEdit, public DataControl {
    Q_OBJECT
public:
    explicit DBMemo(QWidget *parent = nullptr);

    void setDataSource(DataSet *dataSet, const QString &fieldName);
    DataSet *dataSet() const override;
    QString dataField() const override;
    DataControlKind controlKind() const override { return DataControlKind::Memo; }

    bool autoEdit() const;
    void setAutoEdit(bool on);
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool on);

    QString text() const { return toPlainText(); }
    QVariant value() const;
    void setValue(const QVariant &value);
    void reload();

signals:
    void entered();
    void exited();
    void valueChanged();

private:
    void userEdited();
    void updateState();

    FieldDataLink *m_link;
    bool m_readOnly = false;
    bool m_loading = false;
};
