/*
 * Keeps the last connection answer in a static and, when the live record Vek exists, copies the
 * PBX's identity into it. The answer is kept even when there is no record, so UltimaConexao still
 * returns it.
 */
#include "RespostaConexao.h"

#include "core/state/Vek.h"
#include "pbx/ModeloPabx.h"

namespace {

TRespostaConexao& ultima()
{
    static TRespostaConexao r;
    return r;
}

// The PBX's identity goes into the live record.
void aplica(TVek& vek, const TRespostaConexao& r)
{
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
