#pragma once
// Moments of the reports' fixtures (March 2026 unless said) and the null date
// a column left empty holds.
#include <QDateTime>
#include <QMetaType>
#include <QVariant>

inline QDateTime dia(int d, int m = 3, int h = 0, int min = 0) { return QDateTime(QDate(2026, m, d), QTime(h, min)); }
inline const QVariant SemData = QVariant(QMetaType(QMetaType::QDateTime));
