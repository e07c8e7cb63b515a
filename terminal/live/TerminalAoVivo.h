#pragma once

struct TManipuladoresPabx;
class TfrmComunicacao;

// Puts the live terminal together: the call tracking into the refresh chain,
// the live text export into the call log's services. Idempotent.
void InstalaTerminalAoVivo();
// The terminal's frame handlers into a router's table.
void InstalaManipuladoresTerminal(TManipuladoresPabx& Manipuladores);
// The handlers and the terminal's hooks into the communication object, and
// the voice-mail and trunk-seize timers, living as long as it does.
void LigaTerminalComunicacao(TfrmComunicacao& Comunicacao);
