#include "billing/FiltroTarifacao.h"
#include "billing/SqlTarifacao.h"
#include "BancoTeste.h"
#include "ChamadasTeste.h"
#include "reports/ExportaRelatorio.h"
#include "reports/GraficosChamadas.h"
#include "reports/RelatoriosChamadas.h"

#include <gtest/gtest.h>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

const QDateTime ImpressaoLista(QDate(2024, 12, 11), QTime(15, 30));

TNomesRelatorio nomesLista(TModoNomes modo = TModoNomes::Marcado)
{
    TNomesRelatorio n;
    n.Modo = modo;
    n.DescricaoRamal = [](quint16 i) { return i == 5 ? QStringLiteral("Recepção") : QString(); };
    n.RamalFlexivel = [](quint16 i) { return i < 744 ? QString::number(200 + i) : QString(); };
    n.RamalFisico = [](const QString&) -> quint16 { return 0xFFFF; };
    n.NomeContato = [](const QString& numero) { return numero == "33335555" ? QStringLiteral("Padaria") : QString(); };
    n.NomeSenha = [](int s) { return s == 7 ? QStringLiteral("Ana") : QString(); };
    return n;
}

// Every call of the table.
TSqlRelChamadas todas()
{
    TSqlRelChamadas s;
    s.Condicao = QStringLiteral(" (1 = 1)");
    s.Ordem = QStringLiteral(" ORDER BY DATA DESC,HORA DESC");
    return s;
}

// pdftotext lays columns out with runs of blanks: one blank is enough to compare.
QString simples(const QString& t)
{
    return QString(t).replace(QRegularExpression(QStringLiteral("[ \\x{00A0}]+")), QStringLiteral(" "));
}

} // namespace

class RelatoriosChamadas : public BancoParam {
protected:
    void SetUp() override
    {
        BancoParam::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        GravaChamadas({
            // codigo tipo cat tronco ramal ramalA numero ddd senha data hora duracao tarifa custo
            {1, 1, 0, 0, 5, 65535, "33335555", 0, 7, QDate(2024, 12, 11), QTime(9, 0), 1800, 3, 12.34},
            {2, 1, 1, 4, 6, 65535, "0152133334444", 21, 12, QDate(2024, 12, 10), QTime(10, 0), 2700, 2, 1234.5},
            {3, 1, 3, 255, 5, 65535, "991234567", 0, 255, QDate(2024, 12, 2), QTime(11, 0), 900, -1, 5.0},
            {4, 2, 5, 1, 6, 65535, "2133334444", 0, 255, QDate(2024, 12, 1), QTime(12, 0), 0, -1, 0},
            {5, 1, 0, 0, 6, 65535, "33334444", 0, 255, QDate(2024, 12, 9), QTime(8, 0), 60, 3, 0.015},
        });
    }
    QTemporaryDir dir;
};
VEK_NOS_DOIS_MOTORES(RelatoriosChamadas);

TEST_P(RelatoriosChamadas, ListaGeralComNomesTotaisEPeriodo)
{
    const QString pdf = dir.filePath("chamadas.pdf");
    EXPECT_EQ(ExportaRelatorio(RelChamadas(todas(), nomesLista()), TFormatoExportacao::Pdf, pdf, ImpressaoLista), 1);
    const QString t = simples(TextoPdf(pdf));
    EXPECT_TRUE(t.contains("Relatório de Chamadas - Geral"));
    EXPECT_TRUE(t.contains("Tipo Linha Ramal Número Data Hora Duração Senha"));
    EXPECT_TRUE(t.contains("Sainte 01 Recepção Padaria 11/12/2024 09:00:00 00:30:00 Ana")) << t.toStdString();
    EXPECT_TRUE(t.contains("Entrante 02 206 2133334444 01/12/2024 12:00:00 00:00:00"));
    EXPECT_TRUE(t.contains("Total : 5 chamadas"));
    // 30 + 45 + 15 + 0 + 1 minutes.
    EXPECT_TRUE(t.contains("Duração total : 1,52 horas"));
    EXPECT_TRUE(t.contains("Periodo: 01/12/2024 à 11/12/2024"));
    EXPECT_TRUE(t.contains("Pagina - 1"));

    // Names off: numbers and the flexible extension number.
    ExportaRelatorio(RelChamadas(todas(), nomesLista(TModoNomes::Desmarcado)), TFormatoExportacao::Pdf, pdf, ImpressaoLista);
    EXPECT_TRUE(simples(TextoPdf(pdf)).contains("Sainte 01 205 33335555 11/12/2024 09:00:00 00:30:00 07"));
}

