#pragma once
// Text typed by a user, put in a LIKE pattern as a bound value: '%' and '_'
// (and '\', the escape character) stand for themselves.  The statement says
// ESCAPE '\'.
#include <QString>

inline QString EscaparLike(const QString &texto)
{
    QString r;
    r.reserve(texto.size());
    for (QChar c : texto) {
        if (c == u'\\' || c == u'%' || c == u'_') r += u'\\';
        r += c;
    }
    return r;
}
