/*
 * Declares the builders for the alarm input's settings and for the interphone settings, plus the
 * upper limit of the alarm firing time. Every builder takes only the command context and the web
 * flag, so none of them is aimed at one extension or trunk.
 */
#pragma once
#include "programming/commands/ContextoComandos.h"

// The alarm input (code 25) and the interphones (code 146).
void EfeProgAlarmeAtivar(TContextoComandos& C, quint8 Web);
void EfeProgAlarmeSenha(TContextoComandos& C, quint8 Web);
void EfeProgAlarmeTempoRetardo(TContextoComandos& C, quint8 Web);
void EfeProgAlarmeNumero(TContextoComandos& C, quint8 Web);
void EfeProgAlarmeSilencioso(TContextoComandos& C, quint8 Web);
void EfeProgAlarmeAlertaGeral(TContextoComandos& C, quint8 Web);
void EfeProgAlarmeAtuadorExterno(TContextoComandos& C, quint8 Web);
void EfeProgAlarmeAtendedor(TContextoComandos& C, quint8 Web);
void EfeProgAlarmeAltaVoz(TContextoComandos& C, quint8 Web);
void EfeProgAlarmeTempoDisparo(TContextoComandos& C, quint8 Web);
void EfeProgAlarmeSensorNivelAlto(TContextoComandos& C, quint8 Web);
void EfeProgAlarmeSensibilidade(TContextoComandos& C, quint8 Web);

// The interphone builders have the same signature as the alarm builders, with no index, so each
// one covers a single PBX-wide setting.
void EfeProgInterfoneVolume(TContextoComandos& C, quint8 Web);
void EfeProgInterfoneAcionamento(TContextoComandos& C, quint8 Web);
void EfeProgInterfoneFechadura(TContextoComandos& C, quint8 Web);
void EfeProgInterfoneSenha1(TContextoComandos& C, quint8 Web);
void EfeProgInterfoneSenha2(TContextoComandos& C, quint8 Web);

// The firing time takes 0-30 minutes.
constexpr int TempoDisparoMaximo = 30;
