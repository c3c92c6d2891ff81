#pragma once
// Setting the computer's clock.  Only done when the program is configured to
// follow the server's time; tests install a stand-in so the real clock is
// never touched.
#include <QDateTime>
#include <functional>

class SystemClock {
public:
    using Setter = std::function<bool(const QDateTime &localTime)>;

    // Sets the local clock to the given local date and time, whole seconds.
    // Returns false when the system refuses (for example, no permission).
    static bool setLocalTime(const QDateTime &localTime);

    // Replaces the real clock setter; an empty function restores it.
    static void setSetterForTests(Setter setter);
};
