#pragma once
#include <QDate>
#include <QString>
#include <QTime>

// A date (type 1) or a time (type 2) as ValidaCampo reads it; invalid when
// it is none.
QDate LeDataCampo(const QString& Texto);
QTime LeHoraCampo(const QString& Texto);
