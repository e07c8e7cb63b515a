/*
 * Tests CatalogoRamais, which routes each ComandoRamal, and the door and private-code hooks, to a
 * builder that queues a packet. It also tests the RegrasRamal editing rules: moving between
 * extensions, categories, numeric limits, boss and secretary pairs, hot line, broadcast,
 * passwords, forwarding and alarm clock. Each case builds a TCenario and reads back its record,
 * its queue (Fila entries, hex and descriptions) and its Mensagens.
 */
#include "programming/extcommands/CatalogoRamais.h"
#include "programming/extcommands/RegrasRamal.h"
#include "tests/progcommands/CenarioComandos.h"

#include <gtest/gtest.h>

namespace {

using namespace RegrasRamal;

// Each command queues exactly one packet whose first byte is its code, and several commands share
// a code: 52, 64, 66 and 51 each serve more than one. The web argument 1 makes the entry Web.
TEST(CatalogoRamais, CadaComandoChegaAoSeuConstrutor)
{
    const std::pair<ComandoRamal, int> codigos[] = {
        {ComandoRamal::Desvio, 165}, {ComandoRamal::Despertador, 167}, {ComandoRamal::TipoToque, 160},
        {ComandoRamal::Noturno, 163}, {ComandoRamal::Cadeado, 162}, {ComandoRamal::NaoPerturbe, 164},
        {ComandoRamal::Senha, 161}, {ComandoRamal::SenhaFech1, 168}, {ComandoRamal::SenhaFech2, 169},
        {ComandoRamal::CategoriaDiurna, 49}, {ComandoRamal::CategoriaNoturna, 50}, {ComandoRamal::SubRotas, 51},
        {ComandoRamal::BloqueioPrefixosProg, 52}, {ComandoRamal::BloqueioPrefixosPadrao, 52},
        {ComandoRamal::BloqueioCobrar, 52}, {ComandoRamal::BloqueioCelular, 52}, {ComandoRamal::RotaExecutiva, 51},
        {ComandoRamal::HotLine, 54}, {ComandoRamal::NumeroFlexivel, 55}, {ComandoRamal::ChefeSecretaria, 53},
        {ComandoRamal::Camera, 65}, {ComandoRamal::TempoFlash, 57}, {ComandoRamal::PermissaoCaptura, 66},
        {ComandoRamal::PermissaoVideo, 66}, {ComandoRamal::PermissaoDifusao, 66},
        {ComandoRamal::PermissaoVoiceMail, 66}, {ComandoRamal::PermissaoIntercalacao, 66},
        {ComandoRamal::PermissaoRecebeDifusao, 66}, {ComandoRamal::PermissaoCaixaPostal, 66},
        {ComandoRamal::MultiUsuario, 64}, {ComandoRamal::Usuario, 64}, {ComandoRamal::TipoTelefone, 56},
    };
    const TComandosRamais catalogo = CatalogoRamais();
    for (const auto& [comando, codigo] : codigos) {
        TCenario c;
        c.E().fbNumTroncos = 2;
        catalogo.Ramal(c.C, comando, 3, 1);
        ASSERT_EQ(c.Fila.Entradas.size(), 1) << int(comando);
        EXPECT_EQ(quint8(c.Fila.Entradas[0].Pacote[0]), codigo) << int(comando);
        EXPECT_TRUE(c.Fila.Entradas[0].Web);
    }
    TCenario c;
    // The door and private-code hooks queue entries with codes 68 and 115, in the order they are
    // called.
    catalogo.Porteiro(c.C, ComandoPorteiro::TempoFechadura2, 0, 0);
    catalogo.CodigoParticular(c.C, 0);
    ASSERT_GE(c.Fila.Entradas.size(), 2);
    EXPECT_EQ(c.Fila.Entradas[0].Codigo, 68);
    EXPECT_EQ(c.Fila.Entradas[1].Codigo, 115);
}

TEST(RegrasRamal, NavegacaoDaVoltaNasPontas)
{
    TCenario c;
    c.E().fwNumRamais = 8;
    // With 8 extensions, going back from 0 wraps to 7 and going forward from 7 wraps to 0.
    EXPECT_EQ(ProximoRamal(c.C, 0, false), 7);
    EXPECT_EQ(ProximoRamal(c.C, 7, true), 0);
    EXPECT_EQ(ProximoRamal(c.C, 3, true), 4);

    // The compact model reads fbBloqueado from the V() record. Forward from 2 skips 3 and lands on
    // 4; forward from 5 skips 6 and 7 and wraps to 0; back from 4 skips 3 and lands on 2; back
    // from 0 wraps past 7 and 6 and lands on 5.
    TCenario compacto(0x20);
    compacto.E().fbTipo = 0x20;
    compacto.E().fwNumRamais = 8;
    // The compact models skip extensions whose first category is set (live record).
    compacto.V().Ramais[3].fbBloqueado = 1;
    compacto.V().Ramais[6].fbBloqueado = 1;
    compacto.V().Ramais[7].fbBloqueado = 1;
    EXPECT_EQ(ProximoRamal(compacto.C, 2, true), 4);
    EXPECT_EQ(ProximoRamal(compacto.C, 5, true), 0);
    EXPECT_EQ(ProximoRamal(compacto.C, 4, false), 2);
    EXPECT_EQ(ProximoRamal(compacto.C, 0, false), 5);
}

TEST(RegrasRamal, Categorias)
{
    TCenario c;
    TRRamal& r = c.E().Ramais[4];
    // A fresh extension shows 6 at index 0; after fbDdiN is cleared and fbLocalN is set, index 0
    // shows 9 and index 2 shows 4.
    EXPECT_EQ(CategoriaExibida(r, 0), 6);
    r.fbDdiN = 0;
    r.fbLocalN = 1;
    EXPECT_EQ(CategoriaExibida(r, 0), 9) << "day and night differ";
    EXPECT_EQ(CategoriaExibida(r, 2), 4);

    // Option 9 at index 1 then reads back as 0, and the packet 31CFFF is queued all the same.
    ASSERT_TRUE(AlteraCategoria(c.C, 4, 1, 9));
    EXPECT_EQ(CategoriaExibida(r, 1), 0);
    EXPECT_EQ(c.Fila.Hex().last(), "31CFFF") << "'Nenhuma' still queues its packet";

    // With fwProgramador equal to extension 4, option 7 is refused with a message.
    c.E().fwProgramador = 4;
    EXPECT_FALSE(AlteraCategoria(c.C, 4, 0, 7));
    EXPECT_EQ(c.Mensagens.last(), "Este Ramal não pode ser configurado como Porteiro Zet5");
    c.E().fwProgramador = 0;
    r.fbTipoHotLine = 4;
    // Once fwProgramador is cleared, option 7 sets both doorman flags and turns a hot line kind of
    // 4 into 1.
    ASSERT_TRUE(AlteraCategoria(c.C, 4, 0, 7));
    EXPECT_EQ(r.fbTipoHotLine, 1);
    EXPECT_EQ(r.fbPorteiro, 1);
    EXPECT_EQ(r.fbPorteiroN, 1);
    EXPECT_EQ(c.Fila.Hex().last(), "3020479CFF");
}

TEST(RegrasRamal, CamposNumericos)
{
    TCenario c;
    // Flash time takes 100 to 2000. Repeating the stored 2000 queues nothing new, so only one
    // entry exists.
    EXPECT_FALSE(AlteraTempoFlash(c.C, 1, "99"));
    EXPECT_FALSE(AlteraTempoFlash(c.C, 1, "2001"));
    EXPECT_TRUE(AlteraTempoFlash(c.C, 1, "2000"));
    EXPECT_TRUE(AlteraTempoFlash(c.C, 1, "2000"));
    EXPECT_EQ(c.Fila.Entradas.size(), 1);
    // The sensor delay takes 0 to 255 and is stored in fwTempoFlash, the same field the flash time
    // uses.
    EXPECT_TRUE(AlteraRetardoSensor(c.C, 1, "255"));
    EXPECT_FALSE(AlteraRetardoSensor(c.C, 1, "256"));
    EXPECT_EQ(c.E().Ramais[1].fwTempoFlash, 255);

    // With a maximum of 9999, "12345" is refused and the stored "201" is kept. Each of the three
    // calls queues one entry, refused ones included, giving 3.
    c.Pabx->fiNumeracaoMax = 9999;
    c.Pabx->fbNumMaxDigitos = 5;
    c.Fila.Entradas.clear();
    EXPECT_FALSE(AlteraNumeroFlexivel(c.C, 1, "12345"));
    EXPECT_EQ(c.Mensagens.last(), "Valor máximo 9999");
    EXPECT_EQ(c.E().fsNumeracao[1], QString("201"));
    EXPECT_EQ(c.Fila.Entradas.size(), 1) << "the stored number is queued again";
    EXPECT_TRUE(AlteraNumeroFlexivel(c.C, 1, "0"));
    EXPECT_EQ(c.E().fsNumeracao[1], QString("0"));
    EXPECT_FALSE(AlteraNumeroFlexivel(c.C, 1, ""));
    EXPECT_EQ(c.Fila.Entradas.size(), 3);
}

// The pairing is symmetric: both sides point at each other, and 0xFFFF means no partner. Only the
// three accepted calls queue a packet.
TEST(RegrasRamal, ChefeSecretaria)
{
    TCenario c;
    // A = 1 (201), B = 2 (202), C = 3 (203).
    ASSERT_TRUE(AlteraChefeSecretaria(c.C, 1, "202"));
    EXPECT_EQ(c.E().Ramais[1].fwChefeSecretaria, 2);
    EXPECT_EQ(c.E().Ramais[2].fwChefeSecretaria, 1);
    EXPECT_FALSE(AlteraChefeSecretaria(c.C, 3, "202")) << "B is paired with A";
    // 203 is extension 3's own number, and 999 is no extension.
    EXPECT_FALSE(AlteraChefeSecretaria(c.C, 3, "203"));
    EXPECT_FALSE(AlteraChefeSecretaria(c.C, 3, "999"));
    ASSERT_TRUE(AlteraChefeSecretaria(c.C, 1, "203"));
    EXPECT_EQ(c.E().Ramais[2].fwChefeSecretaria, 0xFFFF) << "the old partner is released";
    ASSERT_TRUE(AlteraChefeSecretaria(c.C, 1, ""));
    EXPECT_EQ(c.E().Ramais[1].fwChefeSecretaria, 0xFFFF);
    EXPECT_EQ(c.E().Ramais[3].fwChefeSecretaria, 0xFFFF);
    EXPECT_EQ(c.Fila.Entradas.size(), 3);
}

// With programmer 0, extension 0 is refused a hot line. On extension 2, kind 8 is refused with
// nothing queued and kind 4 is accepted with one packet queued.
TEST(RegrasRamal, HotLine)
{
    TCenario c;
    c.E().fbNumTroncos = 4;
    c.E().Grupos[0].fbTipo = 1;
    c.E().fwProgramador = 0;
    EXPECT_FALSE(AlteraTipoHotLine(c.C, 0, 1));
    EXPECT_EQ(c.Mensagens.last(), "Este Ramal não pode ser configurado com HotLine!");
    EXPECT_FALSE(AlteraTipoHotLine(c.C, 2, 8));
    EXPECT_TRUE(c.Fila.Entradas.isEmpty());
    EXPECT_TRUE(AlteraTipoHotLine(c.C, 2, 4));
    EXPECT_EQ(c.Fila.Entradas.size(), 1);

    // Kind 3 with "61" stores 4096. Kind 5 accepts "4" and refuses "0" and "5"; kind 6 accepts "6"
    // and refuses "7"; kind 2 refuses 202, the extension's own number; kind 7 stores index 3 for
    // "203".
    EXPECT_TRUE(AlteraDestinoHotLine(c.C, 2, 3, "61"));
    EXPECT_EQ(c.E().Ramais[2].fwDestinoHotLine, 4096);
    EXPECT_FALSE(AlteraDestinoHotLine(c.C, 2, 5, "0"));
    EXPECT_FALSE(AlteraDestinoHotLine(c.C, 2, 5, "5"));
    EXPECT_TRUE(AlteraDestinoHotLine(c.C, 2, 5, "4"));
    EXPECT_TRUE(AlteraDestinoHotLine(c.C, 2, 6, "6"));
    EXPECT_FALSE(AlteraDestinoHotLine(c.C, 2, 6, "7"));
    EXPECT_FALSE(AlteraDestinoHotLine(c.C, 2, 2, "202"));
    EXPECT_EQ(c.Mensagens.last(), "Esta configuração de HotLine não pode ser realizada!");
    EXPECT_TRUE(AlteraDestinoHotLine(c.C, 2, 7, "203"));
    EXPECT_EQ(c.E().Ramais[2].fbTipoHotLine, 7);
    EXPECT_EQ(c.E().Ramais[2].fwDestinoHotLine, 3);
}

TEST(RegrasRamal, PorteiroNaoRecebeDifusao)
{
    TCenario c;
    c.E().Ramais[2].fbPorteiro = 1;
    // A doorman extension is refused broadcast reception; its flag stays 0 and nothing is queued.
    EXPECT_FALSE(AlteraRecebeDifusao(c.C, 2, true));
    EXPECT_EQ(c.Mensagens.last(), "Porteiros Eletrônicos nao podem receber difusão de mensagens.");
    EXPECT_EQ(c.E().Ramais[2].foRecebeDifusao, 0);
    EXPECT_TRUE(c.Fila.Entradas.isEmpty());
    EXPECT_TRUE(AlteraRecebeDifusao(c.C, 3, true));
    EXPECT_EQ(c.Fila.Hex().last(), "4220361CFF");
}

}

