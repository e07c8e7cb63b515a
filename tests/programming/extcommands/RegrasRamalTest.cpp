/*
 * Exercises the extension rules in RegrasRamal and the command catalogue against a TCenario
 * scenario. The rules take the context C with an extension index or typed text. They update the
 * working copy E(), queue packets in Fila and report refusals through Mensagens. The tests pin
 * which inputs are accepted or refused, which refusals still queue the stored value again, and
 * which repeated values queue nothing. They also cover rules that read the live record V() or the
 * PBX firmware version. Display helpers are checked for the text they return and the enabled flag
 * they write back through an out parameter.
 */
#include "programming/extcommands/CatalogoRamais.h"
#include "programming/extcommands/RegrasRamal.h"
#include "tests/programming/commands/CenarioComandos.h"

#include <gtest/gtest.h>

namespace {

using namespace RegrasRamal;

// Each ComandoRamal must reach its own builder through catalogo.Ramal, seen as the first byte of
// the one queued packet; several share a code, such as the four blockings on 52, the seven
// permissions on 66 and sub-routes with the executive route on 51.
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
        // A fresh scenario per command keeps the queue down to that command's single packet.
        TCenario c;
        c.E().fbNumTroncos = 2;
        catalogo.Ramal(c.C, comando, 3, 1);
        ASSERT_EQ(c.Fila.Entradas.size(), 1) << int(comando);
        EXPECT_EQ(quint8(c.Fila.Entradas[0].Pacote[0]), codigo) << int(comando);
        EXPECT_TRUE(c.Fila.Entradas[0].Web);
    }
    TCenario c;
    // Porteiro and CodigoParticular are checked through each entry's Codigo field rather than the
    // packet's first byte, and only the first two entries are looked at.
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
    // With 8 extensions the walk wraps at both ends: back from 0 lands on 7 and forward from 7 on
    // 0.
    EXPECT_EQ(ProximoRamal(c.C, 0, false), 7);
    EXPECT_EQ(ProximoRamal(c.C, 7, true), 0);
    EXPECT_EQ(ProximoRamal(c.C, 3, true), 4);

    TCenario compacto(0x20);
    compacto.E().fbTipo = 0x20;
    compacto.E().fwNumRamais = 8;
    // The compact models skip extensions whose first category is set (live record).
    compacto.V().Ramais[3].fbBloqueado = 1;
    compacto.V().Ramais[6].fbBloqueado = 1;
    compacto.V().Ramais[7].fbBloqueado = 1;
    // Blocked 3, 6 and 7 traced: forward from 2 skips 3 to reach 4, forward from 5 skips 6 and 7
    // and wraps to 0, back from 4 skips 3 to 2, and back from 0 wraps past 7 and 6 to 5.
    EXPECT_EQ(ProximoRamal(compacto.C, 2, true), 4);
    EXPECT_EQ(ProximoRamal(compacto.C, 5, true), 0);
    EXPECT_EQ(ProximoRamal(compacto.C, 4, false), 2);
    EXPECT_EQ(ProximoRamal(compacto.C, 0, false), 5);
}

TEST(RegrasRamal, Categorias)
{
    TCenario c;
    TRRamal& r = c.E().Ramais[4];
    // A default extension shows 6 in mode 0; after clearing fbDdiN and setting fbLocalN, mode 0
    // shows 9 while mode 2 shows 4.
    EXPECT_EQ(CategoriaExibida(r, 0), 6);
    r.fbDdiN = 0;
    r.fbLocalN = 1;
    EXPECT_EQ(CategoriaExibida(r, 0), 9) << "day and night differ";
    EXPECT_EQ(CategoriaExibida(r, 2), 4);

    // Item 9 in mode 1 is accepted and leaves the mode-1 category shown as 0.
    ASSERT_TRUE(AlteraCategoria(c.C, 4, 1, 9));
    EXPECT_EQ(CategoriaExibida(r, 1), 0);
    EXPECT_EQ(c.Fila.Hex().last(), "31CFFF") << "'Nenhuma' still queues its packet";

    // With fwProgramador equal to this extension's own index 4, item 7 is refused with the
    // Porteiro message.
    c.E().fwProgramador = 4;
    EXPECT_FALSE(AlteraCategoria(c.C, 4, 0, 7));
    EXPECT_EQ(c.Mensagens.last(), "Este Ramal não pode ser configurado como Porteiro Zet5");
    c.E().fwProgramador = 0;
    // Once accepted, item 7 turns a hot-line type of 4 into 1 and sets both fbPorteiro and
    // fbPorteiroN.
    r.fbTipoHotLine = 4;
    ASSERT_TRUE(AlteraCategoria(c.C, 4, 0, 7));
    EXPECT_EQ(r.fbTipoHotLine, 1);
    EXPECT_EQ(r.fbPorteiro, 1);
    EXPECT_EQ(r.fbPorteiroN, 1);
    EXPECT_EQ(c.Fila.Hex().last(), "3020479CFF");
}

