/*
 * Checks TTarifador::CalculaValor against a table of hand-worked prices for each charging system.
 * A second test checks the multi-pulse system with a fixed draw injected through
 * DefineSorteioPulsos. A third checks that the default draw SorteiaPulsos repeats for a seed and
 * yields each of 1, 2 and 3. Each test makes an AmbienteTarifacao first, so the global state and
 * any injected draw start empty.
 */
#include "AmbienteTarifacao.h"
#include "billing/Tarifador.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {
struct CasoPreco {
    quint8 sistema;
    qint64 duracao;   // seconds
    qint64 retardo;
    // Percent added after tax: 0.28 with 10 gives 0.308.
    int lucro;
    // Percent of the rate: with 40, a rate of 1 costs 1.4 per unit and a rate of 0.10 costs 0.14.
    double impostos;
    // Added once to a priced call, and also when no units are counted, but not when the grace
    // covers the whole call.
    double fixo;
    double valor;
    double esperado;
    const char* porque;
};

// Prices worked out by hand from the charging rules: units U by system, then
// U x (rate + tax), + profit, + the fixed cost; nothing when the grace eats it all.
const CasoPreco Casos[] = {
    {4, 29, 0, 0, 40, 0, 1, 0.5 * 1.4, "30s/6s: under 30 s is half a unit"},
    {4, 30, 0, 0, 40, 0, 1, 0.5 * 1.4, "ceil(30/6) x 0.1"},
    {4, 67, 0, 0, 40, 0, 1, 1.2 * 1.4, "1 min + ceil(7/6) x 0.1"},
    {5, 0, 0, 0, 40, 0.05, 1, 1.4 + 0.05, "60s/6s: no grace, 0 s is one unit plus the fixed cost"},
    {5, 67, 0, 0, 40, 0, 1, 1.2 * 1.4, "1 + ceil(7/6)/10"},
    {6, 67, 0, 0, 40, 0, 1, (1 + 1.0 / 6) * 1.4, "60s/10s: 1 + ceil(7/10)/6"},
    {6, 59, 0, 0, 40, 0, 1, 1.4, "60s/10s: under a minute is one unit"},
    {3, 60, 0, 0, 40, 0, 1, 1 * 1.4, "minute: whole minute"},
    {3, 61, 0, 0, 40, 0, 1, 2 * 1.4, "minute: a started minute counts"},
    {1, 3599, 0, 0, 40, 0, 1, 1.4, "simple pulse: one unit"},
    {3, 10, 5, 0, 40, 0, 1, 1 * 1.4, "grace 5 s: 10 s is priced as 0 min 5 s"},
    {3, 5, 5, 0, 40, 0.05, 1, 0, "as long as the grace: nothing, not even the fixed cost"},
    {3, 4, 5, 0, 40, 0.05, 1, 0, "shorter than the grace"},
    {0, 100, 0, 0, 40, 0, 1, 0, "no system"},
    {7, 100, 0, 0, 40, 0, 1, 0, "unknown system"},
    {0, 100, 0, 0, 40, 0.05, 1, 0.05, "no units still pays the fixed cost"},
    {3, 61, 0, 10, 40, 0.05, 0.10, 0.358, "2 x 0.14 = 0.28, + 10 % = 0.308, + 0.05"},
    {3, 61, 0, 0, 17.5, 0, 1, 2 * 1.175, "tax keeps its decimals"},
    {3, 90000, 0, 0, 40, 0, 1, 1500 * 1.4, "a call of 25 h is billed in full"},
    {3, 86461, 0, 0, 40, 0, 1, 1442 * 1.4, "a day and 61 s"},
    {4, 86400, 0, 0, 40, 0, 1, 1440 * 1.4, "exactly a day is not 0 min"},
};
} // namespace

TEST(CalculaValorTest, TabelaDosSistemasDeCobranca)
{
    AmbienteTarifacao ambiente;
    TTarifador t(1);
    for (const CasoPreco& c : Casos) {
        // Every field is set on each pass because the same TTarifador is reused; a field left out
        // would keep the previous case's value.
        t.Retardo = c.retardo;
        t.Lucro = c.lucro;
        t.Impostos = c.impostos;
        t.CustoChamada = c.fixo;
        // The tolerance absorbs the floating rounding of products such as 2 x 1.175.
        EXPECT_NEAR(t.CalculaValor(c.sistema, c.duracao, c.valor), c.esperado, 1e-9) << c.porque;
    }
}

TEST(CalculaValorTest, PulsoMultiComSorteioFixo)
{
    AmbienteTarifacao ambiente;
    TTarifador t(1);
    t.Impostos = 0;
    const struct {
        int sorteio;
        qint64 duracao;
        double unidades;
    } casos[] = {
        {3, 0, 1},     // M = 0: one unit whatever the draw
        {1, 59, 1},
        {2, 600, 4},   // M = 10, R = 2: 2 units, M = 8: + 2
        {1, 120, 3},   // M = 2, R = 1: 2 units, M = 1: + 1
        {3, 120, 2},   // M = 2, R = 3: R not below M, 1 unit + 1
        {3, 300, 3},   // M = 5, R = 3: 2 units, M = 2: + 1
        {1, 780, 5},   // M = 13, R = 1: 2 units, M = 12: + 3
    };
    for (const auto& c : casos) {
        // The draw is replaced on every pass, so the reference to c is used only during that
        // pass's CalculaValor.
        DefineSorteioPulsos([&](quint64) { return c.sorteio; });
        // With Impostos 0 and a rate of 1, the value read back is the unit count.
        EXPECT_DOUBLE_EQ(t.CalculaValor(2, c.duracao, 1), c.unidades) << c.duracao << " s, R " << c.sorteio;
    }
}

TEST(CalculaValorTest, SorteioPadraoRepeteParaAMesmaSemente)
{
    AmbienteTarifacao ambiente;
    TTarifador t(1);
    QSet<int> vistos;
    for (quint64 semente = 0; semente < 300; ++semente) {
        const int r = SorteiaPulsos(semente);
        ASSERT_GE(r, 1);
        ASSERT_LE(r, 3);
        vistos.insert(r);
        EXPECT_EQ(SorteiaPulsos(semente), r);
        // The same seed must give the same price twice.
        EXPECT_EQ(t.CalculaValor(2, 600, 1, semente), t.CalculaValor(2, 600, 1, semente));
    }
    // QSet keeps distinct draws, so a size of 3 means that 1, 2 and 3 all appeared across the 300
    // seeds.
    EXPECT_EQ(vistos.size(), 3) << "every value is drawn";
}
