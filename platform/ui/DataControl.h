#pragma once
// What every data-aware control shares.
//
// Binding: each control takes setDataSource(dataSet, fieldName).  It shows the
// value of that field in the DataSet's current row and follows moves, edits,
// cancels, re-opens and filters.  A control works unbound as well (no data
// source): it then keeps its own value (filter forms use them that way).
//
// Write-back rule: a control writes to its field on every change the user
// makes (each keystroke of an edit, each pick of a list, each click of a check
// box), so the field always holds what the control shows and a post - or a
// before-post rule - never sees stale text.  The first change puts the DataSet
// in edit (autoEdit, on by default; with autoEdit off the control is read-only
// until someone else starts the edit).  Text that does not yet read as a value
// of the field (an incomplete date, "1,2x" in an amount) is not written; when
// the control loses the focus it shows the field's value again.
//
// A control is read-only when it was made read-only, when the field or the
// DataSet is read-only, when the field is calculated or looked up, and while
// the DataSet is closed.
//
// Every data control carries the old platform's Tag (an int kept as the
// QObject property "Tag"): the base forms leave Enter and Esc to edits, combos,
// lookups and date pickers whose Tag is 1.
#include "db/DataSet.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>

class QWidget;

enum class DataControlKind {
    Edit,        // line, masked, currency and percentage edits
    Memo,
    ComboBox,
    LookupCombo,
    DateEdit,
    CheckBox,
    RadioGroup,
    Image,
    Grid,
    Search,      // incremental search box (not bound to a field)
};

// The Tag of any widget or object (0 when never set).
int controlTag(const QObject *object);
void setControlTag(QObject *object, int tag);

class DataControl {
public:
    virtual ~DataControl() = default;
    virtual DataControlKind controlKind() const = 0;
    virtual DataSet *dataSet() const = 0;
    virtual QString dataField() const { return {}; }

    int tag() const;
    void setTag(int tag);

    // The data control that `widget` is, or is part of (the line edit inside a
    // lookup combo, a grid's cell editor, a date picker's calendar); nullptr
    // when it belongs to none.
    static DataControl *of(QWidget *widget);
};

// Link between one control and one field.  Controls hold one and react to its
// signals; it keeps the control's own value while unbound.
class FieldDataLink : public QObject {
    Q_OBJECT
public:
    explicit FieldDataLink(QObject *parent = nullptr);

    void setDataSource(DataSet *dataSet, const QString &fieldName);
    DataSet *dataSet() const { return m_ds; }
    QString fieldName() const { return m_fieldName; }
    bool isBound() const { return m_ds != nullptr; }
    // The field in the DataSet (nullptr while unbound, closed or not found).
    Field *field() const;

    bool autoEdit() const { return m_autoEdit; }
    void setAutoEdit(bool on);
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool on);
    // True when the field (or the DataSet) cannot take a value at all.
    bool fieldReadOnly() const;
    // True when a change of the user may be written now.
    bool canModify() const;

    // The value to show: the field's in the current row, or the own value.
    QVariant value() const;
    // Writes a value the user gave: puts the DataSet in edit when needed and
    // sets the field (unbound: keeps it).  False when refused (read-only, an
    // abort in before-edit or in the field's validation); the control then
    // shows the field's value again.
    bool write(const QVariant &value);
    // Sets the own value of an unbound control (shown at once); bound, the
    // same as write().
    void setValue(const QVariant &value);
    bool isWriting() const { return m_writing; }
    // The control's say when its DataSet is about to post: false stops the
    // post (the control has told the user why).  See DataSet::postRequested.
    void setPostCheck(std::function<bool()> check) { m_postCheck = std::move(check); }
    // How the control tells that a post was refused for its field's value
    // (what the database definition declares of the column): by its own
    // name, taking the focus.  See DataSet::limitRefused.
    void setLimitTeller(std::function<void(const QString &fault)> teller) { m_limitTeller = std::move(teller); }

signals:
    // The value to show changed (another row, another value, re-opened).
    void dataChanged();
    // The DataSet changed state or layout: read-only and limits may change.
    void stateChanged();

private:
    void onFieldChanged(int index);
    void onRowUpdated(int position);
    void emitData();
    void warnIfMissing() const;

    QPointer<DataSet> m_ds;
    std::function<bool()> m_postCheck;
    std::function<void(const QString &)> m_limitTeller;
    QString m_fieldName;
    QVariant m_own;
    bool m_autoEdit = true;
    bool m_readOnly = false;
    bool m_writing = false;
};

// Tells a control when the focus enters it or leaves it, counting its
// children and its popups (a combo's list, a calendar) as part of it.  Focus
// lost to another program is not a leave.
class FocusTracker : public QObject {
    Q_OBJECT
public:
    FocusTracker(QWidget *root, std::function<void()> onEnter, std::function<void()> onLeave);
    bool hasFocusInside() const { return m_inside; }
    static bool contains(const QWidget *root, const QWidget *widget);

private:
    void focusChanged(QWidget *old, QWidget *now);

    QWidget *m_root;
    std::function<void()> m_onEnter, m_onLeave;
    bool m_inside = false;
};

// Upper case without accents ("José" -> "JOSE"): searches that ignore case
// and accents compare folded texts.
QString foldForSearch(const QString &text);
