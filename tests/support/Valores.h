#pragma once
// Sums of money as the tests write them ("1.234,56").
#include "money/Currency.h"
#include <QString>

inline Currency reais(const char *texto) { return *Currency::fromString(QString::fromUtf8(texto)); }
