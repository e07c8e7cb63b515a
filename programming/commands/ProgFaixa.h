#pragma once
#include "programming/commands/ComandosRamais.h"

#include <array>

// "Programar Ramais Iguais ao Ramal Atual": the extensions ticked in Selecao
// take the whole record of extension Origem, and the 30 extension builders
// are queued for each of them, in order. Progresso (when given) is told each
// step's position 0-99; the pace between extensions is the caller's.
void RealizaProgFaixa(TContextoComandos& C, const TComandosRamais& Ramais, quint16 Origem,
                      const std::array<bool, Pabx::Ramais>& Selecao,
                      const std::function<void(int Posicao)>& Progresso = {});

// The builders a copied extension gets, in the order they are queued.
extern const std::array<ComandoRamal, 30> ComandosFaixa;
