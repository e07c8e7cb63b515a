#pragma once

class TfrmComunicacao;

// Fills the program core's entries for contacts (core/app/ServicosRegistros.h):
// the contact cache's start, reload and end, and the access-event lookup.
// The windows, events, time clock and reminders are not here, so their
// entries stay empty.
void RegistraServicosRegistros();
// The contacts' handlers on the link: the forwarding the PBX asks for a caller.
void LigaRegistrosComunicacao(TfrmComunicacao& Comunicacao);
