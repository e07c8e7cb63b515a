/*
 * Tests RealizaProgFaixa, which copies one extension's settings onto the selected extensions and,
 * for each one, sends the 30 commands of ComandosFaixa through the Ramal hook of TComandosRamais.
 * It reports each live extension it visits through the last callback. With an empty selection,
 * nothing is queued and the record is left as it was, but every live extension is still reported.
 */
#include "CenarioComandos.h"
#include "programming/commands/ProgFaixa.h"

namespace {

// One recorded call to the Ramal hook; the defaulted comparison lets whole calls be checked at
// once.
struct Chamada {
    ComandoRamal comando;
    quint16 ramal;
    bool operator==(const Chamada&) const = default;
};

TEST(ProgFaixa, CopiaORamalEEnfileiraOs30Comandos)
{
    TCenario c;
    c.V().fwNumRamais = 100;
    c.E().fwNumRamais = 100;
    c.E().Ramais[4].fwSenha = 4444;
    c.E().Ramais[4].fsDescricao = "Sala";
    QList<Chamada> chamadas;
    TComandosRamais ramais;
    // Every call is expected to carry web 0.
    ramais.Ramal = [&](TContextoComandos&, ComandoRamal k, quint16 r, quint8 web) {
        EXPECT_EQ(web, 0);
        chamadas.append({k, r});
    };
    std::array<bool, Pabx::Ramais> selecao{};
    selecao[4] = selecao[7] = selecao[99] = true;
    selecao[100] = true;   // beyond the live count: not reached
    QList<int> posicoes;
    // Extension 4 is the source; the callback collects each position visited.
    RealizaProgFaixa(c.C, ramais, 4, selecao, [&](int p) { posicoes.append(p); });
    // Three live selected extensions times 30 commands gives 90; index 100 lies past fwNumRamais
    // 100, whose extensions are 0 to 99.
    ASSERT_EQ(chamadas.size(), 90);
    for (int k = 0; k < 30; ++k) {
        EXPECT_EQ(chamadas[k], (Chamada{ComandosFaixa[k], 4}));
        EXPECT_EQ(chamadas[30 + k], (Chamada{ComandosFaixa[k], 7}));
        EXPECT_EQ(chamadas[60 + k], (Chamada{ComandosFaixa[k], 99}));
    }
    EXPECT_EQ(c.E().Ramais[7].fwSenha, 4444);
    EXPECT_EQ(c.E().Ramais[99].fsDescricao, QStringLiteral("Sala"));
    // Extension 100 still matches the V() record, so nothing was copied onto it.
    EXPECT_EQ(c.E().Ramais[100].fwSenha, c.V().Ramais[100].fwSenha);
    // One report for each live extension, from 0 to 99, whether or not it is selected.
    EXPECT_EQ(posicoes.size(), 100);
    EXPECT_EQ(posicoes.last(), 99);
    EXPECT_EQ(ComandosFaixa.front(), ComandoRamal::Desvio);
    EXPECT_EQ(ComandosFaixa.back(), ComandoRamal::TipoTelefone);
}

TEST(ProgFaixa, SemSelecaoNadaEnfileira)
{
    TCenario c;
    int chamadas = 0;
    TComandosRamais ramais;
    ramais.Ramal = [&](auto&, auto, auto, auto) { ++chamadas; };
    std::array<bool, Pabx::Ramais> selecao{};
    // A copy is kept so the whole record can be compared after the run.
    const TRProgramacoes antes = c.E();
    int passos = 0;
    RealizaProgFaixa(c.C, ramais, 0, selecao, [&](int) { ++passos; });
    EXPECT_EQ(chamadas, 0);
    EXPECT_EQ(passos, c.V().fwNumRamais);
    EXPECT_TRUE(antes == c.E());
}
}
