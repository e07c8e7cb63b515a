#pragma once
#include "terminal/cctv/CFTV.h"
#include "terminal/cctv/ConfigCFTV.h"

#include <QApplication>
#include <QPointer>

// Opens a CCTV settings window, created on first use and kept, filled from
// the model each time.
template <class Janela>
void MostraJanelaCFTV(QPointer<Janela>& janela)
{
    if (!CFTV || !ConfigCFTV())
        return;
    if (!janela)
        janela = new Janela(*CFTV, *ConfigCFTV(), QApplication::activeWindow());
    janela->Recarrega();
    janela->exec();
    TAvisoCFTV::Instancia().Avisa();
}
