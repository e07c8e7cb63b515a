/*
 * Resends the PBX configuration from the working copy in three ways: every setting, only the
 * settings that differ from the model's defaults, or the items a user ticks in a list. All three
 * walk the same tables of comparator and builder pairs, covering general settings, alarm, trunks,
 * tables, SD card, door phones and extension fields. A setting added to one of these tables is
 * therefore compared, listed and queued together. The defaults come from a fresh TRPabx
 * initialised for the working copy's model. Each plan queues in a fixed order, capacity first and
 * extensions last, under one guard with a shared failure text.
 */
#include "programming/commands/Reprogramacao.h"

#include "platform/ErrorGuard.h"
#include "programming/commands/Capacidade.h"
#include "programming/commands/ComandosAcessorios.h"
#include "programming/commands/ComandosAlarme.h"
#include "programming/commands/ComandosGerais.h"
#include "programming/commands/ComandosGrupo.h"
#include "programming/commands/ComandosTabelas.h"
#include "programming/commands/ComandosTronco.h"
#include "programming/commands/ComandosVideo.h"
#include "programming/commands/ProgramacoesEspeciais.h"
#include "pbx/ModeloPabx.h"

#include <algorithm>
#include <memory>

namespace {
using Construtor = void (*)(TContextoComandos&, quint8);
using Comparador = bool (*)(const TRProgramacoes&, const TRProgramacoes&);

const QString Falha = QStringLiteral("Erro ao realizar reprogramação da central.\r\nErro: ");

// The defaults of the working copy's model.
std::unique_ptr<TRPabx> Padrao(const TRProgramacoes& Edicao)
{
    // A new record is built on every call and initialised for the working copy's model byte.
    // Changing the model in the working copy therefore changes what counts as differing.
    auto padrao = std::make_unique<TRPabx>();
    IniciaProgramacao(*padrao, Edicao.fbTipo);
    return padrao;
}

bool SemCapacidade(quint8 Modelo)
{
    // Model 0x10 and the plug-and-play models get no capacity packet in any plan.
    return Modelo == 0x10 || ModeloPlugAndPlay(Modelo);
}

void Capacidade(TContextoComandos& C)
{
    // Every plan comes through here, so "everything" also skips capacity for those models.
    if (!SemCapacidade(C.Edicao.fbTipo))
        EfeProgGeralCapacidade(C, {});
}

bool DifereCapacidade(const TRProgramacoes& e, const TRProgramacoes& p)
{
    // Capacity is judged only on the trunk count and the extension count.
    return e.fbNumTroncos != p.fbNumTroncos || e.fwNumRamais != p.fwNumRamais;
}

// Items 1-15: the general settings, in the order every plan queues them.
struct Geral {
    // Receives the working copy first and the defaults second.
    Comparador difere;
    void (*programa)(TContextoComandos&);
};

// Entry k is selection item k + 1 and the legend LegendaReprog(k + 1). The order must stay aligned
// with Legendas entries 1-15 and with the item mapping in RefazProgPabxSelecionadas.
const Geral Gerais[15] = {
    {[](auto& e, auto& p) { return e.fbPerfil != p.fbPerfil; }, [](TContextoComandos& C) { EfeProgGeralPerfilCentral(C, 0); }},
    {[](auto& e, auto& p) { return e.fwSenha != p.fwSenha; }, [](TContextoComandos& C) { EfeProgGeralSenha(C, 0); }},
    {[](auto& e, auto& p) { return e.fwAtendedor != p.fwAtendedor || e.fwAtendedorNoturno != p.fwAtendedorNoturno; },
     [](TContextoComandos& C) {
         // Both the day and the night packet are queued whenever either attendant differs.
         EfeProgGeralAtendedor(C, 1, 0);
         EfeProgGeralAtendedor(C, 2, 0);
     }},
    {[](auto& e, auto& p) { return e.fwProgramador != p.fwProgramador; },
     [](TContextoComandos& C) { EfeProgGeralRamalProgramador(C, 0); }},
    {[](auto& e, auto& p) {
         // The four billing flags are compared separately but sent as one packet.
         return e.foEfetuadas != p.foEfetuadas || e.foRecebidas != p.foRecebidas || e.foInternas != p.foInternas ||
                e.foEspeciais != p.foEspeciais;
     },
     [](TContextoComandos& C) { EfeProgGeralBilhetagem(C, 0); }},
    {[](auto& e, auto& p) { return e.fbMusica != p.fbMusica; }, [](TContextoComandos& C) { EfeProgGeralMusica(C, 0); }},
    {[](auto& e, auto& p) { return e.fwTempoLoop != p.fwTempoLoop; },
     [](TContextoComandos& C) { EfeProgGeralTempoLoop(C, 0); }},
    {[](auto& e, auto& p) { return e.fwSenhaTco != p.fwSenhaTco; },
     [](TContextoComandos& C) { EfeProgGeralSenhaExterna(C, 0); }},
    {[](auto& e, auto& p) { return e.fwTempoLigacaoRemota != p.fwTempoLigacaoRemota; },
     [](TContextoComandos& C) { EfeProgGeralTempoLigacaoRemota(C, 0); }},
    {[](auto& e, auto& p) { return e.fwTempoInterface != p.fwTempoInterface; },
     [](TContextoComandos& C) { EfeProgGeralTempoInterface(C, 0); }},
    {[](auto& e, auto& p) { return e.fwRamalSindico != p.fwRamalSindico; },
     [](TContextoComandos& C) { EfeProgGeralRamalSindico(C, 0); }},
    {[](auto& e, auto& p) {
         return e.fbTipoNoturno != p.fbTipoNoturno || e.fbHoraInicial != p.fbHoraInicial ||
                e.fbMinInicial != p.fbMinInicial || e.fbHoraFinal != p.fbHoraFinal || e.fbMinFinal != p.fbMinFinal;
     },
     [](TContextoComandos& C) { EfeProgGeralNoturnoAutomatico(C, 0); }},
    {[](auto& e, auto& p) { return e.fwFlashExterno != p.fwFlashExterno; },
     [](TContextoComandos& C) { EfeProgGeralFlashExterno(C, 0); }},
    {[](auto& e, auto& p) { return e.fbEnlacesExterno != p.fbEnlacesExterno; },
     [](TContextoComandos& C) { EfeProgGeralEnlaces(C, 0); }},
    {[](auto& e, auto& p) { return e.fsSigameExterno != p.fsSigameExterno; },
     [](TContextoComandos& C) { EfeProgGeralSigameExterno(C, 0); }},
};

// The alarm settings, field and builder, in the plans' order.
struct Alarme {
    Comparador difere;
    Construtor programa;
};
// Written as !(==), so each field only needs an equality operator.
#define VEK_ALARME(campo, construtor) \
    {[](auto& e, auto& p) { return !(e.Alarme.campo == p.Alarme.campo); }, construtor}
// This is the queuing order in each plan. Together the twelve entries form selection item 16,
// which queues all of them.
const Alarme Alarmes[12] = {
    VEK_ALARME(foAtiva, EfeProgAlarmeAtivar),
    VEK_ALARME(fwSenha, EfeProgAlarmeSenha),
    VEK_ALARME(fwTempoRetardo, EfeProgAlarmeTempoRetardo),
    VEK_ALARME(fsNumero, EfeProgAlarmeNumero),
    VEK_ALARME(foSilencioso, EfeProgAlarmeSilencioso),
    VEK_ALARME(foGeral, EfeProgAlarmeAlertaGeral),
    VEK_ALARME(foExterno, EfeProgAlarmeAtuadorExterno),
    VEK_ALARME(foAtendedor, EfeProgAlarmeAtendedor),
    VEK_ALARME(foAltaVoz, EfeProgAlarmeAltaVoz),
    VEK_ALARME(fwTempoDisparo, EfeProgAlarmeTempoDisparo),
    VEK_ALARME(foSensorNivelAlto, EfeProgAlarmeSensorNivelAlto),
    VEK_ALARME(fbSensibilidade, EfeProgAlarmeSensibilidade),
};
#undef VEK_ALARME

// The trunk settings, in the plans' order.
using ConstrutorTronco = void (*)(TContextoComandos&, quint8, quint8);
using ComparadorTronco = bool (*)(const TRTronco&, const TRTronco&);
struct Tronco {
    ComparadorTronco difere;
    ConstrutorTronco programa;
};
// Each builder also takes the trunk index. The first entry compares four fields that travel in one
// category packet.
const Tronco Troncos[9] = {
    {[](auto& e, auto& p) {
         return e.fbBloqueado != p.fbBloqueado || e.fbSainte != p.fbSainte || e.fbEntrante != p.fbEntrante ||
                e.fbRotaExecutiva != p.fbRotaExecutiva;
     },
     EfeProgTroncoCategoria},
    {[](auto& e, auto& p) { return e.fbMultifrequencial != p.fbMultifrequencial; }, EfeProgTroncoMultifrequencial},
    {[](auto& e, auto& p) { return e.fbBloqueioCobrar != p.fbBloqueioCobrar; }, EfeProgTroncoBloqueioCobrar},
    {[](auto& e, auto& p) { return e.fbAtendimentoAutomatico != p.fbAtendimentoAutomatico; },
     EfeProgTroncoAtendimentoAutomatico},
    {[](auto& e, auto& p) { return e.foSecretariaElet != p.foSecretariaElet; }, EfeProgTroncoSecretariaEletronica},
    {[](auto& e, auto& p) { return e.fbIdentificadorChamada != p.fbIdentificadorChamada; },
     EfeProgTroncoIdentificadorDTMF},
    {[](auto& e, auto& p) { return e.foIdentificadorFSK != p.foIdentificadorFSK; }, EfeProgTroncoIdentificadorFSK},
    {[](auto& e, auto& p) { return e.fbSensorInversao != p.fbSensorInversao; }, EfeProgTroncoSensorInversao},
    {[](auto& e, auto& p) { return e.fbTipoToque != p.fbTipoToque; }, EfeProgTroncoTipoToque},
};

int TroncosVivos(const TContextoComandos& C)
{
    // A working copy with no trunks queues none at all. Otherwise the count is the live record's,
    // capped at Pabx::Troncos.
    return C.Edicao.fbNumTroncos == 0 ? 0 : std::min<int>(C.Pabx.Programacoes.fbNumTroncos, Pabx::Troncos);
}

int Grupos(const TContextoComandos& C)
{
    // The live maximum group count, capped at Pabx::GruposUsados.
    return std::min<int>(C.Pabx.fbNumMaxGrupos, Pabx::GruposUsados);
}

bool DifereTransbordo(const TRProgramacoes& e, const TRProgramacoes& p)
{
    // Only entry 0 of the extension array and of the queue array is compared. When either differs,
    // all four overflow packets are queued.
    return e.fwRamal[0] != p.fwRamal[0] || e.fwFila[0] != p.fwFila[0];
}

void Transbordos(TContextoComandos& C)
{
    EfeProgTransbordoToques(C, 0);
    EfeProgTransbordoBip(C, 0);
    // Both queues are sent together with all trunks.
    EfeProgTransbordoFila(C, FilaTransbordo::Troncos, FilaTransbordo::TodosTroncos, 0);
    EfeProgTransbordoFila(C, FilaTransbordo::PorteiroInterface, FilaTransbordo::TodosTroncos, 0);
}

void Video(TContextoComandos& C)
{
    EfeProgVideoNumeroPlacas(C, 0);
    EfeProgVideoNumeroSaidas(C, 0);
    EfeProgVideoTempoAmostragem(C, 0);
    EfeProgVideoTempoChaveamento(C, 0);
    // Camera::Todas covers every camera in a single call of each builder.
    EfeProgVideoCamerasAtivadas(C, Camera::Todas, 0);
    EfeProgVideoRamaisCameras(C, Camera::Todas, 0);
}

// Items 23-28: the tables, judged by their first entry.
struct Tabela {
    Comparador difere;
    Construtor programa;   // null: the private codes
};
// Entry k is selection item 23 + k and the legend with the same index.
const Tabela Tabelas[6] = {
    {[](auto& e, auto& p) { return e.fwEncARamal[0] != p.fwEncARamal[0]; }, EfeProgEncaminhamentoAutomatico},
    {[](auto& e, auto& p) { return e.fbCallTipo[0] != p.fbCallTipo[0]; }, EfeProgCallBack},
    {[](auto& e, auto& p) { return e.fbOperadoraBloqueada[0] != p.fbOperadoraBloqueada[0]; }, EfeProgBloqueioOperadoras},
    {[](auto& e, auto& p) { return e.fsNumerosEspeciais[0] != p.fsNumerosEspeciais[0]; }, EfeProgNumerosEspeciais},
    {[](auto& e, auto& p) { return e.fsPrefixos[0] != p.fsPrefixos[0]; }, EfeProgBloqueioPrefixos},
    {[](auto& e, auto& p) { return !(e.Usuarios[0] == p.Usuarios[0]); }, nullptr},
};

void ProgramaTabela(TContextoComandos& C, const TComandosRamais& R, const Tabela& t)
{
    // The last table has no builder of its own, so its packets go through TComandosRamais.
    if (t.programa)
        t.programa(C, 0);
    else
        R.ProgramaCodigoParticular(C);
}

// The order matches DifereInterfone's k: volume, actuation, then schedules 0-2.
const Construtor Interfones[5] = {EfeProgInterfoneVolume, EfeProgInterfoneAcionamento, EfeProgInterfoneFechadura,
                                  EfeProgInterfoneSenha1, EfeProgInterfoneSenha2};

bool DifereInterfone(const TRProgramacoes& e, const TRProgramacoes& p, int k)
{
    switch (k) {
    case 0: return e.fbVolumeToque != p.fbVolumeToque;
    case 1: return e.fbAcionamento != p.fbAcionamento;
    // For k of 2-4, schedules 0-2 are compared as whole records.
    default: return !(e.Horarios[k - 2] == p.Horarios[k - 2]);
    }
}

// Whether the actuation table differs: the table itself is compared.
bool DifereAcionamentos(const TRProgramacoes& e, const TRProgramacoes& p)
{
    return e.Acionamentos != p.Acionamentos;
}

struct SDCard {
    Comparador difere;
    Construtor programa;
};
// This is the queuing order. Together the six entries form selection item 33.
const SDCard SDCards[6] = {
    {[](auto& e, auto& p) { return e.fbSecretariaEletronica != p.fbSecretariaEletronica; }, EfeProgSDCardSecretaria},
    {[](auto& e, auto& p) { return e.fbNumToquesSecretaria != p.fbNumToquesSecretaria; },
     EfeProgSDCardToquesSecretaria},
    {[](auto& e, auto& p) { return e.fbCaixaPostal != p.fbCaixaPostal; }, EfeProgSDCardCaixaPostal},
    {[](auto& e, auto& p) { return e.fbNumToquesCaixaPostal != p.fbNumToquesCaixaPostal; },
     EfeProgSDCardToquesCaixaPostal},
    {[](auto& e, auto& p) { return e.foUnificarSecretariaCaixa != p.foUnificarSecretariaCaixa; }, EfeProgSDCardUnificar},
    {[](auto& e, auto& p) { return e.foAltaVozSecretaria != p.foAltaVozSecretaria; }, EfeProgSDCardSecretariaAltaVoz},
};

// Door-phone settings.
bool DiferePorteiro(const TRPorteiro& e, const TRPorteiro& p, ComandoPorteiro k)
{
    switch (k) {
    case ComandoPorteiro::Bloco: return e.fbBloco != p.fbBloco;
    case ComandoPorteiro::ModoFechadura1: return e.fbFech1 != p.fbFech1;
    case ComandoPorteiro::ModoFechadura2: return e.fbFech2 != p.fbFech2;
    case ComandoPorteiro::ModoBotoeira: return e.fbBotoeira != p.fbBotoeira;
    case ComandoPorteiro::TempoFechadura1: return e.fwTempoFech1 != p.fwTempoFech1;
    case ComandoPorteiro::TempoFechadura2: return e.fwTempoFech2 != p.fwTempoFech2;
    }
    // A value outside the six cases counts as no difference.
    return false;
}
// Every door phone gets these six builders in this order.
constexpr ComandoPorteiro ComandosPorteiro[6] = {ComandoPorteiro::Bloco,          ComandoPorteiro::ModoFechadura1,
                                                 ComandoPorteiro::ModoFechadura2, ComandoPorteiro::ModoBotoeira,
                                                 ComandoPorteiro::TempoFechadura1, ComandoPorteiro::TempoFechadura2};

// The extension settings that "changes" compares, with their builders.
struct CampoRamal {
    bool (*difere)(const TRRamal&, const TRRamal&);
    ComandoRamal comando;
};
#define VEK_RAMAL(campo, comando) {[](auto& e, auto& p) { return e.campo != p.campo; }, ComandoRamal::comando}
// These entries match the first nine of ComandosTudoRamal, in the same order. The selection's
// special item queues that prefix, so the two lists must stay aligned.
const CampoRamal CamposEspeciais[9] = {
    VEK_RAMAL(fbTipoDesvio, Desvio),   VEK_RAMAL(fbTipoDespertador, Despertador), VEK_RAMAL(fbTipoToque, TipoToque),
    VEK_RAMAL(fbNoturno, Noturno),     VEK_RAMAL(fbCadeado, Cadeado),           VEK_RAMAL(fbNaoPerturbe, NaoPerturbe),
    VEK_RAMAL(fwSenha, Senha),         VEK_RAMAL(fwSenhaFech1, SenhaFech1),      VEK_RAMAL(fwSenhaFech2, SenhaFech2),
};
// The "changes" plan compares and queues these one by one, after the special fields.
const CampoRamal CamposRamal[] = {
    VEK_RAMAL(fbDdi, CategoriaDiurna),
    VEK_RAMAL(fbDdiN, CategoriaNoturna),
    VEK_RAMAL(fbSubRotas, SubRotas),
    VEK_RAMAL(fbBloqueioPrefixoProg, BloqueioPrefixosProg),
    VEK_RAMAL(fbBloqueioPrefixoPadrao, BloqueioPrefixosPadrao),
    VEK_RAMAL(fbCobrar, BloqueioCobrar),
    VEK_RAMAL(fbCelular, BloqueioCelular),
    VEK_RAMAL(fbRotaExecutiva, RotaExecutiva),
    VEK_RAMAL(fbTipoHotLine, HotLine),
    VEK_RAMAL(fwChefeSecretaria, ChefeSecretaria),
    VEK_RAMAL(fbCamera, Camera),
    VEK_RAMAL(fwTempoFlash, TempoFlash),
    VEK_RAMAL(foCaptura, PermissaoCaptura),
    VEK_RAMAL(foVideo, PermissaoVideo),
    VEK_RAMAL(foDifusao, PermissaoDifusao),
    VEK_RAMAL(foVoiceMail, PermissaoVoiceMail),
    VEK_RAMAL(foIntercalacao, PermissaoIntercalacao),
    VEK_RAMAL(foRecebeDifusao, PermissaoRecebeDifusao),
    VEK_RAMAL(foCaixaPostal, PermissaoCaixaPostal),
};
#undef VEK_RAMAL

bool DifereTelefone(const TRRamal& e, const TRRamal& p)
{
    // Changes to any of these eight fields queue the single TipoTelefone builder.
    return e.fbBina != p.fbBina || e.fbBinaZumo != p.fbBinaZumo || e.fbInternet != p.fbInternet || e.fbFax != p.fbFax ||
           e.fbModem != p.fbModem || e.fbSensorNF != p.fbSensorNF || e.fbSensorNA != p.fbSensorNA ||
           e.foAlarme != p.foAlarme;
}

// The extension's settings of "everything" and of the selection's "Ramal"
// item, in order (the special ones apart).
constexpr ComandoRamal ComandosTudoRamal[] = {
    ComandoRamal::Desvio, ComandoRamal::Despertador, ComandoRamal::TipoToque, ComandoRamal::Noturno,
    ComandoRamal::Cadeado, ComandoRamal::NaoPerturbe, ComandoRamal::Senha, ComandoRamal::SenhaFech1,
    ComandoRamal::SenhaFech2, ComandoRamal::CategoriaDiurna, ComandoRamal::CategoriaNoturna, ComandoRamal::SubRotas,
    ComandoRamal::BloqueioPrefixosProg, ComandoRamal::BloqueioPrefixosPadrao, ComandoRamal::BloqueioCobrar,
    ComandoRamal::BloqueioCelular, ComandoRamal::RotaExecutiva, ComandoRamal::HotLine, ComandoRamal::NumeroFlexivel,
    ComandoRamal::ChefeSecretaria, ComandoRamal::Camera, ComandoRamal::TempoFlash, ComandoRamal::PermissaoCaptura,
    ComandoRamal::PermissaoVideo, ComandoRamal::PermissaoDifusao, ComandoRamal::PermissaoVoiceMail,
    ComandoRamal::PermissaoIntercalacao, ComandoRamal::PermissaoRecebeDifusao, ComandoRamal::MultiUsuario,
    ComandoRamal::Usuario, ComandoRamal::TipoTelefone,
};
// The selection's "Ramal" item queues these 21 builders in this order, with SubRotas last.
constexpr ComandoRamal ComandosItemRamal[] = {
    ComandoRamal::CategoriaDiurna, ComandoRamal::CategoriaNoturna, ComandoRamal::BloqueioPrefixosProg,
    ComandoRamal::BloqueioPrefixosPadrao, ComandoRamal::BloqueioCobrar, ComandoRamal::BloqueioCelular,
    ComandoRamal::RotaExecutiva, ComandoRamal::HotLine, ComandoRamal::ChefeSecretaria, ComandoRamal::Camera,
    ComandoRamal::TempoFlash, ComandoRamal::PermissaoCaptura, ComandoRamal::PermissaoVideo,
    ComandoRamal::PermissaoDifusao, ComandoRamal::PermissaoVoiceMail, ComandoRamal::PermissaoIntercalacao,
    ComandoRamal::PermissaoRecebeDifusao, ComandoRamal::MultiUsuario, ComandoRamal::Usuario,
    ComandoRamal::TipoTelefone, ComandoRamal::SubRotas,
};

bool DifereItemRamal(const TRRamal& e, const TRRamal& p)
{
    // Sub-routes are compared only on their first four entries. fbBloqueioFechaduras and
    // fbCodUsuario also count here, although CamposRamal does not hold them.
    if (e.fbDdi != p.fbDdi || e.fbDdiN != p.fbDdiN || e.fbBloqueioFechaduras != p.fbBloqueioFechaduras ||
        e.fbCodUsuario != p.fbCodUsuario || DifereTelefone(e, p) ||
        !std::equal(e.fbSubRotas.begin(), e.fbSubRotas.begin() + 4, p.fbSubRotas.begin()))
        return true;
    // Fields already compared above are skipped here, and PermissaoCaixaPostal is left to the
    // final line.
    for (const CampoRamal& c : CamposRamal)
        if (c.comando != ComandoRamal::CategoriaDiurna && c.comando != ComandoRamal::CategoriaNoturna &&
            c.comando != ComandoRamal::SubRotas && c.comando != ComandoRamal::PermissaoCaixaPostal &&
            c.difere(e, p))
            return true;
    return e.foCaixaPostal != p.foCaixaPostal;
}

bool DifereEspecialRamal(const TRRamal& e, const TRRamal& p)
{
    // Stops at the first special field that differs.
    return std::any_of(std::begin(CamposEspeciais), std::end(CamposEspeciais),
                       [&](const CampoRamal& c) { return c.difere(e, p); });
}

void ProgramaComandos(TContextoComandos& C, const TComandosRamais& R, quint16 Ramal, const ComandoRamal* Inicio,
                      const ComandoRamal* Fim)
{
    // Walks the half-open range [Inicio, Fim) and queues each builder for this one extension.
    for (const ComandoRamal* c = Inicio; c != Fim; ++c)
        R.ProgramaRamal(C, *c, Ramal);
}
}

