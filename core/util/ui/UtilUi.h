#pragma once
#include <QString>

class QLabel;
class QMenu;
class QWidget;

// Loads a picture file into Imagem. A missing file leaves Imagem as it was;
// a file that is no valid picture leaves it empty.
void CarregaImagem(QLabel* Imagem, const QString& Arquivo);
// At least one printer is known; false on any error.
bool ExisteImpressora();
// The submenus of Menu (at any depth) are enabled only while they hold an
// enabled, visible item: a submenu that would open on nothing but disabled
// items is disabled itself. Answers whether Menu holds such an item.
bool HabilitaSubmenus(QMenu* Menu);
// Cuts the line fields of Janela off from Janela's own handlers. A window
// calls it as it goes: a field losing the focus then (the program ending with
// the window open) would otherwise run a handler on what is already gone.
void DesligaCamposDaJanela(QWidget* Janela);