TEST_P(RelatoriosChamadas, TarifacaoComOTotalDaJanela)
{
    const QString pdf = dir.filePath("tarifacao.pdf");
    TSqlRelChamadas s = todas();
    s.Condicao = QStringLiteral(" TIPO = 1");
    const TRelatorio r = RelTarifacao(s, nomesLista());
    ExportaRelatorio(r, TFormatoExportacao::Pdf, pdf, ImpressaoLista);
    const QString t = simples(TextoPdf(pdf));
    EXPECT_TRUE(t.contains("Relatório de Tarifação"));
    EXPECT_TRUE(t.contains("R$ 1.234,50")) << t.toStdString();
    EXPECT_TRUE(t.contains("R$ 12,34"));
    // A row without a tariff prints neither tariff nor cost...
    EXPECT_TRUE(t.contains("991234567 02/12/2024 11:00:00 00:15:00")) << t.toStdString();
    EXPECT_FALSE(t.contains("R$ 5,00"));
    EXPECT_TRUE(t.contains("Total: 04 Chamadas"));
    // ... and its cost counts in the total all the same: 12,34 + 1.234,50 +
    // 5,00 + 0,015, the billing window's figure.
    EXPECT_TRUE(t.contains("Total: R$ 1.251,86")) << t.toStdString();
    EXPECT_TRUE(t.contains(simples("Total: " + CelulaTarifacao::Moeda(CalculaCustoTotal(s.Condicao, {})))));

    // The "Senha" caption says what it stands for where a page can show it.
    const QString html = dir.filePath("tarifacao.html");
    ExportaRelatorio(r, TFormatoExportacao::Html, html, ImpressaoLista);
    QFile f(html);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains("<th title=\"Código da Senha Particular\">Senha</th>"));
}

TEST_P(RelatoriosChamadas, TarifacaoPorRamalAgrupaComTotaisDeCadaGrupoSemTotalGeral)
{
    const QString csv = dir.filePath("ramal.csv");
    ExportaRelatorio(RelTarifacaoRamal(todas(), nomesLista()), TFormatoExportacao::Csv, csv, ImpressaoLista);
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bruto = f.readAll();
    // UTF-8 with a byte-order mark, ";" between fields, amounts with the
    // mask "#0.00", and a blank line between the data rows and each group's totals.
    ASSERT_TRUE(bruto.startsWith("\xEF\xBB\xBF"));
    const QString texto = QString::fromUtf8(bruto.mid(3));
    EXPECT_TRUE(texto.contains("5,00\r\n\r\nTotal Custo: 17,34\r\n")) << texto.toStdString();
    const QStringList l = texto.split("\r\n", Qt::SkipEmptyParts);
    // Each cost and sum rounded to cents once, half a cent up (0,015 prints 0,02).
    const QStringList esperado = {
        "Linha;Ramal;Número;Destino;Senha;Data;Hora;Duração;Tarifa;Custo",
        "Ramal Listado: Recepção",
        "01;Recepção;Padaria;;Ana;11/12/2024;09:00:00;00:30:00;03;12,34",
        ";Recepção;991234567;;;02/12/2024;11:00:00;00:15:00;;5,00",
        "Total Custo: 17,34",
        "Total Chamadas: 2",
        "Ramal Listado: 206",
        "05;206;0152133334444;;12;10/12/2024;10:00:00;00:45:00;02;1234,50",
        "01;206;33334444;;;09/12/2024;08:00:00;00:01:00;03;0,02",
        "Total Custo: 1234,52",
        "Total Chamadas: 2",
    };
    EXPECT_EQ(l.join('\n').toStdString(), esperado.join('\n').toStdString());
}

