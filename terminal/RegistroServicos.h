#pragma once

// Fills the program core's terminal entries (core/app/ServicosTerminal.h):
// the call log (start-up, count, purge, end), the live terminal (mirror,
// calls in progress, frame handlers, door locks) and the calls-in-progress
// window. The other terminal windows are not built yet: their entries stay empty.
void RegistraServicosTerminal();
