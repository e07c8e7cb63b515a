#pragma once
#include <QString>

// The engine's own check of an SQLite file (PRAGMA quick_check) on a
// read-only connection of its own: what it found, empty when the file is
// sound. Throws VekError when the file cannot be opened.
QString VerificaIntegridadeBanco(const QString& Arquivo);

// The same check in a thread of its own, so that the start does not wait for
// it however large the log; a damaged file is shown (error box) on the main
// thread. Nothing without an application object.
void VerificaIntegridadeBancoAoFundo(const QString& Arquivo);
// Waits until no background check is running. A program starts once, beside
// its own check; what starts again in one process (the start-up benchmarks)
// waits here, or its starts pile up behind the checks of the earlier ones.
void AguardaVerificacoesIntegridade();

// The text shown for a damaged file.
QString TextoBancoDanificado(const QString& Arquivo, const QString& Achados);
