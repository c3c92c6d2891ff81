#include "ui/DBLookupCombo.h"
#include "ui/TypicalText.h"

#include "db/DataSet.h"
#include "db/DataSetModel.h"
#include "ui/DBEdit.h"
#include "ui/Dialogs.h"
#include "ui/EventGuard.h"

#include <QComboBox>
#include <QCompleter>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

namespace {
// Case and accents set aside ("joao" and "JOÃO" alike), as the name searches compare.
QString folded(const QString &text)
{
    QString d = text.trimmed().normalized(QString::NormalizationForm_D);
    d.removeIf([](QChar c) { return c.category() == QChar::Mark_NonSpacing; });
    return d.toCaseFolded();
}

// Given to a line edit while the box takes it, so the box makes no completer
// of its own then; taken back at once.  Inline: it watches no widget.
QCompleter *lentCompleter()
{
    static QCompleter *const lent = [] {
        auto *c = new QCompleter;
        c->setCompletionMode(QCompleter::InlineCompletion);
        return c;
    }();
    return lent;
}

bool sameKey(const QVariant &a, const QVariant &b)
{
    const bool an = a.isNull() || !a.isValid(), bn = b.isNull() || !b.isValid();
    if (an || bn) return an == bn;
    bool na = false, nb = false;
    const double da = a.toDouble(&na), db = b.toDouble(&nb);
    if (na && nb && a.typeId() != QMetaType::QString && b.typeId() != QMetaType::QString) return da == db;
    return a.toString().trimmed() == b.toString().trimmed();
}
}

DBLookupCombo::DBLookupCombo(QWidget *parent)
    : QWidget(parent), m_link(new FieldDataLink(this)), m_combo(new QComboBox(this)),
      m_add(new QToolButton(this)), m_model(new DataSetModel(nullptr, this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(m_combo, 1);
    layout->addWidget(m_add);
    m_add->setText(QStringLiteral("..."));
    m_add->setFocusPolicy(Qt::NoFocus);
    m_add->hide();
    setFocusProxy(m_combo);
    setFocusPolicy(Qt::StrongFocus);

    m_combo->setModel(m_model);
    // Editable, with no list popup nor completer yet: QComboBox::setEditable
    // would make the popup's frame and list view and the completer over the
    // model now (a fifth of a window's opening, for boxes most of which are
    // never opened).  The line edit is the one setEditable makes; the popup is
    // made by the box itself as it first opens, the same as setEditable's
    // (its delegate, scroll bar and size), and the completer as the box is
    // first used (prepareForUse).  A line edit that comes with a completer
    // keeps it: an empty one is lent for the moment the line edit is set.
    auto *edit = new QLineEdit(m_combo);
    edit->setPalette(m_combo->palette());
    edit->setCompleter(lentCompleter());
    m_combo->setLineEdit(edit);
    edit->setCompleter(nullptr);
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    m_combo->installEventFilter(this);
    edit->installEventFilter(this);

    new FocusTracker(this,
                     [this] {
                         prepareForUse();
                         openForUse();
                         emit entered();
                     },
                     [this] {
                         commitText();
                         emit exited();
                     });
    connect(m_link, &FieldDataLink::dataChanged, this, [this] {
        m_unresolved.clear();
        m_told.clear();
        reload();
    });
    // a name typed and not yet matched to one row stops the post of its row
    m_link->setPostCheck([this] { return confirmChosen(); });
    connect(m_link, &FieldDataLink::stateChanged, this, &DBLookupCombo::updateState);
    connect(m_combo, qOverload<int>(&QComboBox::activated), this, [this](int row) {
        if (!m_loading) pickRow(row);
    });
    connect(m_combo->lineEdit(), &QLineEdit::textEdited, this, &DBLookupCombo::userTyped);
    connect(m_combo->lineEdit(), &QLineEdit::returnPressed, this, &DBLookupCombo::commitText);
    connect(m_add, &QToolButton::clicked, this, &DBLookupCombo::addClicked);
    connect(m_model, &QAbstractItemModel::modelReset, this, &DBLookupCombo::reload);
    connect(m_model, &QAbstractItemModel::layoutChanged, this, &DBLookupCombo::reload);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &DBLookupCombo::reload);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &DBLookupCombo::reload);
    connect(m_model, &QAbstractItemModel::dataChanged, this, &DBLookupCombo::reload);
}

