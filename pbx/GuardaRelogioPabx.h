#pragma once

struct TRProgramacoes;

// Keeps the PBX's clock as last read or set (its date, the offset of the two
// clocks and when) through a replacement of the live record: neither a
// file's clock, the defaults' nor the editor's working copy is the PBX's
// clock now, and its tickets are dated by it.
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
    double momentoRelogio_;
};
