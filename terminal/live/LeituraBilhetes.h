#pragma once
#include <memory>
#include <optional>

class TBuffer;
#include "terminal/Chamada.h"

// A stored call ticket (0xA5) decoded into a call; none for a non-call
// ticket. Valida tells whether its date and start time were both valid.
struct TBilheteDecodificado {
    std::unique_ptr<TChamada> Chamada;
    bool Valida = false;
};
// Throws QuadroInvalido when the frame is shorter than the ticket.
std::optional<TBilheteDecodificado> DecodificaBilhete(const TBuffer& Buffer);

// The stored tickets. The PBX deletes a ticket once it has handed it out, so
// each call ticket goes to the journal of the waiting calls before the next
// one is asked for (at once while the PBX reports more left); the calls are
// then stored in batches, a ticket equal to a logged call skipped, so a
// reading repeated after a restart stores nothing twice.
class TLeituraBilhetes {
public:
    // 0xA5.
    void RecebeBilhete(const TBuffer& Buffer);
};

TLeituraBilhetes& LeituraBilhetes();
