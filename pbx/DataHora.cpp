/*
 * Converts dates and times to and from a day count as a double, counted from 30/12/1899, with the
 * fraction as the time of day. Converting back splits the count into whole days and rounded
 * milliseconds. For negative counts, the fraction is still read as time after midnight.
 */
#include "pbx/DataHora.h"

#include <cmath>

namespace {
const QDate kEpoca(1899, 12, 30);
constexpr qint64 kMsDia = 86400000;

// Whole days and milliseconds of the time of day; false outside the range of
// dates Qt handles.
bool separa(double dias, qint64& dia, qint64& ms)
{
    // About 3 million days, roughly ±8200 years, bounds what is accepted; infinities and NaN are
    // refused.
    if (!std::isfinite(dias) || std::fabs(dias) > 3.0e6)
        return false;
    const double inteiro = std::trunc(dias);
    dia = static_cast<qint64>(inteiro);
    // Before the epoch the fraction still counts forward from midnight.
    ms = std::llround(std::fabs(dias - inteiro) * static_cast<double>(kMsDia));
    // Rounding can reach a full day, for example 0.9999999999, which becomes 86400000 ms. The day
    // count then moves one day outward from the epoch and the time restarts at midnight.
    if (ms >= kMsDia) {
        ms -= kMsDia;
        dia += dias >= 0 ? 1 : -1;
    }
    return true;
}
}

namespace DataHora {

double DeData(const QDate& data)
{
    // An invalid date counts as 0, the epoch itself.
    return data.isValid() ? static_cast<double>(kEpoca.daysTo(data)) : 0.0;
}

double DeHora(const QTime& hora)
{
    return hora.isValid() ? hora.msecsSinceStartOfDay() / static_cast<double>(kMsDia) : 0.0;
}

double DeDataHora(const QDate& data, const QTime& hora)
{
    const double dias = DeData(data);
    // Negative counts subtract the fraction, matching separa. Example: 29/12/1899 06:00 gives -1 -
    // 0.25 = -1.25, which separa splits back into day -1 and 6 hours.
    return dias >= 0 ? dias + DeHora(hora) : dias - DeHora(hora);
}

double DeDataHora(const QDateTime& dataHora)
{
    return dataHora.isValid() ? DeDataHora(dataHora.date(), dataHora.time()) : 0.0;
}

QDate Data(double dias)
{
    qint64 dia = 0;
    qint64 ms = 0;
    return separa(dias, dia, ms) ? kEpoca.addDays(dia) : QDate();
}

QTime Hora(double dias)
{
    qint64 dia = 0;
    qint64 ms = 0;
    return separa(dias, dia, ms) ? QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)) : QTime();
}

QDateTime ParaDataHora(double dias)
{
    const QDate data = Data(dias);
    return data.isValid() ? QDateTime(data, Hora(dias)) : QDateTime();
}

}
