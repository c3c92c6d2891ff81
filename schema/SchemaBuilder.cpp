/*
 * Gathers the statements that build a database and makes the scratch database beside it. The main
 * definition is read from the SQL files under the resource path, then the indexes, references,
 * unique keys and column limits kept as lists elsewhere are added after them. A new database is
 * created empty, then `applyDefinition` runs every statement one by one on a fresh connection. The
 * scratch database is opened, or created when opening fails, and `prepareScratch` then adds
 * whichever work tables it lacks, checking the system tables first.
 */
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

// Files are taken in name order from the resource directory. A file that cannot be opened is
// skipped without an error, so its statements are simply absent.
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

// The order matters: a foreign key, unique key or check can only be added once the tables and
// columns it names exist.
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

// The cut is after the last '/', '\\' or ':', whichever comes latest. "C:\dados\A.FDB" gives
// "C:\dados\temp.gdb", and "srv:A.FDB" gives "srv:temp.gdb". With none of them, fim is -1 and the
// result is just "temp.gdb".
QString scratchBeside(const QString &path)
{
    const qsizetype fim = std::max({path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'), path.lastIndexOf(u':')});
    return path.left(fim + 1) + QStringLiteral("temp.gdb");
}

namespace {

struct ScratchTable {
    const char *name;
    const char *ddl;
};

// The reconciliation's reading of a bank statement: the rows of one
// attachment (a global temporary table), one reading of a window apart from
// another by ID_LEITURA.  Base types: the scratch database has none of the
// main database's domains.
const ScratchTable ScratchTables[] = {
    {"ORV_CONCILIACAO",
     "CREATE GLOBAL TEMPORARY TABLE ORV_CONCILIACAO ( ID_CONCILIACAO INTEGER NOT NULL, ID_CONTABANCARIA INTEGER, "
     "DT_MOVIMENTO TIMESTAMP, CD_LANCAMENTO VARCHAR(10), TX_DESCRICAO VARCHAR(40), VL_MOVIMENTO DOUBLE PRECISION, "
     "TP_MOVIMENTO VARCHAR(1), VL_SALDO DOUBLE PRECISION, TP_SITUACAO VARCHAR(1), TP_LANCAMENTO VARCHAR(1), "
     "TX_OBSERVACAO VARCHAR(40), ID_USUARIO INTEGER, DT_ATUALIZACAO TIMESTAMP, ID_LEITURA INTEGER NOT NULL, "
     "CONSTRAINT XPKORV_CONCILIACAO PRIMARY KEY (ID_LEITURA, ID_CONCILIACAO) ) ON COMMIT PRESERVE ROWS"},
};

} // namespace

QStringList scratchTables()
{
    QStringList out;
    for (const ScratchTable &t : ScratchTables) out << QString::fromLatin1(t.name);
    return out;
}

bool prepareScratch(Connection &connection, QString *error, QStringList *made)
{
    // An invalid count means the system table could not be read, which is an error. It is not
    // taken as "absent", because creating the table then would fail anyway.
    for (const ScratchTable &t : ScratchTables) {
        const QVariant there = connection.scalar(
            QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?"), {QString::fromLatin1(t.name)});
        if (!there.isValid()) {
            if (error) *error = QStringLiteral("não foi possível ler as tabelas do banco de rascunho");
            return false;
        }
        if (there.toInt() > 0) continue;
        DbError e;
        if (!connection.execDirect(QString::fromLatin1(t.ddl), &e)) {
            // another computer may have made it meanwhile
            if (connection.scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?"),
                                  {QString::fromLatin1(t.name)})
                    .toInt()
                > 0)
                continue;
            if (error) *error = e.fullText();
            return false;
        }
        if (made) *made << QString::fromLatin1(t.name);
    }
    // The cache is cleared even when nothing was made, so later metadata lookups on this
    // connection see the current tables.
    connection.clearMetadataCache();
    return true;
}

bool ensureScratchBeside(const QString &path, const QString &user, const QString &password, QString *error,
                         bool *created, QStringList *made)
{
    if (created) *created = false;
    const QString scratch = scratchBeside(path);
    {
        Connection c;
        if (c.open(scratch, user, password)) return prepareScratch(c, error, made);
    }
    if (!Connection::createDatabase(scratch, user, password, error)) return false;
    if (created) *created = true;
    Connection c;
    if (!c.open(scratch, user, password)) {
        // The error is the last one the connection's handler collected, or empty when it has none.
        if (error) *error = c.defaultHandler().errors.empty() ? QString() : c.defaultHandler().errors.back().fullText();
        return false;
    }
    return prepareScratch(c, error, made);
}

bool createEmptyDatabase(const QString &path, const QString &user, const QString &password, QString *error)
{
    return Connection::createDatabase(path, user, password, error);
}

bool createDatabase(const QString &path, const QString &user, const QString &password, QString *error,
                    bool forcedWrites)
{
    // The inner block closes the connection before forced writes are set on the file. A failure
    // there leaves the file created but only partly defined.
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
            // The failing statement follows its error after a newline. Statements already run stay
            // committed.
            if (error) *error = e.fullText() + QStringLiteral("\n") + s;
            return false;
        }
    }
    connection.clearMetadataCache();
    return true;
}

}
