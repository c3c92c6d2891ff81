#include "text/Cp1252.h"

#include <unicode/translit.h>
#include <unicode/unistr.h>
#include <algorithm>
#include <memory>

namespace {
// Windows-1252 differs from Latin-1 only in 0x80..0x9F.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

int byteOf(char16_t u)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == u) return 0x80 + i;
    return -1;
}
}

QString decodeCp1252(const QByteArray &bytes)
{
    // Without a byte of 0x80..0x9F the text is Latin-1, which Qt widens many
    // bytes at a time (a bank file's lines mostly are)
    unsigned char outside = 0;
    for (const char c : bytes) outside |= (static_cast<unsigned char>(c) & 0xE0) == 0x80;
    if (!outside && !bytes.isEmpty()) return QString::fromLatin1(bytes);
    // else one character a byte, written in place (a bank file holds millions)
    QString out(bytes.size(), Qt::Uninitialized);
    char16_t *to = reinterpret_cast<char16_t *>(out.data());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *to++ = b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : char16_t(b);
    }
    return out;
}

std::optional<QByteArray> encodeCp1252Strict(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar ch : text) {
        const int b = byteOf(ch.unicode());
        if (b < 0) return std::nullopt;
        out.append(static_cast<char>(b));
    }
    return out;
}

QByteArray encodeCp1252(const QString &text, char replacement)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar ch : text) {
        const int b = byteOf(ch.unicode());
        out.append(b < 0 ? replacement : static_cast<char>(b));
    }
    return out;
}

namespace {

// Printable Latin-1, and the control characters below 0x20.
bool bankFileChar(char32_t u) { return u < 0x7F || (u >= 0xA0 && u <= 0xFF); }

// One transliterator per thread: creating one costs much more than using it.
const icu::Transliterator *latinTransliterator()
{
    thread_local const std::unique_ptr<icu::Transliterator> t = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> tr(
            icu::Transliterator::createInstance(icu::UnicodeString(u"Any-Latin; Latin-ASCII"), UTRANS_FORWARD, status));
        if (U_FAILURE(status)) tr.reset();
        return tr;
    }();
    return t.get();
}

// A run of characters outside the set, in Latin letters (only those of the set kept).
void appendLatin(QString &out, const QString &run)
{
    QString latin = run;
    if (const icu::Transliterator *t = latinTransliterator()) {
        icu::UnicodeString u(reinterpret_cast<const char16_t *>(run.utf16()), static_cast<int32_t>(run.size()));
        t->transliterate(u);
        latin = QString(reinterpret_cast<const QChar *>(u.getBuffer()), u.length());
    }
    for (QChar c : latin)
        if (bankFileChar(c.unicode())) out += c;
}

}

QString transliterateForBankFile(const QString &text)
{
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return bankFileChar(c.unicode()); })) return text;
    // an accent typed as a separate mark joins its letter first ("e" + U+0301 is "é")
    const QString nfc = text.normalized(QString::NormalizationForm_C);
    QString out, run;
    out.reserve(nfc.size());
    for (qsizetype i = 0; i < nfc.size(); ++i) {
        const QChar c = nfc.at(i);
        if (bankFileChar(c.unicode())) {
            if (!run.isEmpty()) {
                appendLatin(out, run);
                run.clear();
            }
            out += c;
        } else {
            run += c;   // surrogate pairs stay together in the run
        }
    }
    if (!run.isEmpty()) appendLatin(out, run);
    return out;
}
