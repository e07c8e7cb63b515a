#pragma once
#include "core/db/BancoDados.h"

#include <QString>

class TXQuery;

// A statement kept prepared on a connection (in this thread) until the
// connection closes, for statements run over and over (each call stored):
// preparing costs more than running them. Bind every placeholder before each
// run, and close() a statement that was open()ed once its rows are read, so
// that no read is left open on the connection. Not for a statement that may
// run again while its own rows are still being read.
TXQuery& ConsultaPreparada(const QString& sql, const QString& conexao = BASEVEK);

// FechaBanco drops the statements of a connection before it goes.
void LiberaConsultasPreparadas(const QString& conexao);
