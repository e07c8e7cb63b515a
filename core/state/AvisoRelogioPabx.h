#pragma once
#include <functional>

// The program read the PBX's clock into the live record or set it: the
// record's clock (the PBX's date, the two clocks' difference, the moment)
// is new. The calls keep that moment beyond the run, so they are told at
// once: a program ended right after, or killed, still has it.
void AvisaRelogioPabx();
// Who is told from now on (empty: nobody).
void DefineAvisoRelogioPabx(std::function<void()> Aviso);
