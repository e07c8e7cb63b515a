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
    // Milliseconds on a clock that only runs forward, for durations: a step of
    // the wall clock (NTP, a person setting the time) does not move it. With a
    // wall source set and no monotonic one, it follows the wall source (a test
    // that moves the time on moves durations too).
    static qint64 monotonicMs();
    // Replaces the monotonic source (tests); empty goes back to the system's.
    static void setMonotonicSource(std::function<qint64()> source);
    // Qt 6.4 reads the zone files again for every local date-time when TZ is
    // not set (rating a call gets about 8 times slower): names the system's
    // zone file so that it is read once. Call before the application object.
    static void fixSystemZone();
};
