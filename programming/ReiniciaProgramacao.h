#pragma once

#include "pbx/GuardaRelogioPabx.h"

// The central state's programming operations.

// Re-derives the programming state after "Novo" (Valor true) or an opened
// file (false): the model's capacities, the working copy, the steps of a
// dump, the terminal's refresh, no personal code on any extension state, and
// the change flags.
void ReiniciaProgramacao(bool Valor);
// Reads the file UltimoArquivo as an old binary programming file into the
// live record; false when it is missing or cannot be read (the reason shown).
bool LeArquivoPabxAntigo();
