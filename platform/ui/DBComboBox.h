#pragma once
// Data-aware combo box over a fixed list.  Each item has the text shown and
// the value stored ("Ativo" -> "A"); an item given without a stored value
// stores its text.  setItems() takes "text<TAB>value" lines, the old
// platform's way of writing such lists.  A value the list does not have shows
// nothing (or, in an editable combo, the value itself).
//
// Editable combos write the text typed (the stored value of the item whose
// text it is, when there is one).  When the focus leaves with a text that is
// no item's, onNotInList is asked: true accepts it, false or an Abort()
// refuses it and the value from before the typing comes back.
// Binding and write-back: ui/DataControl.h.
#include "ui/DataControl.h"

#include <QComboBox>

class DBComboBox : public QComboBox, public DataControl {
    Q_OBJECT
public:
    explicit DBComboBox(QWidget *parent = nullptr);

    void setDataSource(DataSet *dataSet, const QString &fieldName);
    DataSet *dataSet() const override;
    QString dataField() const override;
    DataControlKind controlKind() const override { return DataControlKind::ComboBox; }

    // Items as "text" or "text<TAB>stored value".
    void setItems(const QStringList &items);
    // QComboBox::addItem(text, storedValue) adds one item.
    QVariant storedValue(int index) const;
    int indexOfValue(const QVariant &value) const;

    void setEditable(bool on);
    bool autoEdit() const;
    void setAutoEdit(bool on);
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool on);

    QVariant value() const;
    void setValue(const QVariant &value);
    void reload();

    std::function<bool(const QString &text)> onNotInList;

signals:
    void entered();
    void exited();
    void valueChanged();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void showPopup() override;

private:
    void userActivated(int index);
    void userTyped(const QString &text);
    void leave();
    void updateState();
    int indexOfText(const QString &text) const;

    FieldDataLink *m_link;
    QVariant m_valueOnEnter;
    bool m_readOnly = false;
    bool m_loading = false;
};
