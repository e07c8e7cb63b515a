/*
 * These tests check the door-phone packet builders. Each builder reads one door phone's record
 * from the editor copy, queues one packet with a description, and with web flag 1 also copies the
 * field it sent into the live record. A parameterized table sets a single field of door phone
 * index 2 and states the exact hex and text expected. Further tests cover the web copy, an index
 * outside the table, wrap-around navigation between door phones, and when a door phone counts as
 * having no locks.
 */
#include "programming/extcommands/ProgsPorteiro.h"
#include "tests/programming/commands/CenarioComandos.h"

#include <gtest/gtest.h>
#include <functional>

namespace {

// Door phone 3 (index 2) sits on the extension with the fixed number 210.
constexpr quint8 P = 2;

// One row of the table: a setup that edits the door phone, the builder to call with index and web
// flag, the expected hex, and the expected description. Spaces in the hex only split fields for
// reading and are removed before comparing.
struct Caso {
    const char* nome;
    std::function<void(TRPorteiro&)> prepara;
    void (*constroi)(TContextoComandos&, quint8, quint8);
    const char* hex;
    const char* descricao;
};

// ModoForaDaFaixaSemNome shows that a lock mode with no name is still sent, with its value 5 in
// the packet and an empty tail in the text.
const Caso Casos[] = {
    {"ModoFechadura2PulsoUnico", [](TRPorteiro& p) { p.fbFech2 = 1; }, EfeProgPorteiroModoFechadura2, "4421021CFF",
     "Modo de ativação da fechadura 2 foi alterado para: Pulso Único"},
    {"ModoFechadura1Continuo", [](TRPorteiro& p) { p.fbFech1 = 3; }, EfeProgPorteiroModoFechadura1, "4421013CFF",
     "Modo de ativação da fechadura 1 foi alterado para: Modo Contínuo"},
    {"ModoForaDaFaixaSemNome", [](TRPorteiro& p) { p.fbFech1 = 5; }, EfeProgPorteiroModoFechadura1, "4421015CFF",
     "Modo de ativação da fechadura 1 foi alterado para: "},
    {"TempoFechadura1", [](TRPorteiro& p) { p.fwTempoFech1 = 2500; }, EfeProgPorteiroTempoFechadura1,
     "442103 2500CFFF", "Tempo de abertura fechadura(1) foi alterado para: 2500"},
    {"TempoFechadura2", [](TRPorteiro& p) { p.fwTempoFech2 = 9900; }, EfeProgPorteiroTempoFechadura2,
     "442104 9900CFFF", "Tempo de abertura fechadura(2) foi alterado para: 9900"},
    {"Botoeira", [](TRPorteiro& p) { p.fbBotoeira = 3; }, EfeProgPorteiroModoBotoeira, "4421053CFF",
     "Modo de ativação da botoeira foi alterado para: Aciona as duas"},
    {"BotoeiraBloqueada", [](TRPorteiro& p) { p.fbBotoeira = 0; }, EfeProgPorteiroModoBotoeira, "4421050CFF",
     "Modo de ativação da botoeira foi alterado para: Bloqueia botoeira"},
    {"Bloco", [](TRPorteiro& p) { p.fbBloco = 7; }, EfeProgPorteiroBloco, "44210607CFFF",
     "Bloco do porteiro (03) foi alterado para: 07"},
};

// Test names and failures show the case by its name.
void PrintTo(const Caso& k, std::ostream* os) { *os << k.nome; }

class ProgsPorteiro : public ::testing::TestWithParam<Caso> {};

TEST_P(ProgsPorteiro, PacoteEDescricao)
{
    const Caso& k = GetParam();
    TCenario c;
    c.E().fwNumRamais = 16;
    c.E().Porteiros[P].fwRamal = 10;
    k.prepara(c.E().Porteiros[P]);
    // Web flag 0: the packet is queued, but the live record keeps its old door-phone values, so it
    // still differs from the edited copy.
    k.constroi(c.C, P, 0);
    ASSERT_EQ(c.Fila.Entradas.size(), 1);
    EXPECT_EQ(c.Fila.Hex().first(), QString::fromLatin1(k.hex).remove(' '));
    EXPECT_EQ(c.Fila.Descricoes().first(), QString::fromUtf8(k.descricao));
    EXPECT_NE(c.V().Porteiros[P], c.E().Porteiros[P]) << "web flag 0 leaves the live record alone";
}

INSTANTIATE_TEST_SUITE_P(Construtores, ProgsPorteiro, ::testing::ValuesIn(Casos),
                         [](const auto& i) { return std::string(i.param.nome); });

// With web flag 1, only the field the builder sends, the block, reaches the live record. The lock
// time edited in the same record stays behind.
TEST(ProgsPorteiroWeb, CopiaOCampoEnviado)
{
    TCenario c;
    c.E().fwNumRamais = 16;
    c.E().Porteiros[P].fwRamal = 10;
    c.E().Porteiros[P].fbBloco = 12;
    c.E().Porteiros[P].fwTempoFech1 = 1234;
    EfeProgPorteiroBloco(c.C, P, 1);
    ASSERT_EQ(c.Fila.Entradas.size(), 1);
    EXPECT_TRUE(c.Fila.Entradas[0].Web);
    EXPECT_EQ(c.V().Porteiros[P].fbBloco, 12);
    EXPECT_NE(c.V().Porteiros[P].fwTempoFech1, 1234);
}

// Index 41 is outside the door-phone table. The builder shows one error message and queues
// nothing.
TEST(ProgsPorteiroFalhas, IndiceForaDaTabela)
{
    TCenario c;
    EfeProgPorteiroBloco(c.C, 41, 0);
    EXPECT_TRUE(c.Fila.Entradas.isEmpty());
    ASSERT_EQ(c.Mensagens.texts().size(), 1);
    EXPECT_TRUE(c.Mensagens.texts()[0].startsWith("Erro ao efetuar programação de porteiro bloco.\r\nErro: "));
}

// Navigation wraps between 0 and 39 in both directions. PorteiroSemFechaduras is false for every
// door phone while there is no services board. With one services board, door phone 4 (on extension
// index 2) reports no locks, while door phone 5 (on index 4) does not.
TEST(ProgsPorteiroRegras, NavegacaoESemFechaduras)
{
    EXPECT_EQ(PorteiroAnterior(0), 39);
    EXPECT_EQ(PorteiroAnterior(5), 4);
    EXPECT_EQ(PorteiroSeguinte(39), 0);
    EXPECT_EQ(PorteiroSeguinte(0), 1);

    TCenario c;
    c.E().Porteiros[4].fwRamal = 2;
    c.E().Porteiros[5].fwRamal = 4;
    c.E().fbNumPlacaServicos = 0;
    EXPECT_FALSE(PorteiroSemFechaduras(c.E(), 4));
    c.E().fbNumPlacaServicos = 1;
    EXPECT_TRUE(PorteiroSemFechaduras(c.E(), 4));
    EXPECT_FALSE(PorteiroSemFechaduras(c.E(), 5));
}

}
