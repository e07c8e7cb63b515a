/*
 * Checks the pure layout helpers of the live terminal: how extension and trunk captions are built
 * for each sort order, when the automatic view switches to a list, the five-step blink of ringing
 * images, and how panel sizes are shared out by OrganizaPaineis for a given set of panels switched
 * on or off.
 */
#include "terminal/live/ArranjoTerminal.h"

#include <gtest/gtest.h>

namespace {

TEST(ArranjoTerminal, LegendasPorOrdem)
{
    // Each case gives, for one order, the expected caption of extension 205 named "Ana" and
    // unnamed, and of trunk index 2 named "Rua" and unnamed.
    struct Caso {
        quint8 ordem;
        const char *ramal, *ramalSemNome, *tronco, *troncoSemNome;
    };
    const Caso casos[] = {
        {OrdemNumerica, "205 - Ana", "205", "03 - Rua", "03"},
        {OrdemAlfabetica, "Ana - 205", "205", "Rua - 03", "03"},
        {OrdemNumericaSemNomes, "205", "205", "03", "03"},
        {OrdemAlfabeticaSemNumeros, "Ana", "205", "Rua", "03"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(int(c.ordem));
        EXPECT_EQ(LegendaRamal(c.ordem, QStringLiteral("205"), QStringLiteral("Ana")), QString::fromUtf8(c.ramal));
        EXPECT_EQ(LegendaRamal(c.ordem, QStringLiteral("205"), QString()), QString::fromUtf8(c.ramalSemNome));
        // The trunk is passed by index and shown as that index plus one in two digits: 2 gives
        // "03", and 15 on the later line gives "16".
        EXPECT_EQ(LegendaNumerada(c.ordem, 2, QStringLiteral("Rua")), QString::fromUtf8(c.tronco));
        EXPECT_EQ(LegendaNumerada(c.ordem, 2, QString()), QString::fromUtf8(c.troncoSemNome));
    }
    EXPECT_EQ(LegendaNumerada(OrdemNumerica, 15, QString()), QStringLiteral("16"));
    // Only orders led by the name count as sorting by caption; numeric order without names does
    // not.
    EXPECT_TRUE(OrdemPorLegenda(OrdemAlfabetica));
    EXPECT_TRUE(OrdemPorLegenda(OrdemAlfabeticaSemNumeros));
    EXPECT_FALSE(OrdemPorLegenda(OrdemNumericaSemNomes));
}

TEST(ArranjoTerminal, VistaAutomaticaPorQuantidade)
{
    // The automatic view lists extensions from 50 up and shows icons at 49 or fewer; trunks go to
    // a list from 8 up.
    EXPECT_TRUE(RamaisEmLista(VistaAutomatica, 744));
    EXPECT_TRUE(RamaisEmLista(VistaAutomatica, 50));
    EXPECT_FALSE(RamaisEmLista(VistaAutomatica, 49));
    EXPECT_FALSE(RamaisEmLista(VistaAutomatica, 40));
    EXPECT_TRUE(TroncosEmLista(VistaAutomatica, 8));
    EXPECT_FALSE(TroncosEmLista(VistaAutomatica, 7));
    EXPECT_TRUE(CamerasEmLista(VistaAutomatica));
    // An explicit view ignores the count.
    EXPECT_FALSE(RamaisEmLista(VistaIcones, 744));
    EXPECT_TRUE(TroncosEmLista(VistaLista, 1));
    EXPECT_FALSE(CamerasEmLista(VistaIcones));
}

TEST(ArranjoTerminal, PiscaEmCincoPassos)
{
    // Ringing: 2, 0, 2, 0, then left as painted.
    const int tocando[PassosPisca] = {2, 0, 2, 0, -1};
    // With the flag on, image 7 alternates with 6; image 1 never blinks.
    const int porteiro[PassosPisca] = {7, 6, 7, 6, -1};
    for (int p = 0; p < PassosPisca; ++p) {
        EXPECT_EQ(ImagemPiscando(2, p, true), tocando[p]) << p;
        EXPECT_EQ(ImagemPiscando(2, p, false), tocando[p]) << p;
        EXPECT_EQ(ImagemPiscando(7, p, true), porteiro[p]) << p;
        EXPECT_EQ(ImagemPiscando(1, p, true), 1) << p;
    }
    EXPECT_EQ(ImagemPiscando(7, 1, false), 7);   // trunks have no image 7 blink
}

TEST(ArranjoTerminal, OrganizaPaineis)
{
    // Default-constructed panels are all on, giving the reference sizes below.
    const TArranjoTerminal tudo = OrganizaPaineis({});
    EXPECT_TRUE(tudo.Geral && tudo.Func && tudo.RalTco && tudo.MsgCam && tudo.TecVideo && tudo.FuncDisc);
    EXPECT_EQ(tudo.AlturaMsgCam, 120);
    EXPECT_EQ(tudo.LarguraTroncos, 100);
    EXPECT_EQ(tudo.AlturaMensagens, 60);
    EXPECT_EQ(tudo.AlturaTecVideo, 300);
    EXPECT_EQ(tudo.AlturaTeclado, 160);
    EXPECT_EQ(tudo.AlturaDiscagem, 100);

    // Every left panel off: the right area alone.
    TPaineisTerminal p;
    p.Ramais = p.Troncos = p.Cameras = p.Mensagens = false;
    const TArranjoTerminal direita = OrganizaPaineis(p);
    EXPECT_FALSE(direita.Geral);
    EXPECT_TRUE(direita.Func);

    // Everything off: only the display.
    p.Teclado = p.Video = p.Funcoes = p.Discagem = false;
    // With every panel off, the arrangement equals a default-constructed one.
    EXPECT_EQ(OrganizaPaineis(p), TArranjoTerminal{});

    // One of a pair fills its place; the keypad alone over the functions is 160 high.
    TPaineisTerminal q;
    q.Video = false;
    q.Mensagens = false;
    const TArranjoTerminal a = OrganizaPaineis(q);
    // Video off gives the keypad the shared 160 and leaves its own height 0; messages off leaves
    // the cameras their 120.
    EXPECT_EQ(a.AlturaTecVideo, 160);
    EXPECT_EQ(a.AlturaTeclado, 0);
    EXPECT_EQ(a.AlturaMensagens, 0);
    EXPECT_EQ(a.AlturaMsgCam, 120);
    q.Funcoes = q.Discagem = false;
    EXPECT_EQ(OrganizaPaineis(q).AlturaTecVideo, 0);   // alone: fills the right area
}

} // namespace
