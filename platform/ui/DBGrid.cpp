/*
 * Shows a DataSet as an editable table. GridModel adds check-box columns, pick lists, a bold title
 * and per-row bold and colour on top of the DataSet's model; GridDelegate edits each cell in a
 * line edit or a combo box; GridHeader caches title measures for each style. When a cell's text
 * cannot be read for its field, the delegate or a post request records it in m_held, and the grid
 * then refuses the post, shows the column's title with the fault and reopens the cell with the
 * typed text. The current row moves both ways: the view moves the DataSet with setCurrentRow, and
 * the model's currentRowChanged moves the view through followDataSet, while m_syncing stops each
 * from echoing the other. Keys append, insert, delete and abandon rows through runGuarded, and
 * once the grid is shown its columns are widened to fit their titles and a typical value.
 */
#include "ui/DBGrid.h"

#include "db/Connection.h"
#include "db/DataSet.h"
#include "db/DataSetModel.h"
#include "db/TypedValue.h"
#include "money/Currency.h"
#include "ui/Dialogs.h"
#include "ui/EventGuard.h"
#include "ui/TypicalText.h"

#include <QBrush>
#include <QComboBox>
#include <QFont>
#include <QHash>
#include <QShowEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaMethod>
#include <QStyle>
#include <QStyledItemDelegate>

namespace {
// Turns a cell's edit value into the editor's starting text. Null or invalid gives empty. A double
// goes through Currency with 2 decimals when raw() is a multiple of 100 and 4 otherwise: raw 12300
// gives 2 places, raw 12345 gives 4. Dates are written day/month/year, and a date-time at exactly
// midnight drops its time.
QString editText(const QVariant &v)
{
    if (v.isNull() || !v.isValid()) return QString();
    switch (v.typeId()) {
    case QMetaType::Double: {
        const Currency c = Currency::fromDouble(v.toDouble());
        return c.toString(c.raw() % 100 == 0 ? 2 : 4, false);
    }
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        return dt.time() == QTime(0, 0) ? dt.date().toString(QStringLiteral("dd/MM/yyyy"))
                                        : dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    // Every other type, strings and integers included, takes QVariant's own text.
    default: return v.toString();
    }
}
}

// Check-box columns on top of the DataSet's model.
class GridModel : public DataSetModel {
public:
    using DataSetModel::DataSetModel;

    // The text a check column's field stores when checked and when unchecked. setCheckColumn and
    // setPickList store the keys of checks and picks upper-cased, and lookups use fieldNameAt as
    // it returns them.
    struct Check { QString checked, unchecked; };
    QHash<QString, Check> checks;
    bool readOnly = false;
    // Optional per-row rules, called with the DataSet and the view row on every FontRole or
    // BackgroundRole request; an empty function leaves that role to the base model.
    std::function<bool(DataSet &, int)> boldRow;
    std::function<QColor(DataSet &, int)> rowColor;
    // pick-list columns: (text shown, value stored) in list order
    QHash<QString, QList<QPair<QString, QString>>> picks;

    // Null when the column's field has no pick list; the pointer points into picks and holds only
    // until picks is changed.
    const QList<QPair<QString, QString>> *pickAt(int column) const
    {
        const auto it = picks.constFind(fieldNameAt(column));
        return it == picks.constEnd() ? nullptr : &*it;
    }

    QString boldTitle; // the field whose title is drawn bold

