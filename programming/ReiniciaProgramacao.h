#pragma once

struct TRProgramacoes;

// The central state's programming operations.

// Keeps the PBX's clock as last read (its date and the offset of the two
// clocks) through a replacement of the live record: neither a file's clock nor
// the defaults' is the PBX's clock now, and its tickets are dated by it.
class TGuardaRelogioPabx {
public:
    explicit TGuardaRelogioPabx(TRProgramacoes& Programacoes);
    ~TGuardaRelogioPabx();
    TGuardaRelogioPabx(const TGuardaRelogioPabx&) = delete;
    TGuardaRelogioPabx& operator=(const TGuardaRelogioPabx&) = delete;

private:
    TRProgramacoes& programacoes_;
    double dataPabx_;
    double diferencaRelogio_;
};

// Re-derives the programming state after "Novo" (Valor true) or an opened
// file (false): the model's capacities, the working copy, the steps of a
// dump, the terminal's refresh, no personal code on any extension state, and
// the change flags.
void ReiniciaProgramacao(bool Valor);
// Reads the file UltimoArquivo as an old binary programming file into the
// live record; false when it is missing or cannot be read (the reason shown).
bool LeArquivoPabxAntigo();
