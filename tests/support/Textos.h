#pragma once
// The tests' texts are written in UTF-8 (accents included); U() reads one as
// the QString the windows show.
#include <QString>

inline QString U(const char *t) { return QString::fromUtf8(t); }
