#include "Connection.h"
#include "FbApi.h"
#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>

using namespace Firebird;

namespace {
QAtomicInt g_connectionCounter;
constexpr size_t CachedStatements = 48;

bool isDdl(const QString &sql)
{
    const QString head = sql.trimmed().left(12).toUpper();
    for (const char *w : {"CREATE", "ALTER", "DROP", "RECREATE", "COMMENT", "GRANT", "REVOKE", "DECLARE"})
        if (head.startsWith(QLatin1String(w))) return true;
    return false;
}

QByteArray dpb(const QString &user, const QString &password)
{
    QByteArray b;
    b.append(char(isc_dpb_version1));
    auto add = [&](char tag, const QByteArray &value) {
        b.append(tag);
        b.append(char(value.size()));
        b.append(value);
    };
    // The embedded engine needs a user name but checks no password.
    add(isc_dpb_user_name, (user.isEmpty() ? QStringLiteral("SYSDBA") : user).toUtf8());
    if (!password.isEmpty()) add(isc_dpb_password, password.toUtf8());
    add(isc_dpb_lc_ctype, "UTF8");
    return b;
}
}

// ---- Firebird's interface -----------------------------------------------------

IMaster *fb::master()
{
    static IMaster *m = fb_get_master_interface();
    return m;
}

IStatus *fb::status()
{
    thread_local IStatus *s = master()->getStatus();
    return s;
}

IUtil *fb::util()
{
    static IUtil *u = master()->getUtilInterface();
    return u;
}

DbError fb::toError(const IStatus *status, const QString &statement)
{
    DbError e;
    e.statement = statement;
    const intptr_t *v = status->getErrors();
    for (int i = 0; v[i] != isc_arg_end;) {
        const intptr_t tag = v[i];
        if (tag == isc_arg_gds) e.codes.push_back(long(v[i + 1]));
        i += tag == isc_arg_cstring ? 3 : 2;
    }
    e.sqlCode = int(isc_sqlcode(reinterpret_cast<const ISC_STATUS *>(v)));
    QStringList lines;
    char buf[1024];
    const ISC_STATUS *p = reinterpret_cast<const ISC_STATUS *>(v);
    while (fb_interpret(buf, sizeof buf, &p)) {
        QString line = QString::fromUtf8(buf);
        if (line.startsWith(u'-')) line.remove(0, 1);
        lines << line;
    }
    e.text = lines.join(u'\n');
    return e;
}

DbError fb::toError(const FbException &ex, const QString &statement)
{
    return toError(ex.getStatus(), statement);
}

ITransaction *Connection::Private::readTransaction(fb::Status &st)
{
    if (!readTra) {
        static const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed,
                                            isc_tpb_rec_version, isc_tpb_nowait};
        readTra = attachment->startTransaction(&st, sizeof tpb, tpb);
    }
    return readTra;
}

ITransaction *Connection::Private::startWrite(fb::Status &st, int lockTimeout)
{
    std::vector<unsigned char> tpb = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version};
    if (lockTimeout > 0) {
        tpb.push_back(isc_tpb_wait);
        tpb.push_back(isc_tpb_lock_timeout);
        tpb.push_back(4);
        for (int i = 0; i < 4; ++i) tpb.push_back((unsigned char)((unsigned(lockTimeout) >> (8 * i)) & 0xff));
    } else {
        tpb.push_back(isc_tpb_nowait);
    }
    return attachment->startTransaction(&st, unsigned(tpb.size()), tpb.data());
}

// ---- errors and metadata -------------------------------------------------------

bool DbError::hasCode(long code) const
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

QString DbError::fullText() const
{
    if (driverText.isEmpty()) return text;
    if (text.isEmpty()) return driverText;
    return driverText + QLatin1Char('\n') + text;
}

QStringList DbError::lines() const
{
    const QString t = text.isEmpty() ? driverText : text;
    return t.isEmpty() ? QStringList() : t.split(u'\n');
}

