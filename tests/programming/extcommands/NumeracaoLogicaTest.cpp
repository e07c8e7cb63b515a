/*
 * These tests drive the logical-numbering helpers against a scenario whose editor record is c.E()
 * and whose live record is c.V(). TNumeracaoLogica turns the central's model and board counts into
 * a title row plus one row per extension. Validation and programming then consume those rows: they
 * reject duplicate or empty logical numbers, write the accepted numbers and names into the editor
 * record, and queue packets on c.Fila. Other tests cover the database report table, the keystroke
 * and Enter rules of the logical column, the master/slave grid of the web page, and
 * TPlanoNumeracao, which builds a building's apartment numbering and programs it back.
 */
#include "programming/extcommands/NumeracaoLogica.h"
#include "programming/extcommands/ProgsRamal.h"
#include "programming/extcommands/PlanoNumeracao.h"
#include "tests/programming/commands/CenarioComandos.h"

#include "core/db/BancoDados.h"
#include "core/db/XQuery.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Model 0x21 with one 8-extension board and one 16-extension board. Extensions 1 to 8 fall on
// board 1 and 9 to 24 on board 2. Extension 25 has no board, so its position is empty.
TEST(NumeracaoLogica, PlacasDosModelosDeBastidor)
{
    TCenario c(0x21);
    c.E().fbTipo = 0x21;
    c.E().fbNumPlacaTcoNormal = c.E().fbNumPlacaTcoIdent = c.E().fbNumPlacaServicos = 0;
    c.E().fwNumPlacaRal08 = 1;
    c.E().fwNumPlacaRal16 = 1;
    c.E().fwNumPlacaInterfone = 0;
    c.E().fwNumRamais = 24;
    const TNumeracaoLogica t(*c.Pabx, c.E());
    EXPECT_EQ(t.Posicao(1), "1/1 - Ramal 08");
    EXPECT_EQ(t.Posicao(8), "1/1 - Ramal 08");
    EXPECT_EQ(t.Posicao(9), "1/2 - Ramal 16");
    EXPECT_EQ(t.Posicao(24), "1/2 - Ramal 16");
    EXPECT_EQ(t.Posicao(25), "");
    // Row 0 holds the titles, so the first extension is row 1, with fixed number 200.
    ASSERT_GE(t.QuantidadeLinhas(), 2);
    EXPECT_EQ(t.Linhas()[0].Logico, "Num. Lógica");
    EXPECT_EQ(t.Linhas()[1].Fixo, "200");
    EXPECT_TRUE(t.Linhas()[1].Sombra);
}

TEST(NumeracaoLogica, BastidoresDeCapacidadeLimitada)
{
    // With 16 trunks on model 0x13, the first extension already sits on board 3 of rack 1.
    TCenario c(0x13);
    c.E().fbTipo = 0x13;
    c.E().fbNumTroncos = 16;
    c.E().fwNumRamais = 200;
    const TNumeracaoLogica t(*c.Pabx, c.E());
    EXPECT_EQ(t.Posicao(1), "1/3");
    // Boards 3 to 16 of rack 1 hold 14 boards of 8.
    EXPECT_EQ(t.Posicao(112), "1/16");
    // The extension after the 112th moves to board 1 of rack 2.
    EXPECT_EQ(t.Posicao(113), "2/1");
}

// DefineBastidorPlaca takes a zero-based index. It returns "0/0" both when the index is past the
// rack layout and when the model has no layout in this test.
TEST(NumeracaoLogica, BastidorPlacaParaAWeb)
{
    TCenario c(0x20);
    c.E().fbTipo = 0x20;
    EXPECT_EQ(DefineBastidorPlaca(*c.Pabx, c.E(), 5), "0/2");
    c.E().fbTipo = 0x21;
    c.E().fbNumTroncos = 8;     // offset 8: rack 1 holds indexes below 120
    EXPECT_EQ(DefineBastidorPlaca(*c.Pabx, c.E(), 0), "1/1");
    EXPECT_EQ(DefineBastidorPlaca(*c.Pabx, c.E(), 130), "2/1");
    EXPECT_EQ(DefineBastidorPlaca(*c.Pabx, c.E(), 400), "0/0");
    c.E().fbTipo = 0x30;
    EXPECT_EQ(DefineBastidorPlaca(*c.Pabx, c.E(), 3), "0/0");
}