void ReprogramaAlteracoes(TContextoComandos& C, const TComandosRamais& R)
{
    guard(Falha, [&] {
        // The defaults are rebuilt on every call, so they follow the working copy's current model.
        const auto padrao = Padrao(C.Edicao);
        const TRProgramacoes& p = padrao->Programacoes;
        const TRProgramacoes& e = C.Edicao;
        // Capacity goes first, so the new trunk and extension counts are queued before any
        // per-trunk or per-extension packet.
        if (DifereCapacidade(e, p))
            Capacidade(C);
        for (const Geral& g : Gerais)
            if (g.difere(e, p))
                g.programa(C);
        for (const Alarme& a : Alarmes)
            if (a.difere(e, p))
                a.programa(C, 0);
        // Trunk settings are compared index by index, each trunk against its own default.
        for (int t = 0; t < TroncosVivos(C); ++t)
            for (const Tronco& k : Troncos)
                if (k.difere(e.Troncos[t], p.Troncos[t]))
                    k.programa(C, static_cast<quint8>(t), 0);
        if (e.foAtiva != p.foAtiva)
            EfeProgRotasInteligentes(C, 0);
        // Groups are compared only by their type.
        for (int g = 0; g < Grupos(C); ++g)
            if (e.Grupos[g].fbTipo != p.Grupos[g].fbTipo)
                EfeProgGrupo(C, static_cast<quint8>(g), 0);
        if (DifereTransbordo(e, p))
            Transbordos(C);
        if (e.fbNumPlacaVoz != p.fbNumPlacaVoz)
            EfeProgPlacaVoz(C, 0);
        if (e.fbNumPlacaExtEnlaces != p.fbNumPlacaExtEnlaces)
            EfeProgPlacaExtensoraEnlaces(C, 0);
        if (e.fbNumPlacaInversao != p.fbNumPlacaInversao)
            EfeProgPlacaInversao(C, 0);
        // A working copy with no video boards queues no video packets, even when the defaults have
        // some.
        if (e.fbNumPlacas != 0 && e.fbNumPlacas != p.fbNumPlacas)
            Video(C);
        for (const Tabela& t : Tabelas)
            if (t.difere(e, p))
                ProgramaTabela(C, R, t);
        for (int k = 0; k < 5; ++k)
            if (DifereInterfone(e, p, k))
                Interfones[k](C, 0);
        if (DifereAcionamentos(e, p))
            EfeProgAcionamentos(C, 0);
        for (const SDCard& s : SDCards)
            if (s.difere(e, p))
                s.programa(C, 0);
        // Each special item is sent alone with web flag 0, so the live record is not copied here.
        for (int i = 0; i < Pabx::ProgsEspeciais; ++i)
            if (e.foProgsEspeciais[i] != p.foProgsEspeciais[i])
                EfeProgEspecial99(C, static_cast<quint8>(i), 0);
        for (int i = 0; i < Pabx::ProgsEspeciais98; ++i)
            if (e.fwProgsEspeciais98[i] != p.fwProgsEspeciais98[i])
                EfeProgEspecial98(C, static_cast<quint8>(i), 0);
        // Every door phone up to Pabx::PorteirosUsados is compared, with no live count involved.
        for (int d = 0; d < Pabx::PorteirosUsados; ++d)
            for (ComandoPorteiro k : ComandosPorteiro)
                if (DiferePorteiro(e.Porteiros[d], p.Porteiros[d], k))
                    R.ProgramaPorteiro(C, k, static_cast<quint8>(d));
        // The extension count here comes from the working copy, capped at Pabx::Ramais.
        const int ramais = std::min<int>(e.fwNumRamais, Pabx::Ramais);
        // All flexible numbers are queued before any other extension setting.
        for (int r = 0; r < ramais; ++r)
            if (e.fsNumeracao[r] != p.fsNumeracao[r])
                R.ProgramaRamal(C, ComandoRamal::NumeroFlexivel, static_cast<quint16>(r));
        for (int r = 0; r < ramais; ++r) {
            const TRRamal& er = e.Ramais[r];
            const TRRamal& pr = p.Ramais[r];
            const auto i = static_cast<quint16>(r);
            // For each extension, the special fields are queued first and the other fields after
            // them, in table order.
            for (const CampoRamal& c : CamposEspeciais)
                if (c.difere(er, pr))
                    R.ProgramaRamal(C, c.comando, i);
            for (const CampoRamal& c : CamposRamal)
                if (c.difere(er, pr))
                    R.ProgramaRamal(C, c.comando, i);
            // A changed user code queues both the multi-user and the user builder, in that order.
            if (er.fbCodUsuario != pr.fbCodUsuario) {
                R.ProgramaRamal(C, ComandoRamal::MultiUsuario, i);
                R.ProgramaRamal(C, ComandoRamal::Usuario, i);
            }
            if (DifereTelefone(er, pr))
                R.ProgramaRamal(C, ComandoRamal::TipoTelefone, i);
        }
    });
}

