#pragma once

class TfrmComunicacao;

// Puts the live terminal together: the call tracking into the refresh chain,
// the live text export into the call log's services. Idempotent.
void InstalaTerminalAoVivo();
// The frames the terminal takes (extension, trunk and call states, caller
// numbers, tickets) into the link's router.
void RegistraQuadrosTerminal(TfrmComunicacao& Comunicacao);
// The handlers and the terminal's hooks into the communication object, and
// the voice-mail and trunk-seize timers, living as long as it does.
void LigaTerminalComunicacao(TfrmComunicacao& Comunicacao);
// The communication object given last to LigaTerminalComunicacao, while it lives.
TfrmComunicacao* ComunicacaoTerminal();