    // Only the horizontal FontRole is taken over. The bold title's column gets a bold default
    // font, and every other column gets an invalid variant so the header keeps its own font; all
    // other roles go to the base model.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role == Qt::FontRole && orientation == Qt::Horizontal) {
            if (boldTitle.isEmpty() || fieldNameAt(section) != boldTitle) return {};
            QFont f;
            f.setBold(true);
            return f;
        }
        return DataSetModel::headerData(section, orientation, role);
    }

    // The same lookup as pickAt, for check columns.
    const Check *checkAt(int column) const
    {
        const auto it = checks.constFind(fieldNameAt(column));
        return it == checks.constEnd() ? nullptr : &*it;
    }
    // The cases are tried in a fixed order and each returns at once. A column that is in both
    // picks and checks therefore shows its pick text for DisplayRole, while CheckStateRole is
    // still answered from checks.
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::BackgroundRole && rowColor && dataSet()) {
            const QColor c = rowColor(*dataSet(), index.row());
            // An invalid colour from rowColor falls through to the base model's background.
            if (c.isValid()) return QBrush(c);
        }
        if (role == Qt::FontRole && boldRow && dataSet() && boldRow(*dataSet(), index.row())) {
            QFont f;
            f.setBold(true);
            return f;
        }
        if (role == Qt::DisplayRole) {
            if (const auto *p = pickAt(index.column())) {
                // an empty value shows empty, not as the number 0
                const QVariant valor = DataSetModel::data(index, Qt::EditRole);
                if (valor.isNull()) return QString();
                const QString v = valor.toString();
                // Stored values are compared as text and the first matching pair wins; a value in
                // no pair is shown as stored. Example: with pairs (Open, A) and (Closed, F), a
                // stored F shows Closed and a stored X shows X.
                for (const auto &item : *p)
                    if (item.second == v) return item.first;
                return v;
            }
        }
        if (const Check *c = checkAt(index.column())) {
            // The box is checked only when the stored text, trimmed, equals checked exactly; any
            // other value shows unchecked.
            if (role == Qt::CheckStateRole)
                return DataSetModel::data(index, Qt::EditRole).toString().trimmed() == c->checked ? Qt::Checked
                                                                                                  : Qt::Unchecked;
            // The stored text is hidden so the cell shows only its box.
            if (role == Qt::DisplayRole || role == Qt::EditRole) return QVariant();
        }
        return DataSetModel::data(index, role);
    }
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        // A click on the box writes the checked or unchecked text through EditRole, so the DataSet
        // stores the configured text, not a check state.
        if (const Check *c = checkAt(index.column()); c && role == Qt::CheckStateRole)
            return DataSetModel::setData(index, value.toInt() == Qt::Checked ? c->checked : c->unchecked, Qt::EditRole);
        return DataSetModel::setData(index, value, role);
    }
    // A check column loses ItemIsEditable, so no text editor opens on it. It gains
    // ItemIsUserCheckable only when the base model allowed editing, so a cell the base model will
    // not let be edited shows a box that cannot be toggled.
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags f = DataSetModel::flags(index);
        if (checkAt(index.column())) {
            const bool editable = f & Qt::ItemIsEditable;
            f &= ~Qt::ItemIsEditable;
            if (editable) f |= Qt::ItemIsUserCheckable;
        }
        return f;
    }
};

// The titles' header.  What a title needs (its text measured in its font)
// is asked of the header for every column as the grid gets its columns,
// each time its model is reset or its titles change, and again by every
// grid made with the same titles, and it is nearly all text layout.  The
// measures are kept with the style they were taken with, by everything the
// measure is made from, so a title is measured again only when its text, its
// font or any of those change.  A style sheet may give each header rules of
// its own: a header with one is measured every time.
namespace {
// Key of the measure cache: everything sectionSizeFromContents reads to size a title, so titles
// with equal keys share one size.
struct HeaderTitle {
    QString text;
    QFont font;
    QVariant alignment;
    int dpi;
    int sortIndicator; // -1 not shown, 0 on another section, 1 on this one
    Qt::SortOrder sortOrder;
    Qt::Alignment defaultAlignment;
    Qt::TextElideMode elide;
    bool operator==(const HeaderTitle &o) const
    {
        return text == o.text && font == o.font && alignment == o.alignment && dpi == o.dpi
               && sortIndicator == o.sortIndicator && sortOrder == o.sortOrder
               && defaultAlignment == o.defaultAlignment && elide == o.elide;
    }
};
// Only some members are hashed; the rest are compared by operator==, so titles that differ only
// there may share a bucket but never a size.
size_t qHash(const HeaderTitle &t, size_t seed = 0) noexcept
{
    return qHashMulti(seed, t.text, t.font, t.dpi, t.sortIndicator);
}

// The measures taken with one style, a child of the style: gone with it.
class HeaderTitleMeasures : public QObject {
public:
    using QObject::QObject;
    // Finds the measure store among the style's children and makes it on first use; the style, as
    // its parent, deletes it.
    static HeaderTitleMeasures &of(QStyle *style)
    {
        for (QObject *child : style->children())
            if (auto *m = dynamic_cast<HeaderTitleMeasures *>(child)) return *m;
        return *new HeaderTitleMeasures(style);
    }
    QHash<HeaderTitle, QSize> sizes;
};
}

