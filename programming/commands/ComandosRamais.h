#pragma once
#include "programming/commands/ContextoComandos.h"

#include <functional>

// The extension, door-phone and private-code builders, as the copy and
// reprogramming plans call them. They live with the extension commands, which
// build on this library; whoever puts the two together fills these entries
// (an empty entry queues nothing).

// One extension setting, by its builder.
enum class ComandoRamal : quint8 {
    Desvio, Despertador, TipoToque, Noturno, Cadeado, NaoPerturbe, Senha, SenhaFech1, SenhaFech2,
    CategoriaDiurna, CategoriaNoturna, SubRotas, BloqueioPrefixosProg, BloqueioPrefixosPadrao, BloqueioCobrar,
    BloqueioCelular, RotaExecutiva, HotLine, NumeroFlexivel, ChefeSecretaria, Camera, TempoFlash,
    PermissaoCaptura, PermissaoVideo, PermissaoDifusao, PermissaoVoiceMail, PermissaoIntercalacao,
    PermissaoRecebeDifusao, PermissaoCaixaPostal, MultiUsuario, Usuario, TipoTelefone,
};

// One door-phone setting, by its builder.
enum class ComandoPorteiro : quint8 {
    Bloco, ModoFechadura1, ModoFechadura2, ModoBotoeira, TempoFechadura1, TempoFechadura2,
};

struct TComandosRamais {
    std::function<void(TContextoComandos&, ComandoRamal, quint16 Ramal, quint8 Web)> Ramal;
    std::function<void(TContextoComandos&, ComandoPorteiro, quint8 Porteiro, quint8 Web)> Porteiro;
    std::function<void(TContextoComandos&, quint8 Web)> CodigoParticular;

    void ProgramaRamal(TContextoComandos& C, ComandoRamal Comando, quint16 Indice) const
    {
        if (Ramal)
            Ramal(C, Comando, Indice, 0);
    }
    void ProgramaPorteiro(TContextoComandos& C, ComandoPorteiro Comando, quint8 Indice) const
    {
        if (Porteiro)
            Porteiro(C, Comando, Indice, 0);
    }
    void ProgramaCodigoParticular(TContextoComandos& C) const
    {
        if (CodigoParticular)
            CodigoParticular(C, 0);
    }
};
