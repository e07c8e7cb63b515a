#pragma once
#include "programming/commands/ContextoComandos.h"

// Builders of the PBX-wide settings (codes 3 to 25). Each reads the working
// copy, queues one packet (the billing builder four) with the web flag and,
// with the web flag 1, copies the fields it sent into the live record.
void EfeProgGeralSenha(TContextoComandos& C, quint8 Web);
// Tipo: 0 general, 1 day, 2 night attendant.
void EfeProgGeralAtendedor(TContextoComandos& C, quint8 Tipo, quint8 Web);
void EfeProgGeralRamalSindico(TContextoComandos& C, quint8 Web);
void EfeProgGeralRamalProgramador(TContextoComandos& C, quint8 Web);
void EfeProgGeralBilhetagem(TContextoComandos& C, quint8 Web);
void EfeProgGeralMusica(TContextoComandos& C, quint8 Web);
void EfeProgGeralTempoLoop(TContextoComandos& C, quint8 Web);
void EfeProgGeralSenhaExterna(TContextoComandos& C, quint8 Web);
void EfeProgGeralSigameExterno(TContextoComandos& C, quint8 Web);
void EfeProgGeralTempoLigacaoRemota(TContextoComandos& C, quint8 Web);
void EfeProgGeralTempoInterface(TContextoComandos& C, quint8 Web);
void EfeProgGeralNoturnoAutomatico(TContextoComandos& C, quint8 Web);
void EfeProgGeralEnlaces(TContextoComandos& C, quint8 Web);
void EfeProgGeralFlashExterno(TContextoComandos& C, quint8 Web);
void EfeProgGeralAlertaSilencioso(TContextoComandos& C, quint8 Web);

// Text of a music-on-hold item: "0 - Tom retenção" .. "* - Todas sequencial".
QString NomeMusica(quint8 Musica);

// Accepted ranges of the timed settings, as the general page checks them.
namespace FaixaGeral {
constexpr int TempoLoopMin = 200, TempoLoopMax = 2000;
constexpr int TempoRemotaMin = 10, TempoRemotaMax = 160;
constexpr int TempoInterfaceMin = 500, TempoInterfaceMax = 5000;
constexpr int FlashExternoMin = 100, FlashExternoMax = 2000;
}

// The night period rule of the general page: the start and end hours may
// not be equal.
bool NoturnoValido(int HoraInicial, int HoraFinal);
