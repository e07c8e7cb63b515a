#pragma once
#include "programming/commands/ContextoComandos.h"

// What the general page does with a value the user leaves: a value out of
// range or not valid is refused (the page shows the stored one again); a
// value equal to the stored one changes nothing; another one is stored in
// the working copy and its builder queues it. Each answers whether the value
// was stored.

// Numeric times, with their ranges: loop 200-2000 ms, remote call 10-160 s,
// interface 500-5000 ms, external flash 100-2000 ms.
bool AlteraTempoLoop(TContextoComandos& C, const QString& Texto);
bool AlteraTempoLigacaoRemota(TContextoComandos& C, const QString& Texto);
bool AlteraTempoInterface(TContextoComandos& C, const QString& Texto);
bool AlteraFlashExterno(TContextoComandos& C, const QString& Texto);
// The programmer: an extension of the PBX or a group in use.
bool AlteraRamalProgramador(TContextoComandos& C, const QString& Texto);
// The attendant, Tipo 0 both, 1 day, 2 night: an extension without hot line
// or a group in use.
bool AlteraAtendedor(TContextoComandos& C, const QString& Texto, quint8 Tipo);
// What the attendant field shows for Tipo: the day attendant when day and
// night agree (0), else "Nenhum"; the chosen one for 1 and 2.
QString TextoAtendedor(const TContextoComandos& C, quint8 Tipo);
// The building manager: an extension, never a group.
bool AlteraRamalSindico(TContextoComandos& C, const QString& Texto);
// Follow-me: 3 characters or more set it; fewer clear it.
bool AlteraSigameExterno(TContextoComandos& C, const QString& Texto);
// Night service from the two "HH:MM" fields; Inicio says which one was left.
// A blank part or the stored hour changes nothing; equal hours show "Noturno
// não pode ter menos que 1 hora de duração"; any other hour and minute are
// stored and sent as typed.
bool AlteraNoturno(TContextoComandos& C, bool Inicio, const QString& Inicial, const QString& Final);
