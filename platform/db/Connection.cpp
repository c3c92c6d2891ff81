#include "Connection.h"
#include <QAtomicInt>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlRecord>

namespace {
QAtomicInt g_connectionCounter;
}

DbError DbError::fromSqlError(const QSqlError &e, const QString &statement)
{
    DbError d;
    bool ok = false;
    d.sqlCode = e.nativeErrorCode().toInt(&ok);
    if (!ok) d.sqlCode = 0;
    d.text = e.databaseText();
    d.driverText = e.driverText();
    d.statement = statement;
    return d;
}

QString DbError::fullText() const
{
    if (driverText.isEmpty()) return text;
    if (text.isEmpty()) return driverText;
    return driverText + QLatin1Char('\n') + text;
}

const ColumnInfo *TableInfo::column(const QString &n) const
{
    for (const ColumnInfo &c : columns)
        if (c.name.compare(n, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

Connection::Connection(QObject *parent)
    : QObject(parent),
      m_name(QStringLiteral("orvanel_%1").arg(g_connectionCounter.fetchAndAddRelaxed(1))),
      m_defaultHandler(std::make_unique<RecordingErrorHandler>())
{
}

Connection::~Connection()
{
    m_side.reset();
    close();
    QSqlDatabase::removeDatabase(m_name);
}

Connection::Target Connection::parseTarget(const QString &databasePath)
{
    Target t;
    const int colon = databasePath.indexOf(u':');
    // "C:\..." (one letter before the colon) or no colon: a local file.
    if (colon <= 1) { t.path = databasePath; return t; }
    QString host = databasePath.left(colon);
    t.path = databasePath.mid(colon + 1);
    const int slash = host.indexOf(u'/');
    if (slash > 0) {
        bool ok = false;
        const int port = host.mid(slash + 1).toInt(&ok);
        if (ok) t.port = port;
        host = host.left(slash);
    }
    t.host = host;
    return t;
}

bool Connection::open(const QString &databasePath, const QString &user, const QString &password)
{
    close();
    m_path = databasePath;
    m_user = user;
    m_password = password;
    QSqlDatabase db = QSqlDatabase::contains(m_name) ? QSqlDatabase::database(m_name, false)
                                                    : QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), m_name);
    const Target t = parseTarget(databasePath);
    db.setHostName(t.host);
    if (t.port > 0) db.setPort(t.port);
    db.setDatabaseName(t.path);
    // The embedded engine needs a user name but checks no password.
    db.setUserName(user.isEmpty() ? QStringLiteral("SYSDBA") : user);
    db.setPassword(password);
    db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
    if (!db.open()) {
        reportError(db.lastError());
        return false;
    }
    return true;
}

void Connection::close()
{
    if (!QSqlDatabase::contains(m_name)) return;
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (db.isOpen()) {
        emit closing();
        if (m_inTransaction) { db.rollback(); m_inTransaction = false; }
        db.close();
    }
    m_tables.clear();
}

bool Connection::isOpen() const
{
    return QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
}

bool Connection::reconnect()
{
    const QString p = m_path, u = m_user, pw = m_password;
    m_side.reset(); // the counters' attachment is opened again on its next use
    close();
    return open(p, u, pw);
}

QSqlDatabase Connection::database() const
{
    return QSqlDatabase::database(m_name, false);
}

void Connection::reportError(const QSqlError &error, const QString &statement)
{
    reportError(DbError::fromSqlError(error, statement));
}

void Connection::reportError(const DbError &error)
{
    errorHandler()->handleError(*this, error);
}

bool Connection::beginTransaction()
{
    if (m_inTransaction) return true;
    QSqlDatabase db = database();
    if (!db.transaction()) {
        reportError(db.lastError());
        return false;
    }
    m_inTransaction = true;
    emit transactionStarted();
    return true;
}

bool Connection::commit()
{
    if (!m_inTransaction) return true;
    emit transactionEnding();
    QSqlDatabase db = database();
    m_inTransaction = false;
    if (!db.commit()) {
        reportError(db.lastError());
        db.rollback();
        return false;
    }
    return true;
}

bool Connection::rollback()
{
    if (!m_inTransaction) return true;
    emit transactionEnding();
    m_inTransaction = false;
    QSqlDatabase db = database();
    if (!db.rollback()) {
        reportError(db.lastError());
        return false;
    }
    return true;
}

void bindValues(QSqlQuery &query, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
}

bool Connection::exec(const QString &sql, const QVariantList &values, QSqlQuery *result)
{
    QSqlQuery local(database());
    QSqlQuery &q = result ? *result : local;
    if (result) *result = QSqlQuery(database());
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        reportError(q.lastError(), sql);
        return false;
    }
    bindValues(q, values);
    if (!q.exec()) {
        reportError(q.lastError(), sql);
        return false;
    }
    return true;
}

QVariant Connection::scalar(const QString &sql, const QVariantList &values)
{
    QSqlQuery q;
    if (!exec(sql, values, &q)) return {};
    if (!q.next()) return {};
    return q.value(0);
}

QSqlQuery Connection::query() const
{
    return QSqlQuery(database());
}

const TableInfo &Connection::tableInfo(const QString &table)
{
    const QString key = table.toUpper();
    auto it = m_tables.find(key);
    if (it != m_tables.end()) return *it;
    TableInfo info;
    info.name = key;
    QSqlQuery q(database());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral(
        "SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, COALESCE(F.RDB$CHARACTER_LENGTH, 0), "
        "COALESCE(F.RDB$FIELD_SCALE, 0), COALESCE(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0) "
        "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
        "WHERE RF.RDB$RELATION_NAME = ? ORDER BY RF.RDB$FIELD_POSITION"));
    q.addBindValue(key);
    if (q.exec()) {
        while (q.next()) {
            ColumnInfo c;
            c.name = q.value(0).toString();
            c.fieldType = q.value(1).toInt();
            // Only CHAR (14) and VARCHAR (37) have a width to respect.
            c.length = (c.fieldType == 14 || c.fieldType == 37) ? q.value(2).toInt() : 0;
            c.scale = q.value(3).toInt();
            c.nullable = q.value(4).toInt() == 0;
            info.columns.push_back(c);
        }
    }
    QSqlQuery k(database());
    k.setForwardOnly(true);
    k.prepare(QStringLiteral(
        "SELECT TRIM(S.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS RC "
        "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = RC.RDB$INDEX_NAME "
        "WHERE RC.RDB$RELATION_NAME = ? AND RC.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' "
        "ORDER BY S.RDB$FIELD_POSITION"));
    k.addBindValue(key);
    if (k.exec())
        while (k.next()) info.primaryKey << k.value(0).toString();
    return *m_tables.insert(key, info);
}

Connection *Connection::sideConnection()
{
    if (!m_side) m_side = std::make_unique<Connection>();
    // the handler in force now, not the one of the first use
    m_side->setErrorHandler(errorHandler());
    if (!m_side->isOpen() && !m_side->open(m_path, m_user, m_password))
        return nullptr;
    return m_side.get();
}
