#pragma once
#include "core/state/ConfEventos.h"
#include "core/users/Usuario.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// " WHERE " + the kind terms + the extension, tag, code, authoriser and period
// conditions of an event-list filter. The text holds named placeholders and
// Valores their values: nothing typed or posted ever goes into the SQL text.
// An authoriser text that is not a whole number matches no row. `hoje` is the
// day the current day, week and month are counted from.
void MontaFiltroEventos(const TRConfEventos& Filtro, QString& Texto, QVariantMap& Valores);
void MontaFiltroEventos(const TRConfEventos& Filtro, const QDate& hoje, QString& Texto, QVariantMap& Valores);
// The same filter as WHERE texts whose rows together are the filter's, each
// with an index that walks it in the lists' order: an extension as the place
// or as the authoriser gives two (a row of both sides is in both), anything
// else one. The values of all go to Valores under names of their own.
QStringList MontaPartesFiltroEventos(const TRConfEventos& Filtro, const QDate& hoje, QVariantMap& Valores);

// A user without right 10 lists only the events of his own extension: the
// filter is held to it (nothing at all without one) and he cannot widen it.
// Usuario nullptr is the desktop's user, and with nobody logged on the
// station's extension. False, the filter untouched, for a user with the right.
bool PrendeEventosAoRamalProprio(TRConfEventos& Filtro, const TUsuario* Usuario = nullptr);
