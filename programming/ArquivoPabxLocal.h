#pragma once
#include "pbx/ArquivoPabx.h"

// The ".pax" file of the PBX in use: the live record of the central state,
// saved to the file last opened or saved and to the shared copy in the
// database folder, and opened from it.
class TArquivoPabxLocal : public TArquivoPabx {
public:
    // Each shows its own failure and answers false.
    bool SalvaLocal();
    bool SalvaRede();
    // Opens UltimoArquivo (a ".pax" text, else an old binary file) into the
    // live record. True when the file was tried (read or not), false when
    // there was none to open.
    bool AbreLocal();
};
