#pragma once
#include "terminal/cctv/CFTV.h"
#include "terminal/cctv/ConfigCFTV.h"

#include "core/users/Permissoes.h"

#include <QApplication>
#include <QPointer>

// Opens a CCTV settings window, created on first use and kept, filled from
// the model each time: right 1 to open it, right 1 action 1 to change anything.
template <class Janela>
void MostraJanelaCFTV(QPointer<Janela>& janela)
{
    if (!CFTV || !ConfigCFTV())
        return;
    if (!VerificaPermissao(DireitoConfiguracoes, AcaoAbrir))
        NegaAcao();
    if (!janela)
        janela = new Janela(*CFTV, *ConfigCFTV(), QApplication::activeWindow());
    janela->Recarrega();
    janela->DefinePodeAlterar(VerificaPermissao(DireitoConfiguracoes, AcaoAlterar));
    janela->exec();
    TAvisoCFTV::Instancia().Avisa();
}
