#pragma once
#include "core/users/JanelaProgresso.h"

// Creates PONTOS and PONTOCONF when missing and brings older layouts up to
// date in one transaction: the weekday flags of PONTOCONF (from the first
// row's totals), the shift column of PONTOS (shift 1 for old rows), and the
// single-row PONTOCONF without shift numbers turned into shift 1 with its
// values kept. Shows "Atualização Concluída!" when an old layout was brought
// up. Throws VekError; then nothing of the upgrade stays.
void AtualizaTabelasPonto(const JanelaProgresso& Progresso = {});

// The start-up step: the holiday list, the upgrade and the shift array.
void IniciaPonto(const JanelaProgresso& Progresso = {});
