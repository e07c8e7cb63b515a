#pragma once

// Fills the program core's messaging entries (core/app/ServicosMensagens.h):
// the settings of the messaging and of the station link. Its window, menu
// command and options page are registered by messaging/ui/RegistroMensagens.h;
// its frames and presence timer start with the link (LigacaoMensagens.h).
void RegistraServicosMensagens();
