#pragma once
// The embedded Firebird engine in its default mode locks a database file to
// the one process that opened it first, so a second copy of the program (or a
// second user of the same computer) could not open the same file.  Run in
// SuperClassic mode, the engines of several processes share the file through
// the lock manager.
//
// The mode is read from firebird.conf in the folder that the FIREBIRD
// environment variable names.  prepareSharedEngine() builds such a folder of
// our own -- a firebird.conf with "ServerMode = SuperClassic" and links to the
// system's engine files -- and points FIREBIRD at it.  It must run before the
// first connection of the process; a FIREBIRD already set is left alone.
#include <QString>
#include <QStringList>
#include <chrono>

namespace EmbeddedEngine {

// The files of an installation that the engine reads from its root folder.
QStringList rootEntries();

// The root folder of the system's Firebird installation: the folder holding
// the engine plugins, found from the client library's location or a list of
// the usual places.  Empty when none is found.
QString systemRoot();

// True when `folder` holds an engine plugin in its "plugins" folder.
bool isEngineRoot(const QString &folder);

// Writes `folder` (created when missing): firebird.conf with the shared mode
// and links to the entries of `systemRootFolder` that exist.  Links pointing
// elsewhere are renewed.  False when the folder cannot be written.
bool buildSharedRoot(const QString &folder, const QString &systemRootFolder);

// Does the whole preparation: when FIREBIRD is not set, builds the shared
// root in `folder` and sets FIREBIRD to it.  Returns the folder FIREBIRD
// names afterwards (empty when it is not set: the engine then runs in its
// default mode).
QString prepareSharedEngine(const QString &folder);

// The client library answers SIGINT and SIGTERM itself: its handler goes in
// front of the program's (calling it afterwards) and starts closing every
// attachment of the process from a thread of its own, while the program is
// still using them.  A program that ends itself on these signals calls this
// (once is enough): the library then refuses the shutdowns that a signal
// starts, and the program alone closes its connections.
void leaveSignalsToProgram();

// The last resort of a program that has been asked to end: should the
// process still run after `limit` (its ending stalled), a thread of its own
// closes the engine -- every attachment of the process rolled back and
// detached, waiting at most `engineLimit` for it -- and ends the process with
// `code` at once.  Only the first call starts it; the ending in order stays
// the program's own work, this only bounds it.
void endProcessAfter(std::chrono::milliseconds limit, int code,
                     std::chrono::milliseconds engineLimit = std::chrono::seconds(5));

}
