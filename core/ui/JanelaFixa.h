#pragma once

class QWidget;

// A fixed single border without border icons (no close box): the program
// closes these windows itself.
void FixaJanela(QWidget* janela);
// Centres a shown window on its screen.
void CentraJanela(QWidget* janela);