TEST(RegrasRamal, CamposNumericos)
{
    TCenario c;
    // 99 and 2001 are refused and 2000 accepted; repeating 2000 returns true but queues nothing,
    // leaving one entry.
    EXPECT_FALSE(AlteraTempoFlash(c.C, 1, "99"));
    EXPECT_FALSE(AlteraTempoFlash(c.C, 1, "2001"));
    EXPECT_TRUE(AlteraTempoFlash(c.C, 1, "2000"));
    EXPECT_TRUE(AlteraTempoFlash(c.C, 1, "2000"));
    EXPECT_EQ(c.Fila.Entradas.size(), 1);
    // The sensor delay accepts up to 255 and is kept in the same fwTempoFlash field, so 255
    // replaces the flash time of 2000.
    EXPECT_TRUE(AlteraRetardoSensor(c.C, 1, "255"));
    EXPECT_FALSE(AlteraRetardoSensor(c.C, 1, "256"));
    EXPECT_EQ(c.E().Ramais[1].fwTempoFlash, 255);

    // With a maximum of 9999 and five digits allowed, 12345 fits the length but exceeds the value,
    // so the stored 201 stays and is queued again; 0 is accepted and the empty text is refused but
    // also queues, giving three entries.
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

TEST(RegrasRamal, ChefeSecretaria)
{
    TCenario c;
    // A = 1 (201), B = 2 (202), C = 3 (203).
    ASSERT_TRUE(AlteraChefeSecretaria(c.C, 1, "202"));
    // The pairing is written on both sides: A holds B's index and B holds A's.
    EXPECT_EQ(c.E().Ramais[1].fwChefeSecretaria, 2);
    EXPECT_EQ(c.E().Ramais[2].fwChefeSecretaria, 1);
    // C is refused for a partner already paired, for its own number and for a number matching no
    // extension; refusals queue nothing, so only the three accepted calls leave entries.
    EXPECT_FALSE(AlteraChefeSecretaria(c.C, 3, "202")) << "B is paired with A";
    EXPECT_FALSE(AlteraChefeSecretaria(c.C, 3, "203"));
    EXPECT_FALSE(AlteraChefeSecretaria(c.C, 3, "999"));
    // Pointing A at C releases B by writing 0xFFFF, and the empty text then releases both A and C.
    ASSERT_TRUE(AlteraChefeSecretaria(c.C, 1, "203"));
    EXPECT_EQ(c.E().Ramais[2].fwChefeSecretaria, 0xFFFF) << "the old partner is released";
    ASSERT_TRUE(AlteraChefeSecretaria(c.C, 1, ""));
    EXPECT_EQ(c.E().Ramais[1].fwChefeSecretaria, 0xFFFF);
    EXPECT_EQ(c.E().Ramais[3].fwChefeSecretaria, 0xFFFF);
    EXPECT_EQ(c.Fila.Entradas.size(), 3);
}

TEST(RegrasRamal, HotLine)
{
    TCenario c;
    c.E().fbNumTroncos = 4;
    c.E().Grupos[0].fbTipo = 1;
    c.E().fwProgramador = 0;
    // Extension 0 is the fwProgramador here and is refused any hot line; type 8 is refused without
    // queuing, while type 4 is accepted with one packet.
    EXPECT_FALSE(AlteraTipoHotLine(c.C, 0, 1));
    EXPECT_EQ(c.Mensagens.last(), "Este Ramal não pode ser configurado com HotLine!");
    EXPECT_FALSE(AlteraTipoHotLine(c.C, 2, 8));
    EXPECT_TRUE(c.Fila.Entradas.isEmpty());
    EXPECT_TRUE(AlteraTipoHotLine(c.C, 2, 4));
    EXPECT_EQ(c.Fila.Entradas.size(), 1);

    // Type 3 takes a group number: with group 0 of type 1, 61 is accepted and stored as 4096,
    // which TextoDestinoHotLine shows back as 61.
    EXPECT_TRUE(AlteraDestinoHotLine(c.C, 2, 3, "61"));
    EXPECT_EQ(c.E().Ramais[2].fwDestinoHotLine, 4096);
    // With four trunks, type 5 refuses 0 and 5 and accepts 4; type 6 accepts 6 but not 7.
    EXPECT_FALSE(AlteraDestinoHotLine(c.C, 2, 5, "0"));
    EXPECT_FALSE(AlteraDestinoHotLine(c.C, 2, 5, "5"));
    EXPECT_TRUE(AlteraDestinoHotLine(c.C, 2, 5, "4"));
    EXPECT_TRUE(AlteraDestinoHotLine(c.C, 2, 6, "6"));
    EXPECT_FALSE(AlteraDestinoHotLine(c.C, 2, 6, "7"));
    // Type 2 pointing at 202, the extension's own number, is refused with the configuration
    // message; type 7 at 203 stores the type and index 3.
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
    // A doorman extension is refused broadcast reception without touching the flag or the queue;
    // an ordinary extension takes it and queues one packet.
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
    // A two-digit password is refused and so is 9587, the value already stored; 0042 is accepted
    // and kept as the number 42.
    EXPECT_FALSE(AlteraSenhaCadeado(c.C, 1, "12"));
    EXPECT_FALSE(AlteraSenhaCadeado(c.C, 1, "9587")) << "the stored password";
    EXPECT_TRUE(AlteraSenhaCadeado(c.C, 1, "0042"));
    EXPECT_EQ(c.E().Ramais[1].fwSenha, 42);
    EXPECT_TRUE(AlteraSenhaFechadura(c.C, 1, 2, "1234"));
    // An empty lock password is accepted, stored as 0 and queued as 0000, while the three-digit
    // 123 is refused.
    EXPECT_TRUE(AlteraSenhaFechadura(c.C, 1, 2, ""));
    EXPECT_EQ(c.E().Ramais[1].fwSenhaFech2, 0);
    EXPECT_FALSE(AlteraSenhaFechadura(c.C, 1, 1, "123"));
    // Three packets result, one per accepted call, and every description ends in **** so no
    // password appears in the log.
    EXPECT_EQ(c.Fila.Hex(), QStringList({"A10042 0042CFFF", "A91234CFFF", "A90000CFFF"}).replaceInStrings(" ", ""));
    for (const QString& d : c.Fila.Descricoes())
        EXPECT_TRUE(d.endsWith("****"));
}

TEST(RegrasRamal, Desvio)
{
    TCenario c;
    // Mode item 1 is stored as 0x00 and queued at once.
    AlteraModoDesvio(c.C, 1, 1);
    EXPECT_EQ(c.E().Ramais[1].fbTipoDesvio, 0x00);
    ASSERT_EQ(c.Fila.Entradas.size(), 1) << "queued before any destination is typed";
    // 203 is resolved through the numbering to extension index 3.
    EXPECT_TRUE(AlteraDestinoDesvio(c.C, 1, "203"));
    EXPECT_EQ(c.E().Ramais[1].fwRamal, 3);
    EXPECT_EQ(c.Fila.Hex().last(), "A51203CFFF");

    AlteraModoDesvio(c.C, 1, 3);
    // In mode 3 the two-digit 12 is refused but the packet is queued again, bringing the count to
    // four: mode 1, 203, mode 3 and the refused entry.
    EXPECT_FALSE(AlteraDestinoDesvio(c.C, 1, "12"));
    EXPECT_TRUE(c.Mensagens.last().startsWith("O valor do campo Desvio"));
    EXPECT_EQ(c.Fila.Entradas.size(), 4) << "the packet still goes with the stored number";
    EXPECT_TRUE(AlteraDestinoDesvio(c.C, 1, "5551234"));
    EXPECT_EQ(c.Fila.Hex().last(), "A545551234CFFF");

    // Mode 0 clears both destinations, fwRamal to 0xFFFF and the external number to empty, and
    // queues the short packet A50CFF.
    AlteraModoDesvio(c.C, 1, 0);
    EXPECT_EQ(c.E().Ramais[1].fwRamal, 0xFFFF);
    EXPECT_TRUE(c.E().Ramais[1].fsDesvioExterno.isEmpty());
    EXPECT_EQ(c.Fila.Hex().last(), "A50CFF");
}

TEST(RegrasRamal, Despertador)
{
    TCenario c;
    // A mode chosen before the time stores nothing yet.
    EXPECT_FALSE(AlteraModoDespertador(c.C, 1, 1, "  ", "  "));
    EXPECT_TRUE(c.Fila.Entradas.isEmpty());
    // An hour with a blank minute is still incomplete and stores nothing.
    EXPECT_FALSE(AlteraHoraDespertador(c.C, 1, 1, "07", "  "));
    EXPECT_TRUE(c.Fila.Entradas.isEmpty());
    // With both halves present, mode item 1 is stored as fbTipoDespertador 0, while the queued hex
    // carries 1, 07 and 30 after A7.
    EXPECT_TRUE(AlteraHoraDespertador(c.C, 1, 1, "07", "30"));
    EXPECT_EQ(c.E().Ramais[1].fbTipoDespertador, 0);
    EXPECT_EQ(c.Fila.Hex().last(), "A710730CFF");
    // The stored time left again is no change.
    EXPECT_FALSE(AlteraHoraDespertador(c.C, 1, 1, "07", "30"));
    EXPECT_EQ(c.Fila.Entradas.size(), 1);
    // Another mode takes the time in the field.
    EXPECT_TRUE(AlteraModoDespertador(c.C, 1, 4, "07", "30"));
    EXPECT_EQ(c.E().Ramais[1].fbTipoDespertador, 3);
    EXPECT_EQ(c.Fila.Hex().last(), "A740730CFF");
    // Mode 0 accepts empty fields, marks the hour unset with 255 and queues only A70CFF.
    EXPECT_TRUE(AlteraModoDespertador(c.C, 1, 0, "", ""));
    EXPECT_EQ(c.E().Ramais[1].fbHora, 255);
    EXPECT_EQ(c.Fila.Hex().last(), "A70CFF");
}

// Hour and minute go to the PBX as typed, two digits each, whatever the
// clock would make of them, from the time field and from the mode list.
TEST(RegrasRamal, DespertadorComAHoraComoDigitada)
{
    // Each case gives the typed hour and minute, the bytes they must be stored as and the expected
    // packet; none is checked against a real clock.
    const struct {
        const char *hora, *minuto;
        quint8 h, m;
        const char* pacote;
    } casos[] = {
        {"25", "99", 25, 99, "A712599CFF"},
        {"24", "00", 24, 0, "A712400CFF"},
        {"23", "60", 23, 60, "A712360CFF"},
        {"00", "05", 0, 5, "A710005CFF"},
    };
    // Both entry paths, the time field and the mode list, must store and send the same values with
    // no message.
    for (bool pelaLista : {false, true})
        for (const auto& k : casos) {
            SCOPED_TRACE(std::string(k.hora) + ":" + k.minuto + (pelaLista ? " lista" : " hora"));
            TCenario c;
            const bool guardado = pelaLista ? AlteraModoDespertador(c.C, 1, 1, k.hora, k.minuto)
                                            : AlteraHoraDespertador(c.C, 1, 1, k.hora, k.minuto);
            EXPECT_TRUE(guardado);
            EXPECT_EQ(c.E().Ramais[1].fbHora, k.h);
            EXPECT_EQ(c.E().Ramais[1].fbMin, k.m);
            ASSERT_EQ(c.Fila.Entradas.size(), 1);
            EXPECT_EQ(c.Fila.Hex().last(), k.pacote);
            EXPECT_TRUE(c.Mensagens.texts().isEmpty());
        }
}

// Collects the command code of every queued entry in order, so a test can compare the whole queue
// at once.
QList<quint8> Codigos(const TFilaTeste& f)
{
    QList<quint8> l;
    for (const auto& e : f.Entradas)
        l << e.Codigo;
    return l;
}

TEST(RegrasRamal, TipoDeTelefoneEFirmware)
{
    // Refusal text for sensor types and lock blocking on firmware below 3.14 in the 3.x line or
    // 5.15 in the 5.x line, as the cases below show.
    const QString recusa = "Recurso disponível apenas apartir das versões 3.14 e 5.15 das Centrais";
    struct Caso {
        const char* versao;
        TipoTelefone tipo;
        bool aceito;
    };
    const Caso casos[] = {
        {"V5.10", TipoTelefone::SensorNF, false}, {"V3.13", TipoTelefone::SensorNA, false},
        {"V3.14", TipoTelefone::SensorNF, true},  {"V5.15", TipoTelefone::SensorNA, true},
        {"V2.00", TipoTelefone::Fax, true},       {"V2.00", TipoTelefone::Normal, true},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.versao);
        TCenario c;
        c.Pabx->fsVersaoSoftware = k.versao;
        // Each case starts as a modem, so an accepted change must clear fbModem and a refused one
        // must keep Modem as the shown type.
        c.E().Ramais[1].fbModem = 1;
        EXPECT_EQ(AlteraTipoTelefone(c.C, 1, k.tipo), k.aceito);
        if (k.aceito) {
            EXPECT_EQ(TipoTelefoneExibido(c.E().Ramais[1]), k.tipo);
            EXPECT_EQ(c.E().Ramais[1].fbModem, 0) << "the other type flags are cleared";
            EXPECT_EQ(Codigos(c.Fila), QList<quint8>({56}));
        } else {
            EXPECT_EQ(c.Mensagens.last(), recusa);
            EXPECT_EQ(TipoTelefoneExibido(c.E().Ramais[1]), TipoTelefone::Modem) << "keeps its type";
            EXPECT_TRUE(c.Fila.Entradas.isEmpty());
        }
    }

    TRRamal r;
    r.fbFax = r.fbInternet = 1;
    // With fbFax and fbInternet both set the shown type is Internet, so that flag is checked
    // before fax.
    EXPECT_EQ(TipoTelefoneExibido(r), TipoTelefone::Internet) << "first match wins";
    r = TRRamal{};
    r.fbBina = r.fbBinaZumo = 1;
    EXPECT_EQ(TipoTelefoneExibido(r), TipoTelefone::IdEspecial);
    r = TRRamal{};
    r.fbSensorNA = 1;
    r.fwTempoFlash = 330;
    // For a normally-open sensor the flash box shows the value but is disabled and the delay box
    // is enabled; a normal phone reverses the two.
    const TExibicaoFlash sensor = ExibicaoFlash(r);
    EXPECT_EQ(sensor.Flash, "330");
    EXPECT_FALSE(sensor.FlashHabilitado);
    EXPECT_EQ(sensor.Retardo, "0");
    EXPECT_TRUE(sensor.RetardoHabilitado);
    r.fbSensorNA = 0;
    r.fwTempoFlash = 500;
    const TExibicaoFlash normal = ExibicaoFlash(r);
    EXPECT_EQ(normal.Flash, "500");
    EXPECT_TRUE(normal.FlashHabilitado);
    EXPECT_EQ(normal.Retardo, "0");
    EXPECT_FALSE(normal.RetardoHabilitado);
}

