#pragma once
// The dataset that windows and data modules drive: SQL text that may be
// replaced at run time, bound parameters (filled from a master DataSet for
// master-detail), rows fetched on demand with a current row, a state, typed
// fields, calculated and lookup fields, a filter, bookmarks and the old
// platform's events in the old platform's order.  Writes go to one update table
// by its key, as bound-parameter INSERT/UPDATE/DELETE statements.
#include "Field.h"
#include "Query.h"
#include <QHash>
#include <QMap>
#include <QMetaMethod>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <deque>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

class Connection;
struct DataSetTransaction;
class Query;

enum class DataSetState { Inactive, Browse, Edit, Insert };

enum LocateOption { LocateCaseInsensitive = 1, LocatePartialKey = 2 };

// What a post or a delete is about to do to its update table.
enum class WriteKind { Insert, Update, Delete };

class DataSet : public QObject {
    Q_OBJECT
public:
    struct FilterNode; // parsed filter expression
    using Event = std::function<void(DataSet &)>;
    using Bookmark = quint64;

    explicit DataSet(Connection *connection = nullptr, QObject *parent = nullptr);
    ~DataSet() override;

    void setConnection(Connection *c) { m_connection = c; }
    Connection *connection() const { return m_connection; }
    QString name() const { return objectName(); }

    // ---- SQL and parameters ------------------------------------------------
    void setSql(const QString &sql);
    QString sql() const { return m_sql; }
    // Named parameters (":NAME" in the SQL), case-blind.
    void setParam(const QString &name, const QVariant &value);
    QVariant param(const QString &name) const;
    void clearParams() { m_params.clear(); }

    // Table written by post/delete and its key columns (by default the table's
    // primary key; a table without one is written by matching old values).
    // The table is always declared: a dataset without one writes nothing.
    void setUpdateTable(const QString &table) { m_updateTable = table.toUpper(); m_fieldsBuiltFor = 0; }
    QString updateTable() const { return m_updateTable; }
    void setKeyFields(const QString &fields) { m_keyFields = splitNames(fields); }
    QStringList keyFields() const;
    // Post and delete run, with the rules of their events, in one transaction
    // of their own (or in the caller's): when a rule cannot write what belongs
    // to the row, everything is rolled back and the row is left as it was
    // before the post (still being edited) or the delete (still there).
    void setTransactional(bool on) { m_transactional = on; }
    bool isTransactional() const { return m_transactional; }
    // The statement returns at most one row (it reads a row by its key): an
    // open fetches that row and closes the cursor, without asking the engine
    // for a row that cannot be there.
    void setAtMostOneRow(bool on) { m_atMostOneRow = on; }
    // Only for reading: post and delete refuse.
    void setReadOnly(bool ro) { m_readOnly = ro; }
    bool isReadOnly() const { return m_readOnly; }

    // Master-detail: before every open the parameters named in `paramsToFields`
    // (param -> master field; one name means the same on both sides) take the
    // master's current values; the detail re-opens when those values change.
    void setMasterSource(DataSet *master, const QStringList &fields);
    void setMasterSource(DataSet *master, const QMap<QString, QString> &paramsToFields);
    DataSet *masterSource() const { return m_master; }
    // The links of setMasterSource: parameter -> master field, upper case.
    const QMap<QString, QString> &masterLinks() const { return m_masterLinks; }

    // ---- Fields --------------------------------------------------------------
    // Declared before open: calculated and lookup fields, and data fields whose
    // properties (label, format, events) are set up front.
    Field &addDataField(const QString &name);
    Field &addCalculatedField(const QString &name, QMetaType type, int size = 0);
    Field &addLookupField(const QString &name, QMetaType type, const QString &keyFields,
                          DataSet *lookupDataSet, const QString &lookupKeyFields, const QString &resultField);
    Field *findField(const QString &name) const;
    // Missing fields are a programming error: logged, and a detached null field is returned.
    Field &fieldByName(const QString &name) const;
    Field &operator[](const QString &name) const { return fieldByName(name); }
    // The same for a name written in the code ("ID_USUARIO"): found without
    // making a string of it (events name fields on every row of a run).
    Field *findField(const char *name) const;
    Field &fieldByName(const char *name) const;
    Field &operator[](const char *name) const { return fieldByName(name); }
    int fieldCount() const { return int(m_fields.size()); }
    Field &field(int i) const { return *m_fields[size_t(i)]; }
    QVariant fieldValues(const QString &fields) const;

