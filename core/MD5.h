#pragma once
// Resumos MD5 (RFC 1321) de textos e sua forma hexadecimal.
#include <QByteArray>
#include <QString>

// O resumo de 16 bytes dos bytes do texto na página 1252.
QByteArray GerarMD5(const QString &texto);
// O resumo de 16 bytes de bytes quaisquer.
QByteArray GerarMD5(const QByteArray &bytes);
// 32 caracteres hexadecimais minúsculos, dois por byte, na ordem do resumo.
QString TextoHexMD5(const QByteArray &resumo);
