#pragma once

class TfrmComunicacao;

// Fills the program core's entries for events, access control, scheduled
// actuations and the IoT feeds, and the hooks of the live terminal.
void RegistraServicosEventos();
// The event frames of the communication object; the actuation check and the
// IoT poll, running as long as it does.
void LigaEventosComunicacao(TfrmComunicacao& Comunicacao);
