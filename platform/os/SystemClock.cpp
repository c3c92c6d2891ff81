/*
 * Drops the milliseconds of the requested time, then passes it to the installed test setter if
 * there is one, and otherwise to clock_settime.
 */
#include "SystemClock.h"
#include <ctime>

namespace {
SystemClock::Setter &installedSetter()
{
    static SystemClock::Setter setter;
    return setter;
}

bool setRealClock(const QDateTime &localTime)
{
    if (!localTime.isValid())
        return false;
    timespec ts{};
    // toSecsSinceEpoch turns the local date and time into seconds since the epoch, which
    // CLOCK_REALTIME takes; nanoseconds stay zero because the time is whole seconds.
    ts.tv_sec = time_t(localTime.toSecsSinceEpoch());
    ts.tv_nsec = 0;
    return clock_settime(CLOCK_REALTIME, &ts) == 0;
}
}

bool SystemClock::setLocalTime(const QDateTime &localTime)
{
    QDateTime whole = localTime;
    whole.setTime(QTime(localTime.time().hour(), localTime.time().minute(),
                        localTime.time().second()));
    if (const Setter &setter = installedSetter())
        return setter(whole);
    return setRealClock(whole);
}

void SystemClock::setSetterForTests(Setter setter)
{
    installedSetter() = std::move(setter);
}