const ColumnInfo *TableInfo::column(const QString &n) const
{
    for (const ColumnInfo &c : columns)
        if (c.name.compare(n, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

// ---- the attachment --------------------------------------------------------------

Connection::Connection(QObject *parent)
    : QObject(parent),
      d(std::make_unique<Private>()),
      m_defaultHandler(std::make_unique<RecordingErrorHandler>())
{
    m_name = QStringLiteral("orvanel_%1").arg(g_connectionCounter.fetchAndAddRelaxed(1));
}

Connection::~Connection()
{
    m_side.reset();
    close();
    m_cache.clear();
    // queries that outlive the connection see it gone
    forEachQuery([](Query *q) { q->release(); });
    *m_alive = false;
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

namespace {
// The connection string Firebird reads: "path", "host:path", "host/port:path".
QByteArray connectionString(const QString &databasePath)
{
    const Connection::Target t = Connection::parseTarget(databasePath);
    if (t.embedded()) return QFile::encodeName(t.path);
    QString s = t.host;
    if (t.port > 0) s += QLatin1Char('/') + QString::number(t.port);
    return (s + QLatin1Char(':') + t.path).toUtf8();
}
}

namespace {
// Creates or attaches a database with the given parameters and detaches at
// once: the parameters themselves are the work (a new file, a setting).
bool attachOnce(const QByteArray &target, const QByteArray &b, bool create, QString *error)
{
    fb::Status st(fb::status());
    IProvider *provider = fb::master()->getDispatcher();
    try {
        const auto *p = reinterpret_cast<const unsigned char *>(b.constData());
        IAttachment *att = create ? provider->createDatabase(&st, target.constData(), unsigned(b.size()), p)
                                  : provider->attachDatabase(&st, target.constData(), unsigned(b.size()), p);
        att->detach(&st);
    } catch (const FbException &e) {
        if (error) *error = fb::toError(e).fullText();
        provider->release();
        return false;
    }
    provider->release();
    return true;
}
}

bool Connection::createDatabase(const QString &databasePath, const QString &user, const QString &password,
                                QString *error, int pageSize, bool forcedWrites)
{
    const Target t = parseTarget(databasePath);
    if (t.embedded()) QDir().mkpath(QFileInfo(databasePath).absolutePath());
    QByteArray b = dpb(user, password);
    b.append(char(isc_dpb_page_size));
    b.append(char(4));
    for (int i = 0; i < 4; ++i) b.append(char((unsigned(pageSize) >> (8 * i)) & 0xff));
    b.append(char(isc_dpb_set_db_charset));
    b.append(char(4));
    b.append("UTF8");
    b.append(char(isc_dpb_sql_dialect));
    b.append(char(4));
    b.append(char(3)).append(char(0)).append(char(0)).append(char(0));
    b.append(char(isc_dpb_force_write)).append(char(1)).append(char(forcedWrites ? 1 : 0));
    return attachOnce(connectionString(databasePath), b, true, error);
}

bool Connection::setForcedWrites(const QString &databasePath, const QString &user, const QString &password, bool on,
                                 QString *error)
{
    QByteArray b = dpb(user, password);
    b.append(char(isc_dpb_force_write)).append(char(1)).append(char(on ? 1 : 0));
    return attachOnce(connectionString(databasePath), b, false, error);
}

bool Connection::open(const QString &databasePath, const QString &user, const QString &password)
{
    close();
    m_writingStopped = false;
    m_path = databasePath;
    m_user = user;
    m_password = password;
    const QByteArray b = dpb(user, password);
    fb::Status st(fb::status());
    IProvider *provider = fb::master()->getDispatcher();
    try {
        d->attachment = provider->attachDatabase(&st, connectionString(databasePath).constData(), unsigned(b.size()),
                                                 reinterpret_cast<const unsigned char *>(b.constData()));
    } catch (const FbException &e) {
        provider->release();
        DbError err = fb::toError(e);
        err.driverText = QStringLiteral("Error opening database");
        reportError(err);
        return false;
    }
    provider->release();
    return true;
}

void Connection::close()
{
    if (!d->attachment) return;
    emit closing();
    forEachQuery([](Query *q) { q->release(); });
    m_cache.clear();
    fb::Status st(fb::status());
    auto end = [&](ITransaction *&t, bool commitIt) {
        if (!t) return;
        try {
            if (commitIt) t->commit(&st); else t->rollback(&st);
            t = nullptr;
        } catch (const FbException &) {
            fb::release(t);
        }
    };
    end(d->explicitTra, false);
    m_inTransaction = false;
    end(d->readTra, true);
    try {
        d->attachment->detach(&st);
        d->attachment = nullptr;
    } catch (const FbException &) {
        fb::release(d->attachment);
    }
    m_tables.clear();
}

bool Connection::isOpen() const
{
    return d->attachment != nullptr;
}

bool Connection::reconnect()
{
    const QString p = m_path, u = m_user, pw = m_password;
    m_side.reset(); // the counters' attachment is opened again on its next use
    close();
    return open(p, u, pw);
}

void Connection::setLockTimeout(int seconds)
{
    m_lockTimeout = seconds < 0 ? 0 : seconds;
    if (m_side) m_side->setLockTimeout(m_lockTimeout);
}

void Connection::reportError(const DbError &error)
{
    errorHandler()->handleError(*this, error);
}

void Connection::forEachQuery(const std::function<void(Query *)> &f)
{
    // releasing a query may end another (the widened form of a search)
    const std::set<Query *> all = m_queries;
    for (Query *q : all)
        if (m_queries.count(q)) f(q);
}

void Connection::releaseIdleStatements(Query *except)
{
    bool cursorOpen = false;
    forEachQuery([except, &cursorOpen](Query *q) {
        if (q == except) return;
        if (q->isActive()) cursorOpen = true;
        else q->release();
    });
    // The lists' read transaction keeps the tables it read in use: with no
    // cursor open it is ended (a new one starts with the next read), so the
    // metadata change that follows can drop or alter them.
    if (!cursorOpen && d->readTra) {
        fb::Status st(fb::status());
        try {
            d->readTra->commit(&st);
            d->readTra = nullptr;
        } catch (const FbException &) {
            fb::release(d->readTra);
        }
    }
}

void Connection::endCursors(const void *transaction)
{
    forEachQuery([transaction](Query *q) {
        if (q->cursorOn(transaction)) q->close();
    });
}

// ---- transactions ----------------------------------------------------------------

bool Connection::beginTransaction()
{
    if (m_writingStopped) return false;
    if (m_inTransaction) return true;
    if (!d->attachment) {
        DbError e;
        e.text = QStringLiteral("the database is not open");
        reportError(e);
        return false;
    }
    fb::Status st(fb::status());
    try {
        d->explicitTra = d->startWrite(st, m_lockTimeout);
    } catch (const FbException &e) {
        reportError(fb::toError(e));
        return false;
    }
    m_inTransaction = true;
    emit transactionStarted();
    return true;
}

bool Connection::commit()
{
    if (m_writingStopped) return false;
    if (!m_inTransaction) return true;
    emit transactionEnding();
    endCursors(d->explicitTra);
    m_inTransaction = false;
    ITransaction *t = d->explicitTra;
    d->explicitTra = nullptr;
    if (!t) return true;
    fb::Status st(fb::status());
    try {
        t->commit(&st);
    } catch (const FbException &e) {
        const DbError err = fb::toError(e);
        try { fb::Status rst(fb::status()); t->rollback(&rst); } catch (...) { t->release(); }
        reportError(err);
        return false;
    }
    return true;
}

bool Connection::rollback()
{
    if (!m_inTransaction) return true;
    emit transactionEnding();
    endCursors(d->explicitTra);
    m_inTransaction = false;
    ITransaction *t = d->explicitTra;
    d->explicitTra = nullptr;
    if (!t) return true;
    fb::Status st(fb::status());
    try {
        t->rollback(&st);
    } catch (const FbException &e) {
        t->release();
        reportError(fb::toError(e));
        return false;
    }
    return true;
}

void Connection::stopWriting()
{
    m_writingStopped = true;
    if (m_side) m_side->stopWriting();
    if (!m_inTransaction) return;
    emit transactionEnding();
    endCursors(d->explicitTra);
    m_inTransaction = false;
    ITransaction *t = d->explicitTra;
    d->explicitTra = nullptr;
    if (!t) return;
    // the program is ending: a failure here only releases the transaction
    fb::Status st(fb::status());
    try {
        t->rollback(&st);
    } catch (const FbException &) {
        t->release();
    }
}

// ---- statements ---------------------------------------------------------------------

Query *Connection::cachedQuery(const QString &sql)
{
    for (size_t i = 0; i < m_cache.size(); ++i) {
        if (m_cache[i].first != sql) continue;
        if (i > 0) std::swap(m_cache[i], m_cache[0]);
        return m_cache[0].second.get();
    }
    if (m_cache.size() >= CachedStatements) m_cache.pop_back();
    m_cache.insert(m_cache.begin(), {sql, std::make_unique<Query>(*this)});
    return m_cache.front().second.get();
}

bool Connection::exec(const QString &sql, const QVariantList &values)
{
    m_rowsAffected = 0;
    if (isDdl(sql)) releaseIdleStatements();
    // a statement in use (a scalar read inside a loop over the same text)
    // gets a query of its own
    Query *q = cachedQuery(sql);
    std::unique_ptr<Query> own;
    if (q->isActive()) { own = std::make_unique<Query>(*this); q = own.get(); }
    if (!q->exec(sql, values)) return false;
    m_rowsAffected = q->rowsAffected();
    q->close();
    if (isDdl(sql)) {
        // the statement that changed the metadata holds nothing either
        q->release();
        m_tables.clear();
    }
    return true;
}

QVariant Connection::scalar(const QString &sql, const QVariantList &values)
{
    Query *q = cachedQuery(sql);
    std::unique_ptr<Query> own;
    if (q->isActive()) { own = std::make_unique<Query>(*this); q = own.get(); }
    if (!q->exec(sql, values)) return {};
    QVariant v;
    if (q->next()) v = q->value(0);
    q->close();
    return v;
}

bool Connection::execDirect(const QString &sql, DbError *error)
{
    if (m_writingStopped) {
        if (error) error->text = QStringLiteral("the program is ending: nothing more is written");
        return false;
    }
    if (!d->attachment) {
        DbError e;
        e.text = QStringLiteral("the database is not open");
        if (error) *error = e; else reportError(e);
        return false;
    }
    if (isDdl(sql)) releaseIdleStatements();
    fb::Status st(fb::status());
    ITransaction *own = nullptr;
    try {
        ITransaction *tra = d->explicitTra;
        if (!tra) tra = own = d->startWrite(st, m_lockTimeout);
        const QByteArray text = sql.toUtf8();
        d->attachment->execute(&st, tra, unsigned(text.size()), text.constData(), SQL_DIALECT_V6, nullptr, nullptr,
                               nullptr, nullptr);
        if (own) {
            ITransaction *t = own;
            own = nullptr;
            t->commit(&st);
        }
    } catch (const FbException &e) {
        const DbError err = fb::toError(e, sql);
        if (own) {
            try { fb::Status rst(fb::status()); own->rollback(&rst); } catch (...) { own->release(); }
        }
        if (error) *error = err; else reportError(err);
        return false;
    }
    if (isDdl(sql)) m_tables.clear();
    return true;
}

const TableInfo &Connection::tableInfo(const QString &table)
{
    // names are kept in capitals, as the datasets mostly ask for them (a
    // post asks for its table's key on every row)
    if (const auto known = m_tables.constFind(table); known != m_tables.cend()) return *known;
    const QString key = table.toUpper();
    auto it = m_tables.find(key);
    if (it != m_tables.end()) return *it;
    TableInfo info;
    info.name = key;
    Query q(*this);
    if (!q.exec(QStringLiteral(
                    "SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, COALESCE(F.RDB$CHARACTER_LENGTH, 0), "
                    "COALESCE(F.RDB$FIELD_SCALE, 0), COALESCE(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0) "
                    "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                    "WHERE RF.RDB$RELATION_NAME = ? ORDER BY RF.RDB$FIELD_POSITION"),
                {key}))
        return m_noTable;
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
    if (q.hasError()) return m_noTable;
    if (!q.exec(QStringLiteral(
                    "SELECT TRIM(S.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS RC "
                    "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = RC.RDB$INDEX_NAME "
                    "WHERE RC.RDB$RELATION_NAME = ? AND RC.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' "
                    "ORDER BY S.RDB$FIELD_POSITION"),
                {key}))
        return m_noTable;
    while (q.next()) info.primaryKey << q.value(0).toString();
    if (q.hasError()) return m_noTable;
    return *m_tables.insert(key, info);
}

Connection *Connection::sideConnection()
{
    if (!m_side) {
        m_side = std::make_unique<Connection>();
        m_side->setLockTimeout(m_lockTimeout);
    }
    if (m_writingStopped) m_side->m_writingStopped = true;
    // the handler in force now, not the one of the first use
    m_side->setErrorHandler(errorHandler());
    if (!m_side->isOpen()) {
        if (!m_side->open(m_path, m_user, m_password)) return nullptr;
        if (m_writingStopped) m_side->m_writingStopped = true;
    }
    return m_side.get();
}
