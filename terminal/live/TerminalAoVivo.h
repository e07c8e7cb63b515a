#pragma once

class TRotasQuadros;
class TfrmComunicacao;

// Puts the live terminal together: the call tracking into the refresh chain,
// the live text export into the call log's services. Idempotent.
void InstalaTerminalAoVivo();
// The frames the terminal takes (extension, trunk and call states, caller
// numbers, tickets) into a router.
void RegistraQuadrosTerminal(TRotasQuadros& Rotas);
// The handlers and the terminal's hooks into the communication object, and
// the voice-mail and trunk-seize timers, living as long as it does.
void LigaTerminalComunicacao(TfrmComunicacao& Comunicacao);
