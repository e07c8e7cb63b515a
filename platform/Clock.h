#pragma once
#include <QDateTime>
#include <functional>

// The one source of the current time, so that logic driven by the clock can
// be tested without waiting.
class Clock {
public:
    static QDateTime now();
    static QDate today() { return now().date(); }
    // Replaces the source (tests); an empty function goes back to the system clock.
    static void setSource(std::function<QDateTime()> source);
    // Qt 6.4 reads the zone files again for every local date-time when TZ is
    // not set (rating a call gets about 8 times slower): names the system's
    // zone file so that it is read once. Call before the application object.
    static void fixSystemZone();
};
