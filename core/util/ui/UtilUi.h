#pragma once
#include <QString>

class QLabel;

// Loads a picture file into Imagem. A missing file leaves Imagem as it was;
// a file that is no valid picture leaves it empty.
void CarregaImagem(QLabel* Imagem, const QString& Arquivo);
// At least one printer is known; false on any error.
bool ExisteImpressora();