void DBLookupCombo::setDataSource(DataSet *ds, const QString &fieldName) { m_link->setDataSource(ds, fieldName); }
DataSet *DBLookupCombo::dataSet() const { return m_link->dataSet(); }
QString DBLookupCombo::dataField() const { return m_link->fieldName(); }
bool DBLookupCombo::autoEdit() const { return m_link->autoEdit(); }
void DBLookupCombo::setAutoEdit(bool on) { m_link->setAutoEdit(on); }
QVariant DBLookupCombo::value() const { return m_link->value(); }
void DBLookupCombo::setValue(const QVariant &key)
{
    m_unresolved.clear();
    m_told.clear();
    m_link->setValue(key);
    if (m_combo->lineEdit()->text() != m_shownText) reload();
}
QString DBLookupCombo::text() const { return m_combo->currentText(); }
void DBLookupCombo::setAddButtonVisible(bool on) { m_add->setVisible(on); }

QToolButton *DBLookupCombo::registryButton(QWidget *parent, const QString &name)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(QStringLiteral("..."));
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

void DBLookupCombo::setReadOnly(bool on)
{
    m_readOnly = on;
    m_link->setReadOnly(on);
}

void DBLookupCombo::setLookup(DataSet *lookup, const QString &keyField, const QString &listField)
{
    m_lookup = lookup;
    m_keyField = keyField.toUpper();
    m_listField = listField.toUpper();
    m_model->setColumns({m_listField});
    m_model->setDataSet(lookup);
    // the model's one column is the box's (setModelColumn would make the popup)
    reload();
    // never narrower than a typical entry of the list
    makeRoomFor(m_combo, typicalText(lookup, m_listField));
}

void DBLookupCombo::setOpenOnUse(const QString &nameField)
{
    m_openOnUse = true;
    m_nameField = nameField.toUpper();
    if (DataSet *ds = dataSet(); ds && !m_nameField.isEmpty())
        // the name read again by the key set in an edit
        connect(ds, &DataSet::fieldChanged, this, [this](int index) {
            const Field *n = lookupWaits() && dataSet() ? dataSet()->findField(m_nameField) : nullptr;
            if (n && n->index() == index) reload();
        });
    reload();
}

bool DBLookupCombo::lookupWaits() const
{
    return m_openOnUse && m_lookup && !m_lookup->isActive();
}

void DBLookupCombo::openForUse()
{
    if (lookupWaits()) m_lookup->open();
}

void DBLookupCombo::updateState()
{
    m_combo->lineEdit()->setReadOnly(!m_link->canModify());
}

QVariant DBLookupCombo::keyAt(int row) const
{
    if (!m_lookup) return QVariant();
    const Field *f = m_lookup->findField(m_keyField);
    return f ? m_lookup->valueAt(row, f->index()) : QVariant();
}

QString DBLookupCombo::textAt(int row) const
{
    if (!m_lookup) return QString();
    const Field *f = m_lookup->findField(m_listField);
    return f ? m_lookup->valueAt(row, f->index()).toString() : QString();
}

int DBLookupCombo::rowOfKey(const QVariant &key) const
{
    if (!m_lookup || !m_lookup->isActive()) return -1;
    m_lookup->fetchAll();
    for (int r = 0; r < m_lookup->fetchedCount(); ++r)
        if (sameKey(keyAt(r), key)) return r;
    return -1;
}

int DBLookupCombo::rowOfText(const QString &text) const
{
    if (!m_lookup || !m_lookup->isActive()) return -1;
    m_lookup->fetchAll();
    const QString t = text.trimmed();
    for (int r = 0; r < m_lookup->fetchedCount(); ++r)
        if (textAt(r).trimmed().compare(t, Qt::CaseInsensitive) == 0) return r;
    return -1;
}