class GridHeader : public QHeaderView {
public:
    explicit GridHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent) {}

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override
    {
        // Polishing first means the font and style in the key are the ones the header will draw
        // with.
        ensurePolished();
        const QAbstractItemModel *m = model();
        const Qt::Orientation o = orientation();
        // a size or an icon given by the model, or a style sheet: as Qt measures
        if (!m || style()->inherits("QStyleSheetStyle") || m->headerData(logicalIndex, o, Qt::SizeHintRole).isValid()
            || m->headerData(logicalIndex, o, Qt::DecorationRole).isValid())
            return QHeaderView::sectionSizeFromContents(logicalIndex);
        // A font given by the model (the bold title) replaces the header's font in the key, so the
        // bold and plain forms of a title are measured apart.
        const QVariant roleFont = m->headerData(logicalIndex, o, Qt::FontRole);
        // Example for sortIndicator: with the indicator shown on section 2, section 2 gets 1 and
        // section 3 gets 0; with it hidden, every section gets -1.
        const HeaderTitle title{m->headerData(logicalIndex, o, Qt::DisplayRole).toString(),
                          roleFont.isValid() && roleFont.canConvert<QFont>() ? qvariant_cast<QFont>(roleFont) : font(),
                          m->headerData(logicalIndex, o, Qt::TextAlignmentRole),
                          logicalDpiY(),
                          isSortIndicatorShown() ? int(sortIndicatorSection() == logicalIndex) : -1,
                          sortIndicatorOrder(),
                          defaultAlignment(),
                          textElideMode()};
        QHash<HeaderTitle, QSize> &sizes = HeaderTitleMeasures::of(style()).sizes;
        // The whole cache is dropped once it holds more than 4096 entries, which bounds memory
        // over many different titles.
        if (sizes.size() > 4096) sizes.clear();
        auto it = sizes.constFind(title);
        // On a miss, Qt's own code measures the title and the result is kept for every later
        // header on this style.
        if (it == sizes.constEnd()) it = sizes.insert(title, QHeaderView::sectionSizeFromContents(logicalIndex));
        return *it;
    }
};

