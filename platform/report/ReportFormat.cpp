/*
 * Turns report values into display text by mask. A number mask is split into sections, and each
 * section is parsed into digit placeholders and the literal prefix and suffix around them. The
 * value is reduced to sign, integer and fraction digit strings, rounded to that section's places,
 * then rendered with the configured separators. Dates and times go through one token scanner that
 * emits day, month, year, hour, minute and am/pm parts, and it calls itself for composite tokens.
 * formatValue picks a path by QVariant type, and every path reads the one shared Settings value.
 */
#include "ReportFormat.h"
#include "money/Currency.h"
#include <QStringList>
#include <cmath>

namespace ReportFormat {

namespace {
// Shared by every formatter below and replaced as a whole by setSettings, so a change applies from
// the next call on.
Settings g_settings;

// A number reduced to digits: sign, integer digits (no leading zeros, "" for 0)
// and exactly `decimals` fraction digits.
struct Digits {
    bool negative = false;
    QString integer;
    QString fraction;
    // True when every digit is '0', which includes the empty integer part that zero gets. A value
    // like -0.004 rounded to two places counts as zero, so formatWith then drops its sign.
    bool isZero() const
    {
        for (QChar c : integer) if (c != QLatin1Char('0')) return false;
        for (QChar c : fraction) if (c != QLatin1Char('0')) return false;
        return true;
    }
};

// Digits of |raw| / 10^scale rounded to `decimals` places, halves away from zero.
Digits digitsFromScaled(qint64 raw, int scale, int decimals)
{
    Digits d;
    // The sign is kept apart from the magnitude, so a value that rounds to zero still reports
    // negative; callers check isZero before they use the sign.
    d.negative = raw < 0;
    // Work in unsigned to keep INT64_MIN safe.
    quint64 mag = raw < 0 ? quint64(0) - quint64(raw) : quint64(raw);
    int extra = 0;
    // Fewer places than stored: divide off the surplus digits and round up when the remainder is
    // at least half. Example: raw -12345, scale 4, decimals 2 gives div 100, rest 45 and mag 123
    // (90 < 100, so no carry), which is 1.23 with negative set.
    if (decimals < scale) {
        quint64 div = 1;
        for (int i = 0; i < scale - decimals; ++i) div *= 10;
        const quint64 rest = mag % div;
        mag /= div;
        if (rest * 2 >= div) ++mag;
    } else {
        // More places than stored, as for integers at scale 0: all stored digits are taken and the
        // fraction is padded with `extra` zeros, so 42 with two decimals gives integer "42" and
        // fraction "00".
        extra = decimals - scale;
        decimals = scale;
    }
    QString all = QString::number(mag);
    // Left-pads so at least one digit stays before the split: mag 5 with decimals 2 becomes "005",
    // giving integer "0", later stripped to "", and fraction "05".
    if (all.size() <= decimals) all = QString(decimals - all.size() + 1, QLatin1Char('0')) + all;
    d.integer = all.left(all.size() - decimals);
    d.fraction = all.right(decimals) + QString(extra, QLatin1Char('0'));
    while (d.integer.size() > 0 && d.integer.at(0) == QLatin1Char('0')) d.integer.remove(0, 1);
    return d;
}

Digits digitsFromDouble(double value, int decimals)
{
    // raw() counts ten-thousandths here, so a magnitude below 9.0e13 stays under 9.0e17, within
    // qint64. Larger, infinite or NaN values, or more than four places, take the QString::number
    // route below.
    if (std::isfinite(value) && std::fabs(value) < 9.0e13 && decimals <= 4) {
        // Through the four-decimal type, so 2.345 rounds to 2.35 as written.
        return digitsFromScaled(Currency::fromDouble(value).raw(), 4, decimals);
    }
    Digits d;
    d.negative = value < 0;
    // Outside the Currency route the double is rounded by QString::number in fixed notation; the
    // sign is carried in negative, not in the text.
    const QString text = QString::number(std::fabs(value), 'f', decimals);
    const int dot = text.indexOf(QLatin1Char('.'));
    d.integer = dot < 0 ? text : text.left(dot);
    d.fraction = dot < 0 ? QString() : text.mid(dot + 1);
    while (d.integer.size() > 0 && d.integer.at(0) == QLatin1Char('0')) d.integer.remove(0, 1);
    return d;
}

// One parsed mask section. minInteger counts integer placeholders from the first '0' on,
// maxFraction counts every placeholder after the point, and minFraction is the position of the
// last '0' after it. When hasDigits is false the section prints only its literals.
struct Section {
    QString prefix;
    QString suffix;
    int minInteger = 0;
    int maxFraction = 0;
    int minFraction = 0;
    bool grouping = false;
    bool hasDigits = false;
};

// Splits a mask at ';' outside quotes.
QStringList splitSections(const QString &mask)
{
    QStringList out;
    QString cur;
    QChar quote;
    for (QChar c : mask) {
        // Inside quotes a ';' is kept as text, and the quote characters stay in the section so
        // parseSection can strip them.
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            cur += c;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            cur += c;
        } else if (c == QLatin1Char(';')) {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    // The last piece is always appended, so a mask without ';' gives one element and "a;" gives an
    // empty second one, which formatWith treats as absent.
    out << cur;
    return out;
}

QString literalCurrency(const QString &text, int pos)
{
    // "$" alone stands for the currency symbol; "R$" is already the symbol.
    if (pos > 0 && text.at(pos - 1) == QLatin1Char('R')) return QStringLiteral("$");
    return g_settings.currencySymbol;
}

Section parseSection(const QString &s)
{
    Section sec;
    enum { Before, Inside, After } where = Before;
    bool afterPoint = false;
    int fractionPos = 0;
    bool seenZero = false;
    QString pendingLiteral; // literal text seen inside the number
    QChar quote;
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        QString literal;
        // Quoted characters become literals without the quotes; an unclosed quote makes the rest
        // of the section literal.
        if (!quote.isNull()) {
            if (c == quote) { quote = QChar(); continue; }
            literal = c;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            continue;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('.') || c == QLatin1Char(',')) {
            if (where == After) { // digits again after a literal: keep the literal in place
                where = Inside;
            }
            where = Inside;
            sec.hasDigits = true;
            if (!pendingLiteral.isEmpty()) pendingLiteral.clear();
            // Only the first '.' counts; later ones are ignored.
            if (c == QLatin1Char('.')) {
                if (!afterPoint) afterPoint = true;
            } else if (c == QLatin1Char(',')) {
                // A ',' after the point is ignored.
                if (!afterPoint) sec.grouping = true;
            } else if (afterPoint) {
                ++fractionPos;
                sec.maxFraction = fractionPos;
                if (c == QLatin1Char('0')) sec.minFraction = fractionPos;
            } else {
                if (c == QLatin1Char('0')) seenZero = true;
                if (seenZero) ++sec.minInteger;
            }
            continue;
        } else if (c == QLatin1Char('$')) {
            literal = literalCurrency(s, i);
        } else {
            literal = c;
        }
        // Literals before the first placeholder go to the prefix and all later ones to the suffix.
        if (where == Before) sec.prefix += literal;
        else { where = After; sec.suffix += literal; }
    }
    return sec;
}

QString group(const QString &digits)
{
    QString out;
    const int n = digits.size();
    for (int i = 0; i < n; ++i) {
        // A separator goes before each digit that has a multiple of three digits after it, so
        // "1234567" becomes 1.234.567 with the default settings.
        if (i > 0 && (n - i) % 3 == 0) out += g_settings.thousandSeparator;
        out += digits.at(i);
    }
    return out;
}

QString render(const Section &sec, const Digits &d, bool withSign)
{
    // A section without placeholders prints its literals alone; for example, a zero section "-"
    // prints just "-".
    if (!sec.hasDigits) return sec.prefix + sec.suffix;
    QString integer = d.integer;
    // Zero's empty integer part is padded here, so for 0.5 the mask "0.00" prints 0,50 and "#.00"
    // prints ,50.
    if (integer.size() < sec.minInteger) integer = QString(sec.minInteger - integer.size(), QLatin1Char('0')) + integer;
    QString fraction = d.fraction;
    while (fraction.size() > sec.minFraction && fraction.endsWith(QLatin1Char('0'))) fraction.chop(1);
    QString number = sec.grouping ? group(integer) : integer;
    if (!fraction.isEmpty()) number += g_settings.decimalSeparator + fraction;
    if (withSign) number.prepend(QLatin1Char('-'));
    return sec.prefix + number + sec.suffix;
}

// make(places) must return the value's digits rounded to that many places. It is called again for
// the chosen section because each section may show a different number of decimals.
template <typename MakeDigits>
QString formatWith(const QString &mask, bool negative, MakeDigits make)
{
    const QStringList parts = splitSections(mask);
    const Section first = parseSection(parts.at(0));
    Digits d = make(first.maxFraction);
    // Zero is judged at the first section's places, so with "0.00;;zero" the value 0.004 uses the
    // third section, and a negative value that rounds to zero never prints a sign.
    if (d.isZero()) {
        if (parts.size() >= 3 && !parts.at(2).isEmpty()) {
            const Section zero = parseSection(parts.at(2));
            return render(zero, make(zero.maxFraction), false);
        }
        return render(first, d, false);
    }
    // A non-empty negative section supplies its own literals around the magnitude; otherwise the
    // first section is used with a leading '-'.
    if (negative && parts.size() >= 2 && !parts.at(1).isEmpty()) {
        const Section neg = parseSection(parts.at(1));
        Digits nd = make(neg.maxFraction);
        return render(neg, nd, false);
    }
    return render(first, d, negative);
}

// Fixed notation with ten decimals and trailing zeros trimmed, with no grouping. 2.5 prints 2,5
// and 3.0 prints 3, while -1e-12 trims to "-0", which is turned into 0.
QString plainDouble(double v)
{
    if (!std::isfinite(v)) return QString::number(v);
    QString t = QString::number(v, 'f', 10);
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0'))) t.chop(1);
        if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    }
    if (t == QLatin1String("-0")) t = QStringLiteral("0");
    t.replace(QLatin1Char('.'), g_settings.decimalSeparator);
    return t;
}

// Indexed by Qt's dayOfWeek minus one, Monday first; the month tables are indexed by month minus
// one.
const char *const kWeekdays[] = {"segunda-feira", "terça-feira", "quarta-feira", "quinta-feira",
                                 "sexta-feira", "sábado", "domingo"};
const char *const kWeekdaysShort[] = {"seg", "ter", "qua", "qui", "sex", "sáb", "dom"};
const char *const kMonths[] = {"janeiro", "fevereiro", "março", "abril", "maio", "junho", "julho",
                               "agosto", "setembro", "outubro", "novembro", "dezembro"};
const char *const kMonthsShort[] = {"jan", "fev", "mar", "abr", "mai", "jun", "jul", "ago", "set", "out", "nov", "dez"};

// rightJustified never truncates, so a wider value such as a five-digit year stays whole.
QString pad(int v, int width) { return QString::number(v).rightJustified(width, QLatin1Char('0')); }

bool startsWithCI(const QString &s, int pos, const char *token)
{
    // Near the end of the mask mid() returns fewer characters, which then never compare equal.
    return s.mid(pos, int(qstrlen(token))).compare(QLatin1String(token), Qt::CaseInsensitive) == 0;
}

QString formatDT(const QDate &date, const QTime &time, const QString &mask)
{
    QString out;
    // Set by an hour token so that a following m or mm prints minutes. Literal characters, quoted
    // text, z and the am/pm markers leave it as it is, which is how "hh:mm" works; every other
    // letter token clears it.
    bool lastWasHour = false;
    const int n = mask.size();
    int i = 0;
    // Length of the run of c starting at i, ignoring case.
    auto runOf = [&](QChar c) {
        int k = i;
        while (k < n && mask.at(k).toLower() == c.toLower()) ++k;
        return k - i;
    };
    while (i < n) {
        const QChar c = mask.at(i);
        const QChar lc = c.toLower();
        // Quoted text is copied without its quotes; an unclosed quote takes the rest of the mask.
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const int end = mask.indexOf(c, i + 1);
            out += end < 0 ? mask.mid(i + 1) : mask.mid(i + 1, end - i - 1);
            i = end < 0 ? n : end + 1;
            continue;
        }
        // One to four d's print the day number or weekday name, five expand to the short date and
        // six or more to the long date. At most six are consumed, so eight d's print the long date
        // followed by a two-digit day.
        if (lc == QLatin1Char('d')) {
            const int k = runOf(c);
            if (k == 1) out += QString::number(date.day());
            else if (k == 2) out += pad(date.day(), 2);
            else if (k == 3) out += weekdayShortName(date.dayOfWeek());
            else if (k == 4) out += weekdayName(date.dayOfWeek());
            else if (k == 5) out += formatDT(date, time, QStringLiteral("dd/mm/yyyy"));
            else out += formatDT(date, time, QStringLiteral("dddd, d \"de\" mmmm \"de\" yyyy"));
            i += qMin(k, 6);
            lastWasHour = false;
            continue;
        }
        if (lc == QLatin1Char('m')) {
            const int k = runOf(c);
            // After an hour, m and mm are minutes, but mmm and longer are still month names.
            if (lastWasHour && k <= 2) {
                out += k == 1 ? QString::number(time.minute()) : pad(time.minute(), 2);
            } else if (k == 1) out += QString::number(date.month());
            else if (k == 2) out += pad(date.month(), 2);
            else if (k == 3) out += monthShortName(date.month());
            else out += monthName(date.month());
            // Four or more m's print the full month name and only four are consumed.
            i += qMin(k, 4);
            lastWasHour = false;
            continue;
        }
        if (lc == QLatin1Char('y')) {
            const int k = runOf(c);
            // Up to two y's give the last two digits and three or more the four-digit year; the
            // whole run is consumed.
            out += k <= 2 ? pad(date.year() % 100, 2) : pad(date.year(), 4);
            i += k;
            lastWasHour = false;
            continue;
        }
        if (lc == QLatin1Char('h')) {
            const int k = runOf(c);
            int hour = time.hour();
            // With an am/pm marker the hour runs 1..12.
            const QString rest = mask.mid(i).toLower();
            if (rest.contains(QLatin1String("am/pm")) || rest.contains(QLatin1String("a/p")) || rest.contains(QLatin1String("ampm"))) {
                hour %= 12;
                if (hour == 0) hour = 12;
            }
            out += k == 1 ? QString::number(hour) : pad(hour, 2);
            i += qMin(k, 2);
            lastWasHour = true;
            continue;
        }
        if (lc == QLatin1Char('n')) {
            const int k = runOf(c);
            out += k == 1 ? QString::number(time.minute()) : pad(time.minute(), 2);
            i += qMin(k, 2);
            lastWasHour = false;
            continue;
        }
        if (lc == QLatin1Char('s')) {
            const int k = runOf(c);
            out += k == 1 ? QString::number(time.second()) : pad(time.second(), 2);
            i += qMin(k, 2);
            lastWasHour = false;
            continue;
        }
        if (lc == QLatin1Char('z')) {
            const int k = runOf(c);
            // z prints milliseconds unpadded and zzz padded to three digits; each token consumes
            // one or three characters.
            out += k >= 3 ? pad(time.msec(), 3) : QString::number(time.msec());
            i += k >= 3 ? 3 : 1;
            continue;
        }
        if (lc == QLatin1Char('t')) {
            const int k = runOf(c);
            // t and tt expand to hour:minute and hour:minute:second through a recursive call,
            // which keeps its own hour flag.
            out += formatDT(date, time, k >= 2 ? QStringLiteral("hh:nn:ss") : QStringLiteral("hh:nn"));
            i += qMin(k, 2);
            lastWasHour = false;
            continue;
        }
        // The marker follows the case of its first letter: "AM/PM" prints PM and "am/pm" prints
        // pm.
        if (startsWithCI(mask, i, "am/pm")) {
            const bool pm = time.hour() >= 12;
            const QString t = pm ? QStringLiteral("pm") : QStringLiteral("am");
            out += c.isUpper() ? t.toUpper() : t;
            i += 5;
            continue;
        }
        if (startsWithCI(mask, i, "a/p")) {
            const bool pm = time.hour() >= 12;
            const QString t = pm ? QStringLiteral("p") : QStringLiteral("a");
            out += c.isUpper() ? t.toUpper() : t;
            i += 3;
            continue;
        }
        // ampm always prints upper case.
        if (startsWithCI(mask, i, "ampm")) {
            out += time.hour() >= 12 ? QStringLiteral("PM") : QStringLiteral("AM");
            i += 4;
            continue;
        }
        // Any other character, including '/' and ':', is copied unchanged.
        out += c;
        ++i;
    }
    return out;
}

} // namespace

