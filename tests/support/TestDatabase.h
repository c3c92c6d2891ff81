#pragma once
// A fresh database for one test: created from the schema in a temporary
// folder, opened on an embedded connection, removed at the end.
#include "db/Connection.h"
#include "QtPrinters.h"
#include <QTemporaryDir>
#include <memory>

class TestDatabase {
public:
    TestDatabase();
    ~TestDatabase();
    bool ok() const { return m_ok; }
    QString error() const { return m_error; }
    QString path() const { return m_path; }
    QString folder() const { return m_dir.path(); }
    Connection &connection() { return *m_connection; }
    // Another connection to the same file (for two-computer tests).
    std::unique_ptr<Connection> openAnother() const;

private:
    QTemporaryDir m_dir;
    QString m_path;
    QString m_error;
    bool m_ok = false;
    std::unique_ptr<Connection> m_connection;
};

// gtest helper: ASSERT that a TestDatabase is usable and print why not.
#define ASSERT_DB_OK(db) ASSERT_TRUE((db).ok()) << (db).error().toStdString()
