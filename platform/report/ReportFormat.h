#pragma once
// Display formats of report items, in the notation the layouts were written in:
// number masks like "#,0.00;-#,0.00" and date masks like 'dd "de" mmmm "de" yyyy',
// printed the Brazilian way ("." thousands, "," decimals, Portuguese names).
#include <QString>
#include <QVariant>
#include <QDate>
#include <QDateTime>

class Currency;

namespace ReportFormat {

// "$" in a number mask prints this symbol; the literal pair "R$" stays as written.
struct Settings {
    QChar decimalSeparator = QLatin1Char(',');
    QChar thousandSeparator = QLatin1Char('.');
    QString currencySymbol = QStringLiteral("R$");
};
const Settings &settings();
void setSettings(const Settings &s);

// Number masks: up to three sections "positive;negative;zero". Placeholders '0'
// (digit always shown) and '#' (digit when significant), '.' decimal point, ','
// anywhere in the integer part turns on thousands grouping, quoted text and any
// other character are printed as they stand. With a negative section the value
// is printed without its sign. Rounding is half away from zero.
QString formatNumber(double value, const QString &mask);
QString formatNumber(const Currency &value, const QString &mask);
QString formatInteger(qint64 value, const QString &mask);

// Date masks: d dd ddd dddd ddddd dddddd, m mm mmm mmmm (m after h is minutes),
// yy yyyy, h hh, n nn, s ss, z zzz, t tt, am/pm, "/" and ":" separators, quoted text.
QString formatDateTime(const QDateTime &value, const QString &mask);
QString formatDate(const QDate &value, const QString &mask);

// Any value as text: dates, date-times, numbers (Currency included) and text.
// An empty mask gives the plain form (dates dd/mm/yyyy, numbers without grouping).
QString formatValue(const QVariant &value, const QString &mask);

// Portuguese names: weekday 1 = Monday .. 7 = Sunday (Qt's numbering), month 1..12.
QString weekdayName(int weekday);       // "segunda-feira"
QString weekdayShortName(int weekday);  // "seg"
QString monthName(int month);           // "janeiro"
QString monthShortName(int month);      // "jan"

bool isNumber(const QVariant &v);
bool isCurrency(const QVariant &v);
Currency toCurrency(const QVariant &v);
// The decimal places a number mask prints (its first section), -1 for no mask.
int maskPlaces(const QString &mask);
// A value rounded to `places` decimals as a mask prints it: halves away from zero.
Currency roundToPlaces(const Currency &value, int places);

} // namespace ReportFormat
