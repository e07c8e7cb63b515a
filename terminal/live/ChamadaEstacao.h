#pragma once
#include "calls/Chamada.h"

// Whether a party of a call (its own extension or the other one) is the
// station's extension. A station with no extension yet (0xFFFF, before its
// installation) matches nothing: an outside call names 0xFFFF as its other
// party, and every such call would become the station's.
bool RamalDaEstacao(int RamalEstacao, quint16 Ramal);
// Whether the call involves the station's extension as either party.
bool ChamadaEnvolveEstacao(const TChamada& Chamada, int RamalEstacao);

// Which live call is the station's (TVek::Ramal): by its own extension only,
// by its own extension first and else as the other party, or the reverse.
enum class TBuscaEstacao { SoRamal, RamalPrimeiro, RamalAPrimeiro };
// The station's live call, or null (always null without an extension).
TChamada* ChamadaDaEstacao(TBuscaEstacao Busca);
