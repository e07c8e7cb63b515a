#pragma once
#include "programming/commands/ContextoComandos.h"

// Groups (codes 80, 81) and overflow queues (96-105).

// Group type names 0-4 ("Inexistente" .. "Toque Geral"); 255 reads as 0.
QString NomeTipoGrupo(quint8 Tipo);

// Clears group g in the PBX and, when it has a type and members, creates it
// again with them. A group of size 0 queues nothing, unless the edit that
// runs this emptied it (TamanhoAnterior, its size before, was not 0): then it
// is only cleared, so that the PBX does not keep the members it had.
void EfeProgGrupo(TContextoComandos& C, quint8 Grupo, quint8 Web, quint8 TamanhoAnterior = 0);

namespace FilaTransbordo {
constexpr quint8 Geral = 0, Troncos = 1, PorteiroInterface = 2;
constexpr quint8 TodosTroncos = 255;
}
// Kind 0 general, 1 the queue of trunk t (255: every trunk in use), 2 door
// phone and interface (sent from the general queue).
void EfeProgTransbordoFila(TContextoComandos& C, quint8 Fila, quint8 Tronco, quint8 Web);
void EfeProgTransbordoToques(TContextoComandos& C, quint8 Web);
void EfeProgTransbordoBip(TContextoComandos& C, quint8 Web);
