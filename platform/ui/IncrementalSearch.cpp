/*
 * Implements a line edit that searches the bound DataSet as the user types. typed is driven by
 * textEdited, calls search, and may complete the text with the found value. keyPressEvent sets a
 * flag around the base handler so completion is skipped while deleting.
 */
#include "ui/IncrementalSearch.h"
#include "ui/TypicalText.h"

#include "db/DataSet.h"
#include "ui/EventGuard.h"

#include <QKeyEvent>

IncrementalSearch::IncrementalSearch(QWidget *parent) : QLineEdit(parent)
{
    new FocusTracker(this, [this] { emit entered(); }, [this] { emit exited(); });
    // textEdited fires only for user edits, not for setText. The completion that typed writes
    // therefore does not start another search.
    connect(this, &QLineEdit::textEdited, this, &IncrementalSearch::typed);
}

void IncrementalSearch::setDataSource(DataSet *ds, const QString &searchField)
{
    m_ds = ds;
    setSearchField(searchField);
    // what is typed to find a row shows whole
    makeRoomFor(this, typicalText(ds, m_field));
}

bool IncrementalSearch::search(const QString &text)
{
    if (!m_ds || !m_ds->isActive() || text.isEmpty()) return false;
    const Field *f = m_ds->findField(m_field);
    if (!f) return false;
    const QString wanted = foldForSearch(text);
    // rows are fetched only as far as the first match
    for (int pos = 0;; ++pos) {
        // When the scan passes the fetched rows it pulls 64 more. It stops once everything is
        // fetched or a fetch adds nothing.
        if (pos >= m_ds->fetchedCount() && (m_ds->allFetched() || m_ds->fetchMore(64) == 0)) break;
        const QVariant v = m_ds->valueAt(pos, f->index());
        if (v.isNull() || !foldForSearch(v.toString()).startsWith(wanted)) continue;
        bool moved = false;
        // The move may throw; runGuarded catches it, shows non-silent errors and leaves moved
        // false. The recNo check also rejects a move that landed elsewhere.
        runGuarded([&] { moved = m_ds->setRecNo(pos); });
        return moved && m_ds->recNo() == pos;
    }
    return false;
}

void IncrementalSearch::keyPressEvent(QKeyEvent *event)
{
    // The flag stays set only while the base handler runs, which is when textEdited, and so typed,
    // fires for this key.
    m_deleting = event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete
                 || event->matches(QKeySequence::Cut);
    QLineEdit::keyPressEvent(event);
    m_deleting = false;
}

void IncrementalSearch::typed(const QString &text)
{
    const bool found = search(text);
    if (found && m_showMatch && !m_deleting && m_ds) {
        const Field *f = m_ds->findField(m_field);
        const QString whole = f ? f->asString() : QString();
        if (whole.size() > text.size()) {
            setText(whole);
            // Negative length selects backwards from the end, leaving the cursor after the typed
            // part. Example: typing "jo" on "José" gives setSelection(4, -2), selecting "sé".
            setSelection(int(whole.size()), -int(whole.size() - text.size()));
        }
    }
    emit searched(found);
}