// Cells are edited as text in Brazilian notation and written through the field.
class GridDelegate : public QStyledItemDelegate {
public:
    // The grid owns the delegate, and each call reads the grid's current model and DataSet, so the
    // delegate follows setDataSource.
    GridDelegate(DBGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    // Null when there is no DataSet or the column's field name is not one of its fields.
    const Field *fieldAt(const QModelIndex &index) const
    {
        DataSet *ds = m_grid->dataSet();
        return ds ? ds->findField(m_grid->dataSetModel()->fieldNameAt(index.column())) : nullptr;
    }
    const QList<QPair<QString, QString>> *pickAt(const QModelIndex &index) const
    {
        // dataSetModel returns m_model, which the DBGrid constructor makes as a GridModel; the
        // static_cast relies on that.
        return static_cast<GridModel *>(m_grid->dataSetModel())->pickAt(index.column());
    }
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        // A pick column gets a combo box with the shown texts as items and the stored values as
        // item data. The grid keeps each editor in m_editor so that it can close the editor itself
        // when the row moves.
        if (const auto *p = pickAt(index)) {
            auto *c = new QComboBox(parent);
            c->setFrame(false);
            for (const auto &item : *p) c->addItem(item.first, item.second);
            m_grid->m_editor = c;
            return c;
        }
        auto *e = new QLineEdit(parent);
        e->setFrame(false);
        // nothing typed is cut: text longer than the column is refused naming it
        if (const Field *f = fieldAt(index); f && f->isNumeric()) e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_grid->m_editor = e;
        return e;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        if (auto *c = qobject_cast<QComboBox *>(editor)) {
            // A stored value found in no pair gives index -1, an empty combo. The index is kept so
            // that an unchanged choice is not written back.
            const int i = c->findData(index.data(Qt::EditRole).toString());
            c->setCurrentIndex(i);
            c->setProperty("originalIndex", i);
            return;
        }
        auto *e = static_cast<QLineEdit *>(editor);
        const QString t = editText(index.data(Qt::EditRole));
        e->setText(t);
        // originalText is the text the editor started with. setModelData, the key filter and
        // holdUnreadableEditor compare the current text against it to tell whether anything was
        // typed.
        e->setProperty("originalText", t);
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        if (auto *c = qobject_cast<QComboBox *>(editor)) {
            if (c->currentIndex() == c->property("originalIndex").toInt()) return;
            const QVariant v = c->currentData();
            // The write runs inside runGuarded, as the other DataSet actions in this file do; the
            // new index then becomes the baseline, so committing the same choice again writes
            // nothing.
            runGuarded([&] { model->setData(index, v, Qt::EditRole); });
            c->setProperty("originalIndex", c->currentIndex());
            return;
        }
        auto *e = static_cast<QLineEdit *>(editor);
        const QString t = e->text();
        if (t == e->property("originalText").toString()) return; // nothing typed: no edit
        QVariant v;
        QString fault;
        // On a refusal the model is left untouched and the cell is recorded in m_held; on success
        // any earlier held cell is cleared before the write.
        if (!readCell(e, index, &v, &fault)) {
            // not written: the row keeps the text as typed and is not posted without it
            m_grid->holdCell(index, t, fault);
            return;
        }
        m_grid->m_held = {};
        runGuarded([&] { model->setData(index, v, Qt::EditRole); });
        // The written text becomes the new baseline, so committing the same editor again writes
        // nothing.
        e->setProperty("originalText", t);
    }

protected:
    // Enter and Tab write the cell; text the cell cannot read is refused
    // there, naming the column, and the editor stays open with it.
    bool eventFilter(QObject *object, QEvent *event) override
    {
        // While tellCell shows its dialog the editor loses focus. Swallowing that FocusOut keeps
        // the base delegate from committing and closing the editor behind the message.
        if (event->type() == QEvent::FocusOut && m_grid->m_telling) return true; // our own message
        auto *e = qobject_cast<QLineEdit *>(object);
        if (e && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Backtab) {
                const QModelIndex index = m_grid->currentIndex();
                QVariant v;
                QString fault;
                // This check runs before the base filter sees the key, because the base filter
                // would commit and close the editor; text that is unchanged passes straight
                // through.
                if (index.isValid() && e->text() != e->property("originalText").toString()
                    && !readCell(e, index, &v, &fault)) {
                    m_grid->tellCell(index.column(), fault);
                    // Returning true eats the key, so the editor stays open on the text that did
                    // not read and gets focus back after the dialog.
                    e->setFocus(Qt::OtherFocusReason);
                    return true;
                }
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    // Reads the cell's text for its field (readTypedValue); `fault` says why
    // when it does not read.
    bool readCell(QLineEdit *e, const QModelIndex &index, QVariant *v, QString *fault) const
    {
        const Field *f = fieldAt(index);
        const QString t = e->text();
        // A column with no matching field takes the text as it is, with empty meaning null.
        if (!f) {
            *v = t.isEmpty() ? QVariant() : QVariant(t);
            return true;
        }
        return readTypedValue(*f, t, v, fault);
    }

private:
    DBGrid *m_grid;
};

DBGrid::DBGrid(QWidget *parent) : QTableView(parent), m_model(new GridModel(nullptr, this))
{
    setHorizontalHeader(new GridHeader(this)); // set up below as the table's own would be
    setModel(m_model);
    setItemDelegate(new GridDelegate(this));
    setAlternatingRowColors(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    verticalHeader()->hide();
    // Each row is the font's line height plus 6 pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &DBGrid::titleClick);
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        // A double click chooses a row only when the grid is read-only; otherwise the edit
        // triggers take it and editing starts.
        if (m_readOnly && index.isValid()) emit rowChosen();
    });
    // When the model reports a new current row, the view's current cell follows it.
    connect(m_model, &DataSetModel::currentRowChanged, this, &DBGrid::followDataSet);
    // the header lays its sections out anew on these; the titles then widen them
    connect(m_model, &QAbstractItemModel::modelReset, this, &DBGrid::fitTitlesWhenShown);
    connect(m_model, &QAbstractItemModel::headerDataChanged, this, &DBGrid::fitTitlesWhenShown);
    // FocusTracker gets what to do on entering and on leaving; leave() runs before exited is
    // emitted, so an empty inserted row is already cancelled when listeners hear of it.
    new FocusTracker(this, [this] { emit entered(); },
                     [this] {
                         leave();
                         emit exited();
                     });
}

void DBGrid::setDataSource(DataSet *ds)
{
    // Every connection from the old DataSet to this grid is cut first, so its signals no longer
    // reach the lambdas below.
    if (DataSet *old = dataSet()) disconnect(old, nullptr, this, nullptr);
    // A held cell refers to rows of the old DataSet, so it is dropped.
    m_held = {};
    m_model->setDataSet(ds);
    if (!ds) return;
    // a cell refused keeps its row from being posted without the value typed
    connect(ds, &DataSet::postRequested, this, [this](bool *refused) {
        // When an earlier handler has already refused, nothing more is done, so one post shows one
        // message.
        if (*refused) return;
        // text still in an open cell editor that does not read stops the post as well
        if (m_held.row < 0) holdUnreadableEditor();
        if (m_held.row >= 0) *refused = refuseHeldCell();
    });
    connect(ds, &DataSet::stateChanged, this, [this] {
        // Once the DataSet is no longer editing, the held cell no longer applies.
        if (dataSet() && !dataSet()->isEditing()) m_held = {};
    });
    // a value its column may not hold is refused at the post naming the cell's column
    connect(ds, &DataSet::limitRefused, this, [this](int index, const QString &fault, bool *told) {
        // told is shared among handlers: the first grid that shows the field tells the fault and
        // the others stay quiet.
        if (*told || !dataSet()) return;
        if (index < 0 || index >= dataSet()->fieldCount()) return;
        const Field *f = &dataSet()->field(index);
        // Only the first column showing the field is used; when this grid does not show the field,
        // told stays false for another handler.
        for (int c = 0; c < m_model->columnCount(); ++c) {
            if (m_model->fieldNameAt(c) != f->name()) continue;
            *told = true;
            tellCell(c, fault);
            const int row = dataSet()->recNo();
            if (row >= 0 && row < m_model->rowCount()) {
                // m_syncing keeps currentChanged from moving the DataSet while the cursor is put
                // on the refused cell.
                m_syncing = true;
                setCurrentIndex(m_model->index(row, c));
                m_syncing = false;
            }
            setFocus(Qt::OtherFocusReason);
            return;
        }
    });
}

void DBGrid::holdCell(const QModelIndex &index, const QString &text, const QString &fault)
{
    // Records the refused cell: its row and column, the text typed and why it did not read.
    m_held = {index.row(), index.column(), text, fault};
    // commitCellEditor sets m_quiet because the post that follows tells the fault instead.
    if (!m_quiet) tellCell(index.column(), fault);
}

void DBGrid::tellCell(int column, const QString &fault)
{
    // m_telling blocks a second message while a dialog is open, and the delegate's filter uses it
    // to ignore the focus lost to that dialog.
    if (m_telling) return;
    const QString title = m_model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().trimmed();
    // Example: title "Price " and fault "invalid number" give "Price: invalid number"; an empty
    // title gives the fault alone.
    const QString text = title.isEmpty() ? fault : title + QStringLiteral(": ") + fault;
    // the guarded run that posted tells it in the same words
    if (dataSet() && dataSet()->connection()) dataSet()->connection()->noteRefusal(text);
    m_telling = true;
    Dialogs::error(text);
    m_telling = false;
}

void DBGrid::holdUnreadableEditor()
{
    // Only a line edit is looked at, on the DataSet's current record, and only when its text was
    // changed; combo boxes are never held here.
    auto *e = qobject_cast<QLineEdit *>(cellEditor());
    const QModelIndex index = currentIndex();
    DataSet *ds = dataSet();
    if (!e || !index.isValid() || !ds || index.row() != ds->recNo()) return;
    if (e->text() == e->property("originalText").toString()) return;
    const Field *f = ds->findField(m_model->fieldNameAt(index.column()));
    if (!f) return;
    QVariant v;
    QString fault;
    // Only records the cell, with no message and no focus change; refuseHeldCell does the telling.
    if (!readTypedValue(*f, e->text(), &v, &fault)) m_held = {index.row(), index.column(), e->text(), fault};
}

bool DBGrid::refuseHeldCell()
{
    // A copy is taken so the fault told and the cell reopened are the ones held when the post was
    // asked, whatever the dialog and the reopening do to m_held.
    const HeldCell held = m_held;
    if (held.row < 0) return false;
    tellCell(held.column, held.fault);
    reopenHeldCell();
    return true;
}

void DBGrid::reopenHeldCell()
{
    const HeldCell held = m_held;
    // When the row or the column no longer exists, nothing is reopened.
    if (held.row < 0 || held.row >= m_model->rowCount() || held.column >= m_model->columnCount()) return;
    const QModelIndex idx = m_model->index(held.row, held.column);
    m_syncing = true;
    // The open editor is closed with NoHint, which commits nothing, so the typed text is not read
    // again.
    if (state() == QAbstractItemView::EditingState && m_editor) QTableView::closeEditor(m_editor, QAbstractItemDelegate::NoHint);
    setCurrentIndex(idx);
    m_syncing = false;
    setFocus(Qt::OtherFocusReason);
    edit(idx);
    // edit() set originalText to the stored value's text; putting the typed text in afterwards
    // makes it count as typed again.
    if (auto *e = qobject_cast<QLineEdit *>(cellEditor())) e->setText(held.text);
    // Restored last so the cell stays held whatever the steps above did to m_held.
    m_held = held;
}

DataSet *DBGrid::dataSet() const { return m_model->dataSet(); }
DataSetModel *DBGrid::dataSetModel() const { return m_model; }

void DBGrid::setColumns(const QStringList &fieldNames, const QStringList &titles)
{
    m_model->setColumns(fieldNames);
    m_model->setTitles(titles);
}

void DBGrid::setBoldRows(std::function<bool(DataSet &, int row)> bold)
{
    m_model->boldRow = std::move(bold);
    // Repaints so the new rule applies at once; the model asks the rule again on each paint.
    viewport()->update();
}

void DBGrid::setRowColors(std::function<QColor(DataSet &, int row)> color)
{
    m_model->rowColor = std::move(color);
    viewport()->update();
}

QColor DBGrid::rowColor(int row) const
{
    // An invalid colour when no rule or no DataSet is set.
    if (!m_model->rowColor || !dataSet()) return {};
    return m_model->rowColor(*dataSet(), row);
}

void DBGrid::setPickList(const QString &fieldName, const QStringList &items)
{
    QList<QPair<QString, QString>> lista;
    for (const QString &item : items) {
        // Each item is either one text, shown and stored alike, or shown text, a tab, then the
        // stored value. Example: "Active", a tab and "A" shows Active and stores A, while "Yes"
        // shows and stores Yes.
        const int tab = item.indexOf(u'\t');
        lista.append(tab < 0 ? qMakePair(item, item) : qMakePair(item.left(tab), item.mid(tab + 1)));
    }
    // A second call for the same field replaces its list.
    m_model->picks.insert(fieldName.toUpper(), lista);
    viewport()->update();
}

void DBGrid::setColumnWidths(const QList<int> &widths)
{
    for (int i = 0; i < widths.size(); ++i) setColumnWidth(i, widths[i]);
    // The given widths are then widened wherever a title or typical value would not fit; no column
    // is narrowed.
    fitColumnTitles(this);
}

void DBGrid::fitTitlesWhenShown()
{
    // Fitting a hidden grid is put off: the flag stays set and showEvent fits the titles once.
    m_titlesToFit = !isVisible();
    if (!m_titlesToFit) fitColumnTitles(this);
}

void DBGrid::showEvent(QShowEvent *event)
{
    QTableView::showEvent(event);
    if (!m_titlesToFit) return;
    m_titlesToFit = false;
    fitColumnTitles(this);
}

void DBGrid::fitColumnTitles(QTableView *view)
{
    const QAbstractItemModel *m = view->model();
    if (!m) return;
    // a grid over a DataSet also shows a typical value of each column's field whole
    const auto *grid = qobject_cast<DBGrid *>(view);
    const DataSet *ds = grid ? grid->dataSet() : nullptr;
    // The margin is the focus frame's horizontal margin plus one, on each side, so the typical
    // text is not clipped by the focus frame.
    const int margin = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    for (int c = 0; c < m->columnCount(); ++c) {
        if (view->isColumnHidden(c)) continue;
        // For a DBGrid this hint comes through GridHeader's cached measure.
        int need = view->horizontalHeader()->sectionSizeHint(c);
        if (const Field *f = ds ? ds->findField(grid->dataSetModel()->fieldNameAt(c)) : nullptr) {
            const QString typical = typicalText(*f);
            if (!typical.isEmpty()) need = std::max(need, view->fontMetrics().horizontalAdvance(typical) + margin);
        }
        // Only widens: a column that is already wide enough keeps its width.
        if (view->columnWidth(c) < need) view->setColumnWidth(c, need);
    }
}

void DBGrid::setCheckColumn(const QString &fieldName, const QString &checked, const QString &unchecked)
{
    m_model->checks.insert(fieldName.toUpper(), {checked, unchecked});
    viewport()->update();
}

QString DBGrid::selectedField() const
{
    // With no current cell, the first column's field is returned.
    return m_model->fieldNameAt(currentIndex().isValid() ? currentIndex().column() : 0);
}

void DBGrid::setReadOnly(bool on)
{
    m_readOnly = on;
    m_model->readOnly = on;
    // The model's readOnly field and its setReadOnly are both set, and the edit triggers are
    // turned off; a read-only grid also takes Enter and double click as choosing a row.
    m_model->setReadOnly(on);
    setEditTriggers(on ? QAbstractItemView::NoEditTriggers
                       : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::AnyKeyPressed);
}

void DBGrid::setRowSelect(bool on)
{
    m_rowSelect = on;
    setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    // a list of whole rows has no cells to go through: Tab leaves it for the
    // next control
    setTabKeyNavigation(!on);
    // Applies the current row again so the selection matches the new behaviour at once.
    followDataSet(dataSet() ? dataSet()->recNo() : -1);
}

void DBGrid::setTitleSort(bool on)
{
    m_titleSort = on;
    // The indicator shows only once a column has been sorted.
    horizontalHeader()->setSortIndicatorShown(on && m_sortColumn >= 0);
}

void DBGrid::setBoldTitle(const QString &fieldName)
{
    if (m_model->boldTitle == fieldName) return;
    m_model->boldTitle = fieldName;
    const int n = m_model->columnCount();
    // headerDataChanged for every column makes the header read its fonts again and, through
    // fitTitlesWhenShown, fit the widths again for the bolder title.
    if (n > 0) emit m_model->headerDataChanged(Qt::Horizontal, 0, n - 1);
}

QString DBGrid::boldTitle() const
{
    return m_model->boldTitle;
}

bool DBGrid::canEdit() const
{
    DataSet *ds = dataSet();
    return !m_readOnly && ds && ds->isActive() && !ds->isReadOnly();
}

void DBGrid::followDataSet(int row)
{
    // Guards against reentry: setting the current index here calls currentChanged, which would
    // otherwise move the DataSet back.
    if (m_syncing) return;
    m_syncing = true;
    // An editor left open on another row is closed without a commit, since its row is no longer
    // the DataSet's.
    if (m_editor && state() == QAbstractItemView::EditingState && row != currentIndex().row())
        QTableView::closeEditor(m_editor, QAbstractItemDelegate::NoHint); // the row moved away under it
    if (row >= 0 && row < m_model->rowCount()) {
        // The column is kept: on column 3 of row 5, the DataSet moving to row 8 puts the cursor on
        // row 8, column 3.
        const int column = currentIndex().isValid() ? currentIndex().column() : 0;
        const QModelIndex idx = m_model->index(row, std::max(0, column));
        // In row-select mode the whole row is selected; otherwise the cell alone is.
        selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect
                                                   | (m_rowSelect ? QItemSelectionModel::Rows
                                                                  : QItemSelectionModel::NoUpdate));
        scrollTo(idx);
    } else {
        // A row outside the model, -1 for none, clears the selection and leaves the current index
        // where it is.
        selectionModel()->clearSelection();
    }
    m_syncing = false;
}

void DBGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous); // writes a cell being edited first
    if (m_syncing) return;
    if (m_held.row >= 0 && m_held.row == previous.row() && current != previous) {
        // the cell left did not read: back to it, with its text, the row as it was
        reopenHeldCell();
        return;
    }
    // Moving between columns of the same row does not touch the DataSet.
    if (!current.isValid() || current.row() == previous.row()) return;
    DataSet *ds = dataSet();
    // Nothing to do when the DataSet is already on that row.
    if (!ds || current.row() == ds->recNo()) return;
    if (!m_model->setCurrentRow(current.row()) || ds->recNo() != current.row()) {
        // the DataSet did not move (a post failed, a rule refused): show where it is
        followDataSet(ds->recNo());
    }
}

void DBGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    QTableView::closeEditor(editor, hint);
    // Esc gives up what was typed in the cell: the cell keeps its value, by the user's choice
    if (hint == QAbstractItemDelegate::RevertModelCache) m_held = {};
    // Enter moves on only when the commit read; while a cell is held, the cursor stays where it
    // is.
    if (hint == QAbstractItemDelegate::SubmitModelCache && m_held.row < 0) moveToNextCell(); // Enter
}

bool DBGrid::commitCellEditor()
{
    QWidget *editor = cellEditor();
    // With no editor, the result is success unless a cell is already held.
    if (!editor) return m_held.row < 0;
    // the post that follows tells what was refused
    m_quiet = true;
    commitData(editor);
    m_quiet = false;
    // Calling QTableView's closeEditor directly skips this class's override, so the cursor does
    // not move to the next cell.
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    // False when the commit left a held cell, which the post that follows will refuse.
    return m_held.row < 0;
}

