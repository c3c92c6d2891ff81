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

// Text for files that banks read.  Characters that Windows-1252 lacks, and
// those of its 0x80..0x9F block (typographic quotes and dashes, the euro
// sign), which bank systems reading the file as ISO-8859-1 take for control
// codes, are transliterated to Latin letters by ICU ("Any-Latin;
// Latin-ASCII": Ł → L, ’ → ', “ → ", Cyrillic and Greek letters by sound);
// what has no Latin form (an emoji) is dropped.  Letters of Latin-1, accented
// or not, stay as they are, and so do control characters (below 0x20).  So
// the result encodes one to one (encodeCp1252 never writes "?").
QString transliterateForBankFile(const QString &text);
