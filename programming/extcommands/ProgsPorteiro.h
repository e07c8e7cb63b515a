#pragma once
#include "programming/commands/ContextoComandos.h"

#include <QString>
#include <QtGlobal>

// Door phones (code 68): block, the two lock modes, the push-button mode and
// the two lock opening times of door phone 0-40 of the working copy. The
// parameter starts with the fixed number of the door phone's own extension.
void EfeProgPorteiroBloco(TContextoComandos& C, quint8 Porteiro, quint8 Web);
void EfeProgPorteiroModoFechadura1(TContextoComandos& C, quint8 Porteiro, quint8 Web);
void EfeProgPorteiroModoFechadura2(TContextoComandos& C, quint8 Porteiro, quint8 Web);
void EfeProgPorteiroModoBotoeira(TContextoComandos& C, quint8 Porteiro, quint8 Web);
void EfeProgPorteiroTempoFechadura1(TContextoComandos& C, quint8 Porteiro, quint8 Web);
void EfeProgPorteiroTempoFechadura2(TContextoComandos& C, quint8 Porteiro, quint8 Web);

// Entry rules of the door-phone page: a block 0-99, a lock time 0-9900 ms.
namespace FaixaPorteiro {
constexpr int BlocoMax = 99;
constexpr int TempoMax = 9900;
}
// Previous and next door phone, wrapping over the 40 shown.
quint8 PorteiroAnterior(quint8 Atual);
quint8 PorteiroSeguinte(quint8 Atual);
// With a services board, door phones on extension index 2 or 3 have no lock
// or push-button settings.
bool PorteiroSemFechaduras(const TRProgramacoes& Edicao, quint8 Porteiro);