void DBGrid::focusFirstCell()
{
    DataSet *ds = dataSet();
    setFocus(Qt::OtherFocusReason);
    if (!ds || !ds->isActive() || ds->recNo() < 0 || ds->recNo() >= m_model->rowCount()) return;
    // Takes the first column that is not hidden, or the last column when all are hidden.
    int column = 0;
    while (column < m_model->columnCount() - 1 && isColumnHidden(column)) ++column;
    setCurrentIndex(m_model->index(ds->recNo(), column));
}

bool DBGrid::appendRow()
{
    DataSet *ds = dataSet();
    if (!m_allowAppend || !canEdit()) return false;
    // An untouched inserted row at the end is reused instead of appending another.
    if (ds->state() == DataSetState::Insert && !ds->modified() && ds->recNo() == ds->fetchedCount() - 1)
        return true; // the new row is there already
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
    bool ok = false;
    runGuarded([&] { ok = ds->append(); });
    // The cursor goes to the new record, in the column it was in.
    if (ok) setCurrentIndex(m_model->index(ds->recNo(), column));
    return ok;
}

void DBGrid::moveToNextCell()
{
    const QModelIndex cur = currentIndex();
    if (!cur.isValid()) return;
    // The order is: next column, else the first column of the next row, else a new row when
    // appending is allowed; at the last cell with no append, nothing moves.
    if (cur.column() + 1 < m_model->columnCount()) {
        setCurrentIndex(m_model->index(cur.row(), cur.column() + 1));
    } else if (cur.row() + 1 < m_model->rowCount()) {
        setCurrentIndex(m_model->index(cur.row() + 1, 0));
    } else if (appendRow()) {
        setCurrentIndex(m_model->index(dataSet()->recNo(), 0));
    }
}

