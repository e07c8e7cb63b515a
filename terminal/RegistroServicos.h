#pragma once

// Fills the program core's terminal entries (core/app/ServicosTerminal.h):
// the call log (start-up, count, purge, end) and the live terminal (mirror,
// calls in progress, frame handlers, call recording, broadcast, door locks).
// Its windows are registered by terminal/ui/RegistroJanelas.h.
void RegistraServicosTerminal();
