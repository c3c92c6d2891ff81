#pragma once
// One SQL statement on a Connection, prepared once and run as often as needed:
// parameters bound by position (?) or by name (:NAME), values read by column
// index or name as Qt types, the affected-row count of a write.
//
// Outside an explicit transaction of the connection, a statement that returns
// rows reads in the connection's read-only read-committed transaction, and
// any other statement runs in a read-committed transaction of its own that is
// committed at once (a write waits for a lock only the connection's lock
// timeout).  Inside an explicit transaction everything runs in it.
//
// Errors go to the connection's error handler unless the query is silent; the
// call then returns false and lastError() tells what happened.
#include "DbError.h"
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <string>
#include <vector>

class Connection;

class Query {
public:
    explicit Query(Connection &connection);
    ~Query();
    Query(const Query &) = delete;
    Query &operator=(const Query &) = delete;

    Connection &connection() const { return m_connection; }

    // Errors are kept in lastError() and not handed to the handler.
    void setSilent(bool silent) { m_silent = silent; }
    bool isSilent() const { return m_silent; }

    // Prepares `sql` (":NAME" placeholders become positional); preparing the
    // text already prepared does nothing.  Bound values are cleared.
    bool prepare(const QString &sql);
    QString sql() const { return m_sql; }
    bool isPrepared() const;
    // A number that changes whenever the statement is prepared again (another
    // text, or the same text after the attachment or the metadata changed);
    // never the same for two preparations, of this query or of another.
    quint64 preparation() const { return m_preparation; }
    // True for statements that return rows through a cursor (SELECT).
    bool isSelect() const;

    int paramCount() const;
    void bind(int index, const QVariant &value);
    // Binds every placeholder of that name (case-blind, with or without ':');
    // names the statement does not have are ignored.
    void bind(const QString &name, const QVariant &value);
    void bindValues(const QVariantList &values);
    // Binds the first `count` parameters to values their owner keeps, read
    // where they are by the next exec() instead of copied (a dataset's post
    // binds some thirty values a row); the owner leaves them as they are
    // until then.  The binding counts for that one exec.
    void bindHeld(const QVariant *const *values, size_t count);
    void clearBindings();

    // Runs the prepared statement with the bound values.
    bool exec();
    // prepare + bindValues + exec.
    bool exec(const QString &sql, const QVariantList &values = {});

    // Moves to the next row of the result (a cursor, or the single row of
    // EXECUTE PROCEDURE / ... RETURNING); false at the end or on error.
    bool next();
    QVariant value(int column) const;
    QVariant value(const QString &columnName) const;
    bool isNull(int column) const;
    // Closes the cursor (the statement stays prepared).
    void close();
    bool isActive() const;

    // Rows inserted, updated or deleted by the last exec (0 for a SELECT).
    int rowsAffected() const { return m_rowsAffected; }

    // Result columns.
    int columnCount() const;
    QString columnName(int column) const;      // alias, upper case as Firebird gives it
    QString columnTable(int column) const;     // relation of the column, empty for expressions
    QMetaType columnType(int column) const;
    int columnIndex(const QString &name) const; // -1 when missing

    // Compact copies of fetched rows (datasets keep many): the current row's
    // values at their natural sizes (text at its length, nulls as bits),
    // decoded again column by column with the layout of the statement.
    struct PackedColumn {
        unsigned type = 0;
        int subType = 0;
        int scale = 0;
        unsigned charset = 0;
        unsigned length = 0;
        QMetaType meta;
        unsigned fixed = 0; // bytes of a value of a fixed-size type, 0 for those kept at their length
    };
    std::vector<PackedColumn> packedLayout() const;
    // Appends the current row to `out`; false when it cannot be packed (then
    // read it with value()).
    bool packRow(std::string &out) const;
    // The most bytes packRowTo() may write for a row of this statement; 0
    // when its rows are packed only by packRow() (blobs) or not at all.
    size_t packedRowRoom() const;
    // Packs the current row at `out`, which has packedRowRoom() bytes;
    // returns the bytes written.
    size_t packRowTo(char *out) const;
    // How a packed row takes a column from the parameters of a write just
    // run: the parameter `param` (-1: not from one), its null flag at
    // `nullOffset` and its bytes at `offset` of the statement's message,
    // `fixed` of them, or for text a length and then at most `length`.
    struct ParamPick {
        int param = -1;
        unsigned offset = 0, nullOffset = 0, fixed = 0, length = 0;
    };
    // The picks for a row of `layout` whose column i takes parameter
    // paramOf[i] (-1: none) of this statement, where that parameter is of
    // the column's very type (a blob's parameter holds only its id, and is
    // never picked); worked out once for a run of rows.
    std::vector<ParamPick> paramPicks(const std::vector<PackedColumn> &layout, const int *paramOf) const;
    // Packs values given column by column (a row just written, as the
    // engine keeps it: text cut and padded to its column, numbers at the
    // column's scale); it fails when a column's type cannot be packed.  A null
    // entry of `values` takes that column's bytes as they are in `from`, a
    // row packed with the same layout (the values of an edited row that
    // were never decoded).  With `written` (a statement that has just run)
    // and its `picks` (paramPicks), a column picked takes its parameter's
    // bytes as they went to the engine (converted, cut and scaled once, by
    // the write) instead of its value.  The row is written at the start of
    // `out`, which only grows; returns the bytes written, 0 when it cannot
    // be packed.
    static size_t packValues(const std::vector<PackedColumn> &layout, const QVariant *const *values,
                             std::vector<char> &out, const char *from = nullptr, const Query *written = nullptr,
                             const ParamPick *picks = nullptr);
    static QVariant unpackValue(const std::vector<PackedColumn> &layout, const char *row, int column);
    // Bytes a packed row takes.
    static size_t packedSize(const std::vector<PackedColumn> &layout, const char *row);

    const DbError &lastError() const { return m_error; }
    bool hasError() const { return !m_error.codes.empty() || !m_error.text.isEmpty(); }

    struct Private;

private:
    friend class Connection;
    void release();           // the attachment or the metadata changed
    bool cursorOn(const void *transaction) const;
    void fail(const DbError &e);
    void preparePacking() const;

    Connection &m_connection;
    std::shared_ptr<bool> m_alive; // false once the connection is gone
    QString m_sql;
    std::unique_ptr<Private> d;
    DbError m_error;
    int m_rowsAffected = 0;
    quint64 m_preparation = 0;
    bool m_silent = false;
};