void DBGrid::keyPressEvent(QKeyEvent *event)
{
    DataSet *ds = dataSet();
    if (state() != QAbstractItemView::EditingState && ds && ds->isActive()) {
        const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        switch (event->key()) {
        case Qt::Key_Down:
            // Every remaining row is fetched first, so Down at the last loaded row reaches the
            // real rows before a new one is added.
            if (plain && currentIndex().row() >= m_model->rowCount() - 1) {
                while (m_model->canFetchMore({})) m_model->fetchMore({});
                if (currentIndex().row() >= m_model->rowCount() - 1) {
                    // Down past the last row appends a row, or reuses an empty inserted one, and
                    // eats the key.
                    appendRow();
                    event->accept();
                    return;
                }
            }
            break;
        case Qt::Key_Insert:
            if (plain && canEdit()) {
                runGuarded([&] { ds->insert(); });
                event->accept();
                return;
            }
            break;
        case Qt::Key_Escape:
            if (ds->isEditing()) {
                abandonRow();
                event->accept();
                return;
            }
            // Escape with nothing being edited is passed on to the parent widget.
            event->ignore();
            return;
        case Qt::Key_Delete:
            // Only Ctrl+Delete deletes a row; a plain Delete goes to the table.
            if ((event->modifiers() & Qt::ControlModifier) && canEdit()) {
                deleteRow();
                event->accept();
                return;
            }
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // An editable grid moves to the next cell, which may append a row at the end.
            if (!m_readOnly) {
                moveToNextCell();
                event->accept();
                return;
            }
            // Enter takes the current row as a double click does
            if (plain && currentIndex().isValid() && isSignalConnected(QMetaMethod::fromSignal(&DBGrid::rowChosen))) {
                event->accept();
                emit rowChosen();
                return;
            }
            // When there is no listener, Enter is passed on to the parent widget.
            event->ignore();
            return;
        default:
            break;
        }
    }
    QTableView::keyPressEvent(event);
}

