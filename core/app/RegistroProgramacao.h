#pragma once

class TfrmComunicacao;

// The PBX programming's part of the program, when it is in the build: its
// services for the main window and the start-up, and its handlers on the link.
void RegistraServicosProgramacao();
void LigaProgramacao(TfrmComunicacao& Comunicacao);
