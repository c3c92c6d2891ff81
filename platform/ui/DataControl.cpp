/*
 * Holds the plumbing shared by data-aware controls: the Tag helpers, DataControl::of,
 * FieldDataLink, FocusTracker and foldForSearch. FieldDataLink passes the DataSet's signals on as
 * dataChanged and stateChanged, answers whether a user change may be written, and writes it,
 * putting the DataSet in edit first. While its own write runs, m_writing holds back dataChanged,
 * so the control is not reloaded in the middle of an edit. FocusTracker watches application-wide
 * focus changes to report entering and leaving a widget subtree.
 */
#include "ui/DataControl.h"

#include "db/DataSet.h"
#include "ui/EventGuard.h"

#include <QApplication>
#include <QDebug>
#include <QWidget>

int controlTag(const QObject *object)
{
    // A property that was never set gives an invalid QVariant, whose toInt is 0.
    return object ? object->property("Tag").toInt() : 0;
}

void setControlTag(QObject *object, int tag)
{
    if (object) object->setProperty("Tag", tag);
}

int DataControl::tag() const
{
    // The cast finds the QObject part of the concrete control. Without one it is null, and the tag
    // reads 0.
    return controlTag(dynamic_cast<const QObject *>(this));
}

void DataControl::setTag(int tag)
{
    setControlTag(dynamic_cast<QObject *>(this), tag);
}

DataControl *DataControl::of(QWidget *widget)
{
    // The walk starts at the widget itself, so a child editor resolves to the nearest enclosing
    // DataControl.
    for (QWidget *w = widget; w; w = w->parentWidget())
        if (auto *c = dynamic_cast<DataControl *>(w)) return c;
    return nullptr;
}

// ---- FieldDataLink ------------------------------------------------------------

FieldDataLink::FieldDataLink(QObject *parent) : QObject(parent) {}

void FieldDataLink::setDataSource(DataSet *ds, const QString &fieldName)
{
    if (m_ds) disconnect(m_ds, nullptr, this, nullptr);
    m_ds = ds;
    // The name is kept in upper case, and every findField lookup uses that form.
    m_fieldName = fieldName.toUpper();
    if (ds) {
        connect(ds, &DataSet::layoutReset, this, [this] {
            warnIfMissing();
            emit stateChanged();
            emitData();
        });
        connect(ds, &DataSet::stateChanged, this, [this] { emit stateChanged(); emitData(); });
        connect(ds, &DataSet::currentChanged, this, &FieldDataLink::emitData);
        connect(ds, &DataSet::fieldChanged, this, &FieldDataLink::onFieldChanged);
        connect(ds, &DataSet::rowUpdated, this, &FieldDataLink::onRowUpdated);
        connect(ds, &QObject::destroyed, this, [this] { emit stateChanged(); emit dataChanged(); });
        connect(ds, &DataSet::postRequested, this, [this](bool *refused) {
            // A refusal set by an earlier handler stays; a check that passes never clears it.
            if (!*refused && m_postCheck && !m_postCheck()) *refused = true;
        });
        connect(ds, &DataSet::limitRefused, this, [this](int index, const QString &fault, bool *told) {
            // *told is shared by every link of the DataSet: the first link bound to the refused
            // field's index tells the user, and the rest stay quiet.
            if (*told || !m_limitTeller) return;
            const Field *f = field();
            if (!f || f->index() != index) return;
            *told = true;
            m_limitTeller(fault);
        });
    }
    // Also runs once on binding, so the control refreshes before any DataSet signal arrives.
    warnIfMissing();
    emit stateChanged();
    emit dataChanged();
}

void FieldDataLink::warnIfMissing() const
{
    if (m_ds && m_ds->isActive() && !m_fieldName.isEmpty() && !m_ds->findField(m_fieldName))
        qWarning().noquote() << "control bound to" << m_ds->objectName() << ": field not found:" << m_fieldName;
}

