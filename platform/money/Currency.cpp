#include "Currency.h"
#include <cmath>

namespace {
int64_t roundDiv(__int128 num, __int128 den)
{
    if (den < 0) { num = -num; den = -den; }
    __int128 q = num / den;
    __int128 r = num % den;
    if (r < 0) r = -r;
    if (2 * r >= den) q += (num < 0 ? -1 : 1);
    return int64_t(q);
}
}

Currency Currency::fromDouble(double value)
{
    // Decimal text of the double first, so 2.345 is taken as written and not as
    // 2.34499999...  A value within a thousandth of a whole number of units
    // (every amount read from a money column) rounds to that number either
    // way, without the text.
    const double units = value * Scale;
    const double whole = std::nearbyint(units);
    if (std::fabs(units - whole) < 1e-3 && std::fabs(whole) < 9e15) return fromRaw(int64_t(whole));
    return fromRaw(int64_t(std::llround(QString::number(units, 'f', 6).toDouble())));
}

std::optional<Currency> Currency::fromString(const QString &input)
{
    QString t = input.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool negative = false;
    if (t.startsWith(u'-')) { negative = true; t = t.mid(1).trimmed(); }
    else if (t.startsWith(u'+')) t = t.mid(1).trimmed();
    if (t.startsWith(u'(') && t.endsWith(u')')) { negative = !negative; t = t.mid(1, t.size() - 2); }
    QString intPart, fracPart;
    const int comma = t.lastIndexOf(u',');
    if (comma >= 0) {
        intPart = t.left(comma);
        fracPart = t.mid(comma + 1);
        intPart.remove(u'.');
    } else {
        const int dots = t.count(u'.');
        const int dot = t.lastIndexOf(u'.');
        if (dots == 1 && t.size() - dot - 1 != 3) {
            intPart = t.left(dot);
            fracPart = t.mid(dot + 1);
        } else {
            intPart = t;
            intPart.remove(u'.');
        }
    }
    if (intPart.isEmpty()) intPart = QStringLiteral("0");
    for (QChar c : intPart) if (!c.isDigit()) return std::nullopt;
    for (QChar c : fracPart) if (!c.isDigit()) return std::nullopt;
    if (intPart.size() > 14) return std::nullopt;
    int64_t raw = intPart.toLongLong() * Scale;
    // Fraction beyond four places is rounded half up.
    QString f = fracPart;
    int64_t frac = 0;
    for (int i = 0; i < 4; ++i) frac = frac * 10 + (i < f.size() ? f[i].digitValue() : 0);
    if (f.size() > 4 && f[4].digitValue() >= 5) ++frac;
    raw += frac;
    return fromRaw(negative ? -raw : raw);
}

QString Currency::toString(int decimals, bool thousands) const
{
    decimals = qBound(0, decimals, 4);
    int64_t step = 1;
    for (int i = decimals; i < 4; ++i) step *= 10;
    int64_t v = m_raw < 0 ? -m_raw : m_raw;
    v = (v + step / 2) / step; // half away from zero
    int64_t pow = 1;
    for (int i = 0; i < decimals; ++i) pow *= 10;
    const int64_t whole = v / pow;
    const int64_t frac = v % pow;
    QString digits = QString::number(whole);
    if (thousands) {
        for (int i = digits.size() - 3; i > 0; i -= 3)
            digits.insert(i, u'.');
    }
    QString out = (m_raw < 0 && v != 0) ? QStringLiteral("-") + digits : digits;
    if (decimals > 0)
        out += u',' + QString::number(frac).rightJustified(decimals, u'0');
    return out;
}

Currency Currency::roundedToCents() const
{
    // add half a cent (50 ten-thousandths), then floor to the cent
    int64_t v = m_raw + 50;
    int64_t q = v / 100;
    if (v % 100 != 0 && v < 0) --q;
    // An exact negative cent amount stays as it is; -2.345 gives -2.34.
    return fromRaw(q * 100);
}

Currency Currency::operator*(Currency o) const { return fromRaw(roundDiv(__int128(m_raw) * o.m_raw, Scale)); }
Currency Currency::operator*(double factor) const { return fromDouble(toDouble() * factor); }
Currency Currency::operator/(Currency o) const { return fromRaw(roundDiv(__int128(m_raw) * Scale, o.m_raw)); }
Currency Currency::operator/(double divisor) const { return fromDouble(toDouble() / divisor); }
Currency Currency::operator/(int divisor) const { return fromRaw(roundDiv(m_raw, divisor)); }
