/*
 * Checks how the web flag decides whether a builder's field reaches the live record. Each case
 * pairs an edit to the working copy, a call to the builder and a predicate that compares the live
 * record with the working copy. Every run gets a fresh scenario, so no pass sees state left by
 * another. The first table expects the web pass to copy and the desktop pass not to, expects each
 * queued packet to carry the flag, and expects a refusing queue to block the copy. The second
 * table runs its builders only under a refusing queue and expects the live record untouched from
 * either source.
 */
#include "CenarioComandos.h"
#include "programming/commands/Capacidade.h"
#include "programming/commands/ComandosAcessorios.h"
#include "programming/commands/ComandosAlarme.h"
#include "programming/commands/ComandosGerais.h"
#include "programming/commands/ComandosGrupo.h"
#include "programming/commands/ComandosVideo.h"
#include "programming/commands/Integracao.h"
#include "programming/commands/ProgramacoesEspeciais.h"
#include "programming/extcommands/ProgsRamal.h"
#include "programming/extcommands/ProgsRede.h"

namespace {
using E = TRProgramacoes;
using Ctx = TContextoComandos;

// Each builder, run with the web flag, queues on the web list and leaves the
// live record holding the field it sent; run from the desktop it leaves the
// live record alone.
struct CasoWeb {
    // Label given to SCOPED_TRACE, so a failing expectation names the case it came from.
    const char* nome;
    // Edits the working copy returned by E(). It must leave copiado false on a fresh scenario, and
    // both loops assert that before building.
    std::function<void(E&)> altera;
    // Calls the builder with the flag as its last argument. Index arguments, such as trunk 0 or
    // camera 1, are fixed inside the lambda, so the loop can call every case the same way.
    std::function<void(Ctx&, quint8)> constroi;
    // Compares only the fields the builder sends, live record first and working copy second. True
    // means the edit reached the live record.
    std::function<bool(const E& vivo, const E& edicao)> copiado;
};

// The cases cover general settings, overflow, video, boards, SD card, alarm and door phone
// builders. In each one the builder copies only when the flag is 1.
TEST(FlagWeb, CopiaOCampoEnviado)
{
    const std::vector<CasoWeb> casos = {
        {"perfil", [](E& e) { e.fbPerfil = 2; }, [](Ctx& C, quint8 w) { EfeProgGeralPerfilCentral(C, w); },
         [](const E& v, const E& e) { return v.fbPerfil == e.fbPerfil; }},
        {"senha", [](E& e) { e.fwSenha = 1; }, [](Ctx& C, quint8 w) { EfeProgGeralSenha(C, w); },
         [](const E& v, const E& e) { return v.fwSenha == e.fwSenha; }},
        {"síndico", [](E& e) { e.fwRamalSindico = 3; }, [](Ctx& C, quint8 w) { EfeProgGeralRamalSindico(C, w); },
         [](const E& v, const E& e) { return v.fwRamalSindico == e.fwRamalSindico; }},
        {"programador", [](E& e) { e.fwProgramador = 3; },
         [](Ctx& C, quint8 w) { EfeProgGeralRamalProgramador(C, w); },
         [](const E& v, const E& e) { return v.fwProgramador == e.fwProgramador; }},
        {"música", [](E& e) { e.fbMusica = 3; }, [](Ctx& C, quint8 w) { EfeProgGeralMusica(C, w); },
         [](const E& v, const E& e) { return v.fbMusica == e.fbMusica; }},
        {"senha externa", [](E& e) { e.fwSenhaTco = 7; }, [](Ctx& C, quint8 w) { EfeProgGeralSenhaExterna(C, w); },
         [](const E& v, const E& e) { return v.fwSenhaTco == e.fwSenhaTco; }},
        {"sigame", [](E& e) { e.fsSigameExterno = "123"; }, [](Ctx& C, quint8 w) { EfeProgGeralSigameExterno(C, w); },
         [](const E& v, const E& e) { return v.fsSigameExterno == e.fsSigameExterno; }},
        {"remota", [](E& e) { e.fwTempoLigacaoRemota = 20; },
         [](Ctx& C, quint8 w) { EfeProgGeralTempoLigacaoRemota(C, w); },
         [](const E& v, const E& e) { return v.fwTempoLigacaoRemota == e.fwTempoLigacaoRemota; }},
        {"interface", [](E& e) { e.fwTempoInterface = 900; },
         [](Ctx& C, quint8 w) { EfeProgGeralTempoInterface(C, w); },
         [](const E& v, const E& e) { return v.fwTempoInterface == e.fwTempoInterface; }},
        {"noturno", [](E& e) { e.fbMinFinal = 30; }, [](Ctx& C, quint8 w) { EfeProgGeralNoturnoAutomatico(C, w); },
         [](const E& v, const E& e) { return v.fbMinFinal == e.fbMinFinal; }},
        {"enlaces", [](E& e) { e.fbEnlacesExterno = 2; }, [](Ctx& C, quint8 w) { EfeProgGeralEnlaces(C, w); },
         [](const E& v, const E& e) { return v.fbEnlacesExterno == e.fbEnlacesExterno; }},
        {"flash", [](E& e) { e.fwFlashExterno = 200; }, [](Ctx& C, quint8 w) { EfeProgGeralFlashExterno(C, w); },
         [](const E& v, const E& e) { return v.fwFlashExterno == e.fwFlashExterno; }},
        {"alerta", [](E& e) { e.fsAlertaSilencioso = "9"; },
         [](Ctx& C, quint8 w) { EfeProgGeralAlertaSilencioso(C, w); },
         [](const E& v, const E& e) { return v.fsAlertaSilencioso == e.fsAlertaSilencioso; }},
        {"especial 98", [](E& e) { e.fwProgsEspeciais98[3] = 2; },
         [](Ctx& C, quint8 w) { EfeProgEspecial98(C, 3, w); },
         [](const E& v, const E& e) { return v.fwProgsEspeciais98 == e.fwProgsEspeciais98; }},
        {"toques", [](E& e) { e.fbToques = 5; }, [](Ctx& C, quint8 w) { EfeProgTransbordoToques(C, w); },
         [](const E& v, const E& e) { return v.fbToques == e.fbToques; }},
        {"bip", [](E& e) { e.fbTipoTransbordo = 1; }, [](Ctx& C, quint8 w) { EfeProgTransbordoBip(C, w); },
         [](const E& v, const E& e) { return v.fbTipoTransbordo == e.fbTipoTransbordo; }},
        {"fila geral",
         [](E& e) {
             // Only fwFila is compared. The trunk count of 1 is set together with the queue entry
             // but is not part of the check.
             e.fbNumTroncos = 1;
             e.fwFila[0] = 2;
         },
         [](Ctx& C, quint8 w) { EfeProgTransbordoFila(C, FilaTransbordo::Geral, 255, w); },
         [](const E& v, const E& e) { return v.fwFila == e.fwFila; }},
        {"fila do tronco",
         [](E& e) {
             // One trunk is declared and trunk 0's queue is edited, matching the trunk index 0
             // passed to the builder. Only that trunk's fwFila is compared.
             e.fbNumTroncos = 1;
             e.Troncos[0].fwFila[0] = 2;
         },
         [](Ctx& C, quint8 w) { EfeProgTransbordoFila(C, FilaTransbordo::Troncos, 0, w); },
         [](const E& v, const E& e) { return v.Troncos[0].fwFila == e.Troncos[0].fwFila; }},
        {"placas de vídeo",
         [](E& e) {
             // The predicate joins the two counts with &&, so the case counts as copied only when
             // both reached the live record. One count without the other reads as not copied.
             e.fbNumPlacas = 2;
             e.fbNumCameras = 8;
         },
         [](Ctx& C, quint8 w) { EfeProgVideoNumeroPlacas(C, w); },
         [](const E& v, const E& e) { return v.fbNumPlacas == e.fbNumPlacas && v.fbNumCameras == e.fbNumCameras; }},
        {"saídas", [](E& e) { e.fbNumSaidas = 2; }, [](Ctx& C, quint8 w) { EfeProgVideoNumeroSaidas(C, w); },
         [](const E& v, const E& e) { return v.fbNumSaidas == e.fbNumSaidas; }},
        {"chaveamento", [](E& e) { e.fbTempoChaveamento = 9; },
         [](Ctx& C, quint8 w) { EfeProgVideoTempoChaveamento(C, w); },
         [](const E& v, const E& e) { return v.fbTempoChaveamento == e.fbTempoChaveamento; }},
        {"amostragem", [](E& e) { e.fbTempoAmostragem = 9; },
         [](Ctx& C, quint8 w) { EfeProgVideoTempoAmostragem(C, w); },
         [](const E& v, const E& e) { return v.fbTempoAmostragem == e.fbTempoAmostragem; }},
        {"câmeras",
         [](E& e) {
             // Four cameras with camera 1 turned off, and 1 is the index the builder gets. The
             // whole foCameraAtiva array is compared, so a write to any other camera in the live
             // record would also fail the check.
             e.fbNumCameras = 4;
             e.foCameraAtiva[1] = 0;
         },
         [](Ctx& C, quint8 w) { EfeProgVideoCamerasAtivadas(C, 1, w); },
         [](const E& v, const E& e) { return v.foCameraAtiva == e.foCameraAtiva; }},
        {"câmera do ramal", [](E& e) { e.Ramais[2].fbCamera = 1; },
         [](Ctx& C, quint8 w) { EfeProgVideoRamaisCameras(C, 1, w); },
         [](const E& v, const E& e) { return v.Ramais[2].fbCamera == e.Ramais[2].fbCamera; }},
        {"placa de voz", [](E& e) { e.fbNumPlacaVoz = 2; }, [](Ctx& C, quint8 w) { EfeProgPlacaVoz(C, w); },
         [](const E& v, const E& e) { return v.fbNumPlacaVoz == e.fbNumPlacaVoz; }},
        {"extensora", [](E& e) { e.fbNumPlacaExtEnlaces = 1; },
         [](Ctx& C, quint8 w) { EfeProgPlacaExtensoraEnlaces(C, w); },
         [](const E& v, const E& e) { return v.fbNumPlacaExtEnlaces == e.fbNumPlacaExtEnlaces; }},
        {"inversão", [](E& e) { e.fbNumPlacaInversao = 1; }, [](Ctx& C, quint8 w) { EfeProgPlacaInversao(C, w); },
         [](const E& v, const E& e) { return v.fbNumPlacaInversao == e.fbNumPlacaInversao; }},
        {"secretária", [](E& e) { e.fbSecretariaEletronica = 1; },
         [](Ctx& C, quint8 w) { EfeProgSDCardSecretaria(C, w); },
         [](const E& v, const E& e) { return v.fbSecretariaEletronica == e.fbSecretariaEletronica; }},
        {"toques secretária", [](E& e) { e.fbNumToquesSecretaria = 2; },
         [](Ctx& C, quint8 w) { EfeProgSDCardToquesSecretaria(C, w); },
         [](const E& v, const E& e) { return v.fbNumToquesSecretaria == e.fbNumToquesSecretaria; }},
        {"caixa postal", [](E& e) { e.fbCaixaPostal = 2; }, [](Ctx& C, quint8 w) { EfeProgSDCardCaixaPostal(C, w); },
         [](const E& v, const E& e) { return v.fbCaixaPostal == e.fbCaixaPostal; }},
        {"toques caixa", [](E& e) { e.fbNumToquesCaixaPostal = 2; },
         [](Ctx& C, quint8 w) { EfeProgSDCardToquesCaixaPostal(C, w); },
         [](const E& v, const E& e) { return v.fbNumToquesCaixaPostal == e.fbNumToquesCaixaPostal; }},
        {"unificar", [](E& e) { e.foUnificarSecretariaCaixa = 1; },
         [](Ctx& C, quint8 w) { EfeProgSDCardUnificar(C, w); },
         [](const E& v, const E& e) { return v.foUnificarSecretariaCaixa == e.foUnificarSecretariaCaixa; }},
        {"alta voz", [](E& e) { e.foAltaVozSecretaria = 1; },
         [](Ctx& C, quint8 w) { EfeProgSDCardSecretariaAltaVoz(C, w); },
         [](const E& v, const E& e) { return v.foAltaVozSecretaria == e.foAltaVozSecretaria; }},
        {"alarme ativar", [](E& e) { e.Alarme.foAtiva = 0; }, [](Ctx& C, quint8 w) { EfeProgAlarmeAtivar(C, w); },
         [](const E& v, const E& e) { return v.Alarme.foAtiva == e.Alarme.foAtiva; }},
        {"alarme retardo", [](E& e) { e.Alarme.fwTempoRetardo = 9; },
         [](Ctx& C, quint8 w) { EfeProgAlarmeTempoRetardo(C, w); },
         [](const E& v, const E& e) { return v.Alarme.fwTempoRetardo == e.Alarme.fwTempoRetardo; }},
        {"alarme número", [](E& e) { e.Alarme.fsNumero = "190"; }, [](Ctx& C, quint8 w) { EfeProgAlarmeNumero(C, w); },
         [](const E& v, const E& e) { return v.Alarme.fsNumero == e.Alarme.fsNumero; }},
        {"alarme geral", [](E& e) { e.Alarme.foGeral = 0; }, [](Ctx& C, quint8 w) { EfeProgAlarmeAlertaGeral(C, w); },
         [](const E& v, const E& e) { return v.Alarme.foGeral == e.Alarme.foGeral; }},
        {"alarme externo", [](E& e) { e.Alarme.foExterno = 0; },
         [](Ctx& C, quint8 w) { EfeProgAlarmeAtuadorExterno(C, w); },
         [](const E& v, const E& e) { return v.Alarme.foExterno == e.Alarme.foExterno; }},
        {"alarme atendedor", [](E& e) { e.Alarme.foAtendedor = 0; },
         [](Ctx& C, quint8 w) { EfeProgAlarmeAtendedor(C, w); },
         [](const E& v, const E& e) { return v.Alarme.foAtendedor == e.Alarme.foAtendedor; }},
        {"alarme alta voz", [](E& e) { e.Alarme.foAltaVoz = 0; }, [](Ctx& C, quint8 w) { EfeProgAlarmeAltaVoz(C, w); },
         [](const E& v, const E& e) { return v.Alarme.foAltaVoz == e.Alarme.foAltaVoz; }},
        {"alarme disparo", [](E& e) { e.Alarme.fwTempoDisparo = 20; },
         [](Ctx& C, quint8 w) { EfeProgAlarmeTempoDisparo(C, w); },
         [](const E& v, const E& e) { return v.Alarme.fwTempoDisparo == e.Alarme.fwTempoDisparo; }},
        {"alarme sensor", [](E& e) { e.Alarme.foSensorNivelAlto = 0; },
         [](Ctx& C, quint8 w) { EfeProgAlarmeSensorNivelAlto(C, w); },
         [](const E& v, const E& e) { return v.Alarme.foSensorNivelAlto == e.Alarme.foSensorNivelAlto; }},
        {"alarme sensibilidade", [](E& e) { e.Alarme.fbSensibilidade = 9; },
         [](Ctx& C, quint8 w) { EfeProgAlarmeSensibilidade(C, w); },
         [](const E& v, const E& e) { return v.Alarme.fbSensibilidade == e.Alarme.fbSensibilidade; }},
        {"volume", [](E& e) { e.fbVolumeToque = 1; }, [](Ctx& C, quint8 w) { EfeProgInterfoneVolume(C, w); },
         [](const E& v, const E& e) { return v.fbVolumeToque == e.fbVolumeToque; }},
        {"acionamento", [](E& e) { e.fbAcionamento = 1; }, [](Ctx& C, quint8 w) { EfeProgInterfoneAcionamento(C, w); },
         [](const E& v, const E& e) { return v.fbAcionamento == e.fbAcionamento; }},
        {"fechadura", [](E& e) { e.Horarios[0] = {2, 1, 2, 3, 4}; },
         [](Ctx& C, quint8 w) { EfeProgInterfoneFechadura(C, w); },
         [](const E& v, const E& e) { return v.Horarios[0] == e.Horarios[0]; }},
        {"senha 2", [](E& e) { e.Horarios[2] = {3, 1, 2, 3, 4}; }, [](Ctx& C, quint8 w) { EfeProgInterfoneSenha2(C, w); },
         [](const E& v, const E& e) { return v.Horarios[2] == e.Horarios[2]; }},
    };
    // Each case runs three times: from the desktop, from the web, and from the web again under a
    // refusing queue.
    for (const CasoWeb& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // The flag takes 0 and then 1, the only two values these builders receive here.
        for (quint8 web : {0, 1}) {
            // A new scenario for each pass, so a copy made on the web pass cannot satisfy the
            // check on a later one.
            TCenario c;
            caso.altera(c.E());
            // Without this guard, an edit that happened to equal the live default would make
            // copiado true before building. The web expectation would then pass without the
            // builder copying anything.
            ASSERT_FALSE(caso.copiado(c.V(), c.E())) << "the case changes nothing";
            caso.constroi(c.C, web);
            // A builder that queued nothing would leave the flag loop below with nothing to check,
            // so at least one packet is required.
            ASSERT_FALSE(c.Fila.Entradas.isEmpty());
            // Each queued packet is expected to carry Web true on the web pass and false on the
            // desktop pass.
            for (const auto& e : c.Fila.Entradas)
                EXPECT_EQ(e.Web, web == 1);
            // Worked example with perfil: fbPerfil 2 reaches the live record on the web pass, and
            // the live value stays as it was on the desktop pass.
            EXPECT_EQ(caso.copiado(c.V(), c.E()), web == 1);
        }
        // Refused by the queue: nothing was sent, nothing is copied.
        TCenario c;
        // The queue refuses every packet, so the builder gets as far as sending but nothing is
        // accepted.
        c.Fila.Recusa = true;
        caso.altera(c.E());
        // Flag 1 is used because it is the one pass that would otherwise copy the field.
        caso.constroi(c.C, 1);
        EXPECT_FALSE(caso.copiado(c.V(), c.E()));
        // The refusal is expected to show no message. If a message does appear, the last one is
        // streamed into the failure output.
        EXPECT_TRUE(c.Mensagens.texts().isEmpty()) << c.Mensagens.last().toStdString();
    }
}

// The builders that copy into the live record whatever the flag, and those
// whose copy lies outside the common pattern: a packet the queue refuses
// leaves the live record as it was, from the desktop and from the web.
TEST(FlagWeb, RecusadaNaoChegaAoVivo)
{
    // These builders are exercised only under refusal. Perfil repeats a case from the first table,
    // here checked with both flag values instead of only with 1.
    const std::vector<CasoWeb> casos = {
        {"token", [](E& e) { e.Rede.TokenSituator = QString(58, QLatin1Char('t')); },
         [](Ctx& C, quint8 w) { EfeProgSituatorToken(C, w); },
         [](const E& v, const E& e) { return v.Rede.TokenSituator == e.Rede.TokenSituator; }},
        {"conta e zona",
         [](E& e) {
             e.Rede.ContaSituator = QStringLiteral("1234");
             e.Rede.ZonaSituator = QStringLiteral("Z1");
         },
         [](Ctx& C, quint8 w) { EfeProgSituatorContaZona(C, w); },
         [](const E& v, const E& e) {
             // Either field matching counts as copied, so the refusal check below requires that
             // neither the account nor the zone reached the live record.
             return v.Rede.ContaSituator == e.Rede.ContaSituator || v.Rede.ZonaSituator == e.Rede.ZonaSituator;
         }},
        {"IP Situator", [](E& e) { e.Rede.fbIPSituator = {10, 0, 0, 1}; },
         [](Ctx& C, quint8 w) { EfeProgSituatorIP(C, w); },
         [](const E& v, const E& e) { return v.Rede.fbIPSituator == e.Rede.fbIPSituator; }},
        {"porta Situator", [](E& e) { e.Rede.fwPortaSituator = 9090; },
         [](Ctx& C, quint8 w) { EfeProgSituatorPorta(C, w); },
         [](const E& v, const E& e) { return v.Rede.fwPortaSituator == e.Rede.fwPortaSituator; }},
        {"chave IoT", [](E& e) { e.Rede.ChaveIoTAPI = QStringLiteral("ABCDEFGH12345678"); },
         [](Ctx& C, quint8 w) { EfeProgChaveIoT(C, w); },
         [](const E& v, const E& e) { return v.Rede.ChaveIoTAPI == e.Rede.ChaveIoTAPI; }},
        {"IP da rede", [](E& e) { e.Rede.fbIPRede = {10, 0, 0, 2}; }, [](Ctx& C, quint8 w) { EfeProgRedeIP(C, w); },
         [](const E& v, const E& e) { return v.Rede.fbIPRede == e.Rede.fbIPRede; }},
        {"perfil", [](E& e) { e.fbPerfil = 2; }, [](Ctx& C, quint8 w) { EfeProgGeralPerfilCentral(C, w); },
         [](const E& v, const E& e) { return v.fbPerfil == e.fbPerfil; }},
        {"grupo",
         [](E& e) {
             // A group of type 1 with one member, extension 1. The whole group record is compared,
             // so no field of it may reach the live record under refusal.
             e.Grupos[0].fbTipo = 1;
             e.Grupos[0].fbTamanho = 1;
             e.Grupos[0].fwRamal[0] = 1;
         },
         [](Ctx& C, quint8 w) { EfeProgGrupo(C, 0, w); },
         [](const E& v, const E& e) { return v.Grupos[0] == e.Grupos[0]; }},
        {"ramal", [](E& e) { e.Ramais[2].fwTempoFlash = 300; },
         [](Ctx& C, quint8 w) { EfeProgRamalTempoFlash(C, 2, w); },
         [](const E& v, const E& e) { return v.Ramais[2].fwTempoFlash == e.Ramais[2].fwTempoFlash; }},
        {"número flexível", [](E& e) { e.fsNumeracao[2] = QStringLiteral("5002"); },
         [](Ctx& C, quint8 w) { EfeProgRamalNumeroFlexivel(C, 2, w); },
         [](const E& v, const E& e) { return v.fsNumeracao[2] == e.fsNumeracao[2]; }},
    };
    // Unlike the first table, each case runs only twice, both times under refusal.
    for (const CasoWeb& caso : casos) {
        SCOPED_TRACE(caso.nome);
        for (quint8 web : {0, 1}) {
            TCenario c;
            // Refusal is set before the edit and the build, for the desktop pass and the web pass
            // alike.
            c.Fila.Recusa = true;
            caso.altera(c.E());
            // Same guard as the first table, so an edit equal to the live default cannot pass the
            // refusal check by chance.
            ASSERT_FALSE(caso.copiado(c.V(), c.E())) << "the case changes nothing";
            caso.constroi(c.C, web);
            // The flag is streamed as an int, because a quint8 would print as a character.
            EXPECT_FALSE(caso.copiado(c.V(), c.E())) << int(web);
            // The refusal is expected to show no message on either pass.
            EXPECT_TRUE(c.Mensagens.texts().isEmpty()) << c.Mensagens.last().toStdString();
        }
    }
}
}