// In the spreadsheet the extension is a number (a name in its place stays a
// text, and so do phone numbers), the line and the personal code are texts
// of two digits as printed, and each total is a caption beside its value as
// a number.
TEST_P(RelatoriosChamadas, PlanilhaComCodigosETotaisComoNumeros)
{
    const QString xlsx = dir.filePath("ramal.xlsx");
    ExportaRelatorio(RelTarifacaoRamal(todas(), nomesLista()), TFormatoExportacao::Planilha, xlsx, ImpressaoLista);
    QProcess leitor;
    leitor.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys,zipfile,re\n"
                                 "f=zipfile.ZipFile(sys.argv[1]).read('xl/worksheets/sheet1.xml').decode()\n"
                                 "for row in re.findall(r'<row [^>]*>(.*?)</row>',f):\n"
                                 "  cs=[]\n"
                                 "  for ref,body in re.findall(r'<c r=\"([A-Z]+)\\d+\"[^>]*>(.*?)</c>',row):\n"
                                 "    t=re.search(r'<t[^>]*>(.*?)</t>',body)\n"
                                 "    v=re.search(r'<v>(.*?)</v>',body)\n"
                                 "    cs.append(ref+('=s:'+t.group(1) if t else '=n:'+(v.group(1) if v else '')))\n"
                                 "  print('|'.join(cs))\n"),
                  xlsx});
    ASSERT_TRUE(leitor.waitForFinished(30000));
    const QString folha = QString::fromUtf8(leitor.readAllStandardOutput());
    for (const char* linha : {"A=s:01|B=s:Recepção|C=s:Padaria|E=s:Ana|", "A=s:05|B=n:206|C=s:0152133334444|E=s:12|",
                              "A=s:Total Custo:|B=n:17.34", "A=s:Total Chamadas:|B=n:2"})
        EXPECT_TRUE(folha.contains(QString::fromUtf8(linha))) << linha << "\n" << folha.toStdString();
    EXPECT_FALSE(folha.contains(QStringLiteral("Total Geral"))) << folha.toStdString();
}

// The three billing reports share one title.
TEST_P(RelatoriosChamadas, RelatoriosDeTarifacaoTemOMesmoTitulo)
{
    EXPECT_EQ(RelTarifacao(todas(), nomesLista()).Layout.Titulo, "Relatório de Tarifação");
    EXPECT_EQ(RelTarifacaoRamal(todas(), nomesLista()).Layout.Titulo, "Relatório de Tarifação");
    EXPECT_EQ(RelTarifacaoResumo(todas(), nomesLista()).Layout.Titulo, "Relatório de Tarifação");
}

TEST_P(RelatoriosChamadas, ResumoPorRamal)
{
    const QString pdf = dir.filePath("resumo.pdf");
    ExportaRelatorio(RelTarifacaoResumo(todas(), nomesLista()), TFormatoExportacao::Pdf, pdf, ImpressaoLista);
    const QString t = simples(TextoPdf(pdf));
    // Amounts with the mask "#0.00".
    EXPECT_TRUE(t.contains("Recepção 17,34")) << t.toStdString();
    EXPECT_TRUE(t.contains("206 1234,52"));
    EXPECT_TRUE(t.contains("Total Ramais: 2"));
    EXPECT_TRUE(t.contains("Total Custo: 1251,86"));
    EXPECT_FALSE(t.contains("R$"));
}

TEST_P(RelatoriosChamadas, UmaCondicaoQueOBancoRecusaChegaAQuemPediu)
{
    TSqlRelChamadas s = todas();
    s.Condicao = QStringLiteral(" NAO_EXISTE = 1");
    EXPECT_ANY_THROW(ExportaRelatorio(RelChamadas(s, nomesLista()), TFormatoExportacao::Pdf, dir.filePath("x.pdf"), ImpressaoLista));
    EXPECT_FALSE(QFile::exists(dir.filePath("x.pdf")));
}

