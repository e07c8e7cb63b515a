#pragma once
#include <functional>

// What the programming calls in the windows that own it: the editor and the
// per-extension window (their fill flag and buttons, the logical-numbering
// grid), the operator terminal's refresh and the help. Each owner fills its
// entries when it is created and empties them when it goes; an empty entry
// means the window is not there.
struct TGanchosProgramacao {
    // The editor fills its pages: nothing may be queued meanwhile.
    std::function<bool()> Preenchendo;
    // A packet was queued: the editor (or the per-extension window) enables
    // its send and preview buttons.
    std::function<void()> ProgramacaoArmazenada;
    // The working copy was changed from outside (the web screens): the
    // editor redraws its pages.
    std::function<void()> MostraProgramacoes;
    // Block 79 of a dump arrived: the editor redraws its logical numbering.
    std::function<void()> NumeracaoEscravosRecebida;
    // The operator terminal takes the live record again.
    std::function<void()> AtualizaTerminal;
    // Help topic by number.
    std::function<void(int Topico)> MostraAjuda;
};

extern TGanchosProgramacao GanchosProgramacao;
