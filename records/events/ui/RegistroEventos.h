#pragma once

class TfrmComunicacao;

// Fills the program core's entries for events, access control, scheduled
// actuations and the IoT feeds, and the hooks of the live terminal.
void RegistraServicosEventos();
// The event frames, the actuation check and the IoT poll of the
// communication object.
void LigaEventosComunicacao(TfrmComunicacao& Comunicacao);