TEST(RegrasRamal, BloqueiosERotaExecutiva)
{
    TCenario c;
    TRRamal& r = c.E().Ramais[1];
    struct Caso {
        Bloqueio qual;
        quint8 TRRamal::*campo;
    };
    const Caso casos[] = {{Bloqueio::Celular, &TRRamal::fbCelular},
                          {Bloqueio::Cobrar, &TRRamal::fbCobrar},
                          {Bloqueio::PrefixosPadrao, &TRRamal::fbBloqueioPrefixoPadrao},
                          {Bloqueio::PrefixosProg, &TRRamal::fbBloqueioPrefixoProg}};
    // Each blocking is stored inverted: ticking writes 0 to its permission flag and unticking
    // writes 1; four kinds times two calls give eight code-52 packets.
    for (const Caso& k : casos) {
        AlteraBloqueio(c.C, 1, k.qual, true);
        EXPECT_EQ(r.*k.campo, 0) << "the box shows the block, the flag the permission";
        EXPECT_TRUE(BloqueioMarcado(r, k.qual));
        AlteraBloqueio(c.C, 1, k.qual, false);
        EXPECT_EQ(r.*k.campo, 1);
        EXPECT_FALSE(BloqueioMarcado(r, k.qual));
    }
    EXPECT_EQ(Codigos(c.Fila), QList<quint8>(8, 52));

    c.Fila.Entradas.clear();
    // The lock blocking is gated on firmware like the sensor types: V5.10 is refused with the flag
    // left 0, and V3.14 sets it.
    c.Pabx->fsVersaoSoftware = "V5.10";
    EXPECT_FALSE(AlteraBloqueioFechadura(c.C, 1, true));
    EXPECT_EQ(c.Mensagens.last(), "Recurso disponível apenas apartir das versões 3.14 e 5.15 das Centrais");
    EXPECT_EQ(r.fbBloqueioFechaduras, 0);
    c.Pabx->fsVersaoSoftware = "V3.14";
    EXPECT_TRUE(AlteraBloqueioFechadura(c.C, 1, true));
    EXPECT_EQ(r.fbBloqueioFechaduras, 1);
    AlteraRotaExecutiva(c.C, 1, true);
    EXPECT_EQ(r.fbRotaExecutiva, 1);
    // After the clear only the accepted lock blocking (52) and the executive route (51) were
    // queued; the refused call added none.
    EXPECT_EQ(Codigos(c.Fila), QList<quint8>({52, 51}));
}

