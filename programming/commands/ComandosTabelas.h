#pragma once
#include "programming/commands/ContextoComandos.h"

// The PBX's tables, always sent whole: a packet that clears the table, then
// one packet per entry in use, in table order; and the smart routes.
void EfeProgEncaminhamentoAutomatico(TContextoComandos& C, quint8 Web);
void EfeProgCallBack(TContextoComandos& C, quint8 Web);
void EfeProgAcionamentos(TContextoComandos& C, quint8 Web);
void EfeProgBloqueioPrefixos(TContextoComandos& C, quint8 Web);
void EfeProgBloqueioOperadoras(TContextoComandos& C, quint8 Web);
void EfeProgNumerosEspeciais(TContextoComandos& C, quint8 Web);
void EfeProgAtivacaoRotasInteligentes(TContextoComandos& C, quint8 Web);
void EfeProgRotasInteligentes(TContextoComandos& C, quint8 Web);
