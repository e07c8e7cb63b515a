/*
 * Gives a window dialog flags with a title and no border buttons, and centres a window on the
 * available area of its screen or the primary screen.
 */
#include "JanelaFixa.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void FixaJanela(QWidget* janela)
{
    janela->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                           | Qt::MSWindowsFixedSizeDialogHint);
}

void CentraJanela(QWidget* janela)
{
    const QScreen* tela = janela->screen() ? janela->screen() : QGuiApplication::primaryScreen();
    if (tela)
        janela->move(tela->availableGeometry().center() - janela->rect().center());
}
