#pragma once
#include "calls/Chamada.h"
#include "core/state/ConfChamadas.h"
#include <QString>

// The call log: table CHAMADAS with its recordings (table VOZ or a file in the
// database folder's VOZ folder) and the category table CATLIGACOES.

// Creates the tables when missing and brings older ones up to date.
// Throws VekError when a step fails; later steps wait for the next start.
void AtualizaTabelaChamadas();

// Whether the call-saving rules log this call.
bool DecideSalvarChamada(const TChamada& chamada, const TRConfChamadas& conf);

// Stores an ended call: stops its recording, inserts it, purges, stores the
// recording and refreshes the views. Every failure is shown. False when the
// call could not be stored.
bool SalvaChamada(TChamada& chamada);

// What became of a call handed to ArmazenaChamada.
enum class TResultadoArmazenamento {
    Armazenada,   // a row was written
    Descartada,   // the call-saving rules skip it
    Falhou,       // database closed or the row could not be written: nothing stored
};
// SalvaChamada without a message box: every failure goes to falhas. A call
// that Falhou left no row behind and may be handed over again. In a batch
// (emLote) the purge and the refresh of the views wait for
// ConcluiLoteChamadas, once after the batch.
TResultadoArmazenamento ArmazenaChamada(TChamada& chamada, QStringList& falhas, bool emLote = false);
void ConcluiLoteChamadas(QStringList& falhas);

// Classifies and rates the call, then inserts it when `forcar` is set or the
// call-saving rules of Vek->ConfChamadas log it. The new code comes from the
// database inside the insert's transaction and goes to `codigo` and
// chamada.Codigo. A failed rating stores the call with no tariff and cost 0
// and is reported after the insert. Returns true when a row was written;
// false when the rules skip the call. Throws VekError when the database is
// closed or the row cannot be written.
bool InsereChamada(qint32& codigo, TChamada& chamada, bool forcar);

// Purges the log by SalvarNoMaximo and ApagarApos (sparing outgoing calls
// when ManterLigacoes is on), with the recordings of the purged calls, in one
// transaction. Nothing when the database is closed. Returns the number of
// calls removed, or -1 after a failure (shown).
int ApagaChamadasExcedentes();
int ApagaChamadasExcedentes(const TRConfChamadas& conf);

// Deletes one call with its recording row and file, in one transaction.
// A failure is shown and answers false.
bool ApagaChamada(qint32 codigo);

// Recounts ContadorChamadas under the calls-window filter of Vek. A closed
// database or a failure is shown and answers false.
bool ContaChamadas();

// Department of an extension (first row of RAMAIS_DEPTO); -1 when none, the
// table is missing or the database is closed. Throws VekError when the query fails.
qint32 PegaDepartamentoRamal(quint16 ramal);

// The recording file of a call: BaseDados + "/VOZ/TCCHAM" + code in six digits + ".DAT".
QString ArquivoVozChamada(qint32 codigo);
