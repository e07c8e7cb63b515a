#pragma once
#include "core/state/ConfEventos.h"
#include <QDate>
#include <QString>
#include <QVariantMap>

// " WHERE " + the kind terms + the extension, tag, code, authoriser and period
// conditions of an event-list filter. The text holds named placeholders and
// Valores their values: nothing typed or posted ever goes into the SQL text.
// An authoriser text that is not a whole number matches no row. `hoje` is the
// day the current day, week and month are counted from.
void MontaFiltroEventos(const TRConfEventos& Filtro, QString& Texto, QVariantMap& Valores);
void MontaFiltroEventos(const TRConfEventos& Filtro, const QDate& hoje, QString& Texto, QVariantMap& Valores);