    // ---- Opening -------------------------------------------------------------
    bool open();
    void close();
    bool isActive() const { return m_state != DataSetState::Inactive; }
    void setActive(bool a) { a ? (void)open() : close(); }
    // Runs the query again; the current row is kept by key when possible.
    bool refresh();
    // When the rows now held were read, on one clock that every dataset's
    // open (and so every refresh) moves on by one: a dataset with a larger
    // number read its rows later.  0 before the first open.
    quint64 readAt() const { return m_readAt; }
    // The clock's last number handed out.
    static quint64 readClock();
    // Reads the current row again from the update table by its key, without
    // closing (details stay open, the position is kept).  Browse state only;
    // false when there is no row, no key or the row is gone.
    bool refreshRecord();
    // Runs a statement that returns no rows (with the parameters).
    bool execSql();
    int rowsAffected() const { return m_rowsAffected; }

    // ---- Navigation ----------------------------------------------------------
    DataSetState state() const { return m_state; }
    bool isEditing() const { return m_state == DataSetState::Edit || m_state == DataSetState::Insert; }
    bool modified() const { return m_modified; }
    bool isEmpty();
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }
    bool first();
    bool last();
    bool next();
    bool prior();
    bool moveBy(int distance);
    // Position among the visible rows (0-based), -1 when there is none.
    int recNo() const { return m_cur; }
    bool setRecNo(int position);
    // Rows the filter keeps (fetches every row).
    int recordCount();
    // Rows fetched so far that the filter keeps.
    int fetchedCount() const { return int(m_view.size()); }
    bool allFetched() const { return m_allFetched; }
    // Fetches up to n more rows; returns how many were added to the view.
    int fetchMore(int n);
    void fetchAll();

    bool locate(const QString &keyFields, const QVariantList &values, int options = 0);
    bool locate(const QString &keyField, const QVariant &value, int options = 0)
    { return locate(keyField, QVariantList{value}, options); }
    // Value of resultField in the row matching the keys, without moving.
    QVariant lookup(const QString &keyFields, const QVariantList &values, const QString &resultField);

    Bookmark bookmark() const;
    bool bookmarkValid(Bookmark b) const;
    bool gotoBookmark(Bookmark b);

    // ---- Editing -------------------------------------------------------------
    bool append();
    bool insert();
    bool edit();
    bool post();
    // Asks the bound controls whether the row may be posted as it stands
    // (postRequested): false when one of them holds text that is not a value
    // of its field; that control has then said so and taken the focus.
    bool confirmControls();
    void cancel();
    bool deleteRecord();
    // Posts a pending modified edit, cancels an unmodified one.
    bool checkBrowseMode();

    // ---- Filter --------------------------------------------------------------
    // Either a predicate over the row under test, or an expression of the form
    // FIELD = 'text' / FIELD <> 5 joined by AND / OR (parentheses allowed).
    void setFilterFunction(std::function<bool(DataSet &)> predicate);
    bool setFilterText(const QString &expression);
    QString filterText() const { return m_filterText; }
    void setFiltered(bool on);
    bool isFiltered() const { return m_filtered; }
    void setFilterCaseInsensitive(bool ci) { m_filterCaseInsensitive = ci; }

    // In-memory order of the fetched rows (grids sort by a title click).
    void sortBy(const QString &field, bool ascending = true);

    // ---- Controls ------------------------------------------------------------
    // While disabled, bound controls get no signals (one reset when enabled
    // again), and the calculated and lookup fields of the row being edited
    // are computed when one is read or at the post, not after every value set.
    void disableControls() { ++m_controlsDisabled; }
    void enableControls();
    bool controlsDisabled() const { return m_controlsDisabled > 0; }

    // Value at a visible position without moving (grids).
    QVariant valueAt(int position, int fieldIndex) const;

    // ---- A list read from its latest rows ------------------------------------
    // A list whose statement reads only its latest rows until it is told to
    // read the rest (the newest day sheets of an account that holds ten
    // years of them): `earlierRows` tells whether rows may come before the
    // first one read, and `readEarlierRows` reads the list again with them,
    // standing on the row it stood on.  first(), and prior() on the first
    // row, read them before they move; a navigator offers to go back while
    // there are some.
    std::function<bool(DataSet &)> earlierRows;
    std::function<bool(DataSet &)> readEarlierRows;
    bool hasEarlierRows();
    // Reads the rows before the first one read, when there may be some and
    // no edit is pending; true when it read them.
    bool readEarlier();

    // ---- Events ------------------------------------------------------------
    Event beforeOpen, afterOpen, beforeClose, afterClose;
    Event beforeInsert, onNewRecord, afterInsert;
    Event beforeEdit, afterEdit;
    Event beforePost, afterPost;
    Event beforeCancel, afterCancel;
    Event beforeDelete, afterDelete;
    Event beforeScroll, afterScroll;
    Event onCalcFields;
    std::function<bool(DataSet &)> onFilterRecord;

    // Record rules shared by many datasets (keys and stamps): rules added here
    // run in after-insert before the afterInsert handler, and in before-post
    // after the beforePost handler, so a handler that aborts leaves no stamp.
    // Before-insert rules run before the beforeInsert handler, calculation
    // rules before onCalcFields (which may then read what they computed).
    void addAfterInsertRule(Event rule) { m_afterInsertRules.push_back(std::move(rule)); }
    void addBeforePostRule(Event rule) { m_beforePostRules.push_back(std::move(rule)); }
    void addBeforeInsertRule(Event rule) { m_beforeInsertRules.push_back(std::move(rule)); }
    void addCalcFieldsRule(Event rule) { m_calcFieldsRules.push_back(std::move(rule)); m_hasCalculated = true; }

    // Field values of the active row, by slot (used by Field).
    QVariant slotValue(int index) const;
    QVariant slotOldValue(int index) const;
    void setSlotValue(Field &field, const QVariant &value);
    void setSlotValue(Field &field, QVariant &&value);

    static QStringList splitNames(const QString &names);

    // One check that every post and delete of every DataSet passes before
    // anything of it runs (before-post, before-delete, the write): the rights
    // of the user over the update table.  It says why when it refuses; the
    // post or delete then does nothing and reports failure (a post leaves the
    // row in edit).  A write made while another post or delete is running
    // (the chart row of a client, the client of a chart row) is asked for
    // its own table too, as if it were made alone; the rule that made it
    // fails the outer write when it is refused.  A post that asks the bound
    // controls first (a lookup that adds a row for a name typed into it)
    // asks before its own write starts.
    using WriteCheck = std::function<bool(DataSet &, WriteKind)>;
    static void setWriteCheck(WriteCheck check);

    // Where a refusal by the declared limits of a column is told when no
    // bound control shows the column (limitRefused): the text names the
    // field by its label.
    using RefusalReporter = std::function<void(const QString &text)>;
    static void setRefusalReporter(RefusalReporter reporter);

    // Gives back to the system the blocks of rows that closed datasets keep
    // for the next ones (after a large report, say).
    static void releaseRowBlocks();
    // The open DataSets of a connection (of every connection when null), in
    // the order they were made.
    static QList<DataSet *> openDataSets(const Connection *connection);
    // A re-read (refresh) that closed the rows and could not read them again
    // (the connection was lost while it read) leaves the dataset closed and
    // marked as lost.  Once the connection is back, reopenLost reads each
    // lost DataSet of it again (masters before their details); an open or a
    // close of the DataSet itself clears the mark.  How many were read.
    bool lostInReread() const { return m_lostInReread; }
    static int reopenLost(const Connection *connection);

