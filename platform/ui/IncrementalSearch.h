#pragma once
// Incremental search box: as the user types, the DataSet moves to the first
// row (in its present order) whose search field begins with the text, blind
// to case and accents ("jose" finds "José").  With showMatchText on, the box
// then shows the whole matched value with the part not typed selected, so the
// next key replaces it; deleting keys do not complete.  Text no row begins
// with leaves the DataSet where it is.
#include "ui/DataControl.h"

#include <QLineEdit>

class IncrementalSearch : public QLineEdit, public DataControl {
    Q_OBJECT
public:
    explicit IncrementalSearch(QWidget *parent = nullptr);

    void setDataSource(DataSet *dataSet, const QString &searchField);
    DataSet *dataSet() const override { return m_ds; }
    QString dataField() const override { return m_field; }
    DataControlKind controlKind() const override { return DataControlKind::Search; }
    void setSearchField(const QString &fieldName) { m_field = fieldName.toUpper(); }
    QString searchField() const { return m_field; }

    bool showMatchText() const { return m_showMatch; }
    void setShowMatchText(bool on) { m_showMatch = on; }

    // Moves the DataSet to the first row whose field begins with `text`;
    // false when there is none (the DataSet stays).
    bool search(const QString &text);

signals:
    void entered();
    void exited();
    // After each search: whether a row was found.
    void searched(bool found);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void typed(const QString &text);

    QPointer<DataSet> m_ds;
    QString m_field;
    bool m_showMatch = false;
    bool m_deleting = false;
};
