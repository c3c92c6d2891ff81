#pragma once
// A Firebird attachment through Firebird's own client interface.  A plain path
// opens the database with the embedded engine; "host:path" or
// "host/port:path" opens it on a server.  Charset UTF8, SQL dialect 3.
//
// Transactions: without an explicit transaction every write runs in a
// read-committed (record version) transaction of its own, committed at once,
// that waits for a lock at most lockTimeout() seconds; rows are read in one
// read-only read-committed transaction, which holds back nobody's garbage
// collection.  beginTransaction/commit/rollback group statements for bulk work.
#include "DbError.h"
#include "Query.h"
#include <QHash>
#include <QList>
#include <QObject>
#include <QVariant>
#include <functional>
#include <memory>
#include <set>
#include <vector>

struct ColumnInfo {
    QString name;
    int fieldType = 0;      // RDB$FIELD_TYPE
    int length = 0;         // characters for text columns, 0 otherwise
    int scale = 0;
    bool nullable = true;
    bool isText() const { return length > 0; }
};

struct TableInfo {
    QString name;
    QList<ColumnInfo> columns;
    QStringList primaryKey;
    bool exists() const { return !columns.isEmpty(); }
    const ColumnInfo *column(const QString &name) const;
};

// Records errors when no handler is installed (and in tests that want to look).
class RecordingErrorHandler : public ErrorHandler {
public:
    void handleError(Connection &, const DbError &error) override { errors.push_back(error); }
    std::vector<DbError> errors;
};

class Connection : public QObject {
    Q_OBJECT
public:
    explicit Connection(QObject *parent = nullptr);
    ~Connection() override;

    // Splits "host:path" / "host/port:path"; a path with a drive letter or
    // without a colon is local.
    struct Target { QString host; int port = -1; QString path; bool embedded() const { return host.isEmpty(); } };
    static Target parseTarget(const QString &databasePath);

    // Creates a database file (dialect 3, default charset UTF8); false with
    // the server's message in `error` on failure.
    static bool createDatabase(const QString &databasePath, const QString &user, const QString &password,
                               QString *error = nullptr, int pageSize = 16384, bool forcedWrites = true);
    // Turns the database's forced (synchronous) writes on or off; off only
    // while a new database is being filled in one go, or for a throwaway copy
    // (a test's, a benchmark's) whose loss on a crash costs nothing.
    static bool setForcedWrites(const QString &databasePath, const QString &user, const QString &password,
                                bool on, QString *error = nullptr);

    bool open(const QString &databasePath, const QString &user = {}, const QString &password = {});
    void close();
    bool isOpen() const;
    // Re-opens with the same settings (used after a lost connection).
    bool reconnect();
    QString databasePath() const { return m_path; }
    QString connectionName() const { return m_name; }

    // Seconds a write waits for a row locked by another transaction before it
    // fails with the lock conflict code (default 5).
    void setLockTimeout(int seconds);
    int lockTimeout() const { return m_lockTimeout; }

    // Error routing: every error of this connection reaches the handler once.
    void setErrorHandler(ErrorHandler *handler) { m_handler = handler; }
    ErrorHandler *errorHandler() const { return m_handler ? m_handler : m_defaultHandler.get(); }
    RecordingErrorHandler &defaultHandler() { return *m_defaultHandler; }
    // The last post a DataSet of this connection refused before sending it
    // (a value its column may not hold), in the words it showed; cleared by
    // whoever starts judging a new write.
    void noteRefusal(const QString &text) { m_lastRefusal = text; }
    const QString &lastRefusal() const { return m_lastRefusal; }
    void clearRefusal() { m_lastRefusal.clear(); }
    void reportError(const DbError &error);

    // Explicit transaction for bulk work.  Without one, every statement runs
    // in a short transaction of its own that is committed at once.
    bool beginTransaction();
    bool commit();
    bool rollback();
    bool inTransaction() const { return m_inTransaction; }
    // After a fatal error, while the program ends: the transaction under way
    // is rolled back and nothing more is written through this connection
    // (or its side connection).  Writes, new transactions and commits fail
    // without a report; reads still answer.  Opening the connection again
    // ends it.
    void stopWriting();
    bool writingStopped() const { return m_writingStopped; }

    // Runs one statement with positional (?) bound values.  Errors go to the
    // handler and false is returned.  The statement stays prepared for the
    // next call with the same text.
    bool exec(const QString &sql, const QVariantList &values = {});
    // Rows the last exec() wrote.
    int rowsAffected() const { return m_rowsAffected; }
    // First column of the first row, or an invalid QVariant (also on error,
    // which goes to the handler).
    QVariant scalar(const QString &sql, const QVariantList &values = {});
    // Runs statement text as it stands (DDL, PSQL bodies with :variables), no
    // parameters.  With `error` the failure is returned there instead of
    // being handed to the handler.
    bool execDirect(const QString &sql, DbError *error = nullptr);

    // Column metadata read from the system tables, cached per table.  A read
    // that fails goes to the handler and is not cached (an empty TableInfo is
    // returned).
    const TableInfo &tableInfo(const QString &table);
    void clearMetadataCache() { m_tables.clear(); }

    // A second attachment with the same settings, for work that must commit on
    // its own (key counters).  Owned by this connection.
    Connection *sideConnection();

signals:
    // Emitted before an explicit transaction ends, so open cursors can fetch
    // the rest of their rows first.
    void transactionEnding();
    void transactionStarted();
    void closing();

public:
    struct Private;
    Private *impl() const { return d.get(); }
    // A query kept prepared for this text (the statements of exec and
    // scalar).  Use it at once: the next call with the same text reuses it.
    Query *statement(const QString &sql) { return cachedQuery(sql); }

private:
    friend class Query;
    std::unique_ptr<Private> d;
    std::set<Query *> m_queries;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    Query *cachedQuery(const QString &sql);
    // Frees the prepared statements that hold no cursor, so DDL finds no
    // table in use by them (they are prepared again on their next run).
    void releaseIdleStatements(Query *except = nullptr);
    void endCursors(const void *transaction);
    void forEachQuery(const std::function<void(Query *)> &f);
    std::vector<std::pair<QString, std::unique_ptr<Query>>> m_cache;
    int m_rowsAffected = 0;
    int m_lockTimeout = 5;
    TableInfo m_noTable;
    QString m_name;
    QString m_path, m_user, m_password;
    ErrorHandler *m_handler = nullptr;
    std::unique_ptr<RecordingErrorHandler> m_defaultHandler;
    QString m_lastRefusal;
    bool m_inTransaction = false;
    bool m_writingStopped = false;
    QHash<QString, TableInfo> m_tables;
    std::unique_ptr<Connection> m_side;
};