// Three extensions give four packets: an opening packet with code 55, then one packet per
// extension. Each per-extension packet carries that extension's fixed number and its logical
// number, with 301 for the second extension.
TEST(NumeracaoLogica, ProgramaATodaANumeracao)
{
    TCenario c;
    c.E().fwNumRamais = 3;
    c.E().fsNumeracao[1] = "301";
    EfeProgNumeracaoLogica(c.C, 1);
    ASSERT_EQ(c.Fila.Entradas.size(), 4);
    EXPECT_EQ(c.Fila.Entradas[0].Codigo, 55);
    EXPECT_EQ(c.Fila.Hex(), QStringList({"43CFFF", "37200200CFFF", "37201301CFFF", "37202202CFFF"}));
    EXPECT_EQ(c.Fila.Descricoes()[0], "Inicializa programação numeração flexivel");
    // The extension named by its number in the working copy, as the
    // extension page's own change of that number names it.
    EXPECT_EQ(c.Fila.Descricoes()[2], "Numeração Flexível Ramal(301) foi alterado para: 301");
    // The call was made with web flag 1, and the last packet is marked as a web packet.
    EXPECT_TRUE(c.Fila.Entradas[3].Web);
    // Even with the web flag set, the full-numbering command leaves the live record's numbers
    // unchanged.
    EXPECT_NE(c.V().fsNumeracao[1], QString("301")) << "copies nothing into the live record";
    // Programming one extension's flexible number must produce the same description as the full
    // command's row for that extension.
    EfeProgRamalNumeroFlexivel(c.C, 1, 0);
    EXPECT_EQ(c.Fila.Descricoes().last(), c.Fila.Descricoes()[2]);
}

// Valida reports a duplicate by the fixed numbers of both rows. An empty logical number is
// reported by the fixed number of its row.
TEST(NumeracaoLogica, OKRecusaVaziosERepetidos)
{
    TCenario c;
    c.E().fwNumRamais = 3;
    TNumeracaoLogica t(*c.Pabx, c.E());
    auto linhas = t.Linhas();
    ASSERT_EQ(linhas.size(), 4);
    linhas[1].Logico = "300";
    linhas[3].Logico = "300";
    EXPECT_EQ(TNumeracaoLogica::Valida(linhas), "Error: Ramais iguais (200 - 202)");
    // A refused set shows the validation text and queues nothing.
    EXPECT_FALSE(ProgramaNumeracaoLogica(c.C, linhas));
    EXPECT_EQ(c.Mensagens.last(), "Error: Ramais iguais (200 - 202)");
    EXPECT_TRUE(c.Fila.Entradas.isEmpty());
    linhas[3].Logico = "";
    EXPECT_EQ(TNumeracaoLogica::Valida(linhas), "Error: Dados incompletos, ramal 202");
    linhas[3].Logico = "302";
    linhas[3].Nome = "Portaria";
    // Once the rows are valid, both the logical number and the name reach the editor record. The
    // four packets match the full-numbering command for three extensions.
    EXPECT_TRUE(ProgramaNumeracaoLogica(c.C, linhas));
    EXPECT_EQ(c.E().fsNumeracao[2], QString("302"));
    EXPECT_EQ(c.E().Ramais[2].fsNomeUsuario, QString("Portaria"));
    EXPECT_EQ(c.Fila.Entradas.size(), 4);
}

TEST(NumeracaoLogica, RelatorioGuardaOsValoresComoTexto)
{
    // The report table lives in a real database, opened in a throwaway folder.
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    AbreBanco(pasta.path(), ConfigBanco{});
    {
        TCenario c;
        c.E().fwNumRamais = 2;
        c.E().Ramais[1].fsNomeUsuario = "D'Ávila'); --";
        const TNumeracaoLogica t(*c.Pabx, c.E());
        ASSERT_TRUE(PreencheTabelaNumeracaoLogica(t));
        ASSERT_TRUE(PreencheTabelaNumeracaoLogica(t)) << "the table is rebuilt, not appended";
        // The query reads fields 0, 1 and 3 into each line, so the titles show fixed number and
        // name but not the logical number.
        TXQuery q("SELECT BT_PLACA, RM_FISICO, RM_LOGICO, NM_USUARIO FROM NUMERACAOLOGICA");
        q.open();
        QStringList linhas;
        while (!q.eof()) {
            linhas << q.field(0).asString().trimmed() + "|" + q.field(1).asString().trimmed() + "|" +
                          q.field(3).asString().trimmed();
            q.next();
        }
        // One title row plus two extensions. After two fills this shows the table was emptied and
        // refilled.
        ASSERT_EQ(linhas.size(), 3);
        EXPECT_EQ(linhas[0], "Bastidor/Placa|Num. Fixa|Nome/Usuário");
        EXPECT_EQ(linhas[2].section('|', 2), "D'Ávila'); --");
    }
    // Runs only after the block has destroyed the scenario and the query that used the database.
    FechaBanco();
}