const Settings &settings() { return g_settings; }
void setSettings(const Settings &s) { g_settings = s; }

QString formatNumber(double value, const QString &mask)
{
    // An empty mask prints the plain form and does not round to zero decimals.
    if (mask.isEmpty()) return plainDouble(value);
    return formatWith(mask, value < 0, [&](int decimals) { return digitsFromDouble(value, decimals); });
}

QString formatNumber(const Currency &value, const QString &mask)
{
    if (mask.isEmpty()) {
        // Empty mask: all four stored decimals with trailing zeros trimmed and no grouping, so
        // 12.5000 prints 12,5 and a zero integer part is written as "0".
        Digits d = digitsFromScaled(value.raw(), 4, 4);
        QString frac = d.fraction;
        while (frac.endsWith(QLatin1Char('0'))) frac.chop(1);
        QString t = (d.integer.isEmpty() ? QStringLiteral("0") : d.integer);
        if (!frac.isEmpty()) t += g_settings.decimalSeparator + frac;
        if (d.negative && !d.isZero()) t.prepend(QLatin1Char('-'));
        return t;
    }
    // Each section's digits come from the stored ten-thousandths, so its rounding is done on
    // decimal digits.
    return formatWith(mask, value.raw() < 0, [&](int decimals) { return digitsFromScaled(value.raw(), 4, decimals); });
}

