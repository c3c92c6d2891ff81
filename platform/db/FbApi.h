#pragma once
// Private to platform/db: Firebird's object interface and the state of an
// attachment.  Nothing outside this folder includes it.
#include "Connection.h"
#include <firebird/Interface.h>

namespace fb {

using Status = Firebird::ThrowStatusWrapper;

Firebird::IMaster *master();
Firebird::IUtil *util();
// The status object of this thread, for the wrappers of each call.
Firebird::IStatus *status();

// The error of a failed call: status codes, SQLCODE and the messages.
DbError toError(const Firebird::IStatus *status, const QString &statement = {});
DbError toError(const Firebird::FbException &e, const QString &statement = {});

// Releases a reference-counted interface and clears the pointer.
template <typename T> void release(T *&p)
{
    if (p) { p->release(); p = nullptr; }
}

}

struct Connection::Private {
    Firebird::IAttachment *attachment = nullptr;
    Firebird::ITransaction *explicitTra = nullptr;
    Firebird::ITransaction *readTra = nullptr;

    // The transaction for a statement: the explicit one, else the shared
    // read-only one (reading) or a new write transaction (own = true).
    Firebird::ITransaction *readTransaction(fb::Status &st);
    Firebird::ITransaction *startWrite(fb::Status &st, int lockTimeout);
};
