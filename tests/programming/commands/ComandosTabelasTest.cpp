/*
 * Checks the table builders: automatic forwarding, call back, switchings, blocked operators,
 * special numbers, blocked prefixes and smart routes. Each table is sent as one clearing packet
 * followed by one packet per filled entry, and the cases pin both packets and descriptions. The
 * last test sends with the web flag at 1 and expects each table to be copied whole into the live
 * record, with every entry marked web.
 */
#include "CenarioComandos.h"
#include "programming/commands/ComandosTabelas.h"

namespace {
using E = TRProgramacoes;
using Ctx = TContextoComandos;

TEST(ComandosTabelas, PacotesEDescricoes)
{
    ConfereCasos({
        {"tabelas vazias: só o pacote que apaga", nullptr,
         [](Ctx& C) {
             // With every table empty each builder sends just its clearing packet, and packets
             // appear in the order the builders are called.
             EfeProgEncaminhamentoAutomatico(C, 0);
             EfeProgCallBack(C, 0);
             EfeProgAcionamentos(C, 0);
             EfeProgBloqueioOperadoras(C, 0);
             EfeProgNumerosEspeciais(C, 0);
             EfeProgBloqueioPrefixos(C, 0);
         },
         {"742CFF", "752CFF", "76BB3CFF", "712CFF", "722CFF", "702CFF"},
         {"Enc. Auto. foi Apagado", "Call Back foi Apagado", "Acionamentos foi Apagado",
          "Operadoras Bloqueadas foi Cancelado", "Números Especiais foi Cancelado", "Prefixos foi Cancelado"}},
        {"encaminhamento automático",
         [](E& e) {
             // Extension index 1 is shown as 201, followed by the number.
             e.fwEncARamal[0] = 1;
             e.fsEncANumero[0] = "3322";
         },
         [](Ctx& C) { EfeProgEncaminhamentoAutomatico(C, 0); }, {"742CFF", "7412013322CFFF"},
         {"Enc. Auto. foi Apagado", "Enc. Auto. foi alterado para: 201 - 3322"}},
        {"call back local",
         [](E& e) {
             e.fbCallTipo[0] = 1;
             // Operator bytes are shown as their two hex digits, so 0x21 reads "21".
             e.fbCallOperadora[0] = 0x21;
             e.fsCallNumero[0] = "3322";
         },
         [](Ctx& C) { EfeProgCallBack(C, 0); }, {"752CFF", "7511213322CFFF"},
         {"Call Back foi Apagado", "Call Back foi alterado para: 1 - 21 - 3322"}},
        {"acionamentos",
         [](E& e) {
             // Entries are numbered from 01. First field 1 reads "ligado", 0 "desligado", and 2
             // "tempo" with the fourth field as seconds.
             e.Acionamentos[0] = {1, 6, 0, 0, 0};
             e.Acionamentos[1] = {0, 6, 30, 0, 0};
             e.Acionamentos[2] = {2, 7, 30, 15, 0};
         },
         [](Ctx& C) { EfeProgAcionamentos(C, 0); }, {"76BB3CFF", "760106001CFF", "760206300CFF", "76030730215CFF"},
         {"Acionamentos foi Apagado", "Acionamento foi alterado para: 01 - 06:00 - ligado",
          "Acionamento foi alterado para: 02 - 06:30 - desligado",
          "Acionamento foi alterado para: 03 - 07:30 - tempo 15 seg"}},
        {"operadora 0 no meio segue",
         [](E& e) {
             e.fbOperadoraBloqueada[0] = 0x21;
             // A zero operator does not end the list; the entry after it is still sent, giving
             // three packets after the clear.
             e.fbOperadoraBloqueada[1] = 0x00;
             e.fbOperadoraBloqueada[2] = 0x15;
         },
         [](Ctx& C) { EfeProgBloqueioOperadoras(C, 0); }, {"712CFF", "71121CFF", "7110CFFF", "71115CFF"},
         {"Operadoras Bloqueadas foi Cancelado", "Operadora Bloqueada foi alterado para: 21",
          "Operadora Bloqueada foi alterado para: 0", "Operadora Bloqueada foi alterado para: 15"}},
        {"número especial de 22 dígitos vai com 20", [](E& e) { e.fsNumerosEspeciais[0] = "1234567890123456789012"; },
         [](Ctx& C) { EfeProgNumerosEspeciais(C, 0); }, {"722CFF", "72112345678901234567890CFF"},
         {"Números Especiais foi Cancelado", "Número Especial foi alterado para: 12345678901234567890"}},
        {"ramal de índice 255 é um ramal, não uma marca",
         [](E& e) {
             // With 312 extensions an index of 255 is an ordinary extension and is shown as 455
             // (200 plus 255) instead of ending the table.
             e.fwNumRamais = 312;
             e.fwEncARamal[0] = 255;
             e.fsEncANumero[0] = "3322";
         },
         [](Ctx& C) { EfeProgEncaminhamentoAutomatico(C, 0); }, {"742CFF", "7414553322CFFF"},
         {"Enc. Auto. foi Apagado", "Enc. Auto. foi alterado para: 455 - 3322"}},
        {"prefixo \"0\" é um prefixo", [](E& e) { e.fsPrefixos[0] = "0"; },
         [](Ctx& C) { EfeProgBloqueioPrefixos(C, 0); }, {"702CFF", "7010CFFF"},
         {"Prefixos foi Cancelado", "Prefixos foi alterado para: 0"}},
        {"prefixo", [](E& e) { e.fsPrefixos[0] = "0900"; }, [](Ctx& C) { EfeProgBloqueioPrefixos(C, 0); },
         {"702CFF", "7010900CFF"}, {"Prefixos foi Cancelado", "Prefixos foi alterado para: 0900"}},
        {"ativação das rotas", [](E& e) { e.foAtiva = 1; }, [](Ctx& C) { EfeProgAtivacaoRotasInteligentes(C, 0); },
         {"99301CFF"}, {"Rotas Intelegentes foi alterado para: Ativado"}},
        {"rotas inteligentes",
         [](E& e) {
             // The route table always starts with the activation packet, here "Desativado" from
             // the default, and then sends one packet per operator or code field set here.
             e.fbOpPadrao = 0x21;
             e.fbOpDDD = 0x15;
             e.fbOpDDDReduzido = 0x14;
             e.fbOpVC23 = 0x31;
             e.fbOpDDI = 0x23;
             e.fbCdDDD = 0x11;
         },
         [](Ctx& C) { EfeProgRotasInteligentes(C, 0); },
         {"99300CFF", "900021CFFF", "900115CFFF", "900214CFFF", "900331CFFF", "900423CFFF", "900611CFFF"},
         {"Rotas Intelegentes foi alterado para: Desativado",
          "Rotas Inteligentes, Operadora Padrão foi alterada para: 21",
          "Rotas Inteligentes, Operadora DDD foi alterada para: 15",
          "Rotas Inteligentes, Operadora DDD (horário reduzido) foi alterada para: 14",
          "Rotas Inteligentes, Operadora VC2,VC3 foi alterada para: 31",
          "Rotas Inteligentes, Operadora DDI foi alterada para: 23",
          "Rotas Inteligentes, Código DDD foi alterada para: 11"}},
    });
}

TEST(ComandosTabelas, WebCopiaATabelaInteira)
{
    TCenario c;
    c.E().fsPrefixos[0] = "0900";
    c.E().fsPrefixos[1] = "0300";
    c.E().fbCallTipo[0] = 0;
    c.E().fbCallOperadora[0] = 0x15;
    c.E().fsCallNumero[0] = "1133224455";
    c.E().fbCdDDD = 0x11;
    EfeProgBloqueioPrefixos(c.C, 1);
    EfeProgCallBack(c.C, 1);
    EfeProgRotasInteligentes(c.C, 1);
    // Web sends copy the prefix, call back and route tables whole into the live record.
    EXPECT_EQ(c.V().fsPrefixos, c.E().fsPrefixos);
    EXPECT_EQ(c.V().fsCallNumero, c.E().fsCallNumero);
    EXPECT_EQ(c.V().fbCallOperadora, c.E().fbCallOperadora);
    EXPECT_EQ(c.V().fbCdDDD, 0x11);
    // Prefixes give a clear plus two entries, call back a clear plus one, and routes the
    // activation plus six.
    EXPECT_EQ(c.Fila.Entradas.size(), 3 + 2 + 7);
    for (const auto& e : c.Fila.Entradas)
        EXPECT_TRUE(e.Web);
}
}
