#pragma once
// Runs several statements (DDL, bulk updates) in one transaction of its own.
// Statements end with ';' (or the terminator set by "SET TERM x ;"), outside
// quotes and comments.
#include <QString>
#include <QStringList>

class Connection;

class Script {
public:
    explicit Script(Connection &connection) : m_connection(connection) {}

    void setSql(const QString &text) { m_sql = text; }
    QString sql() const { return m_sql; }
    // Errors of a silent script are not handed to the connection's handler;
    // the caller reads lastError().
    void setSilent(bool silent) { m_silent = silent; }

    // Commits when every statement ran, rolls everything back otherwise.
    bool execute();
    QString lastError() const { return m_lastError; }
    QString failedStatement() const { return m_failed; }

    static QStringList split(const QString &text);

private:
    Connection &m_connection;
    QString m_sql;
    QString m_lastError, m_failed;
    bool m_silent = false;
};
