#pragma once
// A database error as the data layer hands it to the connection's error handler.
#include <QString>
#include <QStringList>
#include <vector>

struct DbError {
    // Firebird's status codes (gds codes) of the status vector, the primary
    // code first (e.g. 335544665 for a duplicate key).
    std::vector<long> codes;
    int sqlCode = 0;          // SQLCODE of the status vector (e.g. -803)
    QString text;             // the server's messages, one per line
    QString driverText;       // what the layer added (the failing action)
    QString statement;        // SQL text of the failing statement, when known

    // The primary status code, 0 when there is none.
    long status() const { return codes.empty() ? 0 : codes.front(); }
    bool hasCode(long code) const;
    // "driverText\nserver text", as the log shows it.
    QString fullText() const;
    // The server's messages, one per line.
    QStringList lines() const;
};

// The error of a write that found its row no longer as it was read (changed
// or deleted by another user): reported as Firebird's concurrent-change code.
DbError concurrentChangeError(const QString &statement);

class Connection;

// Receives every error of a connection.  The system data module installs the
// handler that writes the log and shows the Portuguese message; until then the
// default handler only records what happened.
class ErrorHandler {
public:
    virtual ~ErrorHandler() = default;
    virtual void handleError(Connection &connection, const DbError &error) = 0;
};
