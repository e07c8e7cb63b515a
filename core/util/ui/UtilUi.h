#pragma once
#include <QString>

class QLabel;
class QMenu;

// Loads a picture file into Imagem. A missing file leaves Imagem as it was;
// a file that is no valid picture leaves it empty.
void CarregaImagem(QLabel* Imagem, const QString& Arquivo);
// At least one printer is known; false on any error.
bool ExisteImpressora();
// The submenus of Menu (at any depth) are enabled only while they hold an
// enabled, visible item: a submenu that would open on nothing but disabled
// items is disabled itself. Answers whether Menu holds such an item.
bool HabilitaSubmenus(QMenu* Menu);
