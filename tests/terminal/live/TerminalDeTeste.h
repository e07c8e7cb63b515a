#pragma once
// The live terminal on settings of its own, over a PBX of the given model,
// trunks and extensions that the test may adjust before the terminal starts.
#include "core/state/Vek.h"
#include "pbx/ModeloPabx.h"
#include "programming/ProgramacoesEdicao.h"
#include "terminal/live/Qor.h"
#include "terminal/live/TerminalAoVivo.h"

#include <functional>
#include <memory>

class TerminalDeTeste {
public:
    TerminalDeTeste(const QString& Ini, quint8 Modelo, int Troncos, int Ramais,
                    const std::function<void(TVek&)>& Ajusta = {})
        : vek_(std::make_unique<VekScope>(Ini))
    {
        TVek& v = **vek_;
        v.Codigo = 0x21;
        IniciaProgramacao(v.Pabx, Modelo);
        v.Pabx.Programacoes.fbNumTroncos = quint8(Troncos);
        v.Pabx.Programacoes.fwNumRamais = quint16(Ramais);
        if (Ajusta)
            Ajusta(v);
        ProgramacoesEdicao = v.Pabx.Programacoes;
        InstalaTerminalAoVivo();
        IniciaTerminal();
        AtualizaTerminal();
    }
    ~TerminalDeTeste()
    {
        LiberaTerminal();
        ProgramacoesEdicao = TRProgramacoes{};
    }
    TerminalDeTeste(const TerminalDeTeste&) = delete;
    TerminalDeTeste& operator=(const TerminalDeTeste&) = delete;

private:
    std::unique_ptr<VekScope> vek_;
};
