#pragma once
// A database error as the data layer hands it to the connection's error handler.
#include <QString>
#include <QSqlError>

struct DbError {
    int status = 0;           // Firebird's primary status code, when known (e.g. 335544345)
    int sqlCode = 0;          // Firebird's SQLCODE as the driver reports it (e.g. -803)
    QString text;             // the server's message text
    QString driverText;       // what the driver added (the failing action)
    QString statement;        // SQL text of the failing statement, when known
    static DbError fromSqlError(const QSqlError &e, const QString &statement = {});
    // "driverText\nserver text", as the log shows it.
    QString fullText() const;
};

class Connection;

// Receives every error of a connection.  The system data module installs the
// handler that writes the log and shows the Portuguese message; until then the
// default handler only records what happened.
class ErrorHandler {
public:
    virtual ~ErrorHandler() = default;
    virtual void handleError(Connection &connection, const DbError &error) = 0;
};
