#pragma once
#include <QString>
#include <functional>

struct TMensagem;

// The station link's own settings, edited with the link's in the
// communication window; the messaging keeps and saves them.
struct TConfigEstacao {
    QString IPServidor;
    bool IPDinamicoServidor = true;
    bool IPDinamicoLocal = false;
    int PortaShocket = 51;
};

// What the program's core calls in the station messaging (chat and presence
// between stations), and what the messaging's logic calls in its window. An
// empty entry means the messaging is not in the build.
struct TServicosMensagens {
    // Settings: read at start-up (throws VekError when they cannot be read),
    // written after the settings windows, written and freed at the end.
    std::function<void()> CarregaConfiguracoes;
    std::function<void()> GravaConfiguracoes;
    std::function<void()> SalvaConfiguracoes;
    // The settings of the station link (saved with GravaConfiguracoes).
    std::function<TConfigEstacao&()> ConfigEstacao;

    // The window, created by the program entry once the link is there.
    std::function<void()> CriaJanela;
    // The window's refreshes on the messaging model.
    std::function<void()> AtualizaClientes;
    std::function<void()> AtualizaCanais;
    std::function<void()> MostraMensagensCanal;
    // A message filed in the current channel, added at the end of the pane.
    std::function<void(const TMensagem&)> MostraMensagem;
    // A chat text arrived (not a notice): the window comes up when its
    // settings ask for it.
    std::function<void()> TrazJanela;
};
