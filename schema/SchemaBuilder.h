#pragma once
// Creates a new Orvanel database from the SQL definition compiled into this
// library (files applied in name order).
#include <QString>
#include <QStringList>

class Connection;

namespace SchemaBuilder {

// Version of the database definition kept with the program.
QString schemaVersion();

// The definition's statements, in the order they are applied.
QStringList statements();
// Those of the SQL files alone (domains, tables, columns, indexes), before
// the keys, references and checks made from the lists of this library.
QStringList definitionStatements();

// Creates the database file (SQL dialect 3, UTF8) at `path` ("file" for the
// embedded engine, "host:path" or "host/port:path" on a server) and applies the
// definition.  Returns false and fills `error` on failure.  The definition is
// applied with forced writes off (each statement is committed on its own, and
// a half-made database is thrown away anyway); they are turned on at the end
// unless `forcedWrites` is false (a test's or a benchmark's throwaway copy).
bool createDatabase(const QString &path, const QString &user, const QString &password, QString *error,
                    bool forcedWrites = true);

// Creates an empty database file (SQL dialect 3, UTF8) without the definition.
bool createEmptyDatabase(const QString &path, const QString &user, const QString &password, QString *error);

// The scratch database beside a database, on the same computer or server
// ("srv:/dados/ORVANEL.FDB" gives "srv:/dados/temp.gdb").  It holds only work
// tables, declared once as global temporary tables (their rows are each
// attachment's own): the program never makes a table while it runs.
QString scratchBeside(const QString &path);
// The work tables of the scratch database.
QStringList scratchTables();
// Makes the work tables the scratch database open on `connection` lacks
// (`made` receives their names); false with `error` on failure.
bool prepareScratch(Connection &connection, QString *error, QStringList *made = nullptr);
// Creates that scratch database unless it is already there, and makes the
// work tables it lacks; false with `error` when it can be neither opened nor
// created.
bool ensureScratchBeside(const QString &path, const QString &user, const QString &password, QString *error,
                         bool *created = nullptr, QStringList *made = nullptr);

// Applies the definition on an open connection (used after creating the file).
bool applyDefinition(Connection &connection, QString *error);

}
