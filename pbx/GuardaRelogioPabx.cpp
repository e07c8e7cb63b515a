/*
 * Saves the record's three clock fields when built and writes them back when destroyed, so a
 * record replaced in between keeps the PBX's clock.
 */
#include "pbx/GuardaRelogioPabx.h"

#include "pbx/Programacoes.h"

TGuardaRelogioPabx::TGuardaRelogioPabx(TRProgramacoes& Programacoes)
    : programacoes_(Programacoes), dataPabx_(Programacoes.fdDataPabx),
      diferencaRelogio_(Programacoes.fdDiferencaRelogio), momentoRelogio_(Programacoes.fdMomentoRelogio)
{
}

TGuardaRelogioPabx::~TGuardaRelogioPabx()
{
    programacoes_.fdDataPabx = dataPabx_;
    programacoes_.fdDiferencaRelogio = diferencaRelogio_;
    programacoes_.fdMomentoRelogio = momentoRelogio_;
}
