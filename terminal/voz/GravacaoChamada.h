#pragma once
#include "calls/Chamada.h"
#include "core/state/ConfVoz.h"
#include <QString>

// Recording of calls: started and stopped by the live tracking and the
// terminal's keys, stored with the call in table VOZ or the VOZ folder, and
// played or exported from there.

// Whether a call is recorded: not already recording; this station's
// extension takes part; forced, or its type is recorded by the voice settings
// (voice mail always, unanswered and special calls never).
bool DeveGravarChamada(const TChamada& Chamada, const TRConfVoz& Conf, int RamalEstacao, bool Forcar);

// Starts the call's recording into a file of its own in the private
// temporary folder. A recording that runs for another call is not joined: a
// forced start then reports it, an automatic one leaves the call unrecorded.
// Failures go to the terminal's notice.
void IniciaGravacaoChamada(TChamada& Chamada, int LimiteSegundos, bool Forcar);
// Stops the call's recording; its file stays for SalvaVozChamada.
void ParaGravacaoChamada(TChamada& Chamada);

// Stores the call's recording under its code: TEM_VOZ on the row, the file
// in the VOZ folder or the sound in table VOZ, then the temporary file goes.
// A voice-mail call without a code is stored first. Any other call without
// a code gets no recording: the file is kept in the VOZ folder under a name
// of its own and VekError says where. VekError on failure.
void SalvaVozChamada(qint32 Codigo, TChamada& Chamada);
// Writes a recording file to the stored call `Codigo` (VOZ folder or table)
// and marks the call; throws VekError and leaves nothing half written when it
// cannot. The file itself is left where it is.
void GravaVozChamada(qint32 Codigo, quint8 Tipo, const QString& Origem);

// The stored recording of call Codigo: written to Destino (replaced), or
// played when Destino is empty. VekError when there is none or it fails.
void TocaVozChamada(qint32 Codigo, const QString& Destino);

// Hands the recording to the call log and the live terminal.
void RegistraGravacaoChamadas();
