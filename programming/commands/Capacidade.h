#pragma once
#include "programming/commands/ContextoComandos.h"
#include "pbx/ModeloPabx.h"

// Model, profile and the boards of the rack models.

// Board types as the capacity page and the accessory handlers give them.
namespace TipoPlaca {
constexpr quint8 TroncoNormal = 1, TroncoIdent = 2, Servicos = 3, Ramal08 = 4, Ramal16 = 5, Interfone = 6,
                 Inversao = 7, Voz = 8, Video = 9, ExtEnlaces = 14;
}

// Whether one more board of the type fits the working copy's rack (for the
// video board the new count is already stored). Shows the refusal's message
// and answers false; on the Plug & Play models answers false silently.
bool ValidaCapacidade(const TRProgramacoes& Edicao, quint8 Tipo);
// The same rule without any message: 0 when it fits, else the message number
// 1-5, or -1 for a silent refusal.
int MotivoCapacidade(const TRProgramacoes& Edicao, quint8 Tipo);
// The text of refusal message 1-5.
QString MensagemCapacidade(int Motivo);

// Code 1: model digit and profile.
void EfeProgGeralPerfilCentral(TContextoComandos& C, quint8 Web);
// Code 2: the rack text, built from the board counts when empty; always on
// the desktop list.
void EfeProgGeralCapacidade(TContextoComandos& C, const QString& TextoRack);
// The rack text built from the board counts.
QString TextoCapacidade(const TRProgramacoes& Edicao);

// "Programar" of the capacity page: fixes a rack without extension or
// services board (with its messages), warns above 11 trunks, drops the
// pending capacity packets, recounts and queues the capacity packet.
void ProgramaCapacidade(TContextoComandos& C, const QString& TextoRack);

// Choosing model item i (code 0x20 + i): resets the programming without a
// question, asks first, or keeps it (No), then queues the model packet.
// Answers whether the programming was reset.
bool TrocaModelo(TContextoComandos& C, int Item);
// Whether a change from model Atual to item i resets without asking.
bool ReiniciaSemPergunta(quint8 Atual, int Item);
