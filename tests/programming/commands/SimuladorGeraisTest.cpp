/*
 * Round-trip tests between the command builders and a simulated PBX. Builders fill a queue from
 * E(), TProgramacaoSimulada applies each packet to its own programming, and small formatters turn
 * the compared fields into text so that a mismatch prints readably. A case table checks one
 * builder family per row. Further tests cover malformed packets, code 25's two meanings, and raw
 * packets with spare bytes. A parameterised test runs a full reprogramming on two models and reads
 * it back through the dump decoder.
 */
#include "CenarioComandos.h"
#include "programming/commands/Capacidade.h"
#include "programming/commands/ComandosAlarme.h"
#include "programming/commands/ComandosGerais.h"
#include "programming/commands/ComandosGrupo.h"
#include "programming/commands/ComandosTronco.h"
#include "programming/commands/ComandosVideo.h"
#include "programming/commands/Integracao.h"
#include "programming/commands/Reprogramacao.h"
#include "programming/extcommands/CatalogoRamais.h"
#include "programming/extcommands/NumeracaoLogica.h"
#include "programming/extcommands/ProgsPorteiro.h"
#include "programming/extcommands/ProgsRamal.h"
#include "programming/extcommands/ProgsRede.h"
#include "pbx/DecodificadorDump.h"
#include "pbx/Pacote.h"
#include "tools/pbxsim/modelo/ProgramacaoSimulada.h"

#include "AuxiliaresProgramacao.h"

#include <QStringList>
#include <memory>

