#pragma once
#include <QtGlobal>

class TBuffer;

// The router's handlers of the programming dump (0x91) and of the PBX's
// clock answer (0x82): they decode into the live record and the working
// copy and keep the receive progress of the central state.
void RecebeProgramacoes(TBuffer& Buffer);
// Dump blocks that reached RecebeProgramacoes (whole: a damaged frame never
// does) since the program started.
quint64 BlocosDumpRecebidos();
void RecebeRelogio(TBuffer& Buffer);
// The step of a block for the PBX in use; with Codigo 254 the steps of a
// whole dump.
int CalculaPassoRecebimento(quint8 Codigo, int Indice);
