/*
 * Reads numbers and dates that a person typed into Currency and QDate, and words the message shown
 * when the text does not read. readTypedNumber removes blanks, "R$" and a trailing "%", takes the
 * sign, and decides whether a comma or a lone dot is the decimal mark. It checks the thousands
 * groups and drops trailing zeros of the fraction, then passes "whole,fraction" to
 * Currency::fromString, which therefore never has to round what was typed. readTypedDate accepts
 * eight bare digits or day/month/year split by slashes, and QDate rejects any date that is not in
 * the calendar.
 */
#include "money/TypedNumber.h"

namespace {
bool allDigits(QStringView s)
{
    if (s.isEmpty()) return false;
    for (const QChar c : s)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// "1.234.567": the first group of one to three digits, every other of three.
bool groupedThousands(QStringView s)
{
    // Each group must be one or more digits; the first may have one to three, every later one
    // exactly three: "1.234.567" passes, "12.34" and "1234.567" fail, and so does "1..234",
    // because its empty group is not all digits.
    const auto groups = s.split(u'.');
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const QStringView g = groups[i];
        if (!allDigits(g)) return false;
        if (i == 0 ? g.size() > 3 : g.size() != 3) return false;
    }
    return true;
}
}

TypedNumber readTypedNumber(const QString &text, int decimals)
{
    TypedNumber r;
    QString t;
    t.reserve(text.size());
    for (const QChar c : text)
        if (!c.isSpace()) t += c;
    t.replace(QStringLiteral("R$"), QString(), Qt::CaseInsensitive);
    if (t.endsWith(u'%')) t.chop(1);
    if (t.isEmpty()) {
        r.empty = true;
        return r;
    }
    // The sign is taken after the first removal of "R$" and before the second, so "R$-5" and
    // "-R$5" both read as minus five.
    bool negative = false;
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        negative = t.startsWith(u'-');
        t.remove(0, 1);
    }
    // "R$ -5" and "-R$ 5" read alike
    t.replace(QStringLiteral("R$"), QString(), Qt::CaseInsensitive);
    // Each early return below reports Unreadable; only the successful path sets the fault back to
    // None.
    r.fault = TypedNumber::Fault::Unreadable;
    if (t.isEmpty()) return r;
    QString whole, fraction;
    if (const qsizetype comma = t.indexOf(u','); comma >= 0) {
        // A second comma makes the text unreadable.
        if (t.indexOf(u',', comma + 1) >= 0) return r;
        whole = t.left(comma);
        fraction = t.mid(comma + 1);
        // Any dots before the comma must group thousands: "1.234,5" reads, "12.34,5" does not.
        if (whole.contains(u'.') && !groupedThousands(whole)) return r;
        whole.remove(u'.');
        if (whole.isEmpty() && fraction.isEmpty()) return r;
    } else if (const qsizetype dots = t.count(u'.'); dots == 0) {
        whole = t;
    } else if (dots == 1 && t.size() - t.indexOf(u'.') - 1 != 3) {
        whole = t.left(t.indexOf(u'.'));
        fraction = t.mid(t.indexOf(u'.') + 1);
        // A dot alone is unreadable; ".5" reads as 0.5, because an empty whole part becomes "0"
        // below.
        if (whole.isEmpty() && fraction.isEmpty()) return r;
    } else {
        if (!groupedThousands(t)) return r;
        whole = t;
        whole.remove(u'.');
    }
    if (whole.isEmpty()) whole = QStringLiteral("0");
    if (!allDigits(whole) || (!fraction.isEmpty() && !allDigits(fraction))) return r;
    // the whole part the money type holds
    if (whole.size() > 14) return r;
    while (fraction.endsWith(u'0')) fraction.chop(1);
    // Zeros are trimmed before the decimals are counted: with decimals 2, "10,500" has fraction
    // "5" and reads, while "1,234" gives TooManyDecimals. A value outside 0 to 4 is clamped.
    if (fraction.size() > qBound(0, decimals, 4)) {
        r.fault = TypedNumber::Fault::TooManyDecimals;
        return r;
    }
    // The fraction has at most four digits here, so fromString receives an exact value; the sign
    // is applied to its result.
    const std::optional<Currency> v = Currency::fromString(whole + u',' + fraction);
    if (!v) return r;
    r.fault = TypedNumber::Fault::None;
    r.value = negative ? -*v : *v;
    return r;
}

QString typedNumberFault(const QString &text, int decimals, TypedNumber::Fault fault)
{
    // Every fault other than TooManyDecimals, including None, gets the unreadable wording, which
    // quotes the trimmed text.
    if (fault != TypedNumber::Fault::TooManyDecimals)
        return QStringLiteral("'%1' não é um valor válido.").arg(text.trimmed());
    switch (qBound(0, decimals, 4)) {
    case 0: return QStringLiteral("O valor deve ser um número inteiro.");
    case 1: return QStringLiteral("O valor tem mais de uma casa decimal.");
    case 2: return QStringLiteral("O valor tem mais de duas casas decimais.");
    case 3: return QStringLiteral("O valor tem mais de três casas decimais.");
    default: return QStringLiteral("O valor tem mais de quatro casas decimais.");
    }
}

std::optional<QDate> readTypedDate(const QString &text, bool *empty)
{
    QString t;
    t.reserve(text.size());
    for (const QChar c : text)
        if (!c.isSpace()) t += c;
    // Text without a single digit, such as an empty mask "__/__/____", reports empty. A partly
    // filled mask has digits, is not empty, and fails the checks below.
    bool digits = false;
    for (const QChar c : t) digits = digits || (c >= u'0' && c <= u'9');
    if (empty) *empty = !digits;
    if (!digits) return std::nullopt;
    int day = 0, month = 0, year = 0;
    // Eight bare digits are read as ddmmyyyy: "01032026" is 1 March 2026.
    if (allDigits(t) && t.size() == 8) {
        day = t.left(2).toInt();
        month = t.mid(2, 2).toInt();
        year = t.mid(4).toInt();
    } else {
        const auto parts = QStringView(t).split(u'/');
        // Slash form only: the day and month have at most two characters and the year exactly
        // four, so "1/3/26" is refused. An empty day or month passes this size test but fails
        // allDigits.
        if (parts.size() != 3 || parts[0].size() > 2 || parts[1].size() > 2 || parts[2].size() != 4) return std::nullopt;
        for (const QStringView p : parts)
            if (!allDigits(p)) return std::nullopt;
        day = parts[0].toInt();
        month = parts[1].toInt();
        year = parts[2].toInt();
    }
    // QDate is invalid for 31/02/2026, month 0 or day 0, and each of those gives nullopt.
    const QDate d(year, month, day);
    if (!d.isValid()) return std::nullopt;
    return d;
}

QString typedDateFault(const QString &text)
{
    return QStringLiteral("'%1' não é uma data válida.").arg(text.trimmed());
}
