#include "core/link/CotaRecepcao.h"

#include <gtest/gtest.h>

namespace {

TEST(CotaRecepcao, UmTurnoLeUmNumeroLimitadoPorUmTempoLimitado)
{
    EXPECT_TRUE(TCotaRecepcao::ContinuaTurno(0, 0));
    EXPECT_TRUE(TCotaRecepcao::ContinuaTurno(TCotaRecepcao::PorVez - 1, TCotaRecepcao::MsPorVez - 1));
    EXPECT_FALSE(TCotaRecepcao::ContinuaTurno(TCotaRecepcao::PorVez, 0));
    EXPECT_FALSE(TCotaRecepcao::ContinuaTurno(1, TCotaRecepcao::MsPorVez));
}

// Beyond PorSegundo in one second the datagrams are dropped and counted; the
// count is given to the trace at most once a second, and a new second takes
// datagrams again.
TEST(CotaRecepcao, AlemDoLimitePorSegundoDescartaEConta)
{
    TCotaRecepcao c;
    const qint64 t0 = 1'000'000;
    for (int i = 0; i < TCotaRecepcao::PorSegundo; ++i)
        ASSERT_TRUE(c.Aceita(t0 + i % 900)) << i;
    EXPECT_EQ(c.DescartadosARegistrar(t0 + 900), 0);
    for (int i = 0; i < 250; ++i)
        EXPECT_FALSE(c.Aceita(t0 + 950));
    EXPECT_EQ(c.DescartadosARegistrar(t0 + 950), 250);
    EXPECT_FALSE(c.Aceita(t0 + 960));
    // Traced a moment ago: the next count waits for its second.
    EXPECT_EQ(c.DescartadosARegistrar(t0 + 970), 0);
    EXPECT_TRUE(c.Aceita(t0 + 1000));
    EXPECT_EQ(c.DescartadosARegistrar(t0 + 1950), 1);
    EXPECT_EQ(c.DescartadosARegistrar(t0 + 3000), 0);
    EXPECT_EQ(c.TotalDescartados(), 251);
    // A clock set back starts a new second rather than refusing forever.
    TCotaRecepcao d;
    for (int i = 0; i < TCotaRecepcao::PorSegundo; ++i)
        d.Aceita(t0);
    EXPECT_FALSE(d.Aceita(t0 + 1));
    EXPECT_TRUE(d.Aceita(t0 - 60'000));
}

} // namespace
