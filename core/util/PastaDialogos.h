#pragma once
#include <QString>

// Where the program's file dialogs open: in the folder the user last chose a
// file in (during this run), at first in the data folder; never in the folder
// the program happened to be started from.
namespace PastaDialogos {
// The folder a dialog opens in, ending without '/'.
QString Inicial();
// The path a save dialog proposes for Sugerido: an absolute path is kept, a
// relative one ("pabx.pax") goes into the folder above.
QString Sugestao(const QString& Sugerido);
// Takes the folder of a file the user chose; nothing for an empty choice.
void Lembra(const QString& Arquivo);
// Forgets the choices (tests).
void Esquece();
}
