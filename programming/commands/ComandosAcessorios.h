#pragma once
#include "programming/commands/ContextoComandos.h"

// Accessory boards (codes 128, 131, 132) and the SD-card voice services
// (code 147).
void EfeProgPlacaVoz(TContextoComandos& C, quint8 Web);
void EfeProgPlacaExtensoraEnlaces(TContextoComandos& C, quint8 Web);
void EfeProgPlacaInversao(TContextoComandos& C, quint8 Web);
void EfeProgSDCardSecretaria(TContextoComandos& C, quint8 Web);
void EfeProgSDCardToquesSecretaria(TContextoComandos& C, quint8 Web);
void EfeProgSDCardCaixaPostal(TContextoComandos& C, quint8 Web);
void EfeProgSDCardToquesCaixaPostal(TContextoComandos& C, quint8 Web);
void EfeProgSDCardUnificar(TContextoComandos& C, quint8 Web);
void EfeProgSDCardSecretariaAltaVoz(TContextoComandos& C, quint8 Web);

// Caption of the SD-card/voice-chip box by model.
QString LegendaChipVoz(quint8 Modelo);
// Declaring (or removing) a board on the accessory page: a board the rack
// refuses is not stored and nothing is queued. Answers whether it is stored.
bool AlteraPlacaVoz(TContextoComandos& C, bool Instalada);
bool AlteraPlacaExtensoraEnlaces(TContextoComandos& C, bool Instalada);
bool AlteraPlacaInversao(TContextoComandos& C, bool Instalada);
