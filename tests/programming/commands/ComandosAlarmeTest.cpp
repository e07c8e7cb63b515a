/*
 * Checks the alarm and intercom command builders. Each table case may set fields on the working
 * record, calls one builder with the web flag at 0, and compares the hex packets queued and the
 * descriptions shown. The later tests send with the web flag at 1. They check that the live record
 * takes only what those builders send, and that an over-long number is refused with a message and
 * no packet.
 */
#include "CenarioComandos.h"
#include "programming/commands/ComandosAlarme.h"

namespace {
using E = TRProgramacoes;
using Ctx = TContextoComandos;

TEST(ComandosAlarme, PacotesEDescricoes)
{
    // Each entry gives a name, an optional setup on the working record (nullptr keeps the
    // scenario's defaults), the builder call, the packets expected in order and the descriptions
    // expected in order.
    ConfereCasos({
        {"ativar", nullptr, [](Ctx& C) { EfeProgAlarmeAtivar(C, 0); }, {"1911CFFF"}, {"Alarme foi alterado para: Ativado"}},
        {"senha oculta", [](E& e) { e.Alarme.fwSenha = 42; }, [](Ctx& C) { EfeProgAlarmeSenha(C, 0); }, {"1920042CFF"},
         {"Alarme senha programação foi alterado para: ****"}},
        {"retardo", [](E& e) { e.Alarme.fwTempoRetardo = 5; }, [](Ctx& C) { EfeProgAlarmeTempoRetardo(C, 0); },
         {"19305CFF"}, {"Alarme tempo de retardo foi alterado para: 05"}},
        {"número vazio", nullptr, [](Ctx& C) { EfeProgAlarmeNumero(C, 0); }, {"194CFF"},
         {"Alarme número discado foi alterado para: Desativado"}},
        {"número", [](E& e) { e.Alarme.fsNumero = "190"; }, [](Ctx& C) { EfeProgAlarmeNumero(C, 0); }, {"194190CFFF"},
         {"Alarme número discado foi alterado para: 190"}},
        {"silencioso", nullptr, [](Ctx& C) { EfeProgAlarmeSilencioso(C, 0); }, {"19511CFF"},
         {"Alarme silencioso foi alterado para: Ativado"}},
        {"alerta geral", [](E& e) { e.Alarme.foGeral = 0; }, [](Ctx& C) { EfeProgAlarmeAlertaGeral(C, 0); },
         {"19520CFF"}, {"Alarme alerta geral foi alterado para: Desativado"}},
        {"atuador externo", nullptr, [](Ctx& C) { EfeProgAlarmeAtuadorExterno(C, 0); }, {"19531CFF"},
         {"Alarme atuador externo foi alterado para: Ativado"}},
        {"atendedor", nullptr, [](Ctx& C) { EfeProgAlarmeAtendedor(C, 0); }, {"19541CFF"},
         {"Alarme ramal atendedor foi alterado para: Ativado"}},
        {"alta voz", nullptr, [](Ctx& C) { EfeProgAlarmeAltaVoz(C, 0); }, {"19551CFF"},
         {"Alarme alta voz foi alterado para: Ativado"}},
        {"disparo", [](E& e) { e.Alarme.fwTempoDisparo = 30; }, [](Ctx& C) { EfeProgAlarmeTempoDisparo(C, 0); },
         {"19630CFF"}, {"Alarme tempo de disparo foi alterado para: 30"}},
        {"sensor", nullptr, [](Ctx& C) { EfeProgAlarmeSensorNivelAlto(C, 0); }, {"1971CFFF"},
         {"Alarme sensor nivel alto foi alterado para: Ativado"}},
        {"sensibilidade", nullptr, [](Ctx& C) { EfeProgAlarmeSensibilidade(C, 0); }, {"1984CFFF"},
         {"Alarme sensibilidade foi alterado para: 4"}},
        {"volume alto", [](E& e) { e.fbVolumeToque = 3; }, [](Ctx& C) { EfeProgInterfoneVolume(C, 0); }, {"9213CFFF"},
         {"Interfones volume do toque foi alterado para: alto"}},
        {"volume médio", nullptr, [](Ctx& C) { EfeProgInterfoneVolume(C, 0); }, {"9212CFFF"},
         {"Interfones volume do toque foi alterado para: médio"}},
        {"acionamento ambos", nullptr, [](Ctx& C) { EfeProgInterfoneAcionamento(C, 0); }, {"9223CFFF"},
         {"Interfones acionamento foi alterado para: ambos (1 e 2)"}},
        {"fechadura em dias úteis", [](E& e) { e.Horarios[0] = {3, 8, 0, 18, 30}; },
         [](Ctx& C) { EfeProgInterfoneFechadura(C, 0); }, {"923308001830CFFF"},
         {"Interfones fechadura foi alterado para: libera p/ os dias uteis 08:00-18:30"}},
        {"senha 1 sempre", nullptr, [](Ctx& C) { EfeProgInterfoneSenha1(C, 0); }, {"9241CFFF"},
         {"Interfones senha1 foi alterado para: libera todas"}},
        {"senha 2 todos os dias", [](E& e) { e.Horarios[2] = {2, 25, 99, 6, 0}; },
         [](Ctx& C) { EfeProgInterfoneSenha2(C, 0); }, {"925225990600CFFF"},
         {"Interfones senha2 foi alterado para: libera todos os dias 25:99-06:00"}},
        {"senha 2 bloqueada", [](E& e) { e.Horarios[2].fbTipo = 0; }, [](Ctx& C) { EfeProgInterfoneSenha2(C, 0); },
         {"9250CFFF"}, {"Interfones senha2 foi alterado para: bloquea todas"}},
    });
}

// Only the fields of the two builders called are expected in the live record; the alarm password
// set at 1234 in the working copy stays 0 in the live one.
TEST(ComandosAlarme, WebCopiaSoOCampo)
{
    TCenario c;
    c.E().Alarme.foSilencioso = 0;
    c.E().Alarme.fwSenha = 1234;
    c.E().Horarios[1] = {2, 7, 0, 19, 0};
    EfeProgAlarmeSilencioso(c.C, 1);
    EfeProgInterfoneSenha1(c.C, 1);
    EXPECT_EQ(c.V().Alarme.foSilencioso, 0);
    EXPECT_EQ(c.V().Alarme.fwSenha, 0);
    // The live entry must equal the working one in full, so the senha1 builder copies the whole
    // Horarios[1] entry and not only its type.
    EXPECT_TRUE(c.V().Horarios[1] == c.E().Horarios[1]);
}

// A number too long for its packet is refused with the builder's text and
// nothing reaches the list or the live record.
TEST(ComandosAlarme, FalhaMostraTextoENaoCopia)
{
    TCenario c;
    // 200 digits exceed what the number packet can carry, so the builder fails before anything is
    // queued.
    c.E().Alarme.fsNumero = QString(200, QLatin1Char('9'));
    EfeProgAlarmeNumero(c.C, 1);
    EXPECT_TRUE(c.Fila.Entradas.isEmpty());
    EXPECT_TRUE(c.V().Alarme.fsNumero.isEmpty());
    ASSERT_EQ(c.Mensagens.texts().size(), 1);
    // Only the prefix is fixed; the builder's own error text follows after "Erro: ".
    EXPECT_TRUE(c.Mensagens.last().startsWith(
        QStringLiteral("Erro ao efetuar programação alarme número discado.\r\nErro: ")));
}
}

