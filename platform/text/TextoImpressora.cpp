/*
 * Copies a field one character at a time, turning each run of tabs and breaks into one space and
 * dropping other control and format characters.
 */
#include "text/TextoImpressora.h"

QString CampoImpressora(const QString &campo)
{
    QString r;
    r.reserve(campo.size());
    bool quebra = false;   // a break was dropped just before
    for (const QChar ch : campo) {
        const char16_t u = ch.unicode();
        const bool separa = u == u'\t' || u == u'\r' || u == u'\n' || u == u'\f' || u == u'\v' || u == 0x85 || u == 0x2028
                            || u == 0x2029;
        if (separa) {
            // Dropped controls skip the reset below, so "a\r\x1B\nb" still gives "a b".
            if (!quebra) r += u' ';
            quebra = true;
            continue;
        }
        const QChar::Category cat = ch.category();
        if (cat == QChar::Other_Control || cat == QChar::Other_Format) continue;
        quebra = false;
        r += ch;
    }
    return r;
}
