#pragma once
#include "terminal/live/ContatoTerminal.h"

// Fills the program core's terminal entries (core/app/ServicosTerminal.h):
// the call log (start-up, count, purge, end), the live terminal (mirror,
// calls in progress, frame handlers, door locks), the operator terminal's
// windows and the incoming-call pop-up.
void RegistraServicosTerminal();
// The part of it that opens the terminal's windows: the terminal, the
// keypad, the incoming-call pop-up, the windows of the function keys and the
// contact of the current call.
void RegistraJanelasTerminal();

// The contact editor of the contacts subsystem; empty while it is not there.
TMostraContato EditorContatos();