QString formatInteger(qint64 value, const QString &mask)
{
    // At scale 0 nothing is rounded; decimals in the mask only add zeros.
    if (mask.isEmpty()) return QString::number(value);
    return formatWith(mask, value < 0, [&](int decimals) { return digitsFromScaled(value, 0, decimals); });
}

QString formatDateTime(const QDateTime &value, const QString &mask)
{
    if (!value.isValid()) return QString();
    if (mask.isEmpty()) {
        // A date-time at exactly midnight prints as a date alone.
        if (value.time() == QTime(0, 0)) return formatDT(value.date(), value.time(), QStringLiteral("dd/mm/yyyy"));
        return formatDT(value.date(), value.time(), QStringLiteral("dd/mm/yyyy hh:nn:ss"));
    }
    return formatDT(value.date(), value.time(), mask);
}

QString formatDate(const QDate &value, const QString &mask)
{
    if (!value.isValid()) return QString();
    return formatDT(value, QTime(0, 0), mask.isEmpty() ? QStringLiteral("dd/mm/yyyy") : mask);
}

bool isCurrency(const QVariant &v) { return v.metaType() == QMetaType::fromType<Currency>(); }

bool isNumber(const QVariant &v)
{
    if (isCurrency(v)) return true;
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Long: case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

Currency toCurrency(const QVariant &v)
{
    if (isCurrency(v)) return v.value<Currency>();
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
        return Currency::fromRaw(v.toLongLong() * Currency::Scale);
    case QMetaType::QString: {
        auto c = Currency::fromString(v.toString());
        return c ? *c : Currency();
    }
    default:
        return Currency::fromDouble(v.toDouble());
    }
}

