/*
 * Checks the general-settings command builders, mainly through table cases of setup, builder call,
 * expected packets and expected descriptions. One test repeats the same calls with the web flag at
 * 0 and at 1. It shows that only the web flag marks entries as web and copies the sent fields into
 * the live record. The last test checks the rule that the night-time span may not start and end at
 * the same hour.
 */
#include "CenarioComandos.h"
#include "programming/commands/ComandosGerais.h"

namespace {
using E = TRProgramacoes;
using Ctx = TContextoComandos;

TEST(ComandosGerais, PacotesEDescricoes)
{
    ConfereCasos({
        {"tempo de loop", [](E& e) { e.fwTempoLoop = 600; }, [](Ctx& C) { EfeProgGeralTempoLoop(C, 0); },
         {"09600CFF"}, {"Tempo Loop foi alterado para:600"}},
        {"senha abaixo de 1000, duas vezes, oculta", [](E& e) { e.fwSenha = 123; },
         [](Ctx& C) { EfeProgGeralSenha(C, 0); }, {"0301230123CFFF"}, {"Senha foi alterado para: ****"}},
        {"atendedor geral", [](E& e) { e.fwAtendedor = 1; }, [](Ctx& C) { EfeProgGeralAtendedor(C, 0, 0); },
         {"040201CFFF"}, {"Ramal Atendedor foi alterado para: Geral - 201"}},
        {"atendedor diurno", [](E& e) { e.fwAtendedor = 3; }, [](Ctx& C) { EfeProgGeralAtendedor(C, 1, 0); },
         {"041203CFFF"}, {"Ramal Atendedor foi alterado para: Diurno - 203"}},
        {"atendedor noturno é um grupo", [](E& e) { e.fwAtendedorNoturno = 4096; },
         [](Ctx& C) { EfeProgGeralAtendedor(C, 2, 0); }, {"04261CFF"}, {"Ramal Atendedor foi alterado para: Noturno - 61"}},
        {"síndico", [](E& e) { e.fwRamalSindico = 2; }, [](Ctx& C) { EfeProgGeralRamalSindico(C, 0); },
         {"043202CFFF"}, {"Ramal Sindico foi alterado para: 202"}},
        {"programador grupo", [](E& e) { e.fwProgramador = 4096; }, [](Ctx& C) { EfeProgGeralRamalProgramador(C, 0); },
         {"0561CFFF"}, {"Ramal Programador foi alterado para: 61"}},
        {"bilhetagem, quatro pacotes em ordem",
         [](E& e) {
             e.foEfetuadas = 1;
             e.foRecebidas = e.foInternas = 0;
             e.foEspeciais = 1;
         },
         [](Ctx& C) { EfeProgGeralBilhetagem(C, 0); }, {"063CFF", "066CFF", "065CFF", "064CFF"},
         {"Bilhetagem Efetuadas foi Ativada", "Bilhatagem Recebidas foi Desativada",
          "Bilhetagem Internas foi Desativada", "Bilhetagem Especiais foi Ativada"}},
        {"música todas", [](E& e) { e.fbMusica = 10; }, [](Ctx& C) { EfeProgGeralMusica(C, 0); }, {"08BCFF"},
         {"Musica foi alterada para: * - Todas sequencial"}},
        {"música tom", [](E& e) { e.fbMusica = 0; }, [](Ctx& C) { EfeProgGeralMusica(C, 0); }, {"080CFF"},
         {"Musica foi alterada para: 0 - Tom retenção"}},
        {"música personalizada", [](E& e) { e.fbMusica = 9; }, [](Ctx& C) { EfeProgGeralMusica(C, 0); }, {"089CFF"},
         {"Musica foi alterada para: 9 - Personalisada"}},
        {"senha externa desativada", [](E& e) { e.fwSenhaTco = 0; }, [](Ctx& C) { EfeProgGeralSenhaExterna(C, 0); },
         {"100CFF"}, {"Senha Externa foi alterada para: Desativada"}},
        {"senha externa de quatro dígitos, oculta", [](E& e) { e.fwSenhaTco = 42; },
         [](Ctx& C) { EfeProgGeralSenhaExterna(C, 0); }, {"1000420042CFFF"}, {"Senha Externa foi alterada para: ****"}},
        {"senha externa da reinicialização é desativada", [](E& e) { e.fwSenhaTco = 0xFFFF; },
         [](Ctx& C) { EfeProgGeralSenhaExterna(C, 0); }, {"100CFF"}, {"Senha Externa foi alterada para: Desativada"}},
        {"sigame cancelado", [](E& e) { e.fsSigameExterno = ""; }, [](Ctx& C) { EfeProgGeralSigameExterno(C, 0); },
         {"110CFF"}, {"Sigame Externo foi alterado para: Calcelado"}},
        {"sigame", [](E& e) { e.fsSigameExterno = "3322"; }, [](Ctx& C) { EfeProgGeralSigameExterno(C, 0); },
         {"1113322CFF"}, {"Sigame Externo foi alterado para: 3322"}},
        {"ligação remota", [](E& e) { e.fwTempoLigacaoRemota = 150; },
         [](Ctx& C) { EfeProgGeralTempoLigacaoRemota(C, 0); }, {"12150CFF"},
         {"Tempo de Ligação Remota foi alterado para: 150"}},
        {"interface", [](E& e) { e.fwTempoInterface = 1500; }, [](Ctx& C) { EfeProgGeralTempoInterface(C, 0); },
         {"131500CFFF"}, {"Tempo de Interface foi alterado para: 1500"}},
        {"noturno automático",
         [](E& e) {
             e.fbHoraInicial = 22;
             e.fbMinInicial = 0;
             e.fbHoraFinal = 6;
             e.fbMinFinal = 0;
         },
         [](Ctx& C) { EfeProgGeralNoturnoAutomatico(C, 0); }, {"1522000600CFFF"},
         {"Noturno automatico foi alterado para: Hora incial 22:00 Horal final 06:00"}},
        {"enlaces", [](E& e) { e.fbEnlacesExterno = 16; }, [](Ctx& C) { EfeProgGeralEnlaces(C, 0); }, {"1616CFFF"},
         {"Número de enlaces externos foi alterado para: 16"}},
        {"flash externo", [](E& e) { e.fwFlashExterno = 300; }, [](Ctx& C) { EfeProgGeralFlashExterno(C, 0); },
         {"17300CFF"}, {"Tempo de flash externo foi alterado para: 300"}},
        {"alerta silencioso cancelado", nullptr, [](Ctx& C) { EfeProgGeralAlertaSilencioso(C, 0); }, {"190CFF"},
         {"Alerta Silencioso foi alterado para: Calcelado"}},
        {"alerta silencioso", [](E& e) { e.fsAlertaSilencioso = "190"; },
         [](Ctx& C) { EfeProgGeralAlertaSilencioso(C, 0); }, {"191190CFFF"},
         {"Alerta Silencioso foi alterado para: 190"}},
    });
}

// With the web flag the packet goes to the web list and the live record takes
// exactly what was sent; without it the live record is untouched.
TEST(ComandosGerais, FlagWebCopiaOQueFoiEnviado)
{
    // The same calls run once with web 0 and once with web 1, and the expectations are written
    // against web == 1 so one body checks both.
    for (quint8 web : {0, 1}) {
        TCenario c;
        c.E().fwTempoLoop = 600;
        c.E().fwSenha = 1234;
        c.E().fwAtendedor = 2;
        c.E().fwAtendedorNoturno = 3;
        c.E().foRecebidas = 1;
        EfeProgGeralTempoLoop(c.C, web);
        EfeProgGeralAtendedor(c.C, 1, web);
        EfeProgGeralBilhetagem(c.C, web);
        // Six entries are expected: one for the loop time, one for the daytime attendant and four
        // for billing.
        ASSERT_EQ(c.Fila.Entradas.size(), 6);
        for (const auto& e : c.Fila.Entradas)
            EXPECT_EQ(e.Web, web == 1);
        EXPECT_EQ(c.V().fwTempoLoop == 600, web == 1);
        // A single daytime-attendant call is expected to bring both attendant fields across when
        // web is 1.
        EXPECT_EQ(c.V().fwAtendedor == 2 && c.V().fwAtendedorNoturno == 3, web == 1);
        EXPECT_EQ(c.V().foRecebidas == 1, web == 1);
        // Only the fields sent are copied.
        EXPECT_EQ(c.V().fwSenha, 9587);
    }
}

TEST(ComandosGerais, NoturnoRecusaHorasIguais)
{
    // Equal start and end hours are refused, while a span that crosses midnight, 22 to 6, is
    // accepted.
    EXPECT_FALSE(NoturnoValido(22, 22));
    EXPECT_TRUE(NoturnoValido(22, 6));
}
}
