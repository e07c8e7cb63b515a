#include "messaging/CotaRecepcao.h"

#include <gtest/gtest.h>

namespace {

using Vez = TCotaRecepcao::Vez;

TEST(CotaRecepcao, UmTurnoLeUmNumeroLimitadoPorUmTempoLimitado)
{
    EXPECT_TRUE(TCotaRecepcao::ContinuaTurno(0, 0));
    EXPECT_TRUE(TCotaRecepcao::ContinuaTurno(TCotaRecepcao::PorVez - 1, TCotaRecepcao::MsPorVez - 1));
    EXPECT_FALSE(TCotaRecepcao::ContinuaTurno(TCotaRecepcao::PorVez, 0));
    EXPECT_FALSE(TCotaRecepcao::ContinuaTurno(1, TCotaRecepcao::MsPorVez));
}

// A sender of many, none of them a known station.
bool aceita(TCotaRecepcao& c, qint64 agora, int i)
{
    return c.Aceita(agora, 0x0A000000u + quint32(i % 100), [] { return false; }) != Vez::Descarta;
}

// Beyond PorSegundo in one second the datagrams of senders not known are
// dropped and counted; the count is given to the trace at most once a second,
// and a new second takes datagrams again.
TEST(CotaRecepcao, AlemDoLimitePorSegundoDescartaEConta)
{
    TCotaRecepcao c;
    const qint64 t0 = 1'000'000;
    for (int i = 0; i < TCotaRecepcao::PorSegundo; ++i)
        ASSERT_TRUE(aceita(c, t0 + i % 900, i)) << i;
    EXPECT_EQ(c.DescartadosARegistrar(t0 + 900), 0);
    for (int i = 0; i < 250; ++i)
        EXPECT_FALSE(aceita(c, t0 + 950, i));
    EXPECT_EQ(c.DescartadosARegistrar(t0 + 950), 250);
    EXPECT_FALSE(aceita(c, t0 + 960, 0));
    // Traced a moment ago: the next count waits for its second.
    EXPECT_EQ(c.DescartadosARegistrar(t0 + 970), 0);
    EXPECT_TRUE(aceita(c, t0 + 1000, 0));
    EXPECT_EQ(c.DescartadosARegistrar(t0 + 1950), 1);
    EXPECT_EQ(c.DescartadosARegistrar(t0 + 3000), 0);
    EXPECT_EQ(c.TotalDescartados(), 251);
    // A clock set back starts a new second rather than refusing forever.
    TCotaRecepcao d;
    for (int i = 0; i < TCotaRecepcao::PorSegundo; ++i)
        aceita(d, t0, i);
    EXPECT_FALSE(aceita(d, t0 + 1, 0));
    EXPECT_TRUE(aceita(d, t0 - 60'000, 0));
}

// Within one second: a known station keeps its own share whatever the others
// sent, ahead of them; one sender, known or not, never takes more than its
// share; and whether a sender is known is asked once.
TEST(CotaRecepcao, CadaRemetenteTemSuaParteEOsConhecidosVemAntes)
{
    const qint64 t0 = 5'000'000;
    const quint32 conhecido = 0x0A000001u;
    struct Caso {
        const char* nome;
        int outros;         // senders not known, each sending `cada`
        int cada;
        int doConhecido;    // sent by the known station after them
        int outrosAceitos;
        int conhecidoAceitos;
    } casos[] = {
        {"inundação de muitos", 400, 50, 30, TCotaRecepcao::PorSegundo, 30},
        {"inundação de um", 1, 5000, 30, TCotaRecepcao::PorRemetente, 30},
        {"o conhecido também só tem sua parte", 0, 0, 1000, 0, TCotaRecepcao::PorRemetente},
        {"mais remetentes que os guardados", TCotaRecepcao::MaximoRemetentes + 500, 1, 30,
         TCotaRecepcao::PorSegundo, 30},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        TCotaRecepcao c;
        int perguntas = 0;
        int outros = 0;
        for (int vez = 0; vez < k.cada; ++vez)
            for (int r = 0; r < k.outros; ++r) {
                const Vez v = c.Aceita(t0 + 10, 0x0B000000u + quint32(r), [&] { return ++perguntas, false; });
                EXPECT_NE(v, Vez::Conhecido);
                outros += v == Vez::Depois;
            }
        int doConhecido = 0;
        for (int i = 0; i < k.doConhecido; ++i) {
            const Vez v = c.Aceita(t0 + 20, conhecido, [&] { return ++perguntas, true; });
            EXPECT_NE(v, Vez::Depois);
            doConhecido += v == Vez::Conhecido;
        }
        EXPECT_EQ(outros, k.outrosAceitos);
        EXPECT_EQ(doConhecido, k.conhecidoAceitos);
        if (k.outros <= TCotaRecepcao::MaximoRemetentes)
            EXPECT_EQ(perguntas, k.outros + (k.doConhecido > 0));
        // A new second: every sender has its share again.
        EXPECT_EQ(c.Aceita(t0 + 1020, conhecido, [] { return true; }), Vez::Conhecido);
    }
}

// A station that becomes known (its presence just handled) is served as
// known from then on, within the same second, once the change is told.
TEST(CotaRecepcao, EstacaoQuePassaAConhecidaEServidaComoTal)
{
    const qint64 t0 = 7'000'000;
    TCotaRecepcao c;
    bool conhecida = false;
    const auto pergunta = [&] { return conhecida; };
    EXPECT_EQ(c.Aceita(t0, 0x0A000002u, pergunta), Vez::Depois);
    conhecida = true;
    EXPECT_EQ(c.Aceita(t0 + 1, 0x0A000002u, pergunta), Vez::Depois);   // kept from the first answer
    c.EsqueceConhecidos();
    EXPECT_EQ(c.Aceita(t0 + 2, 0x0A000002u, pergunta), Vez::Conhecido);
    // The others' share used up: the known one still passes.
    for (int i = 0; i < TCotaRecepcao::PorSegundo + 10; ++i)
        c.Aceita(t0 + 3, 0x0B000000u + quint32(i), [] { return false; });
    EXPECT_EQ(c.Aceita(t0 + 4, 0x0B000000u, [] { return false; }), Vez::Descarta);
    EXPECT_EQ(c.Aceita(t0 + 4, 0x0A000002u, pergunta), Vez::Conhecido);
}

} // namespace
