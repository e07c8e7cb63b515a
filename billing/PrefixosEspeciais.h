#pragma once
#include <QString>
#include <QStringList>

// The lines of "Prefixos.dat": a dialled number that begins with one of them
// is a special number.
extern QStringList PrefixosEspeciais;

// Empties the list and reads "Prefixos.dat" of the folder when it exists.
void CarregaPrefixosEspeciais(const QString& pasta);
