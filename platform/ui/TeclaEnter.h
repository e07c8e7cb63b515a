#pragma once

// Enter in the program's windows. Qt makes every push button of a dialog
// "auto-default": Enter in a field clicks the button focused last, or the
// first one. Here no push button of the program's windows is auto-default:
// Enter in a field does what the field does with it, and presses a button only
// where the window made that button its default (QPushButton::setDefault).
// Enter on a focused button of a dialog still clicks it. Qt's own dialogs
// (message boxes, file and font dialogs) keep their buttons as Qt has them.
//
// Installed on every application object of a program that links the windows
// (tests too), so that each window behaves in tests as in the program.
void InstalaTeclaEnter();