void ReprogramaTudo(TContextoComandos& C, const TComandosRamais& R)
{
    guard(Falha, [&] {
        // Every builder runs without comparison, in the same group order as the "changes" plan.
        Capacidade(C);
        for (const Geral& g : Gerais)
            g.programa(C);
        for (const Alarme& a : Alarmes)
            a.programa(C, 0);
        for (int t = 0; t < TroncosVivos(C); ++t)
            for (const Tronco& k : Troncos)
                k.programa(C, static_cast<quint8>(t), 0);
        EfeProgRotasInteligentes(C, 0);
        for (int g = 0; g < Grupos(C); ++g)
            EfeProgGrupo(C, static_cast<quint8>(g), 0);
        Transbordos(C);
        EfeProgPlacaVoz(C, 0);
        EfeProgPlacaExtensoraEnlaces(C, 0);
        EfeProgPlacaInversao(C, 0);
        // The video choice reads the live board count. With no boards, only the board-count
        // builder runs.
        if (C.Pabx.Programacoes.fbNumPlacas != 0)
            Video(C);
        else
            EfeProgVideoNumeroPlacas(C, 0);
        for (const Tabela& t : Tabelas)
            ProgramaTabela(C, R, t);
        for (Construtor i : Interfones)
            i(C, 0);
        EfeProgAcionamentos(C, 0);
        EfeProgEspeciais99(C, 1, 0);
        EfeProgEspeciais98(C, 1, 0);
        for (const SDCard& s : SDCards)
            s.programa(C, 0);
        for (int d = 0; d < Pabx::PorteirosUsados; ++d)
            for (ComandoPorteiro k : ComandosPorteiro)
                R.ProgramaPorteiro(C, k, static_cast<quint8>(d));
        // The live extension count, with all 31 builders of ComandosTudoRamal for each extension.
        const int ramais = std::min<int>(C.Pabx.Programacoes.fwNumRamais, Pabx::Ramais);
        for (int r = 0; r < ramais; ++r)
            ProgramaComandos(C, R, static_cast<quint16>(r), std::begin(ComandosTudoRamal), std::end(ComandosTudoRamal));
    });
}