TEST(RegrasRamal, SubRotas)
{
    const QString incorreto = "Erro dados sub-rotas incorrestos.\r\nEx: 01,02,08,09,12,13...";
    struct Caso {
        const char* texto;
        const char* depois;      // the field afterwards
        const char* mostrado;    // "Sub-rotas:" shown again
        bool aceito;
    };
    // Trunks at indices 1 and 2 are enabled below and shown as 02,03, so the text lists trunk
    // numbers from 01, each two digits followed by a comma.
    const Caso casos[] = {
        {"01,02,05,", "01,02,05,", "01,02,05,", true},
        {"01,02", "01,02", "01,", true},        // five characters read one number
        {"", "01,", "01,", true},
        {"08,09,", "08,09,", "08,", true},      // trunk 9 is not installed
        {"1,02,", "", "02,03,", false},         // unreadable: nothing stored
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.texto);
        TCenario c;
        c.E().fbNumTroncos = 8;
        c.E().Ramais[1].fbTroncos.fill(0);
        c.E().Ramais[1].fbTroncos[1] = c.E().Ramais[1].fbTroncos[2] = 1;
        QString texto = QString::fromUtf8(k.texto);
        // The text is passed by reference and rewritten: an empty field becomes 01, and an
        // unreadable one is cleared, while TextoSubRotas shows what was stored.
        EXPECT_EQ(AlteraSubRotas(c.C, 1, texto), k.aceito);
        EXPECT_EQ(texto, QString::fromUtf8(k.depois));
        EXPECT_EQ(TextoSubRotas(c.E(), 1), QString::fromUtf8(k.mostrado));
        EXPECT_EQ(Codigos(c.Fila), k.aceito ? QList<quint8>({51}) : QList<quint8>());
        // An unreadable text raises two messages, the save error and the format example, and
        // queues nothing.
        if (!k.aceito) {
            ASSERT_EQ(c.Mensagens.texts().size(), 2);
            EXPECT_TRUE(c.Mensagens.texts()[0].startsWith("Erro ao salvar subrotas.\r\nErro: "));
            EXPECT_EQ(c.Mensagens.last(), incorreto);
        }
    }
    // Without trunks even a well-formed 01, is refused, the field is cleared and only the format
    // message is raised.
    TCenario semTroncos;
    semTroncos.E().fbNumTroncos = 0;
    QString texto = "01,";
    EXPECT_FALSE(AlteraSubRotas(semTroncos.C, 1, texto));
    EXPECT_TRUE(texto.isEmpty());
    EXPECT_EQ(semTroncos.Mensagens.texts(), QStringList({incorreto}));
    EXPECT_TRUE(semTroncos.Fila.Entradas.isEmpty());
}

