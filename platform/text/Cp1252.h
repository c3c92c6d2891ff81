#pragma once
// Windows-1252 text: one byte per character, the code page of sistema.ini files
// written on Windows and of the files exchanged with banks.
#include <QByteArray>
#include <QString>
#include <optional>

// Bytes 0x80..0x9F that the code page leaves undefined map to the control
// character of the same value, so they come back unchanged when written again.
QString decodeCp1252(const QByteArray &bytes);
// std::nullopt when a character has no place in the code page.
std::optional<QByteArray> encodeCp1252Strict(const QString &text);
// Characters without a place in the code page become `replacement`.
QByteArray encodeCp1252(const QString &text, char replacement = '?');
