#pragma once
#include <QString>
#include <functional>

// Notices about a state (the link's connection) come when they come, often
// while another box or a modal window (the logon) is open: each waits until
// nothing is open and then shows alone; a later notice of the same group
// replaces the one still waiting, so alerts never stack.
void AvisaQuandoLivre(const QString& Grupo, const QString& Texto);

// What tells that a box or modal window is open; the windows' application
// installs it (without it nothing is ever open, and a notice shows at once).
void DefineJanelaModalAberta(std::function<bool()> Aberta);
