/*
 * Bundles the extension, door-phone and private-code packet builders into one TComandosRamais
 * value. Ramal and Porteiro each turn an enum command into the matching EfeProgRamal or
 * EfeProgPorteiro call and pass the context, index and web flag on unchanged. CatalogoRamais hands
 * out both dispatchers together with EfeProgCodigoParticular. A caller therefore holds one table
 * and picks a builder by enum value, with no switch of its own.
 */
#include "programming/extcommands/CatalogoRamais.h"

#include "programming/extcommands/CodigoParticular.h"
#include "programming/extcommands/ProgsPorteiro.h"
#include "programming/extcommands/ProgsRamal.h"

namespace {

void Ramal(TContextoComandos& C, ComandoRamal Comando, quint16 R, quint8 Web)
{
    // An enum value without a case here leaves the switch and queues nothing, so each new
    // ComandoRamal member needs its own case line.
    switch (Comando) {
    case ComandoRamal::Desvio: EfeProgRamalDesvio(C, R, Web); break;
    case ComandoRamal::Despertador: EfeProgRamalDespertador(C, R, Web); break;
    case ComandoRamal::TipoToque: EfeProgRamalTipoToque(C, R, Web); break;
    case ComandoRamal::Noturno: EfeProgRamalNoturno(C, R, Web); break;
    case ComandoRamal::Cadeado: EfeProgRamalCadeado(C, R, Web); break;
    case ComandoRamal::NaoPerturbe: EfeProgRamalNaoPerturbe(C, R, Web); break;
    case ComandoRamal::Senha: EfeProgRamalSenha(C, R, Web); break;
    case ComandoRamal::SenhaFech1: EfeProgRamalSenhaFech1(C, R, Web); break;
    case ComandoRamal::SenhaFech2: EfeProgRamalSenhaFech2(C, R, Web); break;
    // Daytime and night categories share one builder; the literal 1 for CategoriaDiurna and 2 for
    // CategoriaNoturna is the only difference between the two calls.
    case ComandoRamal::CategoriaDiurna: EfeProgRamalCategoria(C, R, 1, Web); break;
    case ComandoRamal::CategoriaNoturna: EfeProgRamalCategoria(C, R, 2, Web); break;
    case ComandoRamal::SubRotas: EfeProgRamalSubRotas(C, R, Web); break;
    case ComandoRamal::BloqueioPrefixosProg: EfeProgRamalBloqueioPrefixosProg(C, R, Web); break;
    case ComandoRamal::BloqueioPrefixosPadrao: EfeProgRamalBloqueioPrefixosPadrao(C, R, Web); break;
    case ComandoRamal::BloqueioCobrar: EfeProgRamalBloqueioCobrar(C, R, Web); break;
    case ComandoRamal::BloqueioCelular: EfeProgRamalBloqueioCelular(C, R, Web); break;
    case ComandoRamal::RotaExecutiva: EfeProgRamalRotaExecutiva(C, R, Web); break;
    case ComandoRamal::HotLine: EfeProgRamalHotLine(C, R, Web); break;
    case ComandoRamal::NumeroFlexivel: EfeProgRamalNumeroFlexivel(C, R, Web); break;
    case ComandoRamal::ChefeSecretaria: EfeProgRamalChefeSecretaria(C, R, Web); break;
    case ComandoRamal::Camera: EfeProgRamalCamera(C, R, Web); break;
    case ComandoRamal::TempoFlash: EfeProgRamalTempoFlash(C, R, Web); break;
    case ComandoRamal::PermissaoCaptura: EfeProgRamalPermissaoCaptura(C, R, Web); break;
    case ComandoRamal::PermissaoVideo: EfeProgRamalPermissaoVideo(C, R, Web); break;
    case ComandoRamal::PermissaoDifusao: EfeProgRamalPermissaoDifusao(C, R, Web); break;
    case ComandoRamal::PermissaoVoiceMail: EfeProgRamalPermissaoVoiceMail(C, R, Web); break;
    case ComandoRamal::PermissaoIntercalacao: EfeProgRamalPermissaoIntercalacao(C, R, Web); break;
    case ComandoRamal::PermissaoRecebeDifusao: EfeProgRamalPermissaoRecebeDifusao(C, R, Web); break;
    case ComandoRamal::PermissaoCaixaPostal: EfeProgRamalPermissaoCaixaPostal(C, R, Web); break;
    case ComandoRamal::MultiUsuario: EfeProgRamalMultiUsuario(C, R, Web); break;
    case ComandoRamal::Usuario: EfeProgRamalUsuario(C, R, Web); break;
    case ComandoRamal::TipoTelefone: EfeProgRamalTipoTelefone(C, R, Web); break;
    }
}

// The door-phone index P is a byte, while the extension index R in Ramal is 16-bit; each matches
// the signatures of the builders it forwards to.
void Porteiro(TContextoComandos& C, ComandoPorteiro Comando, quint8 P, quint8 Web)
{
    // As in Ramal, a command without a case here is silently ignored.
    switch (Comando) {
    case ComandoPorteiro::Bloco: EfeProgPorteiroBloco(C, P, Web); break;
    case ComandoPorteiro::ModoFechadura1: EfeProgPorteiroModoFechadura1(C, P, Web); break;
    case ComandoPorteiro::ModoFechadura2: EfeProgPorteiroModoFechadura2(C, P, Web); break;
    case ComandoPorteiro::ModoBotoeira: EfeProgPorteiroModoBotoeira(C, P, Web); break;
    case ComandoPorteiro::TempoFechadura1: EfeProgPorteiroTempoFechadura1(C, P, Web); break;
    case ComandoPorteiro::TempoFechadura2: EfeProgPorteiroTempoFechadura2(C, P, Web); break;
    }
}

} // namespace

TComandosRamais CatalogoRamais()
{
    // The brace order must follow the member order of TComandosRamais: extension dispatcher,
    // door-phone dispatcher, then the private-code builder, which takes no index and so is passed
    // directly.
    return {Ramal, Porteiro, EfeProgCodigoParticular};
}
