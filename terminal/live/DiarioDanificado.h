#pragma once
#include <QString>

// A journal that cannot be read is kept aside for a person to look at, under a
// name of its own, and the terminal's notices say where (Titulo first, e.g.
// "Erro ao ler as chamadas guardadas."). Copia: copied, because what could be
// read is written back over the journal; otherwise moved. False when it could
// not be kept aside: it is left as it is and must not be written over.
bool GuardaDiarioDanificado(const QString& Arquivo, const QString& Titulo, bool Copia = false);

// A journal of 0 bytes holds nothing: a write that failed (a full disk) left
// it. It is removed, and true is answered: there is nothing to read.
bool DiarioVazio(const QString& Arquivo);