signals:
    // For bound controls and grids (not sent while controls are disabled).
    void stateChanged();
    void currentChanged();              // moved to another row (or re-opened)
    void fieldChanged(int fieldIndex);  // a value of the current row changed
    void layoutReset();                 // opened, closed, refreshed, filtered, sorted
    void rowsFetched(int first, int last);
    void rowInserted(int position);
    void rowRemoved(int position);
    void rowUpdated(int position);
    // Always sent (master-detail links listen to it).
    void masterChanged();
    // Sent when a post starts (not for a post made from inside another post's
    // rules, nor while controls are disabled): a bound control whose text is
    // not a value of its field (an impossible date typed) sets `refused`,
    // says why and takes the focus, and the post writes nothing and leaves
    // the row in edit.  Controls asked after a refusal stay quiet.
    void postRequested(bool *refused);
    // Sent when a post is refused because a value breaks what the database
    // definition declares of its column (declaredLimitsHold): a bound box or
    // grid cell that shows the field says so by its own name, takes the
    // focus and sets `told`.
    void limitRefused(int fieldIndex, const QString &fault, bool *told);

protected:
    void connectNotify(const QMetaMethod &signal) override;

private:
    // whether anything ever connected to these signals, or to any of them
    bool m_fieldChangedWatched = false, m_masterChangedWatched = false, m_signalsWatched = false;
    // the values of a new row (typed nulls), copied into the edit buffer
    std::vector<QVariant> m_nullRow;
    // A fetched row is kept packed (its values at their natural sizes, copied
    // from the statement's output) and decoded column by column when read;
    // it gets a vector of values only once something writes to it or keeps
    // computed values in it (edits, calculated fields, the filter, sorting).
    struct Row {
        Row() = default;
        Row(Row &&o) noexcept : data(o.data), id(o.id) { o.data = 0; }
        Row &operator=(Row &&o) noexcept
        {
            if (this != &o) { drop(); data = o.data; id = o.id; o.data = 0; }
            return *this;
        }
        ~Row() { drop(); }
        // the packed row (kept at an even address) or, tagged by the low bit,
        // the row's own vector of values
        mutable quintptr data = 0;
        quint64 id = 0;
        std::vector<QVariant> *held() const
        {
            return (data & 1) ? reinterpret_cast<std::vector<QVariant> *>(data & ~quintptr(1)) : nullptr;
        }
        const char *packed() const { return (data & 1) ? nullptr : reinterpret_cast<const char *>(data); }
        std::vector<QVariant> &hold(std::vector<QVariant> &&values) const
        {
            if (std::vector<QVariant> *h = held()) { *h = std::move(values); return *h; }
            auto *h = new std::vector<QVariant>(std::move(values));
            data = reinterpret_cast<quintptr>(h) | 1;
            return *h;
        }
        void setPacked(const char *p) { drop(); data = reinterpret_cast<quintptr>(p); }
        void drop() { delete held(); data = 0; }
    };
    std::vector<QVariant> &rowValues(const Row &row) const;
    QVariant rowValue(const Row &row, size_t index) const;
    char *blockRoom(size_t size);
    const char *keepPacked(const char *packed, size_t size);
    void clearRows();
    std::vector<Query::PackedColumn> m_layout;
    std::vector<std::unique_ptr<char[]>> m_chunks;
    size_t m_chunkUsed = 0, m_chunkSize = 0;
    std::string m_packScratch;
    // where a posted row is packed before it is kept (only grows)
    std::vector<char> m_postScratch;
    // the edit buffer's value of each column, when a posted row can be kept
    // packed (every field a column of the statement, none calculated)
    std::vector<int> m_packFields;
    bool keepPosted(Row &row);
    // the write a post just ran and the field of each of its first
    // parameters: the row kept takes those values as they went to the engine
    const Query *m_written = nullptr;
    const int *m_writtenFields = nullptr;
    size_t m_writtenCount = 0;
    // which column of the layout takes which parameter, for the write of
    // that preparation with those fields written
    std::vector<Query::ParamPick> m_picks;
    quint64 m_picksFor = 0;
    std::vector<int> m_picksFields;

    bool fire(const Event &e);
    bool fireAfterInsert();
    bool insertRowAt(int position);
    bool fireBeforePost();
    bool fireBeforeInsert();
    std::vector<Event> m_afterInsertRules, m_beforePostRules, m_beforeInsertRules, m_calcFieldsRules;
    // Runs `f` (signals to bound controls) unless controls are disabled, in
    // which case one reset is sent when they are enabled again.
    template <typename F> void notifyControls(F &&f)
    {
        if (m_controlsDisabled > 0) { m_pendingReset = true; return; }
        if (m_signalsWatched) f(); // nothing is sent while nothing listens
    }
    template <typename V> void storeSlotValue(Field &field, V &&value);
    bool fetchRow();
    void buildFields(const Query &query);
    void computeCalculated(std::vector<QVariant> &values);
    // the edit buffer's calculated fields, when a value changed since
    void computePending() const;
    bool m_calcPending = false;
    bool passesFilter(std::vector<QVariant> &values);
    void rebuildView(quint64 keepId);
    bool moveTo(int position);
    bool scrollTo(int position);
    bool writeRow();
    // the change stamp of the update table, when the row holds it
    static bool isStamp(const Field &f);
    void appendGuard(const std::vector<QVariant> &read, std::vector<int> &shape,
                     const std::function<bool(const Field &)> &compared) const;
    // What the condition of a guarded write names, worked out once for the
    // fields built and the key: the key's fields (or, without a key, every
    // column written) and the fields it may compare, in field order, each
    // with whether it is the change stamp.
    struct GuardPlan {
        quint64 builtFor = 0;
        size_t fieldCount = 0;
        QStringList keys;
        std::vector<int> named;
        std::vector<std::pair<int, bool>> comparable;
    };
    mutable GuardPlan m_guardPlan;
    const GuardPlan &guardPlan() const;
    // An edit of a packed row decodes a value into the buffer (and into the
    // values read) only when it is read or set: the row as read stays in
    // m_editPacked until the post, which copies the bytes of the values
    // never decoded as they are.  m_undecoded marks those fields.
    const char *m_editPacked = nullptr;
    std::vector<char> m_undecoded;
    void decodeSlot(size_t index) const
    {
        if (m_editPacked && m_undecoded[index]) decodeSlotFromRow(index);
    }
    void decodeSlotFromRow(size_t index) const;
    void decodeAll() const;
    void endLazyEdit() { m_editPacked = nullptr; m_undecoded.clear(); }
    QString guardText(const std::vector<int> &shape, size_t from) const;
    // The parameters of the write being made: where each value is kept (the
    // edit buffer, the values read, or a cut copy in m_cutValues, whose
    // elements never move while it grows)
    std::vector<const QVariant *> m_heldParams;
    std::deque<QVariant> m_cutValues;
    void startParams();
    void holdParam(const Field &f, const QVariant &v);
    void holdGuard(const std::vector<int> &shape, size_t from, const std::vector<QVariant> &read);
    bool postSteps(quint64 attempt, DataSetTransaction &transaction);
    bool deleteSteps();
    // What a post inside a transaction keeps to put the row back should a
    // rule after the write, or the commit, fail: the edit buffer and the
    // values read, taken over from the edit (not copied), and for an edit of
    // a packed row the fields it never decoded with the row's bytes as read
    // (a few dozen bytes copied, instead of every value decoded).  One for
    // each post running, since an after-post rule may post this dataset again.
    struct PostUndo {
        std::vector<QVariant> buffer, old;
        std::vector<char> undecoded; // empty: every value is in buffer and old
        std::string packed;          // the row's bytes as read, while undecoded holds marks
    };
    std::vector<std::unique_ptr<PostUndo>> m_undos;
    size_t m_undoDepth = 0;
    void decodeUndo(PostUndo &undo) const;
    void decodeUndos() const
    {
        for (size_t i = 0; i < m_undoDepth; ++i) decodeUndo(*m_undos[i]);
    }
    void restoreAfterFailedPost(quint64 rowId, int rowIndex, int pos, DataSetState state, PostUndo &undo);
    void hideIfFiltered(quint64 rowId);
    void reportNothingChanged(const QString &sql);
    // Prepared write statements by SQL text, reused while the connection stays open.
    Query *preparedWrite(const QString &sql);
    std::vector<std::pair<QString, std::unique_ptr<Query>>> m_writeStatements;
    std::vector<int> m_insertColumns; // the columns of m_insertSql
    std::vector<int> m_insertWritten; // the columns the row being inserted writes
    QString m_insertSql, m_insertTable;
    // the update of the last shape posted (writeRow): its fields set, then
    // the fields of its condition; the text made for it
    std::vector<int> m_updateShape, m_updateShapeNow;
    size_t m_updateSetCount = 0;
    QString m_updateSql, m_updateSqlTable;
    // the list's statement narrowed to one row, kept for the list's text, table and keys it was made from
    QString m_rowSqlFrom, m_rowSqlTable, m_rowSql;
    QStringList m_rowSqlKeys;
    Connection *m_watchedConnection = nullptr;
    std::vector<QMetaObject::Connection> m_statementLinks;
    QMetaObject::Connection m_cursorLink;
    QStringList writableColumns() const;
    void detailSync();
    bool reopenMovingDetailsOnce(const std::function<bool()> &reopen);
    void releaseCursor();
    QVariant keyValue(const std::vector<QVariant> &values, const QStringList &keys) const;
    int positionOfRow(quint64 id) const;
    bool evalFilterNode(const FilterNode &n, const std::vector<QVariant> &values) const;

    Connection *m_connection;
    QString m_sql;
    QMap<QString, QVariant> m_params;
    QString m_updateTable;
    QStringList m_keyFields;
    bool m_readOnly = false;

    DataSet *m_master = nullptr;
    // while this list is read again its details wait; then they are read again once
    int m_holdDetails = 0;
    bool m_rereadDetails = false;
    QMap<QString, QString> m_masterLinks;
    QVariantList m_lastMasterValues;

    std::vector<std::unique_ptr<Field>> m_fields;
    QHash<QString, Field *> m_fieldIndex;
    // fields last found by a name of the code (findField(const char *)),
    // kept by the text's address with a copy of the text: taken again while
    // the text at that address still reads the same
    struct NameHit {
        const char *name = nullptr;
        Field *field = nullptr;
        char text[48] = {};
    };
    // two places for each pair of addresses (the thirty-odd names the rules
    // and a run set on every row each keep their own); made on the first
    // search, so a dataset the code never searches by name keeps none
    static constexpr size_t NameHitCount = 64;
    mutable std::unique_ptr<NameHit[]> m_nameHits;
    static size_t nameHitSlot(const char *name);
    Field *findFieldByText(const char *name) const;
    void forgetNameHits()
    {
        if (!m_nameHits) return;
        for (size_t i = 0; i < NameHitCount; ++i) m_nameHits[i].name = nullptr;
    }
    std::unique_ptr<Field> m_nullField;
    bool m_hasCalculated = false;

    std::unique_ptr<Query> m_query;
    // the preparation of m_query the fields were built from: opened again on
    // the same prepared statement, the fields stand as they are
    quint64 m_fieldsBuiltFor = 0;
    bool m_allFetched = true;
    bool m_transactionCursor = false;
    std::vector<Row> m_rows;
    std::vector<int> m_view; // visible positions -> index in m_rows
    quint64 m_nextId = 1;
    int m_cur = -1;
    bool m_bof = true, m_eof = true;

    DataSetState m_state = DataSetState::Inactive;
    std::vector<QVariant> m_buffer; // edit/insert buffer
    std::vector<QVariant> m_old;
    bool m_modified = false;
    int m_insertedAt = -1;          // view position of the row being inserted
    int m_rowsAffected = 0;
    quint64 m_writeCount = 0;
    bool m_lastPostOk = true;
    int m_postDepth = 0;
    bool writeAllowed(WriteKind kind);
    // Whether every value of the row being posted holds what the database
    // definition declares of its column (least value, digits, an amount only
    // with its date); otherwise the first that does not is told, naming the
    // column as its box or cell shows it, and the post writes nothing.
    bool declaredLimitsHold();
    quint64 m_postAttempts = 0;
    bool m_transactional = false;
    bool m_atMostOneRow = false;

    // active-row override while computing fields or testing the filter
    std::vector<QVariant> *m_context = nullptr;
    bool m_inCalc = false;

    std::function<bool(DataSet &)> m_filterFn;
    std::shared_ptr<FilterNode> m_filterExpr;
    QString m_filterText;
    bool m_filtered = false;
    bool m_filterCaseInsensitive = false;

    int m_controlsDisabled = 0;
    bool m_pendingReset = false;

    quint64 m_version = 0;
    quint64 m_readAt = 0;
    bool m_lostInReread = false;
    QHash<QString, QHash<QString, int>> m_lookupCache;
    quint64 m_lookupCacheVersion = ~0ull;
};

// Controls of a dataset left alone for a scope (a run posting many rows).
class ControlesDesligados {
public:
    explicit ControlesDesligados(DataSet &ds) : m_ds(ds) { m_ds.disableControls(); }
    ~ControlesDesligados() { m_ds.enableControls(); }
    ControlesDesligados(const ControlesDesligados &) = delete;
    ControlesDesligados &operator=(const ControlesDesligados &) = delete;

private:
    DataSet &m_ds;
};
