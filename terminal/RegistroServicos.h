#pragma once

// Fills the program core's terminal entries (core/app/ServicosTerminal.h) with
// what the call log can do: its start-up, its count, its purge and its end.
// The windows and the live terminal are not here, so their entries stay empty.
void RegistraServicosTerminal();
