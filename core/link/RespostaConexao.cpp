#include "RespostaConexao.h"

#include "core/state/Vek.h"
#include "programming/model/ModeloPabx.h"

namespace {

TRespostaConexao& ultima()
{
    static TRespostaConexao r;
    return r;
}

// The live record is the central state's field Pabx; while the central state
// has none, the answer is kept in UltimaConexao alone.
template <class V>
void aplica(V& vek, const TRespostaConexao& r)
{
    if constexpr (requires { vek.Pabx; }) {
        TRPabx& pabx = vek.Pabx;
        pabx.Programacoes.fbTipo = r.Modelo;
        pabx.fsVersaoSoftware = r.VersaoSoftware;
        pabx.fbVersao_software[0] = r.VersaoMaior;
        pabx.fbVersao_software[1] = r.VersaoMenor;
        pabx.fiBuildSoftware = r.Build;
        pabx.fiVersaoProgramacoes = r.VersaoProgramacoes;
        pabx.EstadoTerminal.Instalado = r.Instalado;
        ConfiguraModelo(r.Modelo, pabx);
    }
}

} // namespace

void AplicaConexao(const TRespostaConexao& Resposta)
{
    ultima() = Resposta;
    if (Vek)
        aplica(*Vek, Resposta);
}

const TRespostaConexao& UltimaConexao()
{
    return ultima();
}
