#pragma once
#include "core/state/ConfChamadas.h"
#include <QDate>
#include <QString>
#include <QVariantMap>

// WHERE builders over CHAMADAS. The text holds named placeholders and
// `Valores` their values (placeholder -> value), to bind on the query that
// runs the text: no value ever goes into the SQL text.

// " WHERE " + the type terms + the extension and period conditions of a
// calls-window filter. `hoje` is the day "today", "this week" and "this month"
// are counted from. A filter held to the user's own extension
// (SomenteRamalProprio) without one selects no call; an unset extension
// otherwise selects every one.
void MontaFiltroChamadas(const TRConfChamadas& Filtro, QString& Texto, QVariantMap& Valores);
void MontaFiltroChamadas(const TRConfChamadas& Filtro, const QDate& hoje, QString& Texto,
                         QVariantMap& Valores);

// Condition over the extensions of one department (by code, or by name when
// Codigo is -1): "(1 = 1)" when the department is unknown, has no extensions
// or the database is closed. The caller puts the result in parentheses.
// Throws VekError when a query fails.
void MontaFiltroDepartamento(const QString& Nome, qint32 Codigo, QString& Texto, QVariantMap& Valores);
