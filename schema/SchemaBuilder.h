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

// Creates an empty database file (SQL dialect 3, UTF8) without the definition:
// the scratch database, whose work tables are made by the windows that use them.
bool createEmptyDatabase(const QString &path, const QString &user, const QString &password, QString *error);

// The scratch database beside a database, on the same computer or server
// ("srv:/dados/ORVANEL.FDB" gives "srv:/dados/temp.gdb").
QString scratchBeside(const QString &path);
// Creates that scratch database empty unless it is already there; false with
// `error` when it can be neither opened nor created.
bool ensureScratchBeside(const QString &path, const QString &user, const QString &password, QString *error,
                         bool *created = nullptr);

// Applies the definition on an open connection (used after creating the file).
bool applyDefinition(Connection &connection, QString *error);

}
