#pragma once
#include "programming/commands/ContextoComandos.h"

// Trunk builders, codes 32 to 41; Tronco is the index 0-15.

// Category 0-4 read from the four flags, since the PBX's dump may set any
// combination.
int CategoriaTronco(const TRTronco& Tronco);
// Writes the four flags of category 0-4.
void DefineCategoriaTronco(TRTronco& Tronco, int Categoria);
// Ring-type names 0-10 ("Padrão" .. "Interfone").
QString NomeToqueTronco(int Tipo);
// The smart-route warning applies on firmware 203 or older with smart routes off.
bool AvisaRotasInteligentes(int Firmware, const TRProgramacoes& Edicao);

void EfeProgTroncoCategoria(TContextoComandos& C, quint8 Tronco, quint8 Web);
void EfeProgTroncoMultifrequencial(TContextoComandos& C, quint8 Tronco, quint8 Web);
void EfeProgTroncoBloqueioCobrar(TContextoComandos& C, quint8 Tronco, quint8 Web);
void EfeProgTroncoAtendimentoAutomatico(TContextoComandos& C, quint8 Tronco, quint8 Web);
void EfeProgTroncoIdentificadorDTMF(TContextoComandos& C, quint8 Tronco, quint8 Web);
void EfeProgTroncoSensorInversao(TContextoComandos& C, quint8 Tronco, quint8 Web);
void EfeProgTroncoTipoToque(TContextoComandos& C, quint8 Tronco, quint8 Web);
void EfeProgTroncoIdentificadorFSK(TContextoComandos& C, quint8 Tronco, quint8 Web);
void EfeProgTroncoSecretariaEletronica(TContextoComandos& C, quint8 Tronco, quint8 Web);
void EfeProgTroncoRotasInteligentes(TContextoComandos& C, quint8 Tronco, quint8 Web);
