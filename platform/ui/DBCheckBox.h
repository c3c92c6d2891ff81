#pragma once
// Data-aware check box: ticked when the field holds the checked value ("S" by
// default), unticked for anything else; a click writes the checked or the
// unchecked value ("N" by default).  Binding and write-back: ui/DataControl.h.
#include "ui/DataControl.h"

#include <QCheckBox>

class DBCheckBox : public QCheckBox, public DataControl {
    Q_OBJECT
public:
    explicit DBCheckBox(QWidget *parent = nullptr);
    explicit DBCheckBox(const QString &text, QWidget *parent = nullptr);

    void setDataSource(DataSet *dataSet, const QString &fieldName);
    DataSet *dataSet() const override;
    QString dataField() const override;
    DataControlKind controlKind() const override { return DataControlKind::CheckBox; }

    QString valueChecked() const { return m_checked; }
    QString valueUnchecked() const { return m_unchecked; }
    void setValues(const QString &checked, const QString &unchecked);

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
    void valueChanged();

protected:
    void nextCheckState() override;

private:
    void init();
    void userClicked(bool checked);

    FieldDataLink *m_link;
    QString m_checked = QStringLiteral("S");
    QString m_unchecked = QStringLiteral("N");
    bool m_readOnly = false;
};
