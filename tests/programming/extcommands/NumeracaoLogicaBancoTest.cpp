/*
 * Checks, under each database engine that BancoParam covers, that the logical-numbering report
 * gives a title row followed by one row per extension. Each row holds the rack/board position, the
 * fixed number, the logical number and the user name as plain text. A second call must give the
 * same rows, not add to them.
 */
#include "programming/extcommands/NumeracaoLogica.h"
#include "tests/programming/commands/CenarioComandos.h"

#include "BancoTeste.h"
#include "core/db/XQuery.h"

namespace {

class RelatorioNumeracao : public BancoParam {};

TEST_P(RelatorioNumeracao, TabelaRefeitaComOsValoresComoTexto)
{
    TCenario c;
    c.E().fbNumPlacaTcoNormal = c.E().fbNumPlacaTcoIdent = c.E().fbNumPlacaServicos = 0;
    c.E().fwNumPlacaRal08 = 1;
    c.E().fwNumPlacaRal16 = c.E().fwNumPlacaInterfone = 0;
    c.E().fwNumRamais = 3;
    c.E().fsNumeracao[1] = "3001";
    // The name holds quotes, a parenthesis and a comment marker, and the report must return it
    // exactly as set.
    c.E().Ramais[2].fsNomeUsuario = "D'Ávila'); --";
    const QList<QStringList> esperado{{"Bastidor/Placa", "Num. Fixa", "Num. Lógica", "Nome/Usuário"},
                                      {"1/1 - Ramal 08", "200", "200", ""},
                                      {"1/1 - Ramal 08", "201", "3001", ""},
                                      {"1/1 - Ramal 08", "202", "202", "D'Ávila'); --"}};
    // Two passes. If the report appended instead of rebuilding, the second pass would return more
    // rows than expected and fail the size check.
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        const QList<QStringList> linhas = RelatorioNumeracaoLogica(*c.Pabx, c.E());
        ASSERT_EQ(linhas.size(), esperado.size()) << "rebuilt, never appended";
        for (const QStringList& l : esperado)
            EXPECT_TRUE(linhas.contains(l)) << l.join('|').toStdString();
        EXPECT_EQ(linhas.first(), esperado.first()) << "the titles print first";
    }
    // The report must build its rows without showing any message.
    EXPECT_TRUE(c.Mensagens.texts().isEmpty()) << c.Mensagens.last().toStdString();
}

VEK_NOS_DOIS_MOTORES(RelatorioNumeracao);

}
