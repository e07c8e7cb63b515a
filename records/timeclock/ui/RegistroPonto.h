#pragma once

class TfrmComunicacao;

// Fills the program core's entries for the time clock and hands it the punches.
void RegistraServicosPonto();
// The hourly absence check, running as long as the communication object.
void LigaPontoComunicacao(TfrmComunicacao& Comunicacao);