void DBLookupCombo::reload()
{
    if (m_loading) return;
    m_loading = true;
    const QVariant v = m_link->value();
    if (v.isNull() || !v.isValid()) {
        m_combo->setCurrentIndex(-1);
        m_combo->setEditText(QString());
    } else if (lookupWaits()) {
        // the list is read when the box is used; the row names its key itself
        const Field *n = m_nameField.isEmpty() || !dataSet() ? nullptr : dataSet()->findField(m_nameField);
        m_combo->setCurrentIndex(-1);
        m_combo->setEditText(n ? n->asString() : QString());
    } else {
        const int row = rowOfKey(v);
        if (row >= 0 && row < m_combo->count()) {
            m_combo->setCurrentIndex(row);
            m_combo->setEditText(textAt(row));
        } else {
            // not among the rows listed now (a filter may hide it): the text
            // already shown for this key stays
            m_combo->setCurrentIndex(-1);
            if (!sameKey(v, m_shownKey) || m_forceText) {
                const QVariant t = m_lookup ? m_lookup->lookup(m_keyField, {v}, m_listField) : QVariant();
                m_combo->setEditText(t.toString());
            } else {
                m_combo->setEditText(m_shownText);
            }
        }
    }
    m_shownKey = v;
    m_shownText = m_combo->lineEdit()->text();
    m_forceText = false;
    m_loading = false;
}

void DBLookupCombo::pickRow(int row)
{
    openForUse();
    if (!m_lookup || row < 0 || row >= m_lookup->fetchedCount()) return;
    m_unresolved.clear();
    m_told.clear();
    if (!m_link->canModify()) {
        reload();
        return;
    }
    const QVariant key = keyAt(row);
    runGuarded([&] { m_lookup->setRecNo(row); });
    const bool changed = !sameKey(key, m_link->value());
    if (m_link->write(key)) {
        reload();
        if (changed) emit valueChanged();
    }
}

void DBLookupCombo::userTyped(const QString &text)
{
    if (!m_link->canModify()) {
        reload();
        return;
    }
    if (lookupWaits()) {
        openForUse();
        // the list read shows the field's text again: what was typed stays
        m_combo->lineEdit()->setText(text);
    }
    const int row = rowOfText(text);
    if (row >= 0 && !sameKey(keyAt(row), m_link->value())) {
        const QVariant key = keyAt(row);
        runGuarded([&] { m_lookup->setRecNo(row); });
        if (m_link->write(key)) {
            m_shownKey = key;
            m_shownText = m_combo->lineEdit()->text();
            emit valueChanged();
        }
    }
}

void DBLookupCombo::commitText()
{
    if (m_loading) return;
    const QString t = m_combo->lineEdit()->text();
    const QVariant current = m_link->value();
    if (!m_link->canModify()) {
        reload();
        return;
    }
    if (lookupWaits()) {
        // nothing typed: the list is not needed
        if (t == m_shownText) return;
        openForUse();
        m_combo->lineEdit()->setText(t);
    }
    if (t.trimmed().isEmpty()) {
        m_unresolved.clear();
        m_told.clear();
        if (!current.isNull() && current.isValid() && m_link->write(QVariant())) emit valueChanged();
        reload();
        return;
    }
    int row = rowOfText(t);
    if (row >= 0) {
        m_unresolved.clear();
        m_told.clear();
        if (!sameKey(keyAt(row), current)) pickRow(row);
        else reload();
        return;
    }
    // the text shown for the current key (found through the lookup) needs nothing
    if (m_lookup && !current.isNull()
        && m_lookup->lookup(m_keyField, {current}, m_listField).toString().compare(t, Qt::CaseInsensitive) == 0) {
        m_unresolved.clear();
        m_told.clear();
        return;
    }
    // A name typed and not picked is matched by its start, as the name
    // searches match (case and accents aside): one row is taken; several are
    // told, and the text stays until the choice is clear.  Only a text that
    // matches no row is offered for adding (onNotInList); without that offer
    // it is told too.
    const QList<int> rows = rowsStartingWith(t);
    const int chosen = rows.size() == 1 ? rows.first() : rowOfFoldedText(rows, t);
    if (chosen >= 0) {
        m_unresolved.clear();
        m_told.clear();
        if (!sameKey(keyAt(chosen), current)) pickRow(chosen);
        else reload();
        return;
    }
    if (!rows.isEmpty() || !onNotInList) {
        m_unresolved = t;
        if (m_told != t) {
            m_told = t;
            tellUnresolved();
        }
        return;
    }
    // offered: added, or refused and the field's text comes back
    m_unresolved.clear();
    m_told.clear();
    bool accepted = false;
    runGuarded([&] { accepted = onNotInList(t); });
    if (accepted) {
        row = rowOfText(t);
        if (row >= 0 && !sameKey(keyAt(row), m_link->value())) {
            pickRow(row);
            return;
        }
    }
    m_forceText = true; // what was typed goes: the field's text comes back
    reload();
}

