/*
 * Builds Interleaved 2 of 5 element widths from the kPatterns table, and derives bar positions and
 * the total width from those widths. decode runs the same table backwards after splitting the
 * widths into narrow and wide.
 */
#include "Barcode.h"

namespace Interleaved2of5 {

namespace {
// Wide elements of each digit: 1 = wide.
const char *const kPatterns[10] = {"00110", "10001", "01001", "11000", "00101",
                                    "10100", "01100", "00011", "10010", "01010"};
}

QList<double> elements(const QString &digits, double ratio)
{
    QString d = digits;
    for (QChar c : d)
        if (!c.isDigit() || c.unicode() > '9') return {};
    if (d.isEmpty()) return {};
    if (d.size() % 2) d.prepend(QLatin1Char('0'));
    QList<double> out = {1, 1, 1, 1};
    for (int i = 0; i < d.size(); i += 2) {
        const char *bar = kPatterns[d.at(i).unicode() - '0'];
        const char *space = kPatterns[d.at(i + 1).unicode() - '0'];
        // Bar and space digits alternate element by element, so each pair fills ten elements; "12"
        // gives 4 start + 10 + 3 stop = 17 elements.
        for (int k = 0; k < 5; ++k) {
            out << (bar[k] == '1' ? ratio : 1.0);
            out << (space[k] == '1' ? ratio : 1.0);
        }
    }
    out << ratio << 1 << 1;
    return out;
}

QList<QPair<double, double>> bars(const QString &digits, double narrowMm, double ratio)
{
    QList<QPair<double, double>> out;
    const QList<double> e = elements(digits, ratio);
    double x = 0;
    for (int i = 0; i < e.size(); ++i) {
        const double w = e.at(i) * narrowMm;
        // Even indexes are bars because the list begins with a bar; spaces only move x forward.
        if (i % 2 == 0) out.append({x, w});
        x += w;
    }
    return out;
}

double width(const QString &digits, double narrowMm, double ratio)
{
    double total = 0;
    for (double e : elements(digits, ratio)) total += e * narrowMm;
    return total;
}

QString decode(const QList<double> &widths)
{
    // A valid list has 4 start elements, 3 stop elements and 10 per digit pair, so it holds 7 +
    // 10k widths.
    if (widths.size() < 7 || (widths.size() - 7) % 10 != 0) return QString();
    double minW = widths.first(), maxW = widths.first();
    for (double w : widths) { minW = qMin(minW, w); maxW = qMax(maxW, w); }
    // The midpoint between the narrowest and the widest width separates narrow from wide; when all
    // widths are equal nothing counts as wide, and the stop check fails.
    const double threshold = (minW + maxW) / 2;
    QString wide;
    for (double w : widths) wide += w > threshold ? QLatin1Char('1') : QLatin1Char('0');
    if (!wide.startsWith(QLatin1String("0000")) || !wide.endsWith(QLatin1String("100"))) return QString();
    const QString body = wide.mid(4, wide.size() - 7);
    QString out;
    for (int i = 0; i < body.size(); i += 10) {
        QString bar, space;
        // Within a pair's ten elements, even offsets carry the bar digit and odd offsets the space
        // digit.
        for (int k = 0; k < 5; ++k) { bar += body.at(i + 2 * k); space += body.at(i + 2 * k + 1); }
        int db = -1, ds = -1;
        for (int d = 0; d < 10; ++d) {
            if (bar == QLatin1String(kPatterns[d])) db = d;
            if (space == QLatin1String(kPatterns[d])) ds = d;
        }
        if (db < 0 || ds < 0) return QString();
        out += QChar('0' + db);
        out += QChar('0' + ds);
    }
    return out;
}

} // namespace Interleaved2of5
