#pragma once
// Interleaved 2 of 5: digits in pairs, the first of a pair in the bars and the
// second in the spaces, each digit five elements of which two are wide.  Start
// is narrow bar, narrow space, narrow bar, narrow space; stop is wide bar,
// narrow space, narrow bar.  No check digit is added; an odd count of digits
// gets a leading zero (bank bar codes always have 44 digits).
#include <QString>
#include <QList>
#include <QPair>

namespace Interleaved2of5 {

// Element widths in modules (1 = narrow, `ratio` = wide), starting with a bar
// and alternating bar/space; empty when the text holds anything but digits.
QList<double> elements(const QString &digits, double ratio);

// The bars only: (left, width) in millimetres from the left edge.
QList<QPair<double, double>> bars(const QString &digits, double narrowMm, double ratio);

// Total width in millimetres.
double width(const QString &digits, double narrowMm, double ratio);

// Reads element widths (bar first, start and stop included) back into digits;
// empty when they do not make a valid symbol.  For tests and scanner checks.
QString decode(const QList<double> &widths);

} // namespace Interleaved2of5
