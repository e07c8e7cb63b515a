#pragma once

class TfrmComunicacao;

// Gives the communication object what the programming handles: the dump and
// clock answers, the acknowledgements of a sending, the web change list.
void RegistraProgramacao(TfrmComunicacao& Form);
