#include "programming/commands/ProgFaixa.h"

#include "platform/ErrorGuard.h"

#include <algorithm>

const std::array<ComandoRamal, 30> ComandosFaixa = {
    ComandoRamal::Desvio,          ComandoRamal::Despertador,          ComandoRamal::TipoToque,
    ComandoRamal::Noturno,         ComandoRamal::Cadeado,              ComandoRamal::NaoPerturbe,
    ComandoRamal::Senha,           ComandoRamal::SenhaFech1,           ComandoRamal::SenhaFech2,
    ComandoRamal::CategoriaDiurna, ComandoRamal::CategoriaNoturna,     ComandoRamal::SubRotas,
    ComandoRamal::BloqueioPrefixosProg, ComandoRamal::BloqueioPrefixosPadrao, ComandoRamal::BloqueioCobrar,
    ComandoRamal::BloqueioCelular, ComandoRamal::RotaExecutiva,        ComandoRamal::HotLine,
    ComandoRamal::NumeroFlexivel,  ComandoRamal::ChefeSecretaria,      ComandoRamal::Camera,
    ComandoRamal::TempoFlash,      ComandoRamal::PermissaoCaptura,     ComandoRamal::PermissaoVideo,
    ComandoRamal::PermissaoDifusao, ComandoRamal::PermissaoVoiceMail,  ComandoRamal::PermissaoIntercalacao,
    ComandoRamal::PermissaoRecebeDifusao, ComandoRamal::MultiUsuario,  ComandoRamal::TipoTelefone,
};

void RealizaProgFaixa(TContextoComandos& C, const TComandosRamais& Ramais, quint16 Origem,
                      const std::array<bool, Pabx::Ramais>& Selecao, const std::function<void(int)>& Progresso)
{
    guard(QStringLiteral("Erro ao realizar a programação de faixa de todos ramais.\r\nErro: "), [&] {
        const int n = std::min<int>(C.Pabx.Programacoes.fwNumRamais, Pabx::Ramais);
        if (Origem >= Pabx::Ramais)
            return;
        // A copy of the source, so that copying it over itself changes nothing.
        const TRRamal origem = C.Edicao.Ramais[Origem];
        for (int i = 0; i < n; ++i) {
            if (Progresso)
                Progresso(i * 100 / n);
            if (!Selecao[i])
                continue;
            C.Edicao.Ramais[i] = origem;
            for (ComandoRamal comando : ComandosFaixa)
                Ramais.ProgramaRamal(C, comando, static_cast<quint16>(i));
        }
    });
}
