#pragma once
// The program's idea of "now": the local clock, replaceable in tests so that
// stamps, due dates and days late can be checked on a fixed day.
#include <QDateTime>
#include <functional>

namespace Relogio {
QDateTime Agora();
QDate Hoje();
// Installs a fixed clock (an empty function restores the real one).
void DefinirParaTestes(std::function<QDateTime()> relogio);
}
