/*
 * Covers the builders for accessory boards and SD-card settings, then the Altera functions that
 * change a board count. The table rows go through ConfereCasos, each on a fresh model-0x23
 * scenario that must show no message. The second test checks that installing a board passes the
 * rack capacity rules, that removing one needs no room, and that the voice-board caption depends
 * on the model.
 */
#include "CenarioComandos.h"
#include "programming/commands/ComandosAcessorios.h"

namespace {
using E = TRProgramacoes;
using Ctx = TContextoComandos;

TEST(ComandosAcessorios, PacotesEDescricoes)
{
    // An fbNumPlacaVoz of 2 counts as a board and queues the active packet; 1, the chip, queues
    // nothing; 0 queues the inactive packet.
    ConfereCasos({
        {"placa de voz", [](E& e) { e.fbNumPlacaVoz = 2; }, [](Ctx& C) { EfeProgPlacaVoz(C, 0); }, {"801CFF"},
         {"Placa de Voz foi: Ativada"}},
        {"chip de voz: nada", [](E& e) { e.fbNumPlacaVoz = 1; }, [](Ctx& C) { EfeProgPlacaVoz(C, 1); }, {}, {}},
        {"sem placa de voz", nullptr, [](Ctx& C) { EfeProgPlacaVoz(C, 0); }, {"800CFF"}, {"Placa de Voz foi: Desativada"}},
        {"extensora", [](E& e) { e.fbNumPlacaExtEnlaces = 1; }, [](Ctx& C) { EfeProgPlacaExtensoraEnlaces(C, 0); },
         {"831CFF"}, {"Extensora de Enlaces foi: Ativada"}},
        {"inversão", nullptr, [](Ctx& C) { EfeProgPlacaInversao(C, 0); }, {"840CFF"},
         {"Placa de Inversão foi: Desativada"}},
        {"secretária somente noturna", [](E& e) { e.fbSecretariaEletronica = 2; },
         [](Ctx& C) { EfeProgSDCardSecretaria(C, 0); }, {"9312CFFF"},
         {"Secretária eletrônica foi alterado para: Somente Noturna"}},
        {"toques da secretária", [](E& e) { e.fbNumToquesSecretaria = 5; },
         [](Ctx& C) { EfeProgSDCardToquesSecretaria(C, 0); }, {"9325CFFF"},
         {"Número de toques secretária eletr. foi alterado para: 5"}},
        {"caixa postal ativada", [](E& e) { e.fbCaixaPostal = 1; }, [](Ctx& C) { EfeProgSDCardCaixaPostal(C, 0); },
         {"9331CFFF"}, {"Caixa Postal foi alterado para: Ativada"}},
        {"toques da caixa postal", [](E& e) { e.fbNumToquesCaixaPostal = 4; },
         [](Ctx& C) { EfeProgSDCardToquesCaixaPostal(C, 0); }, {"9344CFFF"},
         {"Número de toques caixa postal foi alterado para: 4"}},
        {"unificar", [](E& e) { e.foUnificarSecretariaCaixa = 1; }, [](Ctx& C) { EfeProgSDCardUnificar(C, 0); },
         {"9351CFFF"}, {"Unificar caixa postal e scretária elet.foi alterado para: Ativado"}},
        {"alta voz desligada", nullptr, [](Ctx& C) { EfeProgSDCardSecretariaAltaVoz(C, 0); }, {"9360CFFF"},
         {"Alta voz da secretária elet. foi alterado para: Destivado"}},
    });
}

TEST(ComandosAcessorios, PlacasPassamPeloBastidor)
{
    // Model 0x21 with fwNumPlacaRal08 at 5 is full. Installing the inversion board shows code 3's
    // text, keeps its count at 0 and queues nothing.
    TCenario serra(0x21);
    serra.E().fwNumPlacaRal08 = 5;
    EXPECT_FALSE(AlteraPlacaInversao(serra.C, true));
    EXPECT_EQ(serra.Mensagens.last(), QStringLiteral("A placa não pode ser instalada, capacidade excedida\r\n"
                                                     "Atingido número máximo de placas da central."));
    EXPECT_EQ(serra.E().fbNumPlacaInversao, 0);
    EXPECT_TRUE(serra.Fila.Entradas.isEmpty());
    // Removing needs no room.
    serra.E().fbNumPlacaExtEnlaces = 1;
    EXPECT_TRUE(AlteraPlacaExtensoraEnlaces(serra.C, false));
    EXPECT_EQ(serra.Fila.Hex(), QStringList{"830CFF"});

    TCenario cume(0x23);
    cume.E().fbNumPlacaVoz = 1;
    // Enabling sets fbNumPlacaVoz to 2 and disabling sets it to 0; each change queues its own
    // packet, in order.
    EXPECT_TRUE(AlteraPlacaVoz(cume.C, true));
    EXPECT_EQ(cume.E().fbNumPlacaVoz, 2);
    EXPECT_TRUE(AlteraPlacaVoz(cume.C, false));
    EXPECT_EQ(cume.E().fbNumPlacaVoz, 0);
    EXPECT_EQ(cume.Fila.Hex(), (QStringList{"801CFF", "800CFF"}));

    // Plug & Play: refused without a word.
    TCenario ponte(0x24);
    EXPECT_FALSE(AlteraPlacaInversao(ponte.C, true));
    EXPECT_TRUE(ponte.Mensagens.texts().isEmpty());
    // The caption for a voice count of 1 differs between model 0x24 and model 0x23.
    EXPECT_EQ(LegendaChipVoz(0x24), QStringLiteral("Placa Atendedora"));
    EXPECT_EQ(LegendaChipVoz(0x23), QStringLiteral("Chip de Voz"));
}
}
