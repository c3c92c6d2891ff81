#include "SchemaBuilder.h"
#include "db/Connection.h"
#include "db/Script.h"
#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <ibase.h>

namespace SchemaBuilder {

QString schemaVersion()
{
    return QStringLiteral("1");
}

QStringList statements()
{
    QDir dir(QStringLiteral(":/schema"));
    QStringList files = dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    QStringList out;
    for (const QString &f : files) {
        QFile file(dir.filePath(f));
        if (!file.open(QIODevice::ReadOnly)) continue;
        out += Script::split(QString::fromUtf8(file.readAll()));
    }
    return out;
}

namespace {
QString statusText(const ISC_STATUS *status)
{
    QString text;
    char buf[512];
    const ISC_STATUS *p = status;
    while (fb_interpret(buf, sizeof buf, &p)) {
        if (!text.isEmpty()) text += QLatin1Char('\n');
        text += QString::fromLocal8Bit(buf);
    }
    return text;
}

QString quoted(const QString &s)
{
    QString q = s;
    q.replace(u'\'', QLatin1String("''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}
}

bool createEmptyDatabase(const QString &path, const QString &user, const QString &password, QString *error)
{
    const Connection::Target t = Connection::parseTarget(path);
    if (t.embedded()) {
        const QFileInfo fi(path);
        QDir().mkpath(fi.absolutePath());
    }
    QString sql = QStringLiteral("CREATE DATABASE %1 USER %2")
                      .arg(quoted(path), quoted(user.isEmpty() ? QStringLiteral("SYSDBA") : user));
    if (!password.isEmpty()) sql += QStringLiteral(" PASSWORD %1").arg(quoted(password));
    sql += QStringLiteral(" PAGE_SIZE 16384 DEFAULT CHARACTER SET UTF8");
    const QByteArray utf8 = sql.toUtf8();
    ISC_STATUS_ARRAY status{};
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    if (isc_dsql_execute_immediate(status, &db, &tr, 0, utf8.constData(), 3, nullptr)) {
        if (error) *error = statusText(status);
        return false;
    }
    isc_detach_database(status, &db);
    return true;
}

bool createDatabase(const QString &path, const QString &user, const QString &password, QString *error)
{
    if (!createEmptyDatabase(path, user, password, error)) return false;
    Connection c;
    if (!c.open(path, user, password)) {
        if (error) *error = c.defaultHandler().errors.empty() ? QString() : c.defaultHandler().errors.back().fullText();
        return false;
    }
    return applyDefinition(c, error);
}

bool applyDefinition(Connection &connection, QString *error)
{
    // One statement at a time, each committed: Firebird makes new tables
    // usable only after the transaction that created them commits.
    QSqlQuery q(connection.database());
    for (const QString &s : statements()) {
        if (!q.exec(s)) {
            if (error) *error = q.lastError().text() + QStringLiteral("\n") + s;
            return false;
        }
    }
    connection.clearMetadataCache();
    return true;
}

}
