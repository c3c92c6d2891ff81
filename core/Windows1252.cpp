/*
 * Thin wrappers over the code-page 1252 encoder and decoder, with '?' for characters that cannot
 * be encoded.
 */
#include "Windows1252.h"
#include "text/Cp1252.h"

QByteArray ParaWindows1252(const QString &texto)
{
    return encodeCp1252(texto, '?');
}

QString DeWindows1252(const QByteArray &bytes)
{
    return decodeCp1252(bytes);
}
