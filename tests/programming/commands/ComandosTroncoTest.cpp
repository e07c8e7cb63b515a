/*
 * Checks the per-trunk builders, which address trunks by a zero-based index shown one-based as two
 * digits. It also checks how a trunk's category is read from and written to its four flags, and
 * that a web send copies the trunk into the live record. Further tests cover when the smart-route
 * warning fires and that an out-of-range trunk index queues nothing and reports a builder error.
 */
#include "CenarioComandos.h"
#include "programming/commands/ComandosTronco.h"

namespace {
using E = TRProgramacoes;
using Ctx = TContextoComandos;

TEST(ComandosTronco, PacotesEDescricoes)
{
    ConfereCasos({
        {"multifrequencial", [](E& e) { e.Troncos[2].fbMultifrequencial = 1; },
         [](Ctx& C) { EfeProgTroncoMultifrequencial(C, 2, 0); }, {"21031CFF"},
         {"Mf/Decádico Tronco(03) foi alterado para: MF"}},
        {"decádico", [](E& e) { e.Troncos[0].fbMultifrequencial = 0; }, [](Ctx& C) { EfeProgTroncoMultifrequencial(C, 0, 0); }, {"21010CFF"},
         {"Mf/Decádico Tronco(01) foi alterado para: Decádico"}},
        {"categoria somente entrante",
         [](E& e) { DefineCategoriaTronco(e.Troncos[11], 2); }, [](Ctx& C) { EfeProgTroncoCategoria(C, 11, 0); },
         {"20122CFF"}, {"Categoria Tronco(12) foi alterado para: Somemente Entrante"}},
        {"bloqueio a cobrar", [](E& e) { e.Troncos[0].fbBloqueioCobrar = 1; },
         [](Ctx& C) { EfeProgTroncoBloqueioCobrar(C, 0, 0); }, {"22011CFF"},
         {"Bloqueio a Cobrar Tronco(01) foi Ativado"}},
        {"atendimento automático", nullptr, [](Ctx& C) { EfeProgTroncoAtendimentoAutomatico(C, 15, 0); },
         {"23160CFF"}, {"Atendimento Automatico Tronco(16) foi Desativado"}},
        {"DTMF", [](E& e) { e.Troncos[0].fbIdentificadorChamada = 1; },
         [](Ctx& C) { EfeProgTroncoIdentificadorDTMF(C, 0, 0); }, {"24011CFF"},
         {"Identificador DTMF Tronco(01) foi Ativado"}},
        {"sensor de inversão", nullptr, [](Ctx& C) { EfeProgTroncoSensorInversao(C, 0, 0); }, {"25010CFF"},
         {"Sensor de Inversão Tronco(01) foi Desativado"}},
        {"tipo de toque", [](E& e) { e.Troncos[0].fbTipoToque = 10; }, [](Ctx& C) { EfeProgTroncoTipoToque(C, 0, 0); },
         {"260110CFFF"}, {"Tipo de toque do tronco(01) foi alterado para: Interfone"}},
        {"FSK", [](E& e) { e.Troncos[1].foIdentificadorFSK = 1; },
         [](Ctx& C) { EfeProgTroncoIdentificadorFSK(C, 1, 0); }, {"27021CFF"},
         {"Identificador FSK Tronco(02) foi Ativado"}},
        {"secretária eletrônica", [](E& e) { e.Troncos[0].foSecretariaElet = 1; },
         [](Ctx& C) { EfeProgTroncoSecretariaEletronica(C, 0, 0); }, {"28011CFF"},
         {"Secretária Eletrônica Tronco(01) foi Ativada"}},
        {"rotas local e DDD",
         [](E& e) {
             // The route builder always sends a deactivation first, then one packet per route flag
             // set, here local and DDD.
             e.Troncos[0].foLocal = 1;
             e.Troncos[0].foDDD = 1;
         },
         [](Ctx& C) { EfeProgTroncoRotasInteligentes(C, 0, 0); }, {"29010CFF", "29012CFF", "29015CFF"},
         {"Rotas Inteligente do Tronco(01) foi Desativada", "Rota local do Tronco(01) foi Ativado",
          "Rota DDD do Tronco(01) foi Ativado"}},
        {"rotas sem categoria", nullptr, [](Ctx& C) { EfeProgTroncoRotasInteligentes(C, 4, 0); }, {"29050CFF"},
         {"Rotas Inteligente do Tronco(05) foi Desativada"}},
    });
}

TEST(ComandosTronco, CategoriaLidaDosIndicadores)
{
    // Each row lists the blocked, incoming, outgoing and executive-route flags, then the category
    // expected.
    struct {
        quint8 b, e, s, x;
        int categoria;
    } casos[] = {{0, 1, 1, 1, 4}, {0, 1, 0, 1, 2}, {0, 1, 1, 0, 1}, {0, 0, 1, 0, 3}, {0, 0, 0, 1, 4},
                 {0, 0, 0, 0, 0}, {1, 1, 1, 1, 0}, {0, 1, 0, 0, 2}, {0, 0, 1, 1, 3}};
    for (const auto& k : casos) {
        TRTronco t;
        t.fbBloqueado = k.b;
        t.fbEntrante = k.e;
        t.fbSainte = k.s;
        t.fbRotaExecutiva = k.x;
        EXPECT_EQ(CategoriaTronco(t), k.categoria) << int(k.b) << int(k.e) << int(k.s) << int(k.x);
    }
    // Choosing a category and reading it back gives the same one.
    for (int c = 0; c <= 4; ++c) {
        TRTronco t;
        // Both direction flags start set, so DefineCategoriaTronco must clear whichever flags the
        // chosen category does not use.
        t.fbEntrante = t.fbSainte = 1;
        DefineCategoriaTronco(t, c);
        EXPECT_EQ(CategoriaTronco(t), c);
    }
}

TEST(ComandosTronco, WebCopiaOTronco)
{
    TCenario c;
    DefineCategoriaTronco(c.E().Troncos[3], 4);
    c.E().Troncos[3].foDDI = 1;
    EfeProgTroncoCategoria(c.C, 3, 1);
    EfeProgTroncoRotasInteligentes(c.C, 3, 1);
    // The category copied to the live record is read back through the flags.
    EXPECT_EQ(CategoriaTronco(c.V().Troncos[3]), 4);
    EXPECT_EQ(c.V().Troncos[3].foDDI, 1);
    // Expected order: the category packet, then the route deactivation, then the DDI route.
    EXPECT_EQ(c.Fila.Hex(), (QStringList{"20044CFF", "29040CFF", "29046CFF"}));
}

TEST(ComandosTronco, AvisoRotasInteligentes)
{
    TCenario c;
    c.E().foAtiva = 0;
    // With routes inactive, 203 triggers the warning and 204 does not; with routes active, 100
    // does not.
    EXPECT_TRUE(AvisaRotasInteligentes(203, c.E()));
    EXPECT_FALSE(AvisaRotasInteligentes(204, c.E()));
    c.E().foAtiva = 1;
    EXPECT_FALSE(AvisaRotasInteligentes(100, c.E()));
}
}

namespace {
// An index outside the record is a failure of the builder, not a crash.
TEST(ComandosTronco, IndiceForaDoRegistro)
{
    TCenario c;
    // Index 16 and 200 lie past the trunk array; two of the calls use web 1 and still neither
    // queue nor copy.
    EfeProgTroncoCategoria(c.C, 16, 0);
    EfeProgTroncoTipoToque(c.C, 200, 1);
    EfeProgTroncoBloqueioCobrar(c.C, 16, 1);
    EXPECT_TRUE(c.Fila.Entradas.isEmpty());
    ASSERT_EQ(c.Mensagens.texts().size(), 3);
    // One message per failed call; the first names the category builder.
    EXPECT_TRUE(c.Mensagens.texts()[0].startsWith(QStringLiteral("Erro ao efetuar programação categoria tronco.\r\nErro: ")));
}
}