QString LegendaReprog(int Item)
{
    // The array index is the selection item number: 0 is capacity, 1-15 are the general settings,
    // 16 is the alarm, 22 is video, 23-28 are the tables and 33 is the SD card.
    static const char* const Legendas[34] = {
        "Capacidade", "Perfil", "Senha de Programação", "Ramal Atendedor", "Ramal Programador", "Bilhetagem",
        "Musica", "Tempo de loop", "Senha Programação Externa", "Tempo Ligação Remota", "Tempo Ligação Interface",
        "Ramal Sindico", "Noturno da Central", "Tempo Flash Externo", "Número de Enlaces", "Sigame Externo Central",
        "Alarme", "Rotas Inteligentes", "Transbordo", "Placa de Voz", "Placa Extensora de Enlace", "Placa Inversora",
        "Video", "Encaminhamento Automatico", "CallBack/Block/Open", "Operadoras Bloqueadas", "Números Especiais",
        "Prefixos Bloqueados", "Códigos Particulares", "Interfones", "Acionamentos Programados",
        "Programações Especiais", "Plano Numeração Flexível", "SDCard"};
    // An index outside 0-33 gives an empty text.
    return Item >= 0 && Item < 34 ? QString::fromUtf8(Legendas[Item]) : QString();
}

void TSelecaoReprog::MontaProgPabxSelecionadas(const TContextoComandos& C)
{
    // The list is rebuilt from scratch. The fourth value of each item records whether that part
    // differs from the model's defaults.
    Itens.clear();
    const auto padrao = Padrao(C.Edicao);
    const TRProgramacoes& p = padrao->Programacoes;
    const TRProgramacoes& e = C.Edicao;
    const int ramais = std::min<int>(e.fwNumRamais, Pabx::Ramais);
    auto fixo = [&](int item, bool difere) { Itens.append({LegendaReprog(item), TipoItem::Fixo, item, difere}); };
    fixo(0, DifereCapacidade(e, p));
    for (int k = 0; k < 15; ++k)
        fixo(k + 1, Gerais[k].difere(e, p));
    fixo(16, std::any_of(std::begin(Alarmes), std::end(Alarmes), [&](const Alarme& a) { return a.difere(e, p); }));
    fixo(17, e.foAtiva != p.foAtiva);
    fixo(18, DifereTransbordo(e, p));
    fixo(19, e.fbNumPlacaVoz != p.fbNumPlacaVoz);
    fixo(20, e.fbNumPlacaExtEnlaces != p.fbNumPlacaExtEnlaces);
    fixo(21, e.fbNumPlacaInversao != p.fbNumPlacaInversao);
    fixo(22, e.fbNumPlacas != 0 && e.fbNumPlacas != p.fbNumPlacas);
    for (int k = 0; k < 6; ++k)
        fixo(23 + k, Tabelas[k].difere(e, p));
    // For item 29, schedules are compared only by their mode, not as whole records.
    fixo(29, e.fbVolumeToque != p.fbVolumeToque || e.fbAcionamento != p.fbAcionamento ||
                 std::any_of(e.Horarios.begin(), e.Horarios.end(), [&](const TRHorario& h) {
                     // The position of h in the working copy's array selects the same default
                     // schedule.
                     return h.fbTipo != p.Horarios[&h - e.Horarios.data()].fbTipo;
                 }));
    fixo(30, DifereAcionamentos(e, p));
    // Item 29's actuation flag, item 31's switches and item 32's numbers each compare whole arrays
    // or fields, not first entries.
    fixo(31, e.foProgsEspeciais != p.foProgsEspeciais);
    bool numeracao = false;
    for (int r = 0; r < ramais; ++r)
        numeracao = numeracao || e.fsNumeracao[r] != p.fsNumeracao[r];
    fixo(32, numeracao);
    fixo(33, std::any_of(std::begin(SDCards), std::end(SDCards), [&](const SDCard& s) { return s.difere(e, p); }));

    // This loop uses the working copy's trunk count, and labels count from 1, so trunk 0 is shown
    // with 01.
    for (int t = 0; t < e.fbNumTroncos && t < Pabx::Troncos; ++t)
        Itens.append({QStringLiteral("Tronco (%1)").arg(Comandos::D2(t + 1)), TipoItem::Tronco, t,
                      std::any_of(std::begin(Troncos), std::end(Troncos),
                                  [&](const Tronco& k) { return k.difere(e.Troncos[t], p.Troncos[t]); })});
    for (int g = 0; g < std::min<int>(C.Pabx.fbNumMaxGrupos, Pabx::GruposUsados); ++g)
        Itens.append({QStringLiteral("Grupo (%1)").arg(Comandos::D2(g + 61)), TipoItem::Grupo, g,
                      e.Grupos[g].fbTipo != p.Grupos[g].fbTipo});
    for (int r = 0; r < ramais; ++r)
        Itens.append({QStringLiteral("Ramal (%1)").arg(Comandos::D2(r + 200)), TipoItem::Ramal, r,
                      DifereItemRamal(e.Ramais[r], p.Ramais[r])});
    for (int r = 0; r < ramais; ++r)
        Itens.append({QStringLiteral("Ramal (%1) Prog. Especial").arg(Comandos::D2(r + 200)), TipoItem::RamalEspecial, r,
                      DifereEspecialRamal(e.Ramais[r], p.Ramais[r])});
    for (int d = 0; d < Pabx::PorteirosUsados; ++d)
        Itens.append({QStringLiteral("Porteiro (%1)").arg(Comandos::D2(d + 1)), TipoItem::Porteiro, d,
                      std::any_of(std::begin(ComandosPorteiro), std::end(ComandosPorteiro), [&](ComandoPorteiro k) {
                          return DiferePorteiro(e.Porteiros[d], p.Porteiros[d], k);
                      })});
}