// AceitaTeclaNumero accepts a digit only while the cell has room for it. Control keys such as
// backspace (8) always pass. Letters and '*' are refused. With four digits allowed, "1000" is
// full, and none of these cases shows a message.
TEST(NumeracaoLogica, TeclasEEnterDaColunaLogica)
{
    TCenario c;
    c.Pabx->fiNumeracaoMax = 9999;
    c.Pabx->fbNumMaxDigitos = 4;
    struct Caso {
        const char* celula;
        QChar tecla;
        bool passa;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"20", QChar('0'), true, nullptr},
        {"999", QChar('9'), true, nullptr},
        {"", QChar('7'), true, nullptr},
        {"1000", QChar(8), true, nullptr},           // control keys always pass
        {"1000", QChar('0'), false, nullptr},        // the cell is full
        {"12", QChar('a'), false, nullptr},
        {"12", QChar('*'), false, nullptr},
    };
    for (const Caso& k : casos) {
        ScriptedMessages msgs;
        EXPECT_EQ(AceitaTeclaNumero(*c.Pabx, k.celula, k.tecla, c.Pabx->fbNumMaxDigitos), k.passa) << k.celula;
        EXPECT_TRUE(msgs.texts().isEmpty()) << k.celula;
    }
    // With five digits allowed the cell has room, so the value limit decides instead: 1000
    // followed by 0 gives 10000, which is above fiNumeracaoMax of 9999. That case is refused with
    // a message.
    c.Pabx->fbNumMaxDigitos = 5;
    {
        ScriptedMessages msgs;
        EXPECT_FALSE(AceitaTeclaNumero(*c.Pabx, "1000", QChar('0'), 5)) << "10000 is above 9999";
        EXPECT_EQ(msgs.last(), "Valor máximo 9999");
    }
    // ProximoNumeroLogico gives the number after the cell's value and leaves an empty cell empty.
    // From 9999 there is no next value inside the maximum, so it returns empty and shows the
    // limit.
    ScriptedMessages msgs;
    EXPECT_EQ(ProximoNumeroLogico(*c.Pabx, "200"), "201");
    EXPECT_EQ(ProximoNumeroLogico(*c.Pabx, "9998"), "9999");
    EXPECT_EQ(ProximoNumeroLogico(*c.Pabx, ""), "");
    EXPECT_TRUE(msgs.texts().isEmpty());
    EXPECT_EQ(ProximoNumeroLogico(*c.Pabx, "9999"), "");
    EXPECT_EQ(msgs.last(), "Valor máximo 9999");
}

// SalvaNomesNumeracaoLogica checks every logical number first. A single empty row refuses the
// whole save, so no name is written. On success only the names are copied: the logical number 999
// typed in the row does not replace 201, and no packet is queued.
TEST(NumeracaoLogica, SalvarNomesNaoEnfileira)
{
    TCenario c;
    c.E().fwNumRamais = 3;
    auto linhas = TNumeracaoLogica(*c.Pabx, c.E()).Linhas();
    linhas[2].Nome = "Recepção";
    linhas[2].Logico = "999";
    linhas[3].Logico = "";
    EXPECT_FALSE(SalvaNomesNumeracaoLogica(c.E(), linhas));
    EXPECT_EQ(c.Mensagens.last(), "Error: Dados Incompletos");
    EXPECT_TRUE(c.E().Ramais[1].fsNomeUsuario.isEmpty());
    linhas[3].Logico = "202";
    EXPECT_TRUE(SalvaNomesNumeracaoLogica(c.E(), linhas));
    EXPECT_EQ(c.E().Ramais[1].fsNomeUsuario, QString("Recepção"));
    EXPECT_EQ(c.E().fsNumeracao[1], QString("201")) << "only the names";
    EXPECT_TRUE(c.Fila.Entradas.isEmpty());
}

// The grid's third column stays empty while there are no slave centrals. Once fwNumRamaisEscravos
// is set, master rows read "Mestre". Each slave entry "N-number" becomes a row for "Escrava-N",
// with fixed numbers counted from 200 again for each slave. Only the first three slave entries are
// shown.
TEST(NumeracaoLogica, GradeDaPaginaComEscravas)
{
    TCenario c;
    c.E().fwNumRamais = 2;
    c.E().fsNumeracao[1] = "3001";
    EXPECT_EQ(GradeNumeracaoLogica(*c.Pabx, c.E()),
              QList<QStringList>({{"Num Fixo", "Num Log", "Central"}, {"200", "200", ""}, {"201", "3001", ""}}));
    c.E().fwNumRamaisEscravos = 3;
    c.E().fsNumeracaoEscravos[0] = "1-4001";
    c.E().fsNumeracaoEscravos[1] = "1-4002";
    c.E().fsNumeracaoEscravos[2] = "2-5001";
    c.E().fsNumeracaoEscravos[3] = "2-5002";      // beyond the count
    EXPECT_EQ(GradeNumeracaoLogica(*c.Pabx, c.E()),
              QList<QStringList>({{"Num Fixo", "Num Log", "Central"},
                                  {"200", "200", "Mestre"},
                                  {"201", "3001", "Mestre"},
                                  {"200", "4001", "Escrava-1"},
                                  {"201", "4002", "Escrava-1"},
                                  {"200", "5001", "Escrava-2"}}));
}

