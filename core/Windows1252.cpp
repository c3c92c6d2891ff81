#include "Windows1252.h"

namespace {
// Os bytes 0x80 a 0x9F; os demais coincidem com o Latin-1.  Zero marca os
// cinco bytes sem caractere, lidos como o controle de mesmo código.
const char16_t Faixa80[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
};
}

QByteArray ParaWindows1252(const QString &texto)
{
    QByteArray bytes;
    bytes.reserve(texto.size());
    for (QChar c : texto) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            bytes += char(u);
            continue;
        }
        char byte = '?';
        for (int i = 0; i < 32; ++i)
            if (Faixa80[i] == u && u != 0) {
                byte = char(0x80 + i);
                break;
            }
        if (byte == '?' && u >= 0x80 && u < 0xA0 && Faixa80[u - 0x80] == 0)
            byte = char(u);
        bytes += byte;
    }
    return bytes;
}

QString DeWindows1252(const QByteArray &bytes)
{
    QString texto;
    texto.reserve(bytes.size());
    for (char b : bytes) {
        const unsigned char u = static_cast<unsigned char>(b);
        if (u >= 0x80 && u < 0xA0 && Faixa80[u - 0x80] != 0)
            texto += QChar(Faixa80[u - 0x80]);
        else
            texto += QChar(u);
    }
    return texto;
}
