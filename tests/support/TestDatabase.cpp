#include "TestDatabase.h"
#include "SchemaBuilder.h"
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QMutex>

namespace {
// Creating a database and applying the whole schema takes a while; one
// template per version of the schema is kept in the temporary folder (shared
// by the test programs, guarded by a lock file) and copied for every test.
// Its name says it is made without synchronous writes, so a template an
// older build left with them is never taken.
QString templatePath(QString *error)
{
    static QMutex mutex;
    static QString path;
    static QString failure;
    QMutexLocker lock(&mutex);
    if (path.isEmpty() && failure.isEmpty()) {
        const QByteArray hash = QCryptographicHash::hash(SchemaBuilder::statements().join(QChar(0)).toUtf8(),
                                                         QCryptographicHash::Sha1).toHex().left(16);
        const QString base = QDir::temp().filePath(QStringLiteral("orvanel-template-assincrono-") + QString::fromLatin1(hash));
        const QString p = base + QStringLiteral(".fdb");
        QLockFile fileLock(base + QStringLiteral(".lock"));
        // Held while the template is made, which a loaded machine or the
        // sanitizers can stretch past any age: a lock is stale only when the
        // process holding it is gone.
        fileLock.setStaleLockTime(0);
        fileLock.lock();
        if (QFile::exists(p)) {
            path = p;
        } else {
            const QString tmp = base + QStringLiteral(".%1.tmp").arg(QCoreApplication::applicationPid());
            QFile::remove(tmp);
            // a test's database is thrown away: no synchronous writes
            // (another program that took a stale lock may have put it in place first)
            if (SchemaBuilder::createDatabase(tmp, {}, {}, &failure, false) && (QFile::rename(tmp, p) || QFile::exists(p)))
                path = p;
            QFile::remove(tmp);
        }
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
