// The logical-numbering report: the working copy's table written to
// NUMERACAOLOGICA, read back and rendered to PDF, on both engines.
#include "BancoTeste.h"
#include "ChamadasTeste.h"
#include "programming/extcommands/NumeracaoLogica.h"
#include "reports/ExportaRelatorio.h"
#include "reports/RelatorioNumeracao.h"
#include "tests/programming/commands/CenarioComandos.h"

#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

// Fixture run once per engine; its temporary directory holds the PDF and PNG each test writes.
class RelatorioNumeracao : public BancoParam {
protected:
    // Exports at a fixed print time, checks that the returned page count matches the pages
    // actually in the file, and returns the extracted text.
    QString pdf(const TRelatorio& r, int& paginas)
    {
        const QString arquivo = dir.filePath(QStringLiteral("numeracao.pdf"));
        paginas = ExportaRelatorio(r, TFormatoExportacao::Pdf, arquivo, QDateTime(QDate(2026, 12, 9), QTime(8, 0)));
        EXPECT_EQ(PaginasPdf(arquivo), paginas);
        return TextoPdfSimples(arquivo);
    }
    // A cabinet of racks of boards of 8, the first two boards for the trunks.
    static void racks(TCenario& c, quint16 ramais)
    {
        c.E().fbTipo = 0x13;
        // 16 trunks fill the first two boards of 8, so extension 0 lands on board 3. Extensions
        // 0–7 go to board 3, 8–15 to board 4 and 16–23 to board 5.
        c.E().fbNumTroncos = 16;
        c.E().fwNumRamais = ramais;
    }
    QTemporaryDir dir;
};
VEK_NOS_DOIS_MOTORES(RelatorioNumeracao);

TEST_P(RelatorioNumeracao, TitulosPrimeiroDepoisUmaLinhaPorRamalDaCopiaDeTrabalho)
{
    TCenario c(0x13);
    racks(c, 24);
    c.E().fsNumeracao[0] = "3000";
    c.E().Ramais[0].fsNomeUsuario = "Recepção";
    c.E().Ramais[9].fsNomeUsuario = "D'Ávila";
    const QList<QStringList> linhas = RelatorioNumeracaoLogica(*c.Pabx, c.E());
    // Row 0 holds the column titles, so extension i is row i + 1.
    ASSERT_EQ(linhas.size(), 25) << "titles and 24 extensions";

    int paginas = 0;
    const QString t = pdf(RelNumeracaoLogica(linhas), paginas);
    EXPECT_EQ(paginas, 1);
    const qsizetype titulo = t.indexOf("Relatório Numeração Lógica Central");
    const qsizetype colunas = t.indexOf("Bastidor/Placa Num. Fixa Num. Lógica Nome/Usuário");
    // Extension 0 appears as board 1/3, fixed number 200 + 0 and the logical number "3000" set
    // above.
    const qsizetype primeira = t.indexOf("1/3 200 3000 Recepção");
    ASSERT_GE(titulo, 0) << t.toStdString();
    EXPECT_GT(colunas, titulo);
    EXPECT_GT(primeira, colunas) << t.toStdString();
    // Extension 9 is on board 4 with fixed number 209; its logical number is read from row 10, so
    // it is not hard-coded.
    EXPECT_TRUE(t.contains("1/4 209 " + linhas[10][2] + " D'Ávila")) << "a name with a quote, intact";
    EXPECT_TRUE(t.contains("1/5 223 " + linhas[24][2]));
    // Counts the data rows on boards 3–5 with a 2xx fixed number: exactly one per extension.
    EXPECT_EQ(t.count(QRegularExpression(QStringLiteral("\\b1/[345] 2\\d\\d \\d+"))), 24);
    EXPECT_EQ(t.count("Bastidor/Placa"), 1) << "the titles head the columns, not a row as well";
    EXPECT_TRUE(t.contains("VEK - NORLIT"));
    EXPECT_TRUE(t.contains("Pagina - 1"));

    // The title sits in a frame: its top edge runs from margin to margin.
    const QString png = dir.filePath(QStringLiteral("numeracao.png"));
    ExportaRelatorio(RelNumeracaoLogica(linhas), TFormatoExportacao::Png, png, QDateTime(QDate(2026, 12, 9), QTime(8, 0)));
    const QImage pagina(png);
    ASSERT_FALSE(pagina.isNull());
    int tinta = 0;
    // Counts dark pixels along the margin row and the one below; over 1000 of the 1070 scanned
    // means an unbroken top edge.
    for (int x = 60; x < 1130; ++x)   // 144 dots per inch: the 28-point margin is at 56
        tinta += qGray(pagina.pixel(x, 56)) < 160 || qGray(pagina.pixel(x, 57)) < 160;
    EXPECT_GT(tinta, 1000);
}

TEST_P(RelatorioNumeracao, CentralGrandeSegueEmPaginasComOsTitulosEmCadaUma)
{
    TCenario c(0x13);
    racks(c, 200);
    const QList<QStringList> linhas = RelatorioNumeracaoLogica(*c.Pabx, c.E());
    ASSERT_GT(linhas.size(), 100) << "a model with many extensions";
    int paginas = 0;
    const QString t = pdf(RelNumeracaoLogica(linhas), paginas);
    EXPECT_GE(paginas, 2);
    // The column titles repeat on every page, so they occur once per page.
    EXPECT_EQ(t.count("Bastidor/Placa Num. Fixa Num. Lógica Nome/Usuário"), paginas);
    EXPECT_TRUE(t.contains(QStringLiteral("Pagina - %1").arg(paginas)));
    const QStringList& ultima = linhas.last();
    // The last extension's row is present, so paging drops no rows at the end.
    EXPECT_TRUE(t.contains(ultima[0] + " " + ultima[1] + " " + ultima[2])) << ultima.join('|').toStdString();
}
