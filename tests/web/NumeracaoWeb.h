#pragma once
#include "core/state/Vek.h"
#include "programming/ProgramacoesEdicao.h"
#include "pbx/ModeloPabx.h"

// The live record and the working copy of a PBX whose extensions 10 and 11
// are numbered "210" and "211" (Vek must exist).
inline void PreparaNumeracaoWeb()
{
    IniciaProgramacao(Vek->Pabx, 0x22);
    Vek->Pabx.Programacoes.fwNumRamais = 16;
    ProgramacoesEdicao = Vek->Pabx.Programacoes;
    ProgramacoesEdicao.fsNumeracao[10] = QStringLiteral("210");
    ProgramacoesEdicao.fsNumeracao[11] = QStringLiteral("211");
}