void TSelecaoReprog::RefazProgPabxSelecionadas(TContextoComandos& C, const TComandosRamais& R) const
{
    guard(Falha, [&] {
        for (const Item& item : Itens) {
            // Unticked items are skipped, whether or not they differ.
            if (!item.Marcado)
                continue;
            const int k = item.Indice;
            switch (item.Tipo) {
            case TipoItem::Fixo:
                // Maps the fixed item number to its action, using the same numbering as
                // LegendaReprog.
                if (k == 0)
                    Capacidade(C);
                else if (k <= 15)
                    Gerais[k - 1].programa(C);
                else if (k == 16)
                    for (const Alarme& a : Alarmes)
                        a.programa(C, 0);
                else if (k == 17)
                    EfeProgRotasInteligentes(C, 0);
                else if (k == 18)
                    Transbordos(C);
                else if (k == 19)
                    EfeProgPlacaVoz(C, 0);
                else if (k == 20)
                    EfeProgPlacaExtensoraEnlaces(C, 0);
                else if (k == 21)
                    EfeProgPlacaInversao(C, 0);
                else if (k == 22)
                    Video(C);
                else if (k <= 28)
                    ProgramaTabela(C, R, Tabelas[k - 23]);
                else if (k == 29)
                    for (Construtor i : Interfones)
                        i(C, 0);
                else if (k == 30)
                    EfeProgAcionamentos(C, 0);
                else if (k == 31)
                    for (int i = 0; i < Pabx::ProgsEspeciais; ++i)
                        EfeProgEspecial99(C, static_cast<quint8>(i), 0);
                else if (k == 32)
                    for (int r = 0; r < std::min<int>(C.Edicao.fwNumRamais, Pabx::Ramais); ++r)
                        R.ProgramaRamal(C, ComandoRamal::NumeroFlexivel, static_cast<quint16>(r));
                else if (k == 33)
                    for (const SDCard& s : SDCards)
                        s.programa(C, 0);
                break;
            case TipoItem::Tronco:
                // All nine trunk builders run for trunk k, whatever actually differs.
                for (const Tronco& t : Troncos)
                    t.programa(C, static_cast<quint8>(k), 0);
                break;
            case TipoItem::Grupo:
                EfeProgGrupo(C, static_cast<quint8>(k), 0);
                break;
            case TipoItem::Ramal:
                // Queues the 21 builders of ComandosItemRamal for extension k.
                ProgramaComandos(C, R, static_cast<quint16>(k), std::begin(ComandosItemRamal),
                                 std::end(ComandosItemRamal));
                break;
            case TipoItem::RamalEspecial:
                // Queues the first nine entries of ComandosTudoRamal, from Desvio to SenhaFech2.
                ProgramaComandos(C, R, static_cast<quint16>(k), std::begin(ComandosTudoRamal),
                                 std::begin(ComandosTudoRamal) + 9);
                break;
            case TipoItem::Porteiro:
                // Queues the six door-phone builders for door phone k, in ComandosPorteiro order.
                for (ComandoPorteiro p : ComandosPorteiro)
                    R.ProgramaPorteiro(C, p, static_cast<quint8>(k));
                break;
            }
        }
    });
}
