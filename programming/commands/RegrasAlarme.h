#pragma once
#include "programming/commands/ContextoComandos.h"

// What the alarm and interphone groups do with a value the user leaves; each
// answers whether the value was stored (and queued). A refused value is
// replaced on the page by the stored one, without a message.

// Exactly four digits, different from the stored password.
bool AlteraSenhaAlarme(TContextoComandos& C, const QString& Texto);
// Three digits or more set the number; an empty text clears it (and is
// always sent); one or two digits are refused.
bool AlteraNumeroAlarme(TContextoComandos& C, const QString& Texto);
bool AlteraTempoRetardoAlarme(TContextoComandos& C, const QString& Texto);
// 0-30 minutes.
bool AlteraTempoDisparoAlarme(TContextoComandos& C, const QString& Texto);
// One of the six "HH:MM" fields of schedule 0-2 (lock, password 1,
// password 2); a blank part changes nothing.
bool AlteraHorarioInterfone(TContextoComandos& C, int Horario, bool Inicial, const QString& Texto);
// "%2.2d:%2.2d" of a schedule's start or end, empty for the modes that
// have no window.
QString TextoHorarioInterfone(const TRHorario& Horario, bool Inicial);