namespace {

using namespace RegrasRamal;

TEST(RegrasRamal, Senhas)
{
    TCenario c;
    // The lock password must have four digits and must differ from the stored 9587. "0042" is
    // stored as 42, and its packet carries the digits twice.
    EXPECT_FALSE(AlteraSenhaCadeado(c.C, 1, "12"));
    EXPECT_FALSE(AlteraSenhaCadeado(c.C, 1, "9587")) << "the stored password";
    EXPECT_TRUE(AlteraSenhaCadeado(c.C, 1, "0042"));
    EXPECT_EQ(c.E().Ramais[1].fwSenha, 42);
    // An empty second lock password stores 0 and queues A90000CFFF; a three-digit first lock
    // password is refused and queues nothing.
    EXPECT_TRUE(AlteraSenhaFechadura(c.C, 1, 2, "1234"));
    EXPECT_TRUE(AlteraSenhaFechadura(c.C, 1, 2, ""));
    EXPECT_EQ(c.E().Ramais[1].fwSenhaFech2, 0);
    EXPECT_FALSE(AlteraSenhaFechadura(c.C, 1, 1, "123"));
    EXPECT_EQ(c.Fila.Hex(), QStringList({"A10042 0042CFFF", "A91234CFFF", "A90000CFFF"}).replaceInStrings(" ", ""));
    // Each queued description ends in asterisks, so no password shows in it.
    for (const QString& d : c.Fila.Descricoes())
        EXPECT_TRUE(d.endsWith("****"));
}

TEST(RegrasRamal, Desvio)
{
    TCenario c;
    // Mode 1 stores forwarding kind 0x00 and queues a packet at once.
    AlteraModoDesvio(c.C, 1, 1);
    EXPECT_EQ(c.E().Ramais[1].fbTipoDesvio, 0x00);
    ASSERT_EQ(c.Fila.Entradas.size(), 1) << "queued before any destination is typed";
    EXPECT_TRUE(AlteraDestinoDesvio(c.C, 1, "203"));
    EXPECT_EQ(c.E().Ramais[1].fwRamal, 3);
    EXPECT_EQ(c.Fila.Hex().last(), "A51203CFFF");

    // In mode 3, "12" is refused with a message, but a packet still goes out, which makes 4
    // entries: mode 1, 203, mode 3 and the refused value.
    AlteraModoDesvio(c.C, 1, 3);
    EXPECT_FALSE(AlteraDestinoDesvio(c.C, 1, "12"));
    EXPECT_TRUE(c.Mensagens.last().startsWith("O valor do campo Desvio"));
    EXPECT_EQ(c.Fila.Entradas.size(), 4) << "the packet still goes with the stored number";
    EXPECT_TRUE(AlteraDestinoDesvio(c.C, 1, "5551234"));
    EXPECT_EQ(c.Fila.Hex().last(), "A545551234CFFF");

    // Mode 0 clears both the internal destination, to 0xFFFF, and the external one, then queues
    // A50CFF.
    AlteraModoDesvio(c.C, 1, 0);
    EXPECT_EQ(c.E().Ramais[1].fwRamal, 0xFFFF);
    EXPECT_TRUE(c.E().Ramais[1].fsDesvioExterno.isEmpty());
    EXPECT_EQ(c.Fila.Hex().last(), "A50CFF");
}

TEST(RegrasRamal, Despertador)
{
    TCenario c;
    // Blank hour and minute are refused and queue nothing. 07:30 in mode 1 stores kind 0;
    // repeating the same time queues nothing more.
    EXPECT_FALSE(AlteraDespertador(c.C, 1, 1, "  ", "  "));
    EXPECT_TRUE(c.Fila.Entradas.isEmpty());
    EXPECT_TRUE(AlteraDespertador(c.C, 1, 1, "07", "30"));
    EXPECT_EQ(c.E().Ramais[1].fbTipoDespertador, 0);
    EXPECT_EQ(c.Fila.Hex().last(), "A710730CFF");
    EXPECT_TRUE(AlteraDespertador(c.C, 1, 1, "07", "30"));
    EXPECT_EQ(c.Fila.Entradas.size(), 1);
    // Mode 0 with blanks sets the hour to 255 and queues A70CFF.
    EXPECT_TRUE(AlteraDespertador(c.C, 1, 0, "", ""));
    EXPECT_EQ(c.E().Ramais[1].fbHora, 255);
    EXPECT_EQ(c.Fila.Hex().last(), "A70CFF");
}

}
