#pragma once
// Data-aware lookup combo: lists the rows of a lookup DataSet by one of its
// fields (listField) and stores the row's key (keyField) in the bound field
// (ID_CONTA_CREDITO shown by the account's TX_TITULO).  Picking a row also
// makes it the lookup DataSet's current row, so rules may read the rest of it.
// The list follows the lookup DataSet: re-opened, filtered, refreshed.
//
// Typing: the text completes from the list; a text that is exactly an item's
// text (case-blind) is written at once, anything else when Enter is pressed or
// the focus leaves.  Then an empty text clears the field; a text is matched
// by the start of the rows' texts, accents aside (commitText); only a text
// that matches no row is offered to onNotInList (the window adds the row and
// refreshes the lookup DataSet, and returns true to accept; false or an
// Abort() refuses it) and the field's value is shown again when it is
// refused.
//
// A list of many rows (every client of the firm) may be read only when the
// box is first used: setOpenOnUse() leaves the lookup DataSet closed until
// the box gets the focus, is typed in or has a row picked; until then a
// bound box shows the name its own row holds for the key (`nameField`, a
// column the bound DataSet reads with its rows, kept with the key in an
// edit).
//
// Some windows carry a small button beside the combo to open the registry of
// the looked-up table: setAddButtonVisible(true), addClicked().
// Binding and write-back: ui/DataControl.h.
#include "ui/DataControl.h"

#include <QWidget>

class DataSetModel;
class QComboBox;
class QToolButton;

class DBLookupCombo : public QWidget, public DataControl {
    Q_OBJECT
public:
    explicit DBLookupCombo(QWidget *parent = nullptr);

    void setDataSource(DataSet *dataSet, const QString &fieldName);
    DataSet *dataSet() const override;
    QString dataField() const override;
    DataControlKind controlKind() const override { return DataControlKind::LookupCombo; }

    void setLookup(DataSet *lookup, const QString &keyField, const QString &listField);
    // After setDataSource and setLookup.
    void setOpenOnUse(const QString &nameField = QString());
    DataSet *lookupDataSet() const { return m_lookup; }
    QString keyField() const { return m_keyField; }
    QString listField() const { return m_listField; }

    bool autoEdit() const;
    void setAutoEdit(bool on);
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool on);

    // The key stored (unbound: chosen).
    QVariant value() const;
    void setValue(const QVariant &key);
    void clear() { setValue(QVariant()); }
    // The text shown.
    QString text() const;
    // Writes what was typed (as Enter or leaving the control does).  A text
    // that is no item's whole text is matched by the start of the items'
    // texts, case and accents aside ("joao" for "JOÃO DA SILVA"): one item is
    // taken and shown (of several, the one whose whole text it is, accents
    // aside); several are told, naming the box, and the text stays as typed
    // (holdsUnresolvedText) until it is mended, a row is picked or the box is
    // cleared.  A text that matches no item is offered to onNotInList when
    // the box has it, and told otherwise.
    void commitText();
    // A text typed and not matched to one item.  Bound, it stops the post of
    // its row; a filter or report asks confirmChosen() before it runs.
    bool holdsUnresolvedText() const;
    // True when no such text is held; otherwise tells why, naming the box,
    // gives it the focus and returns false.
    bool confirmChosen();
    // Picks a row of the lookup DataSet by its position, as a click in the list does.
    void pickRow(int row);
    void reload();

    QComboBox *comboBox() const { return m_combo; }
    QToolButton *addButton() const { return m_add; }
    void setAddButtonVisible(bool on);
    // A "..." button of a window, beside a lookup, that opens the lookup's
    // registry.  Like the lookup's own, it is out of the keyboard's focus
    // chain: Enter and Tab go from the lookup to the next box, and Enter
    // never opens the registry by landing on the button first.
    static QToolButton *registryButton(QWidget *parent, const QString &name);

    std::function<bool(const QString &text)> onNotInList;
    // The question of an onNotInList that offers to add what was typed
    // ("... não está cadastrado. Deseja cadastrá-lo automaticamente?"): Yes
    // and No, No the default.  True on Yes.
    static bool confirmAdding(const QString &question);

signals:
    void entered();
    void exited();
    // The user picked a row or typed one in.
    void valueChanged();
    void addClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateState();
    int rowOfKey(const QVariant &key) const;
    int rowOfText(const QString &text) const;
    QVariant keyAt(int row) const;
    QString textAt(int row) const;
    void userTyped(const QString &text);
    QList<int> rowsStartingWith(const QString &text) const;
    int rowOfFoldedText(const QList<int> &rows, const QString &text) const;
    void tellUnresolved();
    // The lookup DataSet is closed until the box is used.
    bool lookupWaits() const;
    void openForUse();
    // The completer is made as the box is first focused, typed in or clicked.
    void prepareForUse();

    FieldDataLink *m_link;
    QComboBox *m_combo;
    QToolButton *m_add;
    DataSetModel *m_model;
    QPointer<DataSet> m_lookup;
    QString m_keyField, m_listField;
    QVariant m_shownKey;
    QString m_shownText;
    bool m_readOnly = false;
    bool m_loading = false;
    bool m_forceText = false;
    // typed and not matched to one item; the text last told
    QString m_unresolved, m_told;
    bool m_telling = false;
    bool m_openOnUse = false;
    QString m_nameField;
};
