#include "SchemaBuilder.h"
#include "ChavesUnicas.h"
#include "Indices.h"
#include "Limites.h"
#include "Referencias.h"
#include "db/Connection.h"
#include "db/Script.h"
#include <QDir>
#include <QFile>
#include <algorithm>

namespace SchemaBuilder {

QString schemaVersion()
{
    return QStringLiteral("4");
}

QStringList definitionStatements()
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

QStringList statements()
{
    QStringList out = definitionStatements();
    out += Indices::ddl();
    // the foreign keys last, once every table they join exists
    out += Referencias::ddl();
    // and the unique keys of the one-time events
    out += ChavesUnicas::ddl();
    // and what each column may hold
    out += Limites::ddl();
    return out;
}

QString scratchBeside(const QString &path)
{
    const qsizetype fim = std::max({path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'), path.lastIndexOf(u':')});
    return path.left(fim + 1) + QStringLiteral("temp.gdb");
}

bool ensureScratchBeside(const QString &path, const QString &user, const QString &password, QString *error,
                         bool *created)
{
    if (created) *created = false;
    const QString scratch = scratchBeside(path);
    {
        Connection c;
        if (c.open(scratch, user, password)) return true;
    }
    if (!Connection::createDatabase(scratch, user, password, error)) return false;
    if (created) *created = true;
    return true;
}

bool createEmptyDatabase(const QString &path, const QString &user, const QString &password, QString *error)
{
    return Connection::createDatabase(path, user, password, error);
}

bool createDatabase(const QString &path, const QString &user, const QString &password, QString *error,
                    bool forcedWrites)
{
    if (!Connection::createDatabase(path, user, password, error, 16384, false)) return false;
    {
        Connection c;
        if (!c.open(path, user, password)) {
            if (error) *error = c.defaultHandler().errors.empty() ? QString() : c.defaultHandler().errors.back().fullText();
            return false;
        }
        if (!applyDefinition(c, error)) return false;
    }
    return !forcedWrites || Connection::setForcedWrites(path, user, password, true, error);
}

bool applyDefinition(Connection &connection, QString *error)
{
    // One statement at a time, each committed: Firebird makes new tables
    // usable only after the transaction that created them commits.
    for (const QString &s : statements()) {
        DbError e;
        if (!connection.execDirect(s, &e)) {
            if (error) *error = e.fullText() + QStringLiteral("\n") + s;
            return false;
        }
    }
    connection.clearMetadataCache();
    return true;
}

}
