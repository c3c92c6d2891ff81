#pragma once
// Fixed-point money: a 64-bit count of ten-thousandths, so sums of amounts never
// drift the way doubles do.  Text is written the Brazilian way ("1.234,56").
#include <QString>
#include <cstdint>
#include <compare>
#include <optional>

class Currency {
public:
    static constexpr int64_t Scale = 10000;

    constexpr Currency() = default;
    constexpr Currency(int whole) : m_raw(int64_t(whole) * Scale) {}
    constexpr Currency(long long whole) : m_raw(int64_t(whole) * Scale) {}

    static constexpr Currency fromRaw(int64_t raw) { Currency c; c.m_raw = raw; return c; }
    // Nearest ten-thousandth, halves away from zero.
    static Currency fromDouble(double value);
    // Accepts "1.234,56", "1234,56", "-0,5", "1234.56" (a lone dot with up to four
    // decimals is read as a decimal point) and surrounding blanks.
    static std::optional<Currency> fromString(const QString &text);

    constexpr int64_t raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / double(Scale); }
    // Brazilian format with thousands separators: 1.234,56 (decimals 0..4).
    QString toString(int decimals = 2, bool thousands = true) const;

    // Rounded to cents: half a cent added, then rounded down to the cent below.
    Currency roundedToCents() const;
    // Whole cents after roundedToCents (for bank files: amounts as digits of cents).
    int64_t cents() const { return roundedToCents().m_raw / 100; }

    constexpr Currency operator-() const { return fromRaw(-m_raw); }
    constexpr Currency operator+(Currency o) const { return fromRaw(m_raw + o.m_raw); }
    constexpr Currency operator-(Currency o) const { return fromRaw(m_raw - o.m_raw); }
    Currency &operator+=(Currency o) { m_raw += o.m_raw; return *this; }
    Currency &operator-=(Currency o) { m_raw -= o.m_raw; return *this; }
    // Products and quotients are rounded to the nearest ten-thousandth.
    Currency operator*(Currency o) const;
    Currency operator*(double factor) const;
    Currency operator*(int factor) const { return fromRaw(m_raw * factor); }
    Currency operator/(Currency o) const;
    Currency operator/(double divisor) const;
    Currency operator/(int divisor) const;

    constexpr auto operator<=>(const Currency &) const = default;
    constexpr bool isZero() const { return m_raw == 0; }
    Currency abs() const { return fromRaw(m_raw < 0 ? -m_raw : m_raw); }

private:
    int64_t m_raw = 0;
};