// Gera lays out apartments block by block, floor by floor. Fixed numbers run from FisicoInicial,
// so the last row's fixed number is 200 plus rows minus one. The second case shows the block
// number in front of the apartment number: block 1 floor 1 gives 111, block 2 floor 3 gives 232. A
// second floor not above the first, too many digits, or more apartments than extensions (3 × 20 ×
// 4 = 240 against 200) each return an error and no rows.
TEST(PlanoNumeracao, GeraOsCasosDoPredio)
{
    struct Caso {
        int blocos, blocoInicial, andares, aptos;
        qint64 pri, seg;
        int ramais;
        QString erro;
        QStringList logicos;
    };
    const Caso casos[] = {
        {1, 1, 4, 4, 101, 201, 300, {},
         {"101", "102", "103", "104", "201", "202", "203", "204", "301", "302", "303", "304", "401", "402", "403", "404"}},
        {2, 1, 3, 2, 11, 21, 300, {}, {"111", "112", "121", "122", "131", "132", "211", "212", "221", "222", "231", "232"}},
        {1, 1, 2, 2, 101, 101, 300, " O apartamento do segundo andar deve possuir número superior ao apto do primeiro andar", {}},
        {10, 1, 10, 10, 100, 10000, 744, " Plano de Numeração com muitos digitos", {}},
        {3, 1, 20, 4, 101, 201, 200, " Número de apartamentos superior ao número de ramais da central.", {}},
    };
    for (const Caso& k : casos) {
        TPlanoNumeracao p;
        p.Blocos = k.blocos;
        p.BlocoInicial = k.blocoInicial;
        p.Andares = k.andares;
        p.AptosPorAndar = k.aptos;
        p.PriAptoPriAndar = k.pri;
        p.PriAptoSegAndar = k.seg;
        p.FisicoInicial = 200;
        std::vector<TPlanoNumeracao::Linha> linhas;
        EXPECT_EQ(p.Gera(k.ramais, linhas), k.erro);
        QStringList logicos;
        for (const auto& l : linhas)
            logicos << l.Logico;
        EXPECT_EQ(logicos, k.logicos);
        if (!linhas.empty()) {
            EXPECT_EQ(linhas.back().Fixo, QString::number(200 + int(linhas.size()) - 1));
        }
    }
    // Ten blocks of ten floors of ten apartments need exactly 1000 extensions, and the plan is
    // accepted when 1000 are available.
    TPlanoNumeracao dez;
    dez.Blocos = 10;
    dez.Andares = 10;
    dez.AptosPorAndar = 10;
    dez.PriAptoPriAndar = 100;
    dez.PriAptoSegAndar = 1000;
    std::vector<TPlanoNumeracao::Linha> linhas;
    EXPECT_EQ(dez.Gera(1000, linhas), "");
    // ValorCampo returns 1 for an empty text and for 150, which lies outside 1..99. A value inside
    // the range, such as 42, is returned as given.
    EXPECT_EQ(TPlanoNumeracao::ValorCampo("", 1, 99, 1), 1);
    EXPECT_EQ(TPlanoNumeracao::ValorCampo("150", 1, 99, 1), 1);
    EXPECT_EQ(TPlanoNumeracao::ValorCampo("42", 1, 99, 1), 42);
}

// Programa checks every row before writing anything. Fixed number 204 is beyond the four
// extensions 200 to 203, so the valid row for 202 is not written either. A fixed number that is
// not numeric is also refused.
TEST(PlanoNumeracao, ProgramarRecusaRamaisForaDaCentral)
{
    TCenario c;
    c.E().fwNumRamais = 4;
    const std::vector<TPlanoNumeracao::Linha> fora{{"202", "11"}, {"204", "12"}};
    EXPECT_FALSE(TPlanoNumeracao::Programa(c.C, fora));
    EXPECT_NE(c.E().fsNumeracao[2], QString("11")) << "nothing is written when a row is refused";
    EXPECT_TRUE(c.Fila.Entradas.isEmpty());
    EXPECT_FALSE(TPlanoNumeracao::Programa(c.C, {{"abc", "1"}}));

    // Each fixed number selects the extension at fixed minus 200. Five packets are queued, one
    // more than the four extensions, the same pattern as the full-numbering test above.
    EXPECT_TRUE(TPlanoNumeracao::Programa(c.C, {{"201", "11"}, {"203", "12"}}));
    EXPECT_EQ(c.E().fsNumeracao[1], QString("11"));
    EXPECT_EQ(c.E().fsNumeracao[3], QString("12"));
    EXPECT_EQ(c.Fila.Entradas.size(), 5);
}

}
