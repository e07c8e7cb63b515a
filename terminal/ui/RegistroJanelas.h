#pragma once
#include "terminal/live/ContatoTerminal.h"

// The terminal's windows into the program core's terminal entries
// (core/app/ServicosTerminal.h): the calls in progress, the call log, the
// operator terminal, the keypad, the incoming-call pop-up, the broadcast and
// volume windows, the windows of the function keys and the contact of the
// current call; the terminal's notices go to the main window's status bar.
void RegistraJanelasTerminal();

// After calls are stored (the call log's AtualizaVisoesChamadas): the calls
// window's list and count when it shows, else the count of the terminal's
// display; the billing window's list.
void AtualizaVisoesChamadasTerminal();

// The contact editor of the contacts subsystem; empty while it is not there.
TMostraContato EditorContatos();
TEditorOcupado EditorContatosOcupado();
