#pragma once
// Whether a database answers before the program's own start-up touches it.
//
// With the embedded engine in the shared mode, a page that another process
// keeps in its cache is asked back from that process, and the engine waits
// for its answer without a time limit: a process that stopped (halted, or
// hung in its own exit) with the database open makes the attach or the first
// read of every other process wait, for as long as it stays so.  The probe
// makes a connection of its own on a thread of its own and runs a first read
// there, so the calling thread keeps handling its events (a start-up window
// can say what it waits for) and may give up.
#include <QString>
#include <functional>

namespace OpenProbe {

enum class Result {
    Answered, // the probe finished (opened and read, or failed: the real open reports why)
    GaveUp,   // `waiting` returned false first
};

// Opens `databasePath` and runs `sql` (a read), then closes, on a thread of
// its own.  While it has not finished, `waiting` is called on this thread
// about every 100 ms with the milliseconds gone since the start; between
// calls this thread handles its events.  A probe given up stays on its thread
// until the engine answers, then closes there.
Result run(const QString &databasePath, const QString &user, const QString &password, const QString &sql,
           const std::function<bool(qint64 elapsedMs)> &waiting);

}