// Costs up to R$ 9.999.999,99 and a locality name as long as the call log
// holds print whole in every billing list, on paper and in the text export:
// a column is as wide as its widest value.
TEST_P(RelatoriosChamadas, CustosGrandesELocalidadesLongasSaemInteiros)
{
    const QString longa = QStringLiteral("São Sebastião da Grama do Norte - SP");
    ASSERT_EQ(longa.size(), 36);
    GravaChamadas({
        {11, 1, 1, 2, 5, 65535, "01121999998888", 21, 255, QDate(2024, 12, 5), QTime(14, 0), 359999, 2, 9999999.99, {}, {}, longa},
        {12, 1, 1, 3, 6, 65535, "02133334444", 21, 255, QDate(2024, 12, 6), QTime(15, 0), 600, 2, 4199.96, {}, {},
         QStringLiteral("Porto Simulado - RJ")},
        {13, 1, 2, 1, 6, 65535, "0015551234567", 0, 255, QDate(2024, 12, 7), QTime(16, 0), 7200, 2, 112281.99, {}, {}, longa},
    });
    const QStringList figuras{"R$ 9.999.999,99", "R$ 4.199,96", "R$ 112.281,99", "Porto Simulado - RJ"};
    // The per-extension lists print amounts with the mask "#0.00".
    const QStringList mascaras{"9999999,99", "4199,96", "112281,99", "Porto Simulado - RJ"};
    const struct {
        const char* nome;
        TRelatorio relatorio;
        QStringList inteiros;   // each whole on one line
        QStringList nomes;      // whole, the row wrapping between words where the page is too narrow
        QString custo;          // a cost that starts where its caption does in the text export
    } casos[] = {
        {"geral", RelTarifacao(todas(), nomesLista()), figuras + QStringList{"99:59:59"}, {longa}, "R$ 9.999.999,99"},
        // 12,34 + 5,00 + 9.999.999,99
        {"por ramal", RelTarifacaoRamal(todas(), nomesLista()), mascaras + QStringList{"Total Custo: 10000017,33"}, {longa},
         "9999999,99"},
        // 1.234,50 + 0,015 + 4.199,96 + 112.281,99
        {"resumo", RelTarifacaoResumo(todas(), nomesLista()), {"10000017,33", "117716,47"}, {}, "10000017,33"},
    };
    for (const auto& c : casos) {
        const QString pdf = dir.filePath(QStringLiteral("%1.pdf").arg(c.nome));
        const QString txt = dir.filePath(QStringLiteral("%1.txt").arg(c.nome));
        ExportaRelatorio(c.relatorio, TFormatoExportacao::Pdf, pdf, ImpressaoLista);
        ExportaRelatorio(c.relatorio, TFormatoExportacao::Texto, txt, ImpressaoLista);
        const QString papel = simples(TextoPdf(pdf));
        QFile f(txt);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString bruto = QString::fromUtf8(f.readAll()).replace(QChar(0xA0), QLatin1Char(' '));
        const QString texto = simples(bruto);
        // The page's texts in the order they were drawn, a wrapped cell's lines one after the other.
        QProcess corrido;
        corrido.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
        ASSERT_TRUE(corrido.waitForFinished(30000));
        const QString ordem = QString::fromUtf8(corrido.readAllStandardOutput()).simplified();
        for (const QString& t : c.inteiros + c.nomes)
            EXPECT_TRUE(texto.contains(t)) << c.nome << ": " << t.toStdString() << "\n" << texto.toStdString();
        for (const QString& t : c.inteiros)
            EXPECT_TRUE(papel.contains(t)) << c.nome << ": " << t.toStdString() << "\n" << papel.toStdString();
        for (const QString& t : c.nomes)
            EXPECT_TRUE(ordem.contains(t)) << c.nome << ": " << t.toStdString() << "\n" << ordem.toStdString();
        EXPECT_FALSE(papel.contains(QStringLiteral("…"))) << c.nome;
        // The text export's rows keep their columns: each caption starts where its values do.
        const QStringList linhas = bruto.split(QStringLiteral("\r\n"));
        const qsizetype custo = linhas.value(2).indexOf(QStringLiteral("Custo"));
        ASSERT_GE(custo, 0) << c.nome;
        int vistas = 0;
        for (const QString& l : linhas)
            if (l.contains(c.custo) && !l.contains(QStringLiteral(": "))) {
                ++vistas;
                EXPECT_EQ(l.indexOf(c.custo), custo) << c.nome << "\n" << bruto.toStdString();
            }
        EXPECT_EQ(vistas, 1) << c.nome;
    }
}

// In the billing spreadsheet the line and the tariff are the texts the page
// prints ("02", "04"), not the numbers 2 and 4.
TEST_P(RelatoriosChamadas, PlanilhaDaTarifacaoGuardaALinhaEATarifaComoTexto)
{
    const QString xlsx = dir.filePath(QStringLiteral("geral.xlsx"));
    ExportaRelatorio(RelTarifacao(todas(), nomesLista()), TFormatoExportacao::Planilha, xlsx, ImpressaoLista);
    const QStringList folha = CelulasPlanilha(xlsx).split(QLatin1Char('\n'));
    static const QRegularExpression codigo(QStringLiteral("^[AG]=s:\\d\\d$"));
    static const QRegularExpression data(QStringLiteral("\\|D=n:\\d+\\[dd/mm/yyyy\\]"));
    int linhas = 0;
    for (const QString& l : folha) {
        const QStringList celulas = l.split(QLatin1Char('|'));
        // The rows of calls, by their date; the first cell is the line.
        if (!data.match(l).hasMatch() || !celulas.first().startsWith(QStringLiteral("A=")))
            continue;
        ++linhas;
        EXPECT_TRUE(codigo.match(celulas.first()).hasMatch()) << l.toStdString();
        for (const QString& c : celulas)
            if (c.startsWith(QStringLiteral("G=")))
                EXPECT_TRUE(codigo.match(c).hasMatch()) << l.toStdString();
    }
    EXPECT_GT(linhas, 0) << folha.join('\n').toStdString();
}

