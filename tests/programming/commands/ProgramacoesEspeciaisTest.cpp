/*
 * Checks the builders of special programmings 99 and 98: the packet and description each item
 * yields, and what the bulk builders queue. With both trailing arguments at 0 the bulk builders
 * queue only the items that differ, and with 1, 1 they queue every item and V() ends holding the
 * values set in E().
 */
#include "CenarioComandos.h"
#include "programming/commands/ProgramacoesEspeciais.h"

namespace {
using E = TRProgramacoes;
using Ctx = TContextoComandos;

TEST(ProgramacoesEspeciais, PacotesEDescricoes)
{
    // Each row reads as a name, an optional change to E(), the builder call, the expected packet
    // and the expected description. The rows show the packet as the code digits, a two-digit item
    // and the value, then CFF: item 97 on gives 99971CFF, and 98 item 20 at 3 gives 98203CFF.
    ConfereCasos({
        {"item 97 ligado", [](E& e) { e.foProgsEspeciais[97] = 1; }, [](Ctx& C) { EfeProgEspecial99(C, 97, 0); },
         {"99971CFF"},
         {"Identificação de Chamadas por Bilhete (bilhete no inicio( toque) e no desligamento): Ativado"}},
        {"item 0 desligado", nullptr, [](Ctx& C) { EfeProgEspecial99(C, 0, 0); }, {"99000CFF"},
         {"Desativa Numeração Flexível - Funções sem \"*\": Desativado"}},
        {"98 com valor 0", nullptr, [](Ctx& C) { EfeProgEspecial98(C, 5, 0); }, {"98050CFF"}, {"Reservado: Desativado"}},
        {"98 com valor", [](E& e) { e.fwProgsEspeciais98[20] = 3; }, [](Ctx& C) { EfeProgEspecial98(C, 20, 0); },
         {"98203CFF"}, {"Número de Centrais Interligadas: 3"}},
    });
    // Item 99 of the 99 table and item 27 of the 98 table both come back as Reservado, while 22
    // and 23 have their own texts.
    EXPECT_EQ(DescricaoEspecial99(22),
              QStringLiteral("Permite retirar os avisos sonoros (\"bips\") no modo : \"intercalação\" e \"conferência\""));
    EXPECT_EQ(DescricaoEspecial99(99), QStringLiteral("Reservado"));
    EXPECT_EQ(DescricaoEspecial98(23), QStringLiteral("Nivel de Ganho FSK"));
    EXPECT_EQ(DescricaoEspecial98(27), QStringLiteral("Reservado"));
}

// Nothing edited means nothing is queued. One change in each table then queues exactly that item,
// and the 99 packet comes first because its builder was called first.
TEST(ProgramacoesEspeciais, SomenteOsItensAlterados)
{
    TCenario c;
    EfeProgEspeciais99(c.C, 0, 0);
    EfeProgEspeciais98(c.C, 0, 0);
    EXPECT_TRUE(c.Fila.Entradas.isEmpty());

    c.E().foProgsEspeciais[30] = 1;
    c.E().fwProgsEspeciais98[2] = 7;
    EfeProgEspeciais99(c.C, 0, 0);
    EfeProgEspeciais98(c.C, 0, 0);
    EXPECT_EQ(c.Fila.Hex(), (QStringList{"99301CFF", "98027CFF"}));
    EXPECT_EQ(c.Fila.Descricoes()[0], QStringLiteral("Para ativar Rotas Inteligentes: Ativado"));
}

// The 99 builder alone queues all 100 items, 00 to 99, and copies only the 99 table into V(). The
// 98 builder then adds 30 more, so 100 + 30 = 130.
TEST(ProgramacoesEspeciais, TodosEmOrdemECopiaComWeb)
{
    TCenario c;
    c.E().foProgsEspeciais[11] = 1;
    c.E().fwProgsEspeciais98[0] = 4;
    EfeProgEspeciais99(c.C, 1, 1);
    ASSERT_EQ(c.Fila.Entradas.size(), 100);
    EXPECT_EQ(c.Fila.Hex().first(), QStringLiteral("99000CFF"));
    EXPECT_EQ(c.Fila.Hex().last(), QStringLiteral("99990CFF"));
    EXPECT_EQ(c.V().foProgsEspeciais[11], 1);
    EXPECT_EQ(c.V().fwProgsEspeciais98[0], 0);   // the 99s only
    EfeProgEspeciais98(c.C, 1, 1);
    EXPECT_EQ(c.Fila.Entradas.size(), 130);
    EXPECT_EQ(c.V().fwProgsEspeciais98[0], 4);
}
}
