#pragma once

class QWidget;

// The wait windows (splash, progress, waiting bar) are shown by callers that
// then work for seconds without returning to the event loop, so the window
// cannot paint itself when the display maps or uncovers it. Under X11 the
// window's picture is handed to the display server as its background: the
// server shows it as soon as the window is mapped and puts it back whenever
// the window is uncovered, with no help from the program. Elsewhere the
// window is repainted at once, as far as the platform allows.

// Shows Janela and puts its picture on screen before returning.
void MostraJanelaEspera(QWidget* Janela);
// Janela's contents changed (a text, a bar): the picture on screen follows.
void RepintaJanelaEspera(QWidget* Janela);
