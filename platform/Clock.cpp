/*
 * Keeps two replaceable time sources in function-local statics, one for wall time and one for
 * durations. Each call uses the set source and falls back to the system clock when the function is
 * empty.
 */
#include "Clock.h"

#include <QFile>

#include <chrono>

namespace {
std::function<QDateTime()>& source()
{
    static std::function<QDateTime()> s;
    return s;
}
std::function<qint64()>& monotonicSource()
{
    static std::function<qint64()> s;
    return s;
}
} // namespace

qint64 Clock::monotonicMs()
{
    if (monotonicSource())
        return monotonicSource()();
    if (source())
        return source()().toMSecsSinceEpoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void Clock::setMonotonicSource(std::function<qint64()> s)
{
    monotonicSource() = std::move(s);
}

QDateTime Clock::now()
{
    return source() ? source()() : QDateTime::currentDateTime();
}

void Clock::setSource(std::function<QDateTime()> s)
{
    source() = std::move(s);
}

void Clock::fixSystemZone()
{
    // An existing TZ is left alone; the leading colon makes the value a path to a zone file.
    if (!qEnvironmentVariableIsSet("TZ") && QFile::exists(QStringLiteral("/etc/localtime")))
        qputenv("TZ", ":/etc/localtime");
}
