#pragma once
// Textos de 8 bits na página de código do Windows (1252), a dos arquivos de
// banco e dos resumos MD5: um byte por caractere.
#include <QByteArray>
#include <QString>

// Caracteres sem lugar na página 1252 viram "?".
QByteArray ParaWindows1252(const QString &texto);
QString DeWindows1252(const QByteArray &bytes);