int maskPlaces(const QString &mask)
{
    // -1 means "do not round": the mask is empty, or its first section has no digit placeholders.
    if (mask.isEmpty()) return -1;
    const Section s = parseSection(splitSections(mask).at(0));
    return s.hasDigits ? s.maxFraction : -1;
}

Currency roundToPlaces(const Currency &value, int places)
{
    // Four or more places, or the -1 of maskPlaces, leave the value as stored.
    if (places < 0 || places >= 4) return value;
    const Digits d = digitsFromScaled(value.raw(), 4, places);
    const qint64 whole = d.integer.isEmpty() ? 0 : d.integer.toLongLong();
    qint64 frac = d.fraction.isEmpty() ? 0 : d.fraction.toLongLong();
    // The rounded fraction has `places` digits and is scaled back to four. Example: raw 23450
    // (2.345) at two places rounds to 2.35, giving whole 2, frac 35 × 100 and raw 23500.
    for (int i = places; i < 4; ++i) frac *= 10;
    const qint64 raw = whole * Currency::Scale + frac;
    return Currency::fromRaw(d.negative ? -raw : raw);
}

QString formatValue(const QVariant &value, const QString &mask)
{
    // Null or invalid values print empty, whatever the mask.
    if (!value.isValid() || value.isNull()) return QString();
    // Currency is tested before the switch because its type id is not one of the built-in cases.
    if (isCurrency(value)) return formatNumber(value.value<Currency>(), mask);
    switch (value.typeId()) {
    case QMetaType::QDate:
        return formatDate(value.toDate(), mask);
    case QMetaType::QDateTime:
        return formatDateTime(value.toDateTime(), mask);
    case QMetaType::QTime:
        // A time alone is placed on 30/12/1899, so date tokens in its mask print that date.
        return formatDT(QDate(1899, 12, 30), value.toTime(), mask.isEmpty() ? QStringLiteral("hh:nn:ss") : mask);
    case QMetaType::Double: case QMetaType::Float:
        return formatNumber(value.toDouble(), mask);
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
        return formatInteger(value.toLongLong(), mask);
    case QMetaType::Bool:
        // Booleans print Sim or Não and ignore the mask.
        return value.toBool() ? QStringLiteral("Sim") : QStringLiteral("Não");
    default:
        // Text and every other type print their toString form, and the mask is ignored.
        return value.toString();
    }
}

// Numbers out of range give an empty string instead of indexing past the tables.
QString weekdayName(int weekday) { return weekday >= 1 && weekday <= 7 ? QString::fromUtf8(kWeekdays[weekday - 1]) : QString(); }
QString weekdayShortName(int weekday) { return weekday >= 1 && weekday <= 7 ? QString::fromUtf8(kWeekdaysShort[weekday - 1]) : QString(); }
QString monthName(int month) { return month >= 1 && month <= 12 ? QString::fromUtf8(kMonths[month - 1]) : QString(); }
QString monthShortName(int month) { return month >= 1 && month <= 12 ? QString::fromUtf8(kMonthsShort[month - 1]) : QString(); }

} // namespace ReportFormat
