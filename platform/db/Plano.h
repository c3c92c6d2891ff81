#pragma once
// The engine's plan of a statement: which indexes it reads, in the engine's
// own words ("PLAN (ORV_RECEBIMENTOS INDEX (IX_RECEBIMENTOS_DOCUMENTO))").
// Used to check that a lookup is answered through an index.
#include <QString>
#include <atomic>
#include <functional>

class Connection;

namespace Plano {

// Prepares `sql` (":NAME" placeholders as Query takes them) on `connection`,
// without running it, and returns its plan; with `detalhado`, the engine's
// access path one step a line.  Empty with the engine's message in `erro`
// when the statement cannot be prepared.
QString de(Connection &connection, const QString &sql, bool detalhado = false, QString *erro = nullptr);

// Calls `observador` with the text of every SELECT run on `connection`, as it
// runs (a statement kept prepared counts each time), until called again for
// that connection with an empty function.  For the benchmarks and tests that
// list what a window reads.
void observar(Connection &connection, std::function<void(const QString &sql)> observador);

// Used by Query as it runs a SELECT.
extern std::atomic<bool> observando;
void avisar(const Connection &connection, const QString &sql);

}