namespace {

// The largest rack model.
constexpr quint8 Maior = 0x23;

QString Texto(int v) { return QString::number(v); }
// The quotes keep an empty string visible in the output.
QString Texto(const QString& v) { return QLatin1Char('"') + v + QLatin1Char('"'); }
template <int N>
QString Texto(const ShortString<N>& v)
{
    // A ShortString prints through its text, so it is quoted like a QString.
    return Texto(v.texto());
}
template <class T, size_t N>
QString Texto(const std::array<T, N>& v)
{
    // Elements go through the matching overload, so nested arrays print too, e.g. [1,0,2].
    QStringList l;
    for (const T& x : v)
        l << Texto(x);
    return QLatin1Char('[') + l.join(QLatin1Char(',')) + QLatin1Char(']');
}
// The fields a case compares, as one readable text.
template <class... A>
QString Campos(const A&... a)
{
    // The pack expands into one Texto call per argument, joined by spaces. For example, Campos(1,
    // QStringLiteral("x")) gives 1 "x".
    return QStringList{Texto(a)...}.join(QLatin1Char(' '));
}

QString CamposTronco(const TRTronco& t)
{
    // A fixed order, so two trunks compare as one string and a failure shows every field side by
    // side.
    return Campos(t.fbBloqueado, t.fbSainte, t.fbEntrante, t.fbRotaExecutiva, t.fbMultifrequencial,
                  t.fbBloqueioCobrar, t.fbAtendimentoAutomatico, t.fbIdentificadorChamada, t.fbSensorInversao,
                  t.fbTipoToque, t.foIdentificadorFSK, t.foSecretariaElet, t.foEmergia, t.foLocal, t.foVC1,
                  t.foVC23, t.foDDD, t.foDDI);
}

QString CamposCategorias(const TRRamal& r)
{
    // Holds the day fields and their N counterparts, since the general category row sets both.
    return Campos(r.fbBloqueado, r.fbInterna, r.fbRecebeExterna, r.fbEmergencia, r.fbLocal, r.fbDdd, r.fbDdi,
                  r.fbPorteiro, r.fbPorteiroII, r.fbBloqueadoN, r.fbInternaN, r.fbRecebeExternaN, r.fbEmergenciaN,
                  r.fbLocalN, r.fbDddN, r.fbDdiN, r.fbPorteiroN, r.fbPorteiroIIN);
}

QString CamposTipoTelefone(const TRRamal& r)
{
    // The flash time is included because the type-of-phone rows change it alongside the sensors.
    return Campos(r.fbFax, r.fbModem, r.fbInternet, r.fbBina, r.fbBinaZumo, r.foAlarme, r.fbSensorNF, r.fbSensorNA,
                  r.fwTempoFlash);
}

QString CamposPermissoes(const TRRamal& r)
{
    return Campos(r.foCaptura, r.foVideo, r.foDifusao, r.foVoiceMail, r.foIntercalacao, r.foRecebeDifusao,
                  r.foCaixaPostal);
}

QString CamposAlarme(const TRAlarme& a)
{
    return Campos(a.foAtiva, a.fwSenha, a.fwTempoRetardo, a.fsNumero, a.foSilencioso, a.foGeral, a.foExterno,
                  a.foAtendedor, a.foAltaVoz, a.fwTempoDisparo, a.foSensorNivelAlto, a.fbSensibilidade);
}

QString CamposPorteiro(const TRPorteiro& p)
{
    return Campos(p.fbBloco, p.fbFech1, p.fbFech2, p.fbBotoeira, p.fwTempoFech1, p.fwTempoFech2);
}

QString CamposGrupo(const TRGrupo& g)
{
    // fwRamal prints as a whole array, so the unused slots are compared as well.
    return Campos(g.fbTipo, g.fbTamanho, g.fwRamal);
}

// Extension index 5 (fixed number 205) and its neighbours.
constexpr quint16 R = 5;

// One row: the simulated PBX's programming before (factory unless Antes
// says otherwise), the working copy's change, the builders, and the fields
// that must end equal (and differ before, so that the row proves something).
struct TCasoSimulador {
    // The label given to SCOPED_TRACE.
    const char* Nome;
    // Optional. When empty, the simulator keeps the programming it was built with.
    std::function<void(TRProgramacoes&)> Antes;
    // Edits E() before building. It is called for every row, so it must be set even when it does
    // nothing.
    std::function<void(TRProgramacoes&)> Prepara;
    std::function<void(TContextoComandos&)> Constroi;
    // Called on the simulator's programming and on E(), before and after applying.
    std::function<QString(const TRProgramacoes&)> Compara;
};

void Porteiro3(TRProgramacoes& p)
{
    // Door phone 04 gets extension index 6. The door-phone row runs this as Antes and inside
    // Prepara, so both sides agree.
    p.Porteiros[3].fwRamal = 6;
}

const std::vector<TCasoSimulador>& Casos()
{
    // Built once on first call, as a function-local static. Rows are headed by the packet codes
    // they exercise. Each row must make its compared fields differ before applying, or the loop's
    // first check fails.
    static const std::vector<TCasoSimulador> casos = {
        {"67/55 numeração lógica: a inicialização volta os números que não vão aos fixos",
         [](TRProgramacoes& p) { p.fsNumeracao[500] = "999"; },
         [](TRProgramacoes& e) { e.fsNumeracao[5] = "3005"; },
         [](TContextoComandos& C) { EfeProgNumeracaoLogica(C, 0); },
         [](const TRProgramacoes& p) { return Campos(p.fsNumeracao[5], p.fsNumeracao[500]); }},
        {"1 perfil", {}, [](TRProgramacoes& e) { e.fbPerfil = 2; },
         [](TContextoComandos& C) { EfeProgGeralPerfilCentral(C, 0); },
         [](const TRProgramacoes& p) { return Campos(p.fbTipo, p.fbPerfil); }},
        {"1 modelo e perfil", {},
         [](TRProgramacoes& e) {
             // Model and profile change together and fbTipo is compared, so the profile packet
             // must carry the model too.
             e.fbTipo = 0x22;
             e.fbPerfil = 1;
         },
         [](TContextoComandos& C) { EfeProgGeralPerfilCentral(C, 0); },
         [](const TRProgramacoes& p) { return Campos(p.fbTipo, p.fbPerfil); }},
        {"2 capacidade pelas contagens", {},
         [](TRProgramacoes& e) {
             e.fbNumPlacaTcoNormal = 1;
             e.fbNumPlacaTcoIdent = 2;
             e.fbNumPlacaServicos = 1;
             e.fwNumPlacaRal08 = 3;
             e.fwNumPlacaRal16 = 2;
             e.fwNumPlacaInterfone = 11;
         },
         [](TContextoComandos& C) { EfeProgGeralCapacidade(C, {}); },
         [](const TRProgramacoes& p) {
             return Campos(p.fbNumPlacaTcoNormal, p.fbNumPlacaTcoIdent, p.fbNumPlacaServicos, p.fwNumPlacaRal08,
                           p.fwNumPlacaRal16, p.fwNumPlacaInterfone);
         }},
        {"2 capacidade digitada", {},
         [](TRProgramacoes& e) {
             // The builder gets the typed 11445 instead of an empty text. The row still requires
             // the simulator to end with these counts from E().
             e.fbNumPlacaTcoNormal = 2;
             e.fwNumPlacaRal08 = 2;
             e.fwNumPlacaRal16 = 1;
         },
         [](TContextoComandos& C) { EfeProgGeralCapacidade(C, QStringLiteral("11445")); },
         [](const TRProgramacoes& p) {
             return Campos(p.fbNumPlacaTcoNormal, p.fbNumPlacaTcoIdent, p.fbNumPlacaServicos, p.fwNumPlacaRal08,
                           p.fwNumPlacaRal16, p.fwNumPlacaInterfone);
         }},
        {"4 atendedores diurno e noturno (grupo 62)", {},
         [](TRProgramacoes& e) {
             // Day attendant is extension index 3 and night is group 62, BaseGrupo + 1. Selectors
             // 1 and 2 each send one.
             e.fwAtendedor = 3;
             e.fwAtendedorNoturno = Pabx::BaseGrupo + 1;
         },
         [](TContextoComandos& C) {
             EfeProgGeralAtendedor(C, 1, 0);
             EfeProgGeralAtendedor(C, 2, 0);
         },
         [](const TRProgramacoes& p) { return Campos(p.fwAtendedor, p.fwAtendedorNoturno); }},
        {"4 atendedor geral", {},
         [](TRProgramacoes& e) { e.fwAtendedor = e.fwAtendedorNoturno = 6; },
         [](TContextoComandos& C) { EfeProgGeralAtendedor(C, 0, 0); },
         [](const TRProgramacoes& p) { return Campos(p.fwAtendedor, p.fwAtendedorNoturno); }},
        {"4 atendedor nenhum", {},
         [](TRProgramacoes& e) { e.fwAtendedor = Pabx::Nenhum; },
         [](TContextoComandos& C) { EfeProgGeralAtendedor(C, 1, 0); },
         [](const TRProgramacoes& p) { return Campos(p.fwAtendedor, p.fwAtendedorNoturno); }},
        {"4 ramal sindico", {}, [](TRProgramacoes& e) { e.fwRamalSindico = 7; },
         [](TContextoComandos& C) { EfeProgGeralRamalSindico(C, 0); },
         [](const TRProgramacoes& p) { return Campos(p.fwRamalSindico, p.fwAtendedor); }},
        {"6 bilhetagem",
         [](TRProgramacoes& s) { s.foRecebidas = 1; },
         [](TRProgramacoes& e) {
             // The simulator starts with received calls billed while Prepara leaves that flag
             // alone, so the one packet must restate it as E() has it.
             e.foEfetuadas = 1;
             e.foInternas = 1;
             e.foEspeciais = 1;
         },
         [](TContextoComandos& C) { EfeProgGeralBilhetagem(C, 0); },
         [](const TRProgramacoes& p) { return Campos(p.foEfetuadas, p.foRecebidas, p.foInternas, p.foEspeciais); }},
        {"10 chave IoT", {},
         [](TRProgramacoes& e) {
             e.Rede.ChaveIoTAPI = QStringLiteral("AbCdEfGh12345678");
             e.Rede.ContaIoTPaga = 1;
         },
         [](TContextoComandos& C) { EfeProgChaveIoT(C, 0); },
         [](const TRProgramacoes& p) { return Campos(p.Rede.ChaveIoTAPI, p.Rede.ContaIoTPaga); }},
        {"10 chave IoT apagada",
         [](TRProgramacoes& s) {
             // The simulator holds a key and E() keeps its own, so the same builder must make the
             // simulator's key match.
             s.Rede.ChaveIoTAPI = QStringLiteral("AbCdEfGh12345678");
             s.Rede.ContaIoTPaga = 1;
         },
         [](TRProgramacoes&) {}, [](TContextoComandos& C) { EfeProgChaveIoT(C, 0); },
         [](const TRProgramacoes& p) { return Campos(p.Rede.ChaveIoTAPI, p.Rede.ContaIoTPaga); }},
        {"11 Situator", {},
         [](TRProgramacoes& e) {
             // The token is 57 + 1 = 58 characters, ending in a non-ASCII letter. The account has
             // accented letters and the zone is 15 characters. The text must survive the packet's
             // encoding unchanged.
             e.Rede.fbIPSituator = {192, 168, 0, 10};
             e.Rede.fwPortaSituator = 5000;
             e.Rede.TokenSituator = QString(57, QLatin1Char('t')) + QStringLiteral("ç");
             e.Rede.ContaSituator = QStringLiteral("Conta Ação");
             e.Rede.ZonaSituator = QStringLiteral("Zona 15 letras!");
         },
         [](TContextoComandos& C) {
             EfeProgSituatorIP(C, 0);
             EfeProgSituatorPorta(C, 0);
             EfeProgSituatorToken(C, 0);
             EfeProgSituatorContaZona(C, 0);
         },
         [](const TRProgramacoes& p) {
             return Campos(p.Rede.fbIPSituator, p.Rede.fwPortaSituator, p.Rede.TokenSituator, p.Rede.ContaSituator,
                           p.Rede.ZonaSituator);
         }},
        {"25 alarme", {},
         [](TRProgramacoes& e) {
             // Every one of the 12 alarm settings gets a value and all 12 builders run. The silent
             // alert is compared too, so a packet that wrongly touched it would show.
             TRAlarme& a = e.Alarme;
             a.foAtiva = 0;
             a.fwSenha = 42;
             a.fwTempoRetardo = 15;
             a.fsNumero = QStringLiteral("1133224455");
             a.foSilencioso = 0;
             a.foGeral = 0;
             a.foExterno = 0;
             a.foAtendedor = 0;
             a.foAltaVoz = 0;
             a.fwTempoDisparo = 30;
             a.foSensorNivelAlto = 0;
             a.fbSensibilidade = 9;
         },
         [](TContextoComandos& C) {
             for (auto builder : {EfeProgAlarmeAtivar, EfeProgAlarmeSenha, EfeProgAlarmeTempoRetardo,
                                  EfeProgAlarmeNumero, EfeProgAlarmeSilencioso, EfeProgAlarmeAlertaGeral,
                                  EfeProgAlarmeAtuadorExterno, EfeProgAlarmeAtendedor, EfeProgAlarmeAltaVoz,
                                  EfeProgAlarmeTempoDisparo, EfeProgAlarmeSensorNivelAlto,
                                  EfeProgAlarmeSensibilidade})
                 builder(C, 0);
         },
         [](const TRProgramacoes& p) { return CamposAlarme(p.Alarme) + Texto(p.fsAlertaSilencioso); }},
        {"25 alarme religado e numero apagado",
         [](TRProgramacoes& s) {
             // The simulator has the alarm off and number 190. The two builders must bring both
             // back to E()'s values.
             s.Alarme.foAtiva = 0;
             s.Alarme.fsNumero = QStringLiteral("190");
         },
         [](TRProgramacoes&) {},
         [](TContextoComandos& C) {
             EfeProgAlarmeAtivar(C, 0);
             EfeProgAlarmeNumero(C, 0);
         },
         [](const TRProgramacoes& p) { return CamposAlarme(p.Alarme) + Texto(p.fsAlertaSilencioso); }},
        {"25 alerta silencioso", {}, [](TRProgramacoes& e) { e.fsAlertaSilencioso = QStringLiteral("11"); },
         [](TContextoComandos& C) { EfeProgGeralAlertaSilencioso(C, 0); },
         [](const TRProgramacoes& p) { return CamposAlarme(p.Alarme) + Texto(p.fsAlertaSilencioso); }},
        {"25 alerta silencioso cancelado",
         [](TRProgramacoes& s) { s.fsAlertaSilencioso = QStringLiteral("190"); }, [](TRProgramacoes&) {},
         [](TContextoComandos& C) { EfeProgGeralAlertaSilencioso(C, 0); },
         [](const TRProgramacoes& p) { return CamposAlarme(p.Alarme) + Texto(p.fsAlertaSilencioso); }},
        {"32-41 tronco 03",
         [](TRProgramacoes& s) { s.Troncos[2].foEmergia = 1; },
         [](TRProgramacoes& e) {
             // Index 2 is trunk 03. Antes gives only the simulator's trunk 03 an emergency flag.
             // Troncos[3] joins the compare, so a packet landing on the wrong trunk shows.
             TRTronco& t = e.Troncos[2];
             DefineCategoriaTronco(t, 3);
             t.fbMultifrequencial = 0;
             t.fbBloqueioCobrar = 1;
             t.fbAtendimentoAutomatico = 1;
             t.fbIdentificadorChamada = 1;
             t.fbSensorInversao = 1;
             t.fbTipoToque = 10;
             t.foIdentificadorFSK = 1;
             t.foSecretariaElet = 0;
             t.foLocal = 1;
             t.foDDD = 1;
         },
         [](TContextoComandos& C) {
             for (auto builder : {EfeProgTroncoCategoria, EfeProgTroncoMultifrequencial, EfeProgTroncoBloqueioCobrar,
                                  EfeProgTroncoAtendimentoAutomatico, EfeProgTroncoIdentificadorDTMF,
                                  EfeProgTroncoSensorInversao, EfeProgTroncoTipoToque,
                                  EfeProgTroncoIdentificadorFSK, EfeProgTroncoSecretariaEletronica,
                                  EfeProgTroncoRotasInteligentes})
                 builder(C, 2, 0);
         },
         [](const TRProgramacoes& p) { return CamposTronco(p.Troncos[2]) + CamposTronco(p.Troncos[3]); }},
        {"32 categorias dos troncos 01, 02, 15 e 16", {},
         [](TRProgramacoes& e) {
             // Trunk indexes 0, 1, 14 and 15, each with a different category, cover both ends of
             // the numbering.
             DefineCategoriaTronco(e.Troncos[0], 0);
             DefineCategoriaTronco(e.Troncos[1], 2);
             DefineCategoriaTronco(e.Troncos[14], 3);
             DefineCategoriaTronco(e.Troncos[15], 4);
         },
         [](TContextoComandos& C) {
             for (quint8 t : {0, 1, 14, 15})
                 EfeProgTroncoCategoria(C, t, 0);
         },
         [](const TRProgramacoes& p) {
             return CamposTronco(p.Troncos[0]) + CamposTronco(p.Troncos[1]) + CamposTronco(p.Troncos[14]) +
                    CamposTronco(p.Troncos[15]);
         }},
        {"48 categoria geral", {},
         [](TRProgramacoes& e) {
             // Selector 0 sends one category for day and night, so both sets are edited alike.
             TRRamal& r = e.Ramais[R];
             r.fbDdi = r.fbDdiN = 0;
             r.fbEmergencia = r.fbEmergenciaN = 1;
         },
         [](TContextoComandos& C) { EfeProgRamalCategoria(C, R, 0, 0); },
         [](const TRProgramacoes& p) { return CamposCategorias(p.Ramais[R]); }},
        {"49 e 50 categorias diurna e noturna", {},
         [](TRProgramacoes& e) {
             // Selectors 1 and 2 send day and night separately. Ramais[R + 1] is compared to catch
             // a packet that lands on the next extension.
             TRRamal& r = e.Ramais[R];
             r.fbDdi = 0;
             r.fbDdd = 1;
             r.fbDdiN = 0;
             r.fbBloqueadoN = 1;
         },
         [](TContextoComandos& C) {
             EfeProgRamalCategoria(C, R, 1, 0);
             EfeProgRamalCategoria(C, R, 2, 0);
         },
         [](const TRProgramacoes& p) { return CamposCategorias(p.Ramais[R]) + CamposCategorias(p.Ramais[R + 1]); }},
        {"49 porteiro com hot line p/ atendedor", {},
         [](TRProgramacoes& e) {
             // A door-phone category together with hot line kind 1 and no destination set here.
             // The hot-line fields are compared as well.
             TRRamal& r = e.Ramais[R];
             r.fbDdi = 0;
             r.fbPorteiro = 1;
             r.fbTipoHotLine = 1;
         },
         [](TContextoComandos& C) { EfeProgRamalCategoria(C, R, 1, 0); },
         [](const TRProgramacoes& p) {
             return CamposCategorias(p.Ramais[R]) + Campos(p.Ramais[R].fbTipoHotLine, p.Ramais[R].fwDestinoHotLine);
         }},
        {"50 porteiro com hot line p/ ramal", {},
         [](TRProgramacoes& e) {
             TRRamal& r = e.Ramais[R];
             r.fbDdiN = 0;
             r.fbPorteiroN = 1;
             r.fbTipoHotLine = 2;
             r.fwDestinoHotLine = 6;
         },
         [](TContextoComandos& C) { EfeProgRamalCategoria(C, R, 2, 0); },
         [](const TRProgramacoes& p) {
             return CamposCategorias(p.Ramais[R]) + Campos(p.Ramais[R].fbTipoHotLine, p.Ramais[R].fwDestinoHotLine);
         }},
        {"51 sub-rotas e rota executiva", {},
         [](TRProgramacoes& e) {
             // With 8 trunks the sub-route mask reaches index 7, the last one. fill(0) leaves only
             // indexes 0, 2 and 7 set.
             e.fbNumTroncos = 8;
             TRRamal& r = e.Ramais[R];
             r.fbTroncos.fill(0);
             r.fbTroncos[0] = r.fbTroncos[2] = r.fbTroncos[7] = 1;
             r.fbRotaExecutiva = 1;
         },
         [](TContextoComandos& C) {
             EfeProgRamalSubRotas(C, R, 0);
             EfeProgRamalRotaExecutiva(C, R, 0);
         },
         [](const TRProgramacoes& p) { return Campos(p.Ramais[R].fbTroncos, p.Ramais[R].fbRotaExecutiva); }},
        {"53 chefe/secretaria", {}, [](TRProgramacoes& e) { e.Ramais[R].fwChefeSecretaria = 7; },
         [](TContextoComandos& C) { EfeProgRamalChefeSecretaria(C, R, 0); },
         [](const TRProgramacoes& p) { return Campos(p.Ramais[R].fwChefeSecretaria, p.Ramais[7].fwChefeSecretaria); }},
        {"53 chefe/secretaria cancelado", [](TRProgramacoes& s) { s.Ramais[R].fwChefeSecretaria = 3; },
         [](TRProgramacoes&) {}, [](TContextoComandos& C) { EfeProgRamalChefeSecretaria(C, R, 0); },
         [](const TRProgramacoes& p) { return Campos(p.Ramais[R].fwChefeSecretaria); }},
        {"54 hot line de cada tipo",
         [](TRProgramacoes& s) { s.Ramais[0].fbTipoHotLine = 4; },
         [](TRProgramacoes& e) {
             // One extension per hot-line kind from 0 to 7, with destinations of Nenhum, an
             // extension index, or group 63 (BaseGrupo + 2). Antes gives the simulator's extension
             // 0 kind 4, so the kind-0 packet must clear it.
             const std::pair<quint8, quint16> linhas[] = {{0, Pabx::Nenhum}, {1, Pabx::Nenhum}, {2, 6},
                                                          {3, Pabx::BaseGrupo + 2}, {4, Pabx::Nenhum}, {5, 4},
                                                          {6, 3}, {7, 1}};
             for (int x = 0; x < 8; ++x) {
                 e.Ramais[x].fbTipoHotLine = linhas[x].first;
                 e.Ramais[x].fwDestinoHotLine = linhas[x].second;
             }
         },
         [](TContextoComandos& C) {
             for (quint16 x = 0; x < 8; ++x)
                 EfeProgRamalHotLine(C, x, 0);
         },
         [](const TRProgramacoes& p) {
             QString t;
             for (int x = 0; x < 8; ++x)
                 t += Campos(p.Ramais[x].fbTipoHotLine, p.Ramais[x].fwDestinoHotLine) + QLatin1Char(';');
             return t;
         }},
        {"56 tipos de telefone",
         [](TRProgramacoes& s) { s.Ramais[0].fbFax = 1; },
         [](TRProgramacoes& e) {
             // Indexes 1 to 7 each get one phone type, and 7 also gets a flash time of 15. Antes
             // sets fax on the simulator's index 0, so that extension's packet must restate E()'s
             // value.
             e.Ramais[1].fbFax = 1;
             e.Ramais[2].fbModem = 1;
             e.Ramais[3].fbInternet = 1;
             e.Ramais[4].fbBina = 1;
             e.Ramais[5].fbBinaZumo = 1;
             e.Ramais[6].foAlarme = 1;
             e.Ramais[7].fbSensorNF = 1;
             e.Ramais[7].fwTempoFlash = 15;
         },
         [](TContextoComandos& C) {
             for (quint16 x = 0; x < 8; ++x)
                 EfeProgRamalTipoTelefone(C, x, 0);
         },
         [](const TRProgramacoes& p) {
             QString t;
             for (int x = 0; x < 8; ++x)
                 t += CamposTipoTelefone(p.Ramais[x]) + QLatin1Char(';');
             return t;
         }},
        {"56 sensor NA sem retardo", [](TRProgramacoes& s) { s.Ramais[R].fwTempoFlash = 120; },
         [](TRProgramacoes& e) { e.Ramais[R].fbSensorNA = 1; },
         [](TContextoComandos& C) { EfeProgRamalTipoTelefone(C, R, 0); },
         [](const TRProgramacoes& p) { return CamposTipoTelefone(p.Ramais[R]); }},
        {"64 usuario, multiusuario e nenhum", [](TRProgramacoes& s) { s.Ramais[3].fbCodUsuario = 7; },
         [](TRProgramacoes& e) {
             // Extension 1 gets user 7 and extension 2 gets 254. Extension 3 keeps E()'s value
             // while the simulator holds 7, covering the three cases the row's name lists.
             e.Ramais[1].fbCodUsuario = 7;
             e.Ramais[2].fbCodUsuario = 254;
         },
         [](TContextoComandos& C) {
             for (quint16 x = 1; x <= 3; ++x)
                 EfeProgRamalUsuario(C, x, 0);
         },
         [](const TRProgramacoes& p) {
             return Campos(p.Ramais[1].fbCodUsuario, p.Ramais[2].fbCodUsuario, p.Ramais[3].fbCodUsuario);
         }},
        {"65 camera do ramal e nenhuma", [](TRProgramacoes& s) { s.Ramais[2].fbCamera = 4; },
         [](TRProgramacoes& e) { e.Ramais[1].fbCamera = 39; },
         [](TContextoComandos& C) {
             // Extension 1 takes camera 39. Extension 2's camera 4 in the simulator must go back
             // to E()'s value.
             EfeProgRamalCamera(C, 1, 0);
             EfeProgRamalCamera(C, 2, 0);
         },
         [](const TRProgramacoes& p) { return Campos(p.Ramais[1].fbCamera, p.Ramais[2].fbCamera); }},
        {"65 cameras dos ramais pelo video", {},
         [](TRProgramacoes& e) {
             // One video builder call with Camera::Todas must carry the cameras of every
             // extension, shown on indexes 0 and 6.
             e.Ramais[0].fbCamera = 0;
             e.Ramais[6].fbCamera = 11;
         },
         [](TContextoComandos& C) { EfeProgVideoRamaisCameras(C, Camera::Todas, 0); },
         [](const TRProgramacoes& p) { return Campos(p.Ramais[0].fbCamera, p.Ramais[6].fbCamera); }},
        {"66 permissoes", {},
         [](TRProgramacoes& e) {
             TRRamal& r = e.Ramais[R];
             r.foCaptura = 0;
             r.foVideo = r.foDifusao = r.foVoiceMail = r.foIntercalacao = r.foRecebeDifusao = 1;
             r.foCaixaPostal = 0;
         },
         [](TContextoComandos& C) {
             // The seven permission builders, each sending one flag for extension R.
             for (auto builder : {EfeProgRamalPermissaoCaptura, EfeProgRamalPermissaoVideo,
                                  EfeProgRamalPermissaoDifusao, EfeProgRamalPermissaoVoiceMail,
                                  EfeProgRamalPermissaoIntercalacao, EfeProgRamalPermissaoRecebeDifusao,
                                  EfeProgRamalPermissaoCaixaPostal})
                 builder(C, R, 0);
         },
         [](const TRProgramacoes& p) { return CamposPermissoes(p.Ramais[R]); }},
        {"68 porteiro 04 pelo seu ramal", Porteiro3,
         [](TRProgramacoes& e) {
             // Porteiros[0] is compared too, so a packet landing on door phone 01 shows.
             Porteiro3(e);
             TRPorteiro& p = e.Porteiros[3];
             p.fbBloco = 7;
             p.fbFech1 = 2;
             p.fbFech2 = 1;
             p.fbBotoeira = 0;
             p.fwTempoFech1 = 1200;
             p.fwTempoFech2 = 9900;
         },
         [](TContextoComandos& C) {
             for (auto builder : {EfeProgPorteiroBloco, EfeProgPorteiroModoFechadura1, EfeProgPorteiroModoFechadura2,
                                  EfeProgPorteiroModoBotoeira, EfeProgPorteiroTempoFechadura1,
                                  EfeProgPorteiroTempoFechadura2})
                 builder(C, 3, 0);
         },
         [](const TRProgramacoes& p) { return CamposPorteiro(p.Porteiros[3]) + CamposPorteiro(p.Porteiros[0]); }},
        {"80/81 grupos 61 e 68", {},
         [](TRProgramacoes& e) {
             // Group 61 gets two members. Group 68 gets type 4 and is filled to MembrosGrupo
             // members numbered from 300, which is below the 400 extensions the loop gives E().
             TRGrupo& g = e.Grupos[0];
             g.fbTipo = 1;
             g.fbTamanho = 2;
             g.fwRamal[0] = 1;
             g.fwRamal[1] = 2;
             TRGrupo& h = e.Grupos[7];
             h.fbTipo = 4;
             h.fbTamanho = Pabx::MembrosGrupo;
             for (int k = 0; k < Pabx::MembrosGrupo; ++k)
                 h.fwRamal[k] = static_cast<quint16>(300 + k);
         },
         [](TContextoComandos& C) {
             EfeProgGrupo(C, 0, 0);
             EfeProgGrupo(C, 7, 0);
         },
         [](const TRProgramacoes& p) { return CamposGrupo(p.Grupos[0]) + CamposGrupo(p.Grupos[7]); }},
        {"80 grupo 62 inexistente",
         [](TRProgramacoes& s) {
             // The simulator has group 62 with two members. E() keeps those members but at type 0,
             // so the one packet must leave type, size and members as E() has them.
             TRGrupo& g = s.Grupos[1];
             g.fbTipo = 2;
             g.fbTamanho = 2;
             g.fwRamal[0] = 3;
             g.fwRamal[1] = 4;
         },
         [](TRProgramacoes& e) {
             TRGrupo& g = e.Grupos[1];
             g.fbTipo = 0;
             g.fbTamanho = 2;
             g.fwRamal[0] = 3;
             g.fwRamal[1] = 4;
         },
         [](TContextoComandos& C) { EfeProgGrupo(C, 1, 0); },
         [](const TRProgramacoes& p) { return CamposGrupo(p.Grupos[1]); }},
    };
    return casos;
}

// Each builder's packets, applied by the simulated PBX, leave its record
// with the fields of the working copy.
TEST(SimuladorGerais, CadaComandoAplicadoComoConstruido)
{
    // Each row gets a fresh scenario and simulator, so no state carries into the next row.
    for (const TCasoSimulador& caso : Casos()) {
        SCOPED_TRACE(caso.Nome);
        TCenario c(Maior);
        c.E().fwNumRamais = 400;
        auto sim = std::make_unique<TProgramacaoSimulada>(Maior);
        if (caso.Antes)
            caso.Antes(sim->Pabx.Programacoes);
        caso.Prepara(c.E());
        caso.Constroi(c.C);
        EXPECT_TRUE(c.Mensagens.texts().isEmpty()) << c.Mensagens.last().toStdString();
        ASSERT_FALSE(c.Fila.Entradas.isEmpty());
        // Requires the fields to differ first. Without this, the final equality could pass with
        // nothing sent.
        EXPECT_NE(caso.Compara(sim->Pabx.Programacoes), caso.Compara(c.E()));
        // Each packet goes in with opcode 0x92 and must be applied. A failure prints the entry's
        // description and hex.
        for (const auto& entrada : c.Fila.Entradas)
            EXPECT_TRUE(sim->AplicaPacote(0x92, entrada.Pacote))
                << entrada.Descricao.toStdString() << " " << entrada.Pacote.toHex().toStdString();
        EXPECT_EQ(caso.Compara(sim->Pabx.Programacoes), caso.Compara(c.E()));
        // Every packet must have been understood. A packet that is acknowledged but set aside
        // would still leave the fields unequal.
        EXPECT_TRUE(sim->PacotesIgnorados.isEmpty());
    }
}

QByteArray P(const char* parametro, quint8 codigo)
{
    // Parameter text and code go to MontaProgramacao with Pabx::Nenhum and false as its last two
    // arguments.
    return MontaProgramacao(QString::fromLatin1(parametro), codigo, Pabx::Nenhum, false);
}

// Packets the PBX cannot place are acknowledged but change nothing and are
// kept as not understood.
TEST(SimuladorGerais, PacotesMalFormadosNaoMudamNada)
{
    auto sim = std::make_unique<TProgramacaoSimulada>(Maior);
    // Door phone 04 has an extension, so door-phone packets are not set aside only for lacking
    // one.
    sim->Pabx.Programacoes.Porteiros[3].fwRamal = 6;
    // A full copy of the PBX, compared with operator== at the end to show that nothing at all
    // changed.
    const auto antes = std::make_unique<TRPabx>(sim->Pabx);
    // 22 bytes starting at code 10 and otherwise all 'A', so no end byte 0xFF appears.
    QByteArray chaveSemFim(22, 'A');
    chaveSemFim[0] = 10;
    QByteArray tokenCurto = QByteArray::fromHex("0B03414243FF");
    const QList<QByteArray> ruins = {
        P("9", 1),           P("82", 1),       P("27", 2),     P("4*1", 2),     P("5999", 4),
        P("", 4),            P("9", 6),        P("03", 11),    P("020001680000", 11),
        P("9", 25),          P("56", 25),      P("212", 25),   P("12", 32),     P("175", 32),
        P("0051", 32),       P("037", 41),     P("032", 33),   P("20510", 49),  P("20589", 49),
        P("2057199", 50),    P("2053", 51),    P("205099", 51), P("2051999", 53), P("20510", 54),
        P("20599", 56),      P("2058", 56),    P("2051", 64),  P("20500", 65),  P("20581", 66),
        P("20813", 68),      P("20614", 68),   P("69", 80),    P("611", 81),    P("615201", 81),
        P("6112012", 81),      chaveSemFim,      tokenCurto,
    };
    // Each packet is refused on its own, and PacotesIgnorados must then hold the list in the same
    // order, with no packet counted as applied.
    for (const QByteArray& pacote : ruins)
        EXPECT_FALSE(sim->AplicaPacote(0x92, pacote)) << pacote.toHex().toStdString();
    EXPECT_EQ(sim->PacotesIgnorados, ruins);
    EXPECT_EQ(sim->PacotesAplicados, 0);
    EXPECT_TRUE(sim->Pabx == *antes);
    // Acknowledged all the same.
    const auto respostas = sim->Atende(0x92, P("9", 1));
    ASSERT_EQ(respostas.size(), 1);
    EXPECT_EQ(respostas[0].Opcode, 0x83);
}

// Code 25 carries the silent alert ("0", or "1" and the number) and the
// alarm settings ("1" and one on/off digit, "2" ... "8"): the packet decides.
TEST(SimuladorGerais, Codigo25DecididoPeloPacote)
{
    struct Caso {
        const char* Parametro;
        QString Alerta;
        quint8 Ativa;
        quint8 Silencioso;
    };
    // With the alert at 190 before each row: 10 turns the alarm off and keeps 190, and 11 keeps it
    // on. 0 clears the alert, while 1190 and 1112 set it. 510 turns silent off. 1511 is read as
    // alert 511, not as a 5 setting.
    const Caso casos[] = {
        {"10", "190", 0, 1},  {"11", "190", 1, 1},  {"0", "", 1, 1},      {"1190", "190", 1, 1},
        {"1112", "112", 1, 1}, {"510", "190", 1, 0}, {"1511", "511", 1, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Parametro);
        auto sim = std::make_unique<TProgramacaoSimulada>(Maior);
        sim->Pabx.Programacoes.fsAlertaSilencioso = QStringLiteral("190");
        EXPECT_TRUE(sim->AplicaPacote(0x92, P(c.Parametro, 25)));
        EXPECT_EQ(sim->Pabx.Programacoes.fsAlertaSilencioso.texto(), c.Alerta);
        EXPECT_EQ(sim->Pabx.Programacoes.Alarme.foAtiva, c.Ativa);
        EXPECT_EQ(sim->Pabx.Programacoes.Alarme.foSilencioso, c.Silencioso);
    }
}

// As the link delivers them: the packet and its entry's two spare bytes.
TEST(SimuladorGerais, PacotesBrutosComOsBytesDeSobra)
{
    TCenario c(Maior);
    c.E().Rede.ChaveIoTAPI = QStringLiteral("0123456789ABCDEF");
    c.E().Rede.TokenSituator = QStringLiteral("token");
    EfeProgChaveIoT(c.C, 0);
    EfeProgSituatorToken(c.C, 0);
    ASSERT_EQ(c.Fila.Entradas.size(), 2);
    auto sim = std::make_unique<TProgramacaoSimulada>(Maior);
    // Each packet arrives with two zero bytes after it. Both must still be applied, and every
    // reply is 0x83.
    for (const auto& e : c.Fila.Entradas)
        for (const auto& r : sim->Atende(0x92, e.Pacote + QByteArray(2, '\0')))
            EXPECT_EQ(r.Opcode, 0x83);
    EXPECT_EQ(sim->PacotesAplicados, 2);
    EXPECT_EQ(sim->Pabx.Programacoes.Rede.ChaveIoTAPI, QStringLiteral("0123456789ABCDEF"));
    EXPECT_EQ(sim->Pabx.Programacoes.Rede.TokenSituator, QStringLiteral("token"));
    // The hot line is kept as the PBX's dump word too: kind in the high
    // nibble, destination below (a group by its index from 0).
    EXPECT_TRUE(sim->AplicaPacote(0x92, P("205363", 54)));
    EXPECT_EQ(sim->Pabx.Programacoes.Ramais[R].fwHotLine, 0x2002);
    EXPECT_TRUE(sim->AplicaPacote(0x92, P("2050", 54)));
    EXPECT_EQ(sim->Pabx.Programacoes.Ramais[R].fwHotLine, 0xF0FF);
}

// The whole reprogramming of a PBX whose general, trunk, group, extension,
// door-phone and table settings differ from the factory's, applied by a PBX
// at its factory programming and read back from its dump as the desktop
// receives it, gives every field those codes carry as in the working copy.
class ReprogramacaoCompleta : public ::testing::TestWithParam<int> {};

TEST_P(ReprogramacaoCompleta, CamposGeraisTroncosGruposERamaisIguais)
{
    const quint8 modelo = static_cast<quint8>(GetParam());
    TCenario c(modelo);
    auto sim = std::make_unique<TProgramacaoSimulada>(modelo);
    // Copied from the simulator so the packets are built in the form that simulator takes.
    c.Pabx->EstadoTerminal.Instalado = sim->Instalado ? 1 : 0;
    // What the PBX's dump told: its trunks and the extension of door phone 04.
    c.V().fbNumTroncos = 8;
    c.V().Porteiros[3].fwRamal = 6;
    sim->Pabx.Programacoes.fbNumTroncos = 8;
    sim->Pabx.Programacoes.Porteiros[3].fwRamal = 6;

    TRProgramacoes& e = c.E();
    e.fbNumTroncos = 8;
    e.Porteiros[3].fwRamal = 6;
    e.fbPerfil = 2;
    e.fbNumPlacaTcoNormal = 1;
    e.fbNumPlacaTcoIdent = 1;
    e.fbNumPlacaServicos = 1;
    e.fwNumPlacaRal08 = 2;
    e.fwNumPlacaRal16 = 3;
    e.fwNumPlacaInterfone = 1;
    e.fwSenha = 1234;
    e.fwAtendedor = 2;
    // Group 64, BaseGrupo + 3, also appears later in the queue and as group Grupos[3].
    e.fwAtendedorNoturno = Pabx::BaseGrupo + 3;
    e.fwProgramador = 3;
    e.foEfetuadas = e.foInternas = 1;
    e.fbMusica = 4;
    e.fwTempoLoop = 600;
    e.fwSenhaTco = 4321;
    e.fsSigameExterno = QStringLiteral("33224455");
    e.fwTempoLigacaoRemota = 90;
    e.fwTempoInterface = 2500;
    e.fwRamalSindico = 4;
    e.fbHoraInicial = 22;
    e.fbMinInicial = 30;
    e.fbHoraFinal = 6;
    e.fbMinFinal = 15;
    e.fwFlashExterno = 150;
    e.fbEnlacesExterno = 8;
    TRAlarme& a = e.Alarme;
    a.foAtiva = 0;
    a.fwSenha = 77;
    a.fwTempoRetardo = 12;
    a.fsNumero = QStringLiteral("1144556677");
    a.foSilencioso = a.foExterno = 0;
    a.fwTempoDisparo = 20;
    a.foSensorNivelAlto = 0;
    a.fbSensibilidade = 6;
    DefineCategoriaTronco(e.Troncos[0], 4);
    DefineCategoriaTronco(e.Troncos[1], 2);
    e.Troncos[2].fbMultifrequencial = 0;
    e.Troncos[3].fbBloqueioCobrar = 1;
    e.Troncos[4].fbAtendimentoAutomatico = 1;
    e.Troncos[5].foSecretariaElet = 0;
    e.Troncos[6].fbIdentificadorChamada = e.Troncos[6].foIdentificadorFSK = 1;
    e.Troncos[7].fbSensorInversao = 1;
    e.Troncos[7].fbTipoToque = 8;
    // Group 61 holds extensions 1, 2 and 3 and group 64 holds 4 and 5, with every other slot
    // Nenhum.
    e.Grupos[0] = {{}, {1, 2, 3, Pabx::Nenhum, Pabx::Nenhum, Pabx::Nenhum, Pabx::Nenhum, Pabx::Nenhum,
                        Pabx::Nenhum, Pabx::Nenhum, Pabx::Nenhum, Pabx::Nenhum},
                   3, 3, 0};
    e.Grupos[3] = {{}, {4, 5, Pabx::Nenhum, Pabx::Nenhum, Pabx::Nenhum, Pabx::Nenhum, Pabx::Nenhum, Pabx::Nenhum,
                        Pabx::Nenhum, Pabx::Nenhum, Pabx::Nenhum, Pabx::Nenhum},
                   4, 2, 0};
    TRRamal& r = e.Ramais[R];
    r.fbDdi = 0;
    r.fbDdd = 1;
    r.fbDdiN = 0;
    r.fbBloqueadoN = 1;
    r.fbTroncos.fill(0);
    r.fbTroncos[1] = r.fbTroncos[6] = 1;
    r.fbRotaExecutiva = 1;
    r.fbCelular = 0;
    // Boss and secretary are set on both extensions, 5 with 6 and 6 with 5.
    r.fwChefeSecretaria = 6;
    e.Ramais[6].fwChefeSecretaria = R;
    r.fbTipoHotLine = 2;
    r.fwDestinoHotLine = 7;
    r.fbBina = 1;
    r.fbCodUsuario = 12;
    r.fbCamera = 3;
    r.foCaptura = 0;
    r.foIntercalacao = 1;
    e.Ramais[7].fbSensorNF = 1;
    e.Ramais[7].fwTempoFlash = 20;
    e.Ramais[1].fbCodUsuario = 254;
    TRPorteiro& po = e.Porteiros[3];
    po.fbBloco = 12;
    po.fbFech1 = 3;
    po.fbBotoeira = 1;
    po.fwTempoFech2 = 4000;
    // The queue starts with extension 5 then group 64, with FimFila after. Trunk 03 gets the same
    // queue.
    e.fwFila.fill(Pabx::FimFila);
    e.fwFila[0] = 5;
    e.fwFila[1] = Pabx::BaseGrupo + 3;
    e.Troncos[2].fwFila = e.fwFila;
    e.fbToques = 6;
    e.Usuarios[3].fwSenha = 4455;
    e.fwEncARamal[0] = 4;
    e.fsEncANumero[0] = "33224455";
    e.fbCallTipo[0] = 1;
    e.fbCallOperadora[0] = 0x21;
    e.fsCallNumero[0] = "3322";
    e.Acionamentos[0] = {2, 7, 30, 15, 0};
    // The PBX keeps the smart routes' switch as special programming 30.
    e.foAtiva = e.foProgsEspeciais[30] = 1;
    e.fbOpPadrao = 0x21;
    e.fbOpDDD = 0x15;
    e.foProgsEspeciais[64] = 1;
    e.fwProgsEspeciais98[0] = 250;
    e.fbVolumeToque = 3;
    e.fbAcionamento = 1;
    e.Horarios[0] = {2, 8, 0, 18, 30};
    e.fbSecretariaEletronica = 2;
    e.fbNumToquesSecretaria = 7;
    e.fbCaixaPostal = 1;
    e.foAltaVozSecretaria = 1;
    // The whole video set goes only to a PBX that told it has video boards.
    c.V().fbNumPlacas = e.fbNumPlacas = 3;
    e.fbNumCameras = 12;
    e.fbNumSaidas = 2;
    e.fbTempoChaveamento = 9;
    e.fbTempoAmostragem = 12;
    e.foCameraAtiva[4] = 0;

    // CatalogoRamais supplies the real extension builders, so extension and door-phone packets
    // reach the simulator as well.
    ReprogramaTudo(c.C, CatalogoRamais());
    EXPECT_TRUE(c.Mensagens.texts().isEmpty()) << c.Mensagens.last().toStdString();
    ASSERT_FALSE(c.Fila.Entradas.isEmpty());
    for (const auto& entrada : c.Fila.Entradas) {
        // The first byte decides the opcode: extension commands go with 0x9C and the rest with
        // 0x92. Results are not checked one by one, because the ignored list is checked next.
        const quint8 opcode = Pacote::ComandoRamal(static_cast<quint8>(entrada.Pacote[0])) ? 0x9C : 0x92;
        sim->AplicaPacote(opcode, entrada.Pacote);
    }
    // Not understood: only the door-phone packets of door phones without an
    // extension.
    for (const QByteArray& p : sim->PacotesIgnorados)
        EXPECT_EQ(static_cast<quint8>(p[0]), 68) << p.toHex().toStdString();

    // Read back: the PBX's dump through the desktop's decoder.
    auto lido = std::make_unique<TRPabx>();
    // A separate PBX, set up for the model, decodes the simulator's dump blocks. Its edit copy
    // starts from its own programming.
    IniciaProgramacao(*lido, modelo);
    auto edicaoLida = std::make_unique<TRProgramacoes>(lido->Programacoes);
    TProgressoRecebimento progresso;
    const QStringList problemas = Teste::RecebeDump(sim->BlocosDump(), *lido, *edicaoLida, progresso);
    EXPECT_TRUE(problemas.isEmpty()) << problemas.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(progresso.ProgramacaoRecebida);

    const TRProgramacoes& s = lido->Programacoes;
    EXPECT_EQ(s.fbTipo, e.fbTipo);
    EXPECT_EQ(s.fbPerfil, e.fbPerfil);
    // Only the models built from boards report their board map.
    const bool placas = !(modelo >= 0x10 && modelo <= 0x17) && modelo != 0x20 && !(modelo >= 0x24 && modelo <= 0x26);
    if (placas) {
        EXPECT_EQ(s.fbNumPlacaTcoNormal, e.fbNumPlacaTcoNormal);
        EXPECT_EQ(s.fbNumPlacaTcoIdent, e.fbNumPlacaTcoIdent);
        EXPECT_EQ(s.fbNumPlacaServicos, e.fbNumPlacaServicos);
        EXPECT_EQ(s.fwNumPlacaRal08, e.fwNumPlacaRal08);
        EXPECT_EQ(s.fwNumPlacaRal16, e.fwNumPlacaRal16);
        EXPECT_EQ(s.fwNumPlacaInterfone, e.fwNumPlacaInterfone);
    }
    EXPECT_EQ(s.fwSenha, e.fwSenha);
    EXPECT_EQ(s.fwAtendedor, e.fwAtendedor);
    EXPECT_EQ(s.fwAtendedorNoturno, e.fwAtendedorNoturno);
    EXPECT_EQ(s.fwProgramador, e.fwProgramador);
    EXPECT_EQ(Campos(s.foEfetuadas, s.foRecebidas, s.foInternas, s.foEspeciais),
              Campos(e.foEfetuadas, e.foRecebidas, e.foInternas, e.foEspeciais));
    EXPECT_EQ(s.fbMusica, e.fbMusica);
    EXPECT_EQ(s.fwTempoLoop, e.fwTempoLoop);
    EXPECT_EQ(s.fwSenhaTco, e.fwSenhaTco);
    EXPECT_EQ(s.fsSigameExterno, e.fsSigameExterno);
    EXPECT_EQ(s.fwTempoLigacaoRemota, e.fwTempoLigacaoRemota);
    EXPECT_EQ(s.fwTempoInterface, e.fwTempoInterface);
    EXPECT_EQ(s.fwRamalSindico, e.fwRamalSindico);
    EXPECT_EQ(Campos(s.fbHoraInicial, s.fbMinInicial, s.fbHoraFinal, s.fbMinFinal),
              Campos(e.fbHoraInicial, e.fbMinInicial, e.fbHoraFinal, e.fbMinFinal));
    EXPECT_EQ(s.fwFlashExterno, e.fwFlashExterno);
    EXPECT_EQ(s.fbEnlacesExterno, e.fbEnlacesExterno);
    EXPECT_EQ(CamposAlarme(s.Alarme), CamposAlarme(e.Alarme));
    for (int t = 0; t < e.fbNumTroncos; ++t)
        EXPECT_EQ(CamposTronco(s.Troncos[t]), CamposTronco(e.Troncos[t])) << "tronco " << t + 1;
    // Type and members for every group the model has, then the full fields, size included, for the
    // two edited groups.
    for (int g = 0; g < c.Pabx->fbNumMaxGrupos; ++g)
        EXPECT_EQ(Campos(s.Grupos[g].fbTipo, s.Grupos[g].fwRamal), Campos(e.Grupos[g].fbTipo, e.Grupos[g].fwRamal))
            << "grupo " << g + 61;
    EXPECT_EQ(CamposGrupo(s.Grupos[0]), CamposGrupo(e.Grupos[0]));
    EXPECT_EQ(CamposGrupo(s.Grupos[3]), CamposGrupo(e.Grupos[3]));
    // Capped at Pabx::Ramais so the index stays inside the array.
    const int ramais = std::min<int>(c.V().fwNumRamais, Pabx::Ramais);
    // The state is taken before the loop, so the break fires only on a failure inside this loop.
    const bool falhouAntes = testing::Test::HasFailure();
    for (int x = 0; x < ramais; ++x) {
        const TRRamal& sr = s.Ramais[x];
        const TRRamal& er = e.Ramais[x];
        SCOPED_TRACE(x);
        EXPECT_EQ(CamposCategorias(sr), CamposCategorias(er));
        EXPECT_EQ(CamposTipoTelefone(sr), CamposTipoTelefone(er));
        EXPECT_EQ(CamposPermissoes(sr), CamposPermissoes(er));
        QString subRotas, subRotasEdicao;
        for (int t = 0; t < e.fbNumTroncos; ++t) {
            subRotas += Texto(sr.fbTroncos[t]);
            subRotasEdicao += Texto(er.fbTroncos[t]);
        }
        EXPECT_EQ(subRotas, subRotasEdicao);
        // The logical number is compared per extension alongside the routing, hot-line, user and
        // camera fields.
        EXPECT_EQ(Campos(sr.fbRotaExecutiva, sr.fbCelular, sr.fbCobrar, sr.fbBloqueioPrefixoPadrao,
                         sr.fbBloqueioPrefixoProg, sr.fwChefeSecretaria, sr.fbTipoHotLine, sr.fwDestinoHotLine,
                         sr.fbCodUsuario, sr.fbCamera, sr.fwTempoFlash, s.fsNumeracao[x]),
                  Campos(er.fbRotaExecutiva, er.fbCelular, er.fbCobrar, er.fbBloqueioPrefixoPadrao,
                         er.fbBloqueioPrefixoProg, er.fwChefeSecretaria, er.fbTipoHotLine, er.fwDestinoHotLine,
                         er.fbCodUsuario, er.fbCamera, er.fwTempoFlash, e.fsNumeracao[x]));
        // One extension's differences are enough to read.
        if (!falhouAntes && testing::Test::HasFailure())
            break;
    }
    EXPECT_EQ(CamposPorteiro(s.Porteiros[3]), CamposPorteiro(e.Porteiros[3]));
    // Queues print as whole arrays, so the order of the entries counts.
    EXPECT_EQ(Texto(s.fwFila), Texto(e.fwFila));
    EXPECT_EQ(Texto(s.Troncos[2].fwFila), Texto(e.Troncos[2].fwFila));
    EXPECT_EQ(s.fbToques, e.fbToques);
    EXPECT_EQ(s.Usuarios[3].fwSenha, e.Usuarios[3].fwSenha);
    EXPECT_EQ(Campos(s.fwEncARamal[0], s.fsEncANumero[0], s.fbCallTipo[0], s.fbCallOperadora[0], s.fsCallNumero[0]),
              Campos(e.fwEncARamal[0], e.fsEncANumero[0], e.fbCallTipo[0], e.fbCallOperadora[0], e.fsCallNumero[0]));
    EXPECT_EQ(Campos(s.Acionamentos[0].fbTipo, s.Acionamentos[0].fbHora, s.Acionamentos[0].fbMinuto,
                     s.Acionamentos[0].fbTempo),
              Campos(e.Acionamentos[0].fbTipo, e.Acionamentos[0].fbHora, e.Acionamentos[0].fbMinuto,
                     e.Acionamentos[0].fbTempo));
    EXPECT_EQ(Campos(s.foAtiva, s.fbOpPadrao, s.fbOpDDD), Campos(e.foAtiva, e.fbOpPadrao, e.fbOpDDD));
    // All 100 special 99 items and the whole 98 table must match, not only items 30, 64 and 0.
    EXPECT_EQ(Texto(s.foProgsEspeciais), Texto(e.foProgsEspeciais));
    EXPECT_EQ(Texto(s.fwProgsEspeciais98), Texto(e.fwProgsEspeciais98));
    EXPECT_EQ(Campos(s.fbVolumeToque, s.fbAcionamento), Campos(e.fbVolumeToque, e.fbAcionamento));
    EXPECT_TRUE(s.Horarios == e.Horarios);
    EXPECT_EQ(Campos(s.fbSecretariaEletronica, s.fbNumToquesSecretaria, s.fbCaixaPostal, s.fbNumToquesCaixaPostal,
                     s.foUnificarSecretariaCaixa, s.foAltaVozSecretaria),
              Campos(e.fbSecretariaEletronica, e.fbNumToquesSecretaria, e.fbCaixaPostal, e.fbNumToquesCaixaPostal,
                     e.foUnificarSecretariaCaixa, e.foAltaVozSecretaria));
    EXPECT_EQ(Campos(s.fbNumPlacas, s.fbNumCameras, s.fbNumSaidas, s.fbTempoChaveamento, s.fbTempoAmostragem),
              Campos(e.fbNumPlacas, e.fbNumCameras, e.fbNumSaidas, e.fbTempoChaveamento, e.fbTempoAmostragem));
    // The camera list is compared whole, so camera 4 being off must survive along with the others.
    EXPECT_EQ(Texto(s.foCameraAtiva), Texto(e.foCameraAtiva));
}

// The largest rack model and the model with the most extensions.
INSTANTIATE_TEST_SUITE_P(Modelos, ReprogramacaoCompleta, ::testing::Values(0x23, 0x16));

}
