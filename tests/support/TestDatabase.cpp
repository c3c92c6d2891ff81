#include "TestDatabase.h"
#include "SchemaBuilder.h"
#include <QFile>
#include <QMutex>

namespace {
// Creating a database and applying the whole schema takes a while; build one
// template per test program and copy it for every test.
QString templatePath(QString *error)
{
    static QMutex mutex;
    static QTemporaryDir dir;
    static QString path;
    static QString failure;
    QMutexLocker lock(&mutex);
    if (path.isEmpty() && failure.isEmpty()) {
        const QString p = dir.filePath(QStringLiteral("template.fdb"));
        if (SchemaBuilder::createDatabase(p, {}, {}, &failure)) path = p;
    }
    if (error) *error = failure;
    return path;
}
}

TestDatabase::TestDatabase()
{
    const QString tpl = templatePath(&m_error);
    if (tpl.isEmpty()) return;
    m_path = m_dir.filePath(QStringLiteral("orvanel.fdb"));
    if (!QFile::copy(tpl, m_path)) {
        m_error = QStringLiteral("could not copy the template database");
        return;
    }
    QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
    m_connection = std::make_unique<Connection>();
    if (!m_connection->open(m_path)) {
        m_error = m_connection->defaultHandler().errors.empty() ? QStringLiteral("open failed")
                                                                : m_connection->defaultHandler().errors.back().fullText();
        return;
    }
    m_ok = true;
}

TestDatabase::~TestDatabase()
{
    m_connection.reset();
}

std::unique_ptr<Connection> TestDatabase::openAnother() const
{
    auto c = std::make_unique<Connection>();
    c->open(m_path);
    return c;
}
