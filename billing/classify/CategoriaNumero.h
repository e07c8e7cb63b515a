#pragma once
#include <QString>

// A dialled number that begins with one of the special prefixes ("Prefixos.dat").
bool EhNumeroEspecial(const QString& numero);

// Category of a Brazilian dial string: 6 empty, 5 special, 2 international
// ("00" + carrier + country), 1 long distance ("0" + carrier + area +
// subscriber), 3 mobile (subscriber 6-9), 4 collect ("90"), 0 local. Sets the
// carrier and area code it finds; any failure gives 6.
quint8 CategoriaNumero(const QString& numero, quint8& operadora, quint8& ddd);
