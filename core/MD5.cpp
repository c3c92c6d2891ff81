#include "MD5.h"
#include "text/Cp1252.h"
#include <QCryptographicHash>

QByteArray GerarMD5(const QString &texto)
{
    return GerarMD5(encodeCp1252(texto));
}

QByteArray GerarMD5(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5);
}

QString TextoHexMD5(const QByteArray &resumo)
{
    return QString::fromLatin1(resumo.toHex());
}
