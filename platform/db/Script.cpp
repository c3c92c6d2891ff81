#include "Script.h"
#include "Connection.h"

QStringList Script::split(const QString &text)
{
    QStringList out;
    QString term = QStringLiteral(";");
    QString cur;
    const int n = text.size();
    int i = 0;
    auto flush = [&] {
        const QString s = cur.trimmed();
        if (!s.isEmpty()) {
            // SET TERM changes the terminator and is not sent to the server.
            const QStringList words = s.split(QChar(' '), Qt::SkipEmptyParts);
            if (words.size() >= 3 && words[0].compare(QLatin1String("SET"), Qt::CaseInsensitive) == 0
                && words[1].compare(QLatin1String("TERM"), Qt::CaseInsensitive) == 0)
                term = words[2];
            else
                out << s;
        }
        cur.clear();
    };
    while (i < n) {
        const QChar c = text.at(i);
        if (c == u'\'' || c == u'"') {
            const int end = text.indexOf(c, i + 1);
            const int stop = end < 0 ? n : end + 1;
            cur += text.mid(i, stop - i);
            i = stop;
            continue;
        }
        if (c == u'-' && i + 1 < n && text.at(i + 1) == u'-') {
            const int end = text.indexOf(u'\n', i);
            i = end < 0 ? n : end + 1;
            cur += u'\n';
            continue;
        }
        if (c == u'/' && i + 1 < n && text.at(i + 1) == u'*') {
            const int end = text.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
            cur += u' ';
            continue;
        }
        if (text.mid(i, term.size()) == term) {
            // "SET TERM ^ ;" ends with the old terminator
            flush();
            i += term.size();
            continue;
        }
        cur += c;
        ++i;
    }
    flush();
    return out;
}

bool Script::execute()
{
    m_lastError.clear();
    m_failed.clear();
    const QStringList statements = split(m_sql);
    const bool own = !m_connection.inTransaction();
    if (own && !m_connection.beginTransaction()) return false;
    for (const QString &s : statements) {
        DbError err;
        if (!m_connection.execDirect(s, &err)) {
            m_lastError = err.fullText();
            m_failed = s;
            if (own) m_connection.rollback();
            if (!m_silent) m_connection.reportError(err);
            return false;
        }
    }
    if (own) return m_connection.commit();
    return true;
}
