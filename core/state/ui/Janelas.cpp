/*
 * Reads Qt's application state to tell whether a window other than the main one is active, and
 * whether a modal window is showing.
 */
#include "Janelas.h"

#include <QApplication>
#include <QWidget>

bool OutraJanelaAtiva(const QWidget* Principal)
{
    if (QGuiApplication::applicationState() != Qt::ApplicationActive)
        return false;
    const QWidget* ativa = QApplication::activeWindow();
    if (!ativa || !Principal || ativa == Principal || !Principal->isVisible() || Principal->isMinimized())
        return false;
    return true;
}

bool ExisteJanelaModal()
{
    return QApplication::activeModalWidget() != nullptr;
}