QList<int> DBLookupCombo::rowsStartingWith(const QString &text) const
{
    QList<int> rows;
    if (!m_lookup || !m_lookup->isActive()) return rows;
    m_lookup->fetchAll();
    const QString t = folded(text);
    for (int r = 0; r < m_lookup->fetchedCount(); ++r)
        if (folded(textAt(r)).startsWith(t)) rows.append(r);
    return rows;
}

int DBLookupCombo::rowOfFoldedText(const QList<int> &rows, const QString &text) const
{
    // of several rows starting with the text, the one that is the text
    // itself, accents aside ("sao paulo" for "São Paulo" beside "São Paulo
    // Capital")
    const QString t = folded(text);
    int found = -1;
    for (int r : rows) {
        if (folded(textAt(r)) != t) continue;
        if (found >= 0) return -1;
        found = r;
    }
    return found;
}

bool DBLookupCombo::confirmAdding(const QString &question)
{
    // adding is the exception: Enter keeps what is there
    return Dialogs::confirm(question, {}, DialogButton::No);
}

void DBLookupCombo::tellUnresolved()
{
    if (m_telling) return;
    const QList<int> rows = rowsStartingWith(m_unresolved);
    const QString typed = m_unresolved.trimmed();
    QString message;
    if (rows.isEmpty()) {
        message = QStringLiteral("Nenhum item da lista começa com '%1'.").arg(typed);
    } else {
        QStringList names;
        for (int i = 0; i < rows.size() && i < 5; ++i) names.append(textAt(rows[i]).trimmed());
        if (rows.size() > names.size()) names.append(QStringLiteral("..."));
        message = QStringLiteral("'%1' serve a %2 itens da lista (%3). Escolha um deles.")
                      .arg(typed)
                      .arg(rows.size())
                      .arg(names.join(QStringLiteral(", ")));
    }
    m_telling = true;
    refuseBox(this, message);
    m_telling = false;
}

bool DBLookupCombo::holdsUnresolvedText() const
{
    return !m_unresolved.isEmpty() && m_link->canModify();
}

bool DBLookupCombo::confirmChosen()
{
    if (!holdsUnresolvedText()) return true;
    m_told = m_unresolved;
    tellUnresolved();
    return false;
}

void DBLookupCombo::prepareForUse()
{
    if (m_combo->completer()) return;
    // the completer an editable box makes for itself
    auto *completer = new QCompleter(m_combo->model(), m_combo->lineEdit());
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::InlineCompletion);
    completer->setCompletionColumn(m_combo->modelColumn());
    m_combo->setCompleter(completer);
}

bool DBLookupCombo::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_combo || watched == m_combo->lineEdit()) {
        switch (event->type()) {
        // before the box or its line edit handles the first focus, key, text or click
        case QEvent::FocusIn:
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
        case QEvent::InputMethod:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::DragEnter:
            prepareForUse();
            break;
        default:
            break;
        }
    }
    if ((watched == m_combo || watched == m_combo->lineEdit()) && !m_link->canModify()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (watched == m_combo) { m_combo->setFocus(Qt::MouseFocusReason); return true; }
            break;
        case QEvent::Wheel:
            return true;
        case QEvent::KeyPress: {
            const int k = static_cast<QKeyEvent *>(event)->key();
            if (k == Qt::Key_Up || k == Qt::Key_Down || k == Qt::Key_PageUp || k == Qt::Key_PageDown
                || k == Qt::Key_F4)
                return true;
            break;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