TEST(RegrasRamal, TipoDeCategoriaENavegacao)
{
    TCenario c;
    TRRamal& r = c.E().Ramais[1];
    for (quint8 TRRamal::*f : {&TRRamal::fbBloqueado, &TRRamal::fbInterna, &TRRamal::fbRecebeExterna,
                               &TRRamal::fbEmergencia, &TRRamal::fbLocal, &TRRamal::fbDdd, &TRRamal::fbDdi,
                               &TRRamal::fbPorteiro, &TRRamal::fbPorteiroII})
        r.*f = 0;
    r.fbLocalN = 1;
    // With every day flag clear, type 1 returns -1 and keeps fbTipoCatRamal at 1; type 2 returns
    // the mode-2 category and type 0 returns 9.
    EXPECT_EQ(AlteraTipoCategoria(c.C, 1, 1), -1) << "no day category: the combo stays";
    EXPECT_EQ(r.fbTipoCatRamal, 1);
    EXPECT_EQ(AlteraTipoCategoria(c.C, 1, 2), CategoriaExibida(r, 2));
    EXPECT_EQ(AlteraTipoCategoria(c.C, 1, 0), 9) << "day and night differ";
    EXPECT_TRUE(c.Fila.Entradas.isEmpty()) << "the type alone queues nothing";

    c.E().Grupos[0].fbTipo = 1;
    // Navigation resolves an extension number to its index: 203 gives 3, while an unknown number,
    // the number 61 of active group 0 and the empty text give -1.
    EXPECT_EQ(RamalNavegacao(c.C, "203"), 3);
    EXPECT_EQ(RamalNavegacao(c.C, "999"), -1);
    EXPECT_EQ(RamalNavegacao(c.C, "61"), -1) << "a group is no extension";
    EXPECT_EQ(RamalNavegacao(c.C, ""), -1);
}