namespace {
// The confirmation texts are shared by every grid; an empty text means no question is asked.
QString &deleteText()
{
    static QString text;
    return text;
}
QString &abandonText()
{
    static QString text;
    return text;
}
}

void DBGrid::setConfirmationTexts(const QString &deleteRow, const QString &abandonChanges)
{
    deleteText() = deleteRow;
    abandonText() = abandonChanges;
}

QString DBGrid::confirmDeleteText() { return deleteText(); }
QString DBGrid::confirmAbandonText() { return abandonText(); }

bool DBGrid::deleteRow()
{
    DataSet *ds = dataSet();
    if (!ds || !ds->isActive() || !canEdit() || ds->isEmpty()) return false;
    // Asks only when a text was set; answering no deletes nothing.
    if (!deleteText().isEmpty() && !Dialogs::confirm(deleteText())) return false;
    bool ok = false;
    runGuarded([&] { ok = ds->deleteRecord(); });
    return ok;
}

bool DBGrid::abandonRow()
{
    DataSet *ds = dataSet();
    if (!ds || !ds->isEditing()) return false;
    // An unmodified row is cancelled without asking.
    if (ds->modified() && !abandonText().isEmpty() && !Dialogs::confirm(abandonText())) return false;
    runGuarded([&] { ds->cancel(); });
    // True only when the cancel took the DataSet out of editing.
    return !ds->isEditing();
}

void DBGrid::titleClick(int column)
{
    const QString field = m_model->fieldNameAt(column);
    if (m_titleSort && !field.isEmpty()) {
        // Clicking the sorted column again flips it between ascending and descending; any other
        // column starts ascending.
        m_sortOrder = (column == m_sortColumn && m_sortOrder == Qt::AscendingOrder) ? Qt::DescendingOrder
                                                                                    : Qt::AscendingOrder;
        m_sortColumn = column;
        runGuarded([&] { m_model->sort(column, m_sortOrder); });
        horizontalHeader()->setSortIndicator(column, m_sortOrder);
        horizontalHeader()->setSortIndicatorShown(true);
    }
    // Emitted on every click, sorting or not, with an empty field for a column that has none.
    emit titleClicked(column, field);
}

void DBGrid::leave()
{
    DataSet *ds = dataSet();
    // Only an inserted row with nothing typed is dropped when focus leaves; a modified insert is
    // left as it is.
    if (m_cancelOnExit && ds && ds->state() == DataSetState::Insert && !ds->modified())
        runGuarded([&] { ds->cancel(); });
}
