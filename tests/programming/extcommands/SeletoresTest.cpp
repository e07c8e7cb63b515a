#include "programming/extcommands/Seletores.h"
#include "tests/programming/commands/CenarioComandos.h"

#include <gtest/gtest.h>

namespace {

using Seletores::Item;

// Caption of each item in order, so a whole list compares at once.
QStringList Legendas(const QList<Item>& Itens)
{
    QStringList l;
    for (const Item& i : Itens)
        l << i.Legenda;
    return l;
}

// Tick of each item in order.
QList<bool> Marcas(const QList<Item>& Itens)
{
    QList<bool> l;
    for (const Item& i : Itens)
        l << i.Marcado;
    return l;
}

// Four extensions whose voice-mail flags differ between the working copy and
// the live record where the case needs it.
struct Ramais : ::testing::Test {
    void SetUp() override
    {
        // Numbers 3000 to 3003 and cleared flags go into both copies, so only fields set
        // afterwards differ; extension 3's voice mail is set in the working copy alone.
        c.E().fwNumRamais = c.V().fwNumRamais = 4;
        for (int i = 0; i < 4; ++i) {
            c.E().fsNumeracao[i] = c.V().fsNumeracao[i] = QString::number(3000 + i);
            c.E().Ramais[i].foVoiceMail = c.V().Ramais[i].foVoiceMail = 0;
            c.E().Ramais[i].foRecebeDifusao = c.V().Ramais[i].foRecebeDifusao = 0;
        }
        c.E().Ramais[1].fsNomeUsuario = "Maria";
        c.E().Ramais[2].fsNomeUsuario = "Portaria";
        c.E().Ramais[3].foVoiceMail = 1;
    }
    TCenario c;
};

TEST_F(Ramais, ListaComNomesEMarcasDoTipo)
{
    // Every extension is listed with its name after the number when one is set, ticked from the
    // working copy, so extension 3 is ticked though its live flag is clear; type 5 lists nothing.
    const QList<Item> itens = Seletores::ItensRamaisPermissao(c.C, 1);
    EXPECT_EQ(Legendas(itens),
              QStringList({"3000", "3001 - Maria", "3002 - Portaria", "3003"}));
    EXPECT_EQ(Marcas(itens), (QList<bool>{false, false, false, true}));
    // Answering machine and voice mail are one flag.
    EXPECT_EQ(Marcas(Seletores::ItensRamaisPermissao(c.C, 0)), Marcas(itens));
    EXPECT_TRUE(Seletores::ItensRamaisPermissao(c.C, 5).isEmpty());
    EXPECT_TRUE(c.Fila.Entradas.isEmpty());
}

// Every tick is stored; only what differs from the live record is queued.
TEST_F(Ramais, OKGuardaTudoEEnviaSoAsDiferencas)
{
    // Extension 0 ticked differs from the live record and is queued, not marked Web; extension 3
    // unticked now matches the live clear flag, so it is only stored.
    QList<Item> itens = Seletores::ItensRamaisPermissao(c.C, 0);
    itens[0].Marcado = true;    // live clear: queued
    itens[3].Marcado = false;   // live already clear: stored, nothing queued
    Seletores::AplicaRamaisPermissao(c.C, 0, itens);
    EXPECT_EQ(c.E().Ramais[0].foVoiceMail, 1);
    EXPECT_EQ(c.E().Ramais[3].foVoiceMail, 0);
    EXPECT_EQ(c.Fila.Hex(), QStringList{"4220041CFF"});
    EXPECT_EQ(c.Fila.Descricoes(),
              QStringList{"Ramal(3000) teve Permissão: Voice Mail/Secretária Eletrônica Ativada"});
    EXPECT_FALSE(c.Fila.Entradas[0].Web);
    EXPECT_EQ(c.V().Ramais[0].foVoiceMail, 0) << "the live record waits for OK";

    // Type 3 works on the broadcast-reception flag; ticking extension 2 adds a second packet.
    itens = Seletores::ItensRamaisPermissao(c.C, 3);
    itens[2].Marcado = true;
    Seletores::AplicaRamaisPermissao(c.C, 3, itens);
    EXPECT_EQ(c.E().Ramais[2].foRecebeDifusao, 1);
    ASSERT_EQ(c.Fila.Entradas.size(), 2);
    EXPECT_EQ(c.Fila.Hex().last(), "4220261CFF");
    EXPECT_EQ(c.Fila.Descricoes().last(), "Ramal(3002) teve Permissão: Recebe Difusao Ativada");
}

// On the compact models a blocked extension is not listed.
TEST(SeletoresCompacto, SoRamaisValidos)
{
    TCenario c(0x20);
    c.E().fwNumRamais = 3;
    c.V().Ramais[1].fbBloqueado = 1;
    QList<quint16> indices;
    // Extension 1, blocked in the live record of a compact model, is left out, so the indices skip
    // from 0 to 2.
    for (const Item& i : Seletores::ItensRamaisPermissao(c.C, 4))
        indices << i.Indice;
    EXPECT_EQ(indices, (QList<quint16>{0, 2}));
}

TEST(SeletoresTroncos, ListaEOK)
{
    TCenario c;
    c.E().fbNumTroncos = 0;
    EXPECT_TRUE(Seletores::ItensTroncosPermissao(c.C, 0).isEmpty()) << "no trunk: no picker";

    c.E().fbNumTroncos = c.V().fbNumTroncos = 3;
    for (int t = 0; t < 3; ++t) {
        c.E().Troncos[t].foSecretariaElet = c.V().Troncos[t].foSecretariaElet = 0;
        c.E().Troncos[t].fbAtendimentoAutomatico = c.V().Troncos[t].fbAtendimentoAutomatico = 0;
    }
    c.E().Troncos[1].fsNumeroLinha = "33224455";
    c.E().Troncos[0].fbAtendimentoAutomatico = 1;
    // Trunk captions are two-digit numbers with the line number appended when set; type 1 ticks
    // come from foSecretariaElet and type 0 from fbAtendimentoAutomatico.
    QList<Item> itens = Seletores::ItensTroncosPermissao(c.C, 1);
    EXPECT_EQ(Legendas(itens), QStringList({"01", "02 - 33224455", "03"}));
    EXPECT_EQ(Marcas(itens), (QList<bool>{false, false, false}));
    EXPECT_EQ(Marcas(Seletores::ItensTroncosPermissao(c.C, 0)), (QList<bool>{true, false, false}));

    itens[2].Marcado = true;
    // Ticking trunk 3 for type 1 stores foSecretariaElet and queues one packet for that trunk.
    Seletores::AplicaTroncosPermissao(c.C, 1, itens);
    EXPECT_EQ(c.E().Troncos[2].foSecretariaElet, 1);
    EXPECT_EQ(c.Fila.Hex(), QStringList{"28031CFF"});
    EXPECT_EQ(c.Fila.Descricoes(), QStringList{"Secretária Eletrônica Tronco(03) foi Ativada"});

    // Automatic answering of trunk 01 was set in the working copy only: OK
    // with the tick unchanged still sends it, since the live record differs.
    Seletores::AplicaTroncosPermissao(c.C, 0, Seletores::ItensTroncosPermissao(c.C, 0));
    ASSERT_EQ(c.Fila.Entradas.size(), 2);
    EXPECT_EQ(c.Fila.Hex().last(), "23011CFF");
}

TEST(SeletoresFaixa, OKTodosECancelar)
{
    TCenario c;
    c.E().fwNumRamais = 3;
    c.E().fsNumeracao[1] = "3001";
    // ItensFaixa reads the working copy: one unticked item per extension, captioned with its
    // numbering.
    QList<Item> itens = Seletores::ItensFaixa(c.E());
    ASSERT_EQ(itens.size(), 3);
    EXPECT_EQ(itens[1].Legenda, "3001");
    EXPECT_EQ(Marcas(itens), (QList<bool>{false, false, false}));
    itens[2].Marcado = true;

    // Lists the indices set in the fixed-size array that SelecaoFaixa returns.
    auto escolhidos = [](const std::array<bool, Pabx::Ramais>& s) {
        QList<int> l;
        for (int i = 0; i < Pabx::Ramais; ++i)
            if (s[i])
                l << i;
        return l;
    };
    EXPECT_EQ(escolhidos(Seletores::SelecaoFaixa(itens, Seletores::Saida::OK)), QList<int>{2});
    EXPECT_EQ(escolhidos(Seletores::SelecaoFaixa(itens, Seletores::Saida::Todos)), (QList<int>{0, 1, 2}));
    EXPECT_TRUE(escolhidos(Seletores::SelecaoFaixa(itens, Seletores::Saida::Cancelar)).isEmpty());
}

}
