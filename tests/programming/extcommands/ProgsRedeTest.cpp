/*
 * Checks the network-programming builders and field appliers against a TCenario scenario. Each
 * test edits the working copy's network record through E() and calls a builder or applier with the
 * scenario context C. It then reads the queued entry in Fila as hex text and description, and the
 * text in Mensagens. The IoT key tests cover the byte-by-byte packet, the masked description and
 * the 19-character limit. The field tests cover parsing of typed addresses and ports, and show
 * that refused input leaves both records and the queue as they were.
 */
#include "programming/extcommands/ProgsRede.h"
#include "tests/programming/commands/CenarioComandos.h"

#include <gtest/gtest.h>
#include <functional>

namespace {

// One parameterised case: prepara sets one field of the network record, constroi builds and queues
// its packet, and hex and descricao are the expected queue entry.
struct Caso {
    const char* nome;
    std::function<void(TRRede&)> prepara;
    void (*constroi)(TContextoComandos&, quint8);
    const char* hex;
    const char* descricao;
};

const Caso Casos[] = {
    {"Ativacao", [](TRRede& r) { r.fbRedeAtiva = 1; }, EfeProgRedeAtivacao, "94011CFF",
     "Ativação de Rede foi alterado para:011"},
    {"DHCPDesligado", [](TRRede& r) { r.fbRedeDHCP = 0; }, EfeProgRedeDHCP, "94020CFF",
     "Ativação de DHCP foi alterado para:020"},
    {"IP", [](TRRede& r) { r.fbIPRede = {192, 168, 0, 10}; }, EfeProgRedeIP, "94031921680000 10CFFF",
     "Alteração do endereço IP. Alterado para:03192168000010"},
    {"Mascara", [](TRRede& r) { r.fbNetMask = {255, 255, 255, 0}; }, EfeProgRedeMascara, "9404255255255000CFFF",
     "Alteração da máscara de rede. Alterado para:04255255255000"},
    {"Gateway", [](TRRede& r) { r.fbGateWay = {10, 0, 0, 1}; }, EfeProgRedeGateway, "9405010000000001CFFF",
     "Alteração do Gateway de rede. Alterado para:05010000000001"},
    {"LogServer", [](TRRede& r) { r.fbLogServer = {1, 2, 3, 4}; }, EfeProgRedeLogServer, "9409001002003004CFFF",
     "Alteração do log server. Alterado para:09001002003004"},
    {"PortaUDP", [](TRRede& r) { r.fwPortaUDP = 5377; }, EfeProgRedePortaUDP, "9406 5377CFFF",
     "Alteração da Porta UDP alterada para:065377"},
    {"PortaTCP", [](TRRede& r) { r.fwPortaTCP = 0; }, EfeProgRedePortaTCP, "94070CFF",
     "Alteração da Porta TCP alterada para:070"},
    {"PortaHTTP", [](TRRede& r) { r.fwPortaHTTP = 65535; }, EfeProgRedePortaHTTP, "940865535CFF",
     "Alteração da Porta HTTP alterada para:0865535"},
};

// Test names and failures show the case by its name.
void PrintTo(const Caso& k, std::ostream* os) { *os << k.nome; }

class ProgsRede : public ::testing::TestWithParam<Caso> {};

TEST_P(ProgsRede, PacoteDescricaoERegistroVivo)
{
    const Caso& k = GetParam();
    TCenario c;
    // prepara writes into the working copy E() before the builder runs, so the packet and
    // description reflect the value set here.
    k.prepara(c.E().Rede);
    k.constroi(c.C, 0);
    ASSERT_EQ(c.Fila.Entradas.size(), 1);
    // Spaces in the table's hex strings only group digits for reading and are stripped before
    // comparing.
    EXPECT_EQ(c.Fila.Hex().first(), QString::fromLatin1(k.hex).remove(' '));
    EXPECT_EQ(c.Fila.Descricoes().first(), QString::fromUtf8(k.descricao));
    // The network changes the live record at once, also on the editor's road.
    EXPECT_EQ(c.V().Rede, c.E().Rede);
}

// The name generator makes each case's nome the test suffix, so every nome must be unique and
// usable as a test name.
INSTANTIATE_TEST_SUITE_P(Construtores, ProgsRede, ::testing::ValuesIn(Casos),
                         [](const auto& i) { return std::string(i.param.nome); });

TEST(ChaveIoT, PacoteByteAByteEDescricaoMascarada)
{
    TCenario c;
    c.E().Rede.ChaveIoTAPI = "ABCDEFGHIJKLMNOP";
    c.E().Rede.ContaIoTPaga = 1;
    EfeProgChaveIoT(c.C, 1);
    ASSERT_EQ(c.Fila.Entradas.size(), 1);
    // The 16 key characters go out as their ASCII bytes 41 to 50 after the leading 0A, three zero
    // bytes fill the key to 19, then ContaIoTPaga as 01 and a closing FF.
    EXPECT_EQ(c.Fila.Hex().first(), "0A4142434445464748494A4B4C4D4E4F50000000" "01FF");
    EXPECT_EQ(c.Fila.Descricoes().first(), "Alteração da chave IoT. Alterado para:****");
    // The key text never reaches the description, which shows **** in its place.
    EXPECT_FALSE(c.Fila.Descricoes().first().contains("ABCD"));
    EXPECT_TRUE(c.Fila.Entradas[0].Web);
    EXPECT_EQ(c.V().Rede.ChaveIoTAPI, "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(c.V().Rede.ContaIoTPaga, 1);
}

TEST(ChaveIoT, ChaveQueNaoCabeERecusada)
{
    TCenario c;
    // Twenty characters is one more than the key field holds, so the key is refused with one error
    // message, nothing is queued and the live key stays empty.
    c.E().Rede.ChaveIoTAPI = QString(20, 'K');
    EfeProgChaveIoT(c.C, 0);
    EXPECT_TRUE(c.Fila.Entradas.isEmpty());
    ASSERT_EQ(c.Mensagens.texts().size(), 1);
    EXPECT_TRUE(c.Mensagens.texts()[0].startsWith("Erro ao efetuar programação de Chave IOT.\r\nErro: "));
    EXPECT_TRUE(c.V().Rede.ChaveIoTAPI.isEmpty());
    // The 19-character limit traced: one leading byte, 19 key bytes, one account byte and one
    // closing byte make 22.
    EXPECT_EQ(PacoteChaveIoT(QString(19, 'K'), 0).size(), 22);
}

TEST(CamposRede, EnderecoDigitadoComZerosEDiferenteEnfileira)
{
    TCenario c;
    // Typed octets with leading zeros are read as numbers, so the stored address prints back in
    // three-digit form and the packet matches the builder case for 192.168.0.10.
    EXPECT_TRUE(AplicaEnderecoRede(c.C, EnderecoRede::IP, "192.168.000.010"));
    ASSERT_EQ(c.Fila.Entradas.size(), 1);
    EXPECT_EQ(c.Fila.Hex().first(), "94031921680000" "10CFFF");
    EXPECT_EQ(FormataEnderecoIP(c.E().Rede.fbIPRede), "192.168.000.010");
    // The same address again queues nothing.
    EXPECT_TRUE(AplicaEnderecoRede(c.C, EnderecoRede::IP, "192.168.0.10"));
    EXPECT_EQ(c.Fila.Entradas.size(), 1);
}

TEST(CamposRede, ValoresForaDaFaixaSaoRecusadosAntesDeEnfileirar)
{
    struct Recusa {
        std::function<bool(TContextoComandos&)> aplica;
        const char* inicio;
    };
    // Each refusal pairs an applier call with the start of the one message it must raise: IP, mask
    // and gateway share the IP-field text, and an out-of-range, non-numeric or negative port names
    // its own port type.
    const Recusa casos[] = {
        {[](auto& C) { return AplicaEnderecoRede(C, EnderecoRede::IP, "192.168.000.300"); }, "Erro no campo IP\r\n"},
        {[](auto& C) { return AplicaEnderecoRede(C, EnderecoRede::Mascara, "255.255. . 0"); }, "Erro no campo IP\r\n"},
        {[](auto& C) { return AplicaEnderecoRede(C, EnderecoRede::Gateway, "10.0.0"); }, "Erro no campo IP\r\n"},
        {[](auto& C) { return AplicaPortaRede(C, PortaRede::TCP, "70000"); }, "Erro no campo porta TCP.\r\n"},
        {[](auto& C) { return AplicaPortaRede(C, PortaRede::UDP, "abc"); }, "Erro no campo porta UDP.\r\n"},
        {[](auto& C) { return AplicaPortaRede(C, PortaRede::HTTP, "-1"); }, "Erro no campo porta HTTP.\r\n"},
    };
    for (const Recusa& r : casos) {
        // A fresh scenario per case keeps messages and queue from carrying over, and the snapshot
        // lets the test prove neither copy was touched.
        TCenario c;
        const TRRede antes = c.E().Rede;
        EXPECT_FALSE(r.aplica(c.C)) << r.inicio;
        EXPECT_TRUE(c.Fila.Entradas.isEmpty()) << r.inicio;
        EXPECT_EQ(c.E().Rede, antes);
        EXPECT_EQ(c.V().Rede, antes);
        ASSERT_EQ(c.Mensagens.texts().size(), 1);
        EXPECT_TRUE(c.Mensagens.texts()[0].startsWith(QString::fromUtf8(r.inicio))) << c.Mensagens.texts()[0].toStdString();
    }
}

TEST(CamposRede, PortaNoLimiteEBilhetagem)
{
    TCenario c;
    // 65535 is the highest port accepted and is queued as the five digits after 94 07.
    EXPECT_TRUE(AplicaPortaRede(c.C, PortaRede::TCP, "65535"));
    EXPECT_EQ(c.E().Rede.fwPortaTCP, 65535);
    EXPECT_EQ(c.Fila.Hex().first(), "940765535CFF");
    EXPECT_EQ(PortaBilhetagem(0), 10);
}

}