TEST(RegrasRamal, OpcoesPermissoesEToque)
{
    TCenario c;
    TRRamal& r = c.E().Ramais[1];
    // Each option change queues its own packet, three in all.
    AlteraOpcao(c.C, 1, Opcao::NaoPerturbe, true);
    AlteraOpcao(c.C, 1, Opcao::Noturno, true);
    AlteraOpcao(c.C, 1, Opcao::Cadeado, true);
    EXPECT_EQ(r.fbNaoPerturbe + r.fbNoturno + r.fbCadeado, 3);
    EXPECT_EQ(c.Fila.Entradas.size(), 3);

    // Permission codes 32 to 38 map in order to the seven fo flags; each grant sets its flag from
    // 0 and queues a code-66 packet, and 39 is refused.
    const std::pair<int, quint8 TRRamal::*> permissoes[] = {
        {32, &TRRamal::foCaptura},      {33, &TRRamal::foVideo},         {34, &TRRamal::foDifusao},
        {35, &TRRamal::foVoiceMail},    {36, &TRRamal::foIntercalacao},  {37, &TRRamal::foRecebeDifusao},
        {38, &TRRamal::foCaixaPostal}};
    c.Fila.Entradas.clear();
    for (const auto& [codigo, campo] : permissoes) {
        r.*campo = 0;
        ASSERT_TRUE(Permissoes(c.C, 1, codigo, true)) << codigo;
        EXPECT_EQ(r.*campo, 1) << codigo;
    }
    EXPECT_EQ(Codigos(c.Fila), QList<quint8>(7, 66));
    EXPECT_FALSE(Permissoes(c.C, 1, 39, true));

    c.Fila.Entradas.clear();
    // Setting the ring type already stored returns true without queuing; 10 is accepted, 11 is
    // refused and one packet remains.
    r.fbTipoToque = 3;
    EXPECT_TRUE(AlteraTipoToque(c.C, 1, 3));
    EXPECT_TRUE(c.Fila.Entradas.isEmpty()) << "the same ring type";
    EXPECT_TRUE(AlteraTipoToque(c.C, 1, 10));
    EXPECT_FALSE(AlteraTipoToque(c.C, 1, 11));
    EXPECT_EQ(r.fbTipoToque, 10);
    EXPECT_EQ(c.Fila.Entradas.size(), 1);
}

