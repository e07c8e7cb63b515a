#pragma once
#include "programming/model/Programacoes.h"

#include <QString>
#include <QStringList>

// The display texts of a door phone (two lines and a directory of 20 names
// with their numbers) as the dial strings keyed into a call to it.
namespace DisplayPorteiro {
// Each character as its code in three decimal digits ("AB" gives 065066).
QString StrToProgDisplayPorteiro(const QString& Texto);
// The sending list: start, line 1, line 2, the entries with both a number and
// a name, end, and "*D".
QStringList EfeProgDisplayPorteiro(const TRDisplayLCD& Display);
// The firmware versions that lack the feature (up to 2.11 and 3.00-3.02):
// the window warns, and opens all the same.
bool VersaoSemDisplay(const QString& VersaoSoftware);
}