// In the spreadsheet each count and amount of the summaries is a caption and
// a number whose format keeps the unit the page prints ("15 chamadas").
TEST_P(RelatoriosChamadas, PlanilhaComContagensEDuracaoComoNumeros)
{
    const struct {
        const char* nome;
        TRelatorio relatorio;
        QStringList linhas;
    } casos[] = {
        {"chamadas", RelChamadas(todas(), nomesLista()),
         {"A=s:Total :|B=n:5[0\" chamadas\"]", "A=s:Duração total :|B=n:1.52[0.00\" horas\"]",
          "A=s:Periodo: 01/12/2024 à 11/12/2024"}},
        {"tarifacao", RelTarifacao(todas(), nomesLista()),
         {"A=s:Total:|B=n:5[00\" Chamadas\"]", "A=s:Total:|B=n:1251.86[\"R$\" #,##0.00]"}},
    };
    for (const auto& c : casos) {
        const QString xlsx = dir.filePath(QStringLiteral("%1.xlsx").arg(c.nome));
        ExportaRelatorio(c.relatorio, TFormatoExportacao::Planilha, xlsx, ImpressaoLista);
        const QStringList folha = CelulasPlanilha(xlsx).split(QLatin1Char('\n'));
        for (const QString& l : c.linhas)
            EXPECT_TRUE(folha.contains(l)) << c.nome << ": " << l.toStdString() << "\n" << folha.join('\n').toStdString();
    }
}

// Every list, export and chart that sums costs gives the billing window's
// figure (CalculaCustoTotal) for the same calls: those priced by hand (no
// tariff) count, and no row's cents are rounded before the sum.
class CustosComoNaJanela : public BancoParam {
protected:
    void SetUp() override
    {
        BancoParam::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        const QDate d(2024, 12, 10);
        GravaChamadas({
            // codigo tipo cat tronco ramal ramalA numero ddd senha data hora duracao tarifa custo
            {1, 1, 0, 0, 5, 65535, "33330001", 0, 255, d, QTime(9, 0), 60, 1, 0.50},
            {2, 1, 1, 0, 5, 65535, "2133330002", 21, 255, d, QTime(9, 10), 60, -1, 5.00},   // typed in "Digitar"
            {3, 1, 0, 1, 6, 65535, "33330003", 0, 255, d, QTime(9, 20), 60, 1, 2.00},
            {4, 1, 3, 1, 6, 65535, "991230004", 0, 255, d, QTime(9, 30), 60, 2, 0.334},
            {5, 1, 3, 1, 6, 65535, "991230005", 0, 255, d, QTime(9, 40), 60, 2, 0.334},
            {6, 1, 3, 2, 7, 65535, "991230006", 0, 255, d, QTime(9, 50), 60, 2, 0.334},
            {7, 2, 5, 0, 5, 65535, "2133330007", 0, 255, d, QTime(10, 0), 60, -1, 0},
        });
        GravaDepartamentos({{1, QStringLiteral("Vendas")}}, {{6, 1}, {7, 1}});
    }

    // The billing window's "Custo Total:" over the outgoing calls and Mais.
    static QString janela(const QString& Mais = {})
    {
        return semBrancos(CelulaTarifacao::Moeda(CalculaCustoTotal(QStringLiteral(" TIPO = 1") + Mais, {})));
    }
    // The same with the mask "#0.00" the per-extension lists print.
    static QString mascara(const QString& Mais = {})
    {
        return janela(Mais).remove(QStringLiteral("R$")).remove(QLatin1Char(' ')).remove(QLatin1Char('.'));
    }
    static QString semBrancos(QString t) { return t.replace(QChar(0xA0), QLatin1Char(' ')).simplified(); }

