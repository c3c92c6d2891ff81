#pragma once
// A sum as the reports print it ("R$ 1.234,56").
#include "report/ReportFormat.h"
#include <QString>

inline QString textoReais(double v) { return ReportFormat::formatNumber(v, QStringLiteral("R$ ###,##0.00")); }
