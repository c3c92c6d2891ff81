#pragma once
// A Firebird connection on Qt's QIBASE driver.  A plain path opens the database
// with the embedded engine; "host:path" or "host/port:path" opens it on a server.
#include "DbError.h"
#include <QHash>
#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <memory>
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

    bool open(const QString &databasePath, const QString &user = {}, const QString &password = {});
    void close();
    bool isOpen() const;
    // Re-opens with the same settings (used after a lost connection).
    bool reconnect();
    QString databasePath() const { return m_path; }
    QSqlDatabase database() const;
    QString connectionName() const { return m_name; }

    // Error routing: every error of this connection reaches the handler once.
    void setErrorHandler(ErrorHandler *handler) { m_handler = handler; }
    ErrorHandler *errorHandler() const { return m_handler ? m_handler : m_defaultHandler.get(); }
    RecordingErrorHandler &defaultHandler() { return *m_defaultHandler; }
    void reportError(const QSqlError &error, const QString &statement = {});
    void reportError(const DbError &error);

    // Explicit transaction for bulk work.  Without one, every statement runs
    // in a short transaction of its own that is committed at once.
    bool beginTransaction();
    bool commit();
    bool rollback();
    bool inTransaction() const { return m_inTransaction; }

    // Runs one statement with positional (?) or named (:NAME) bound values.
    // Errors go to the handler and false is returned.
    bool exec(const QString &sql, const QVariantList &values = {}, QSqlQuery *result = nullptr);
    // First column of the first row, or an invalid QVariant.
    QVariant scalar(const QString &sql, const QVariantList &values = {});
    QSqlQuery query() const;

    // Column metadata read from the system tables, cached per table.
    const TableInfo &tableInfo(const QString &table);
    void clearMetadataCache() { m_tables.clear(); }

    // A second attachment with the same settings, for work that must commit on
    // its own (key counters).  Owned by this connection.
    Connection *sideConnection();

signals:
    // Emitted before an explicit transaction ends, so open cursors can fetch
    // the rest of their rows first.
    void transactionEnding();
    // Statements prepared before these points belong to another transaction
    // or attachment and must be prepared again.
    void transactionStarted();
    void closing();

private:
    QString m_name;
    QString m_path, m_user, m_password;
    ErrorHandler *m_handler = nullptr;
    std::unique_ptr<RecordingErrorHandler> m_defaultHandler;
    bool m_inTransaction = false;
    QHash<QString, TableInfo> m_tables;
    std::unique_ptr<Connection> m_side;
};

// Binds values to a prepared query: positional when the list is plain,
// by name when `names` is given.
void bindValues(QSqlQuery &query, const QVariantList &values);