    // A report's texts as a person reads them: the pages (pdftotext), the
    // comma-separated file or the spreadsheet's cells.
    QString saida(const TRelatorio& r, TFormatoExportacao formato)
    {
        const QString arquivo = dir.filePath(QStringLiteral("saida.%1").arg(int(formato)));
        ExportaRelatorio(r, formato, arquivo, ImpressaoLista);
        if (formato == TFormatoExportacao::Pdf)
            return simples(TextoPdf(arquivo));
        if (formato == TFormatoExportacao::Planilha)
            return CelulasPlanilha(arquivo);
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? semBrancos(QString::fromUtf8(f.readAll()).replace("\r\n", "|")) : QString();
    }

    QTemporaryDir dir;
};
VEK_NOS_DOIS_MOTORES(CustosComoNaJanela);

TEST_P(CustosComoNaJanela, CadaListaEGraficoSomaComoAJanela)
{
    TSqlRelChamadas saintes = todas();
    saintes.Condicao = QStringLiteral(" TIPO = 1");
    // The billing window prints its own SELECT with its condition.
    TSqlRelChamadas daJanela = saintes;
    daJanela.SQL = QStringLiteral("SELECT TIPO,TRONCO,RAMAL,RAMALA,NUMERO,DESTINO,SENHA,DATA,HORA,DURACAO,TARIFA,CUSTO "
                                  "FROM CHAMADAS WHERE  TIPO = 1 ORDER BY DATA ASC,HORA ASC");
    const TNomesRelatorio n = nomesLista();
    const auto legendas = [](const TGrafico& g) {
        QStringList r;
        for (const TPontoGrafico& p : g.Pontos)
            r << semBrancos(p.Legenda);
        return r.join(QLatin1Char('|'));
    };
    const QString ramal5 = QStringLiteral(" AND RAMAL = 5"), ramal6 = QStringLiteral(" AND RAMAL = 6"),
                  ramal7 = QStringLiteral(" AND RAMAL = 7");
    ASSERT_EQ(janela(), QStringLiteral("R$ 8,50"));   // 0,50 + 5,00 + 2,00 + 3 x 0,334
    const struct {
        const char* nome;
        QString texto;
        QStringList figuras;
    } casos[] = {
        {"Tarifação Geral", saida(RelTarifacao(saintes, n), TFormatoExportacao::Pdf), {"Total: " + janela()}},
        {"Imprimir da janela", saida(RelTarifacao(daJanela, n), TFormatoExportacao::Pdf), {"Total: " + janela()}},
        {"Tarifação Geral em CSV", saida(RelTarifacao(saintes, n), TFormatoExportacao::Csv), {"|Total: " + janela() + "|"}},
        {"Tarifação Geral em planilha", saida(RelTarifacao(saintes, n), TFormatoExportacao::Planilha),
         {"A=s:Total:|B=n:8.5["}},
        {"Custo por Ramal", saida(RelTarifacaoRamal(saintes, n), TFormatoExportacao::Pdf),
         {"Total Custo: " + mascara(ramal5), "Total Custo: " + mascara(ramal6), "Total Custo: " + mascara(ramal7)}},
        {"Custo/Ramal Resumo", saida(RelTarifacaoResumo(saintes, n), TFormatoExportacao::Pdf),
         {"Recepção " + mascara(ramal5), "206 " + mascara(ramal6), "207 " + mascara(ramal7), "Total Custo: " + mascara()}},
        {"Gráfico Custo por Ramal", legendas(GraficoCustoRamal(saintes, n)),
         {janela(ramal5) + " - Recepção|" + janela(ramal6) + " - 206|" + janela(ramal7) + " - 207"}},
        {"Gráfico Custo por Departamento", legendas(GraficoCustoDepto(saintes, FiltroDepartamentoDoBanco())),
         {"Vendas - " + janela(QStringLiteral(" AND (RAMAL = 6 OR RAMAL = 7)"))}},
    };
    for (const auto& c : casos)
        for (const QString& f : c.figuras)
            EXPECT_TRUE(c.texto.contains(f)) << c.nome << ": " << f.toStdString() << "\n" << c.texto.toStdString();
    // Rounded before the sum, three calls of 0,334 would make 0,99.
    EXPECT_EQ(janela(ramal6), QStringLiteral("R$ 2,67"));
}
