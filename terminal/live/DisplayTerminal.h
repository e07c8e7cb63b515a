#pragma once
#include <QString>
#include <QtGlobal>
#include <utility>

// The operator terminal's two display lines and six side lines, composed from
// the mirror (Qor). A step of the refresh chain.

// Recomposes Qor->Display (and the side lines first).
void MostraDisplayTerminal();
// Recomposes Qor->LinhasLaterais (clock, messages, calls, elapsed time, an
// empty line, cost); also every second from the terminal window.
void AtualizaRelogioTerminal();
// The two lines for the own state, as the table gives them (no waiting call).
std::pair<QString, QString> LinhasDisplay();
// "Difusão d de t(p%)", "Difusão Pausada(p%)", or empty.
QString MostraDifusao();
