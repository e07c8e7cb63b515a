#pragma once
#include <QDate>
#include <QDateTime>
#include <QTime>

// The PBX record keeps date-times as the old program did: days since
// 30/12/1899 as a double, the fraction being the time of day. The old binary
// files hold exactly that value; these helpers convert at the edges without
// passing through a time zone.
namespace DataHora {
double DeData(const QDate& data);
// Fraction of a day of a time of day.
double DeHora(const QTime& hora);
double DeDataHora(const QDateTime& dataHora);
double DeDataHora(const QDate& data, const QTime& hora);
// The date and the time of day of a day count, rounded to the millisecond;
// an invalid date outside the dates Qt handles.
QDate Data(double dias);
QTime Hora(double dias);
// Local date-time of a day count (for showing it).
QDateTime ParaDataHora(double dias);
}
