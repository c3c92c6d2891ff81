#include "Relogio.h"

namespace {
std::function<QDateTime()> &fonte()
{
    static std::function<QDateTime()> f;
    return f;
}
}

QDateTime Relogio::Agora()
{
    return fonte() ? fonte()() : QDateTime::currentDateTime();
}

QDate Relogio::Hoje()
{
    return Agora().date();
}

void Relogio::DefinirParaTestes(std::function<QDateTime()> relogio)
{
    fonte() = std::move(relogio);
}
