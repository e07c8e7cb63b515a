#pragma once
#include <memory>

class TBuffer;

// The command that puts the PBX into its automatic firmware-update mode:
// opcode 0x92 with programming code 0 and the packed digits "6#" without an
// end mark; no answer is expected. It goes straight to the PBX link, past
// the change lists.
std::unique_ptr<TBuffer> QuadroBootLoader();
// Queues it on the PBX link; false when there is no link.
bool EnviaProgBootLoader();