Field *FieldDataLink::field() const
{
    if (!m_ds || !m_ds->isActive() || m_fieldName.isEmpty()) return nullptr;
    return m_ds->findField(m_fieldName);
}

void FieldDataLink::setAutoEdit(bool on)
{
    m_autoEdit = on;
    emit stateChanged();
}

void FieldDataLink::setReadOnly(bool on)
{
    m_readOnly = on;
    emit stateChanged();
}

bool FieldDataLink::fieldReadOnly() const
{
    if (!m_ds) return false;
    const Field *f = field();
    // Bound, a missing field or a closed DataSet counts as read-only; unbound, the link never is.
    return !f || m_ds->isReadOnly() || f->readOnly() || f->kind() != FieldKind::Data;
}

bool FieldDataLink::canModify() const
{
    if (m_readOnly) return false;
    if (!m_ds) return true;
    if (fieldReadOnly()) return false;
    // With the DataSet in browse, autoEdit on and a writable field, this is true, and write()
    // calls edit() first.
    return m_ds->isEditing() || m_autoEdit;
}

QVariant FieldDataLink::value() const
{
    if (!m_ds) return m_own;
    const Field *f = field();
    return f ? f->value() : QVariant();
}

bool FieldDataLink::write(const QVariant &value)
{
    if (!canModify()) {
        emitData();
        return false;
    }
    if (!m_ds) {
        m_own = value;
        return true;
    }
    bool written = false;
    m_writing = true;
    // The guarded code may lead to this link being destroyed; self tells whether its members can
    // still be touched.
    QPointer<FieldDataLink> self(this);
    runGuarded([&] {
        if (!m_ds->isEditing() && !m_ds->edit()) return;
        Field *f = field();
        if (!f) return;
        f->setValue(value);
        written = true;
    });
    if (!self) return written;
    m_writing = false;
    // After a refused or aborted write, dataChanged makes the control show the field's value
    // again.
    if (!written) emitData();
    return written;
}

void FieldDataLink::setValue(const QVariant &value)
{
    if (m_ds) {
        write(value);
        return;
    }
    m_own = value;
    emit dataChanged();
}

void FieldDataLink::onFieldChanged(int index)
{
    const Field *f = field();
    if (!f) return;
    // When this field is calculated or looked up, a change to any other field may alter it, so it
    // refreshes on every field change.
    if (f->index() == index || f->kind() != FieldKind::Data) emitData();
}

void FieldDataLink::onRowUpdated(int position)
{
    // Only updates to the row being shown matter.
    if (m_ds && position == m_ds->recNo()) emitData();
}

void FieldDataLink::emitData()
{
    if (!m_writing) emit dataChanged();
}

// ---- FocusTracker -----------------------------------------------------------------

FocusTracker::FocusTracker(QWidget *root, std::function<void()> onEnter, std::function<void()> onLeave)
    : QObject(root), m_root(root), m_onEnter(std::move(onEnter)), m_onLeave(std::move(onLeave))
{
    connect(qApp, &QApplication::focusChanged, this, &FocusTracker::focusChanged);
}

bool FocusTracker::contains(const QWidget *root, const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget())
        if (w == root) return true;
    return false;
}

void FocusTracker::focusChanged(QWidget *, QWidget *now)
{
    if (!now) return; // the program lost the focus: not a leave
    const bool in = contains(m_root, now);
    if (in && !m_inside) {
        m_inside = true;
        // Enter fires once when focus comes in from outside; moves between children inside do not
        // repeat it.
        if (m_onEnter) m_onEnter();
    } else if (!in && m_inside) {
        m_inside = false;
        if (m_onLeave) m_onLeave();
    }
}

QString foldForSearch(const QString &text)
{
    // Form D splits "é" into "e" plus a combining accent, which the loop drops as a non-spacing
    // mark before upper-casing.
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing) out += c;
    return out.toUpper();
}
