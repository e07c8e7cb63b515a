#pragma once
#include <QString>

// The engine's own check of an SQLite file (PRAGMA quick_check) on a
// read-only connection of its own: what it found, empty when the file is
// sound. Throws VekError when the file cannot be opened.
QString VerificaIntegridadeBanco(const QString& Arquivo);

// The same check in a thread of its own, so that the start does not wait for
// it however large the log; a damaged file is shown (error box) on the main
// thread. The check belongs to the connection Conexao: closing that
// connection (FechaBanco) stops it and waits for its thread, and so does the
// end of the application object, so that no check is still inside the
// database driver while the process ends. A new check of the same connection
// replaces (stops) the one before. Nothing without an application object.
void VerificaIntegridadeBancoAoFundo(const QString& Arquivo, const QString& Conexao);
// Stops the check of the connection, if any, and waits for its thread.
void ParaVerificacaoIntegridade(const QString& Conexao);
// Waits until every background check has run to its end (none is stopped).
// A program starts once, beside its own check; what starts again in one
// process (the start-up benchmarks) waits here, or its starts pile up behind
// the checks of the earlier ones.
void AguardaVerificacoesIntegridade();
// The background checks whose thread has not ended yet.
int VerificacoesIntegridadeEmCurso();

// The text shown for a damaged file.
QString TextoBancoDanificado(const QString& Arquivo, const QString& Achados);