TEST(RegrasRamal, TextosDaPagina)
{
    // TextoSenha shows 0 as empty and other values unpadded, while SenhaDeVolta pads to four
    // digits.
    EXPECT_EQ(TextoSenha(0), "");
    EXPECT_EQ(TextoSenha(42), "42");
    EXPECT_EQ(SenhaDeVolta(42), "0042");
    // Redirect mode bytes map to list items 0xF0 to 0, 0x00 to 1, 0x10 to 2 and 0x30 to 3; 0x20
    // has no item and gives -1.
    const std::pair<quint8, int> desvios[] = {{0xF0, 0}, {0x00, 1}, {0x10, 2}, {0x30, 3}, {0x20, -1}};
    for (const auto& [modo, item] : desvios)
        EXPECT_EQ(ItemDesvio(modo), item) << int(modo);

    TCenario c;
    TRRamal& r = c.E().Ramais[1];
    // habilitado is an out parameter that each Texto call overwrites, reused across the checks
    // below.
    bool habilitado = true;
    // Mode 0xF0 has no destination and disables the field; 0x10 shows the extension's number and
    // 0x30 the stored external number.
    r.fbTipoDesvio = 0xF0;
    EXPECT_EQ(TextoDestinoDesvio(c.C, 1, habilitado), "");
    EXPECT_FALSE(habilitado);
    r.fbTipoDesvio = 0x10;
    r.fwRamal = 3;
    EXPECT_EQ(TextoDestinoDesvio(c.C, 1, habilitado), "203");
    EXPECT_TRUE(habilitado);
    r.fbTipoDesvio = 0x30;
    r.fsDesvioExterno = "5551234";
    EXPECT_EQ(TextoDestinoDesvio(c.C, 1, habilitado), "5551234");

    struct Caso {
        quint8 tipo;
        quint16 destino;
        const char* texto;
        bool habilitado;
    };
    // Hot-line types 2 and 7 show the extension number, 3 shows 61 for 4096, 5 and 6 show two
    // digits, and 0 and 1 give an empty disabled field.
    const Caso hotlines[] = {{2, 3, "203", true},  {7, 4, "204", true},  {3, 4096, "61", true},
                             {5, 4, "04", true},   {6, 6, "06", true},   {1, 0xFFFF, "", false},
                             {0, 0xFFFF, "", false}};
    // Without a board the camera field is disabled; with fbNumPlacas 1 it is enabled, 255 shows
    // empty and camera 0 shows 01.
    EXPECT_EQ(TextoCamera(c.E(), 1, habilitado), "");
    EXPECT_FALSE(habilitado) << "no video board";
    c.E().fbNumPlacas = 1;
    r.fbCamera = 255;
    EXPECT_EQ(TextoCamera(c.E(), 1, habilitado), "");
    EXPECT_TRUE(habilitado);
    r.fbCamera = 0;
    EXPECT_EQ(TextoCamera(c.E(), 1, habilitado), "01") << "cameras are shown from 1";

    for (const Caso& k : hotlines) {
        r.fbTipoHotLine = k.tipo;
        r.fwDestinoHotLine = k.destino;
        EXPECT_EQ(TextoDestinoHotLine(c.C, 1, habilitado), k.texto) << int(k.tipo);
        EXPECT_EQ(habilitado, k.habilitado) << int(k.tipo);
    }
}

}
