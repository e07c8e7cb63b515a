#pragma once
#include <QString>

// The old phone book "Agenda.dat" of the editions that had no database,
// imported once into the contacts table.

// Imports "Agenda.dat" when VersaoAnterior is exactly "Beta - Sem Banco de
// Dados"; false (after its message) when the import failed, and false with
// nothing done while the database is not open.
bool ConverteBase(const QString& VersaoAnterior, const QString& Pasta = {});
// The import from Pasta (the program folder when empty): one contact per
// record, then the file is renamed "Agenda.bak". A record that fails is shown
// and the next one taken.
void ConverteAgenda(const QString& Pasta = {});
