#pragma once

class QWidget;

// The user works in another window of the program: false when the program is
// not the active application, or when the main window is the active one, is
// hidden or minimised; otherwise true when a window of the program is active.
bool OutraJanelaAtiva(const QWidget* Principal);
// Some window of the program is being shown modally.
bool ExisteJanelaModal();
