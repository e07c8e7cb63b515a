#include "BancoTeste.h"
#include "ChamadasTeste.h"
#include "LimiteDeArquivo.h"
#include "platform/VekError.h"
#include "reports/ChaveRelatorios.h"
#include "reports/ArquivoPaginas.h"
#include "reports/ExportaRelatorio.h"
#include "reports/GraficosChamadas.h"
#include "reports/RelatoriosChamadas.h"
#include "reports/RelatoriosEventos.h"
#include "reports/RelatoriosUsuarios.h"
#include "reports/PaginaGravada.h"
#include "reports/PaginasRelatorio.h"

#include <gtest/gtest.h>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMessageAuthenticationCode>
#include <QPdfWriter>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace {

const QDateTime ImpressaoMotor(QDate(2024, 12, 11), QTime(15, 30, 5));

// 130 rows in two groups with their footers, then the summary: three A4 pages.
TRelatorio relatorioDeTeste(int linhas = 130)
{
    TRelatorio r;
    r.Layout.Titulo = QStringLiteral("Relatório de Teste");
    r.Layout.Colunas = {{"Código", 8, Qt::AlignRight}, {"Nome", 20, Qt::AlignLeft}, {"Valor", 10, Qt::AlignRight}};
    r.AbreFonte = [linhas] {
        QList<TParteRelatorio> itens;
        for (int i = 1; i <= linhas; ++i) {
            if (i == 1 || i == linhas / 2 + 1)
                itens << TParteRelatorio{TParteRelatorio::CabecalhoGrupo, {QStringLiteral("Grupo %1").arg(i == 1 ? 1 : 2)}};
            itens << TParteRelatorio{TParteRelatorio::Detalhe,
                                    {QString::number(i), QStringLiteral("Ação, \"%1\" <b>").arg(i), QStringLiteral("%1,00").arg(i)}};
            if (i == linhas / 2 || i == linhas)
                itens << TParteRelatorio{TParteRelatorio::RodapeGrupo, {QStringLiteral("Total Grupo: %1").arg(i)}};
        }
        itens << TParteRelatorio{TParteRelatorio::Resumo, {QStringLiteral("Total : %1 linhas").arg(linhas)}};
        return std::unique_ptr<TFonteRelatorio>(new TFonteLista(itens));
    };
    return r;
}

// How far picture a is from b, against b's ink, both blurred to a quarter:
// 0 the same, about 1 or more a blank or shifted page.
double desvio(const QImage& a, const QImage& b)
{
    const QImage pa = a.scaled(a.size() / 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage pb = b.scaled(b.size() / 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    qint64 diferenca = 0, tinta = 0;
    for (int y = 0; y < pb.height(); ++y)
        for (int x = 0; x < pb.width(); ++x) {
            diferenca += qAbs(pa.pixelColor(x, y).lightness() - pb.pixelColor(x, y).lightness());
            tinta += 255 - pb.pixelColor(x, y).lightness();
        }
    return tinta ? double(diferenca) / tinta : 1.0;
}

// Pixels darker than mid-grey.
qint64 escuros(const QImage& a)
{
    qint64 n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixelColor(x, y).lightness() < 128;
    return n;
}

// The words of a PDF's first page with their boxes in points (the last box
// where a word repeats).
QMap<QString, QRectF> PalavrasPdf(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                          QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    QMap<QString, QRectF> palavras;
    QXmlStreamReader xml(p.readAllStandardOutput());
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("word")) {
            const QXmlStreamAttributes a = xml.attributes();
            const QPointF de(a.value("xMin").toDouble(), a.value("yMin").toDouble());
            const QPointF ate(a.value("xMax").toDouble(), a.value("yMax").toDouble());
            palavras[xml.readElementText()] = QRectF(de, ate);
        }
    return palavras;
}

// The installation whose key signs the saved reports: a database of the
// test's own.
struct Instalacao : BancoDeTeste {
    Instalacao() : BancoDeTeste(MotorBanco::SQLite) { EXPECT_TRUE(ativo()) << motivo.toStdString(); }
};

QString arquivo(const QTemporaryDir& d, const char* nome)
{
    return d.filePath(QString::fromLatin1(nome));
}

QByteArray executa(const QString& programa, const QStringList& argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return p.readAllStandardOutput();
}

} // namespace

TEST(MotorRelatorio, PdfComCabecalhoRodapeGruposEResumoEmVariasPaginas)
{
    QTemporaryDir d;
    const QString pdf = arquivo(d, "r.pdf");
    const int paginas = ExportaRelatorio(relatorioDeTeste(), TFormatoExportacao::Pdf, pdf, ImpressaoMotor);
    EXPECT_GE(paginas, 2);
    EXPECT_EQ(PaginasPdf(pdf), paginas);
    const QString texto = TextoPdf(pdf);
    EXPECT_EQ(texto.count("Relatório de Teste"), paginas);
    EXPECT_EQ(texto.count("VEK - NORLIT"), paginas);
    EXPECT_EQ(texto.count("Data/Hora 11/12/2024 15:30:05"), paginas);
    EXPECT_TRUE(texto.contains(QStringLiteral("Pagina - %1").arg(paginas)));
    EXPECT_FALSE(texto.contains(QStringLiteral("Pagina - %1").arg(paginas + 1)));
    EXPECT_TRUE(texto.contains("Grupo 2"));
    EXPECT_TRUE(texto.contains("Total Grupo: 130"));
    EXPECT_TRUE(texto.contains("Total : 130 linhas"));
    EXPECT_TRUE(texto.contains("Código"));
    // Rows in order, none lost between pages.
    qsizetype de = 0;
    for (int i = 1; i <= 130; ++i) {
        const qsizetype onde = texto.indexOf(QStringLiteral("Ação, \"%1\"").arg(i), de);
        ASSERT_GE(onde, 0) << i;
        de = onde;
    }
    // The same pages in a second run: the output does not depend on what ran before.
    const QString outro = arquivo(d, "s.pdf");
    EXPECT_EQ(ExportaRelatorio(relatorioDeTeste(), TFormatoExportacao::Pdf, outro, ImpressaoMotor), paginas);
}

// Every page's footer starts with the program's small picture, the company's
// name beside it: in the PDF and on the page as the preview and the saved
// report draw it.
TEST(MotorRelatorio, RodapeComAFiguraPequenaAntesDoNome)
{
    QTemporaryDir d;
    const QString pdf = arquivo(d, "r.pdf");
    ASSERT_GE(ExportaRelatorio(relatorioDeTeste(), TFormatoExportacao::Pdf, pdf, ImpressaoMotor), 2);
    // The picture's place, in points: the left margin, on the footer's line of text.
    const QRectF figura(28, 791, 13, 13);
    const QMap<QString, QRectF> palavras = PalavrasPdf(pdf);
    ASSERT_TRUE(palavras.contains("VEK"));
    EXPECT_GE(palavras["VEK"].left(), figura.right() + 2);
    EXPECT_TRUE(palavras["VEK"].intersects(QRectF(0, figura.top(), 595, figura.height())));

    // Its blue, filling most of its square, at 4 pixels a point.
    const auto azuis = [&](const QImage& pagina) {
        int n = 0;
        const QRect r(QPointF(figura.topLeft() * 4).toPoint(), QPointF(figura.bottomRight() * 4).toPoint());
        for (int y = r.top(); y < r.bottom(); ++y)
            for (int x = r.left(); x < r.right(); ++x) {
                const QColor c = pagina.pixelColor(x, y);
                n += c.blue() > c.red() + 60;
            }
        return double(n) / (r.width() * r.height());
    };
    executa("pdftoppm", {"-r", "288", "-png", "-f", "2", "-l", "2", pdf, arquivo(d, "pagina")});
    const QImage impressa(arquivo(d, "pagina-2.png"));
    ASSERT_FALSE(impressa.isNull());
    EXPECT_GT(azuis(impressa), 0.5);
    QImage desenhada;
    const TRelatorio r = relatorioDeTeste();
    TDesenhoRelatorio desenho(r.Layout, ImpressaoMotor);
    const auto fonte = r.AbreFonte();
    TPaginasFiguras figuras([&](const QPicture& p) {
        if (desenhada.isNull())
            desenhada = ImagemDaPagina(p, QSizeF(595, 842), QSize(595 * 4, 842 * 4));
    });
    desenho.Desenha(*fonte, figuras);
    EXPECT_GT(azuis(desenhada), 0.5);
}

TEST(MotorRelatorio, UmRelatorioVazioImprimeUmaPaginaComTitulo)
{
    QTemporaryDir d;
    TRelatorio r = relatorioDeTeste();
    r.AbreFonte = [] { return std::unique_ptr<TFonteRelatorio>(new TFonteLista({})); };
    const QString pdf = arquivo(d, "vazio.pdf");
    EXPECT_EQ(ExportaRelatorio(r, TFormatoExportacao::Pdf, pdf, ImpressaoMotor), 1);
    EXPECT_TRUE(TextoPdf(pdf).contains("Relatório de Teste"));
}

TEST(MotorRelatorio, ExportacoesDeDadosSaoLidasDeVolta)
{
    QTemporaryDir d;
    const TRelatorio r = relatorioDeTeste(4);

    // CSV: the captions, then each row, quoted where needed.
    const QString csv = arquivo(d, "r.csv");
    ExportaRelatorio(r, TFormatoExportacao::Csv, csv, ImpressaoMotor);
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bruto = f.readAll();
    EXPECT_TRUE(bruto.startsWith("\xEF\xBB\xBF")) << "a byte-order mark, for the accents";
    const QStringList linhas = QString::fromUtf8(bruto.mid(3)).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_GE(linhas.size(), 4);
    EXPECT_EQ(linhas[0], "Código;Nome;Valor");
    EXPECT_EQ(linhas[1], "Grupo 1");
    EXPECT_EQ(linhas[2], "1;\"Ação, \"\"1\"\" <b>\";1,00");
    EXPECT_EQ(linhas.last(), "Total : 4 linhas");

    // HTML: well-formed, the text escaped.
    const QString html = arquivo(d, "r.html");
    ExportaRelatorio(r, TFormatoExportacao::Html, html, ImpressaoMotor);
    QFile h(html);
    ASSERT_TRUE(h.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&h);
    int celulas = 0;
    QStringList textos;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("td")) {
            ++celulas;
            textos << xml.readElementText();
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(celulas, 12);
    EXPECT_TRUE(textos.contains("Ação, \"2\" <b>"));

    // Text: fixed columns.
    const QString txt = arquivo(d, "r.txt");
    ExportaRelatorio(r, TFormatoExportacao::Texto, txt, ImpressaoMotor);
    QFile t(txt);
    ASSERT_TRUE(t.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(t.readAll());
    EXPECT_TRUE(texto.startsWith("Relatório de Teste\r\n"));
    EXPECT_TRUE(texto.contains("3        Ação, \"3\" <b>"));

    // RTF: a document LibreOffice opens; the accents as Unicode escapes.
    const QString rtf = arquivo(d, "r.rtf");
    ExportaRelatorio(r, TFormatoExportacao::Rtf, rtf, ImpressaoMotor);
    QFile rt(rtf);
    ASSERT_TRUE(rt.open(QIODevice::ReadOnly));
    const QByteArray corpo = rt.readAll();
    EXPECT_TRUE(corpo.startsWith("{\\rtf1"));
    EXPECT_TRUE(corpo.contains("A\\u231?\\u227?o"));
    EXPECT_EQ(corpo.count('{'), corpo.count('}'));
}

TEST(MotorRelatorio, PlanilhaXlsxAbreNumLeitor)
{
    QTemporaryDir d;
    const QString xlsx = arquivo(d, "r.xlsx");
    ExportaRelatorio(relatorioDeTeste(3), TFormatoExportacao::Planilha, xlsx, ImpressaoMotor);
    EXPECT_FALSE(QFile::exists(xlsx + ".tmp"));
    // A reader of the format: the zip's sheet (rows streamed, strings inline).
    const QByteArray saida = executa("python3", {"-c",
                                                 "import sys,zipfile\n"
                                                 "z=zipfile.ZipFile(sys.argv[1])\n"
                                                 "sys.stdout.write(z.read('xl/worksheets/sheet1.xml').decode('utf-8'))\n",
                                                 xlsx});
    const QString folha = QString::fromUtf8(saida);
    EXPECT_TRUE(folha.contains("Relatório de Teste"));
    EXPECT_TRUE(folha.contains("Ação, &quot;2&quot; &lt;b&gt;") || folha.contains("Ação, \"2\" &lt;b&gt;"))
        << folha.toStdString();
    // The count with its unit: the caption, and the number whose format shows the unit.
    EXPECT_TRUE(folha.contains("<t>Total :</t>")) << folha.toStdString();
    EXPECT_TRUE(folha.contains(QRegularExpression("<c r=\"B\\d+\" s=\"\\d+\"><v>3</v></c>"))) << folha.toStdString();
    const QString estilos = QString::fromUtf8(executa(
        "python3", {"-c", "import sys,zipfile\nsys.stdout.write(zipfile.ZipFile(sys.argv[1]).read('xl/styles.xml').decode())\n",
                    xlsx}));
    EXPECT_TRUE(estilos.contains("formatCode=\"0&quot; linhas&quot;\"")) << estilos.toStdString();
}

// Amounts, dates, times and durations go into the sheet as values with their
// formats, so they can be summed; texts that are no such value stay texts.
TEST(MotorRelatorio, PlanilhaGuardaValoresTipados)
{
    const struct {
        TTipoColuna tipo;
        const char* texto;
        std::optional<double> valor;
    } casos[] = {
        {TTipoColuna::Moeda, "R$\u00a01.234,56", 1234.56},
        {TTipoColuna::Moeda, "0,02", 0.02},
        {TTipoColuna::Moeda, "-R$ 0,50", -0.5},
        {TTipoColuna::Moeda, "grátis", std::nullopt},
        {TTipoColuna::Data, "11/12/2024", 45637},
        {TTipoColuna::Data, "31/02/2024", std::nullopt},
        {TTipoColuna::Hora, "12:00:00", 0.5},
        {TTipoColuna::Hora, "25:00:00", std::nullopt},
        {TTipoColuna::Duracao, "25:00:00", 25.0 / 24},
        {TTipoColuna::Duracao, "00:02:05", 125.0 / 86400},
        {TTipoColuna::Inteiro, "07", 7},
        {TTipoColuna::Texto, "07", std::nullopt},
        {TTipoColuna::Moeda, "", std::nullopt},
    };
    for (const auto& c : casos) {
        const std::optional<double> v = ValorPlanilha(c.tipo, QString::fromUtf8(c.texto));
        ASSERT_EQ(v.has_value(), c.valor.has_value()) << c.texto;
        if (v)
            EXPECT_NEAR(*v, *c.valor, 1e-9) << c.texto;
    }

    TRelatorio r;
    r.Layout.Titulo = QStringLiteral("Tipos");
    r.Layout.Colunas = {{"Data", 10, Qt::AlignLeft, TTipoColuna::Data},
                        {"Duração", 9, Qt::AlignLeft, TTipoColuna::Duracao},
                        {"Custo", 10, Qt::AlignRight, TTipoColuna::Moeda}};
    r.AbreFonte = [] {
        return std::unique_ptr<TFonteRelatorio>(new TFonteLista(
            {TParteRelatorio{TParteRelatorio::Detalhe, {"11/12/2024", "00:02:05", "R$ 1,03"}},
             TParteRelatorio{TParteRelatorio::Resumo, {"Total: R$ 1,03"}}}));
    };
    QTemporaryDir d;
    const QString xlsx = arquivo(d, "t.xlsx");
    ExportaRelatorio(r, TFormatoExportacao::Planilha, xlsx, ImpressaoMotor);
    // Row 4 (after the title and the captions): three numbers, each with a style whose
    // number format is the column's.
    const QByteArray saida = executa(
        "python3", {"-c",
                    "import sys,zipfile,re\n"
                    "z=zipfile.ZipFile(sys.argv[1])\n"
                    "folha=z.read('xl/worksheets/sheet1.xml').decode()\n"
                    "estilos=z.read('xl/styles.xml').decode()\n"
                    "fmts=dict(re.findall(r'<numFmt numFmtId=\"(\\d+)\" formatCode=\"([^\"]*)\"',estilos))\n"
                    "xfs=re.findall(r'<xf [^>]*numFmtId=\"(\\d+)\"',estilos.split('<cellXfs')[1])\n"
                    "for ref,s,v in re.findall(r'<c r=\"([A-C]4)\" s=\"(\\d+)\"(?: t=\"\\w+\")?><v>([^<]*)</v>',folha):\n"
                    "  print(ref,v,fmts.get(xfs[int(s)],xfs[int(s)]))\n"
                    "print(re.findall(r'<c r=\"B6\" s=\"(\\d+)\"><v>([^<]*)</v>',folha) != [], 'Total:' in folha)\n"
                    "for s,v in re.findall(r'<c r=\"B6\" s=\"(\\d+)\"><v>([^<]*)</v>',folha):\n"
                    "  print('B6',v,fmts.get(xfs[int(s)],xfs[int(s)]))\n",
                    xlsx});
    const QString lido = QString::fromUtf8(saida);
    EXPECT_TRUE(lido.contains("A4 45637 dd/mm/yyyy")) << lido.toStdString();
    EXPECT_TRUE(lido.contains("B4 0.001446759259") && lido.contains("[hh]:mm:ss")) << lido.toStdString();
    EXPECT_TRUE(lido.contains("C4 1.03 &quot;R$&quot; #,##0.00")) << lido.toStdString();
    // The summary's total: its caption in A, the amount as a number in B.
    EXPECT_TRUE(lido.contains("True True")) << lido.toStdString();
    EXPECT_TRUE(lido.contains("B6 1.03 &quot;R$&quot; #,##0.00")) << lido.toStdString();
}

TEST(MotorRelatorio, FigurasUmArquivoPorPagina)
{
    QTemporaryDir d;
    const QString png = arquivo(d, "r.png");
    const int paginas = ExportaRelatorio(relatorioDeTeste(), TFormatoExportacao::Png, png, ImpressaoMotor);
    ASSERT_GE(paginas, 2);
    const QImage primeira(png);
    EXPECT_EQ(primeira.size(), QSize(1190, 1684));   // A4 at 144 dots per inch
    EXPECT_TRUE(QFile::exists(arquivo(d, "r-2.png")));
    EXPECT_FALSE(QFile::exists(QDir(d.path()).filePath(QStringLiteral("r-%1.png").arg(paginas + 1))));
    // The rows are drawn: a good share of the page is ink.
    EXPECT_GT(escuros(primeira), 20000);

    const QString svg = arquivo(d, "r.svg");
    ExportaRelatorio(relatorioDeTeste(), TFormatoExportacao::Svg, svg, ImpressaoMotor);
    // Drawn, the picture covers the page as the PNG of the same page does.
    QSvgRenderer leitor(svg);
    ASSERT_TRUE(leitor.isValid());
    QImage desenhada(primeira.size(), QImage::Format_RGB32);
    desenhada.fill(Qt::white);
    {
        QPainter p(&desenhada);
        leitor.render(&p);
    }
    EXPECT_LT(desvio(desenhada, primeira.convertToFormat(QImage::Format_RGB32)), 0.35);
    QFile s(svg);
    ASSERT_TRUE(s.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&s);
    QString textos;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::Characters)
            textos += xml.text();
    EXPECT_FALSE(xml.hasError());
    EXPECT_TRUE(textos.contains("Relatório de Teste"));
}

TEST(MotorRelatorio, RelatorioSalvoReabreIgualPaginaAPagina)
{
    const Instalacao instalacao;
    QTemporaryDir d;
    const TRelatorio r = relatorioDeTeste();
    const QString salvo = arquivo(d, "r.qrp");
    const int paginas = ExportaRelatorio(r, TFormatoExportacao::Relatorio, salvo, ImpressaoMotor);
    TLePaginas le(salvo);
    ASSERT_EQ(le.Paginas(), paginas);
    EXPECT_EQ(le.Titulo(), "Relatório de Teste");
    EXPECT_EQ(le.Pagina().toSize(), QSize(595, 842));

    // Each page, played back, is the page the engine draws.
    QList<QImage> direto;
    TDesenhoRelatorio desenho(r.Layout, ImpressaoMotor);
    const auto fonte = r.AbreFonte();
    const auto pinta = [&](const QPicture& p) {
        QImage img(595, 842, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter painter(&img);
        TocaPagina(p, le.Pagina(), painter, QRectF(0, 0, 595, 842));
        return img;
    };
    TPaginasFiguras figuras([&](const QPicture& p) { direto << pinta(p); });
    desenho.Desenha(*fonte, figuras);
    ASSERT_EQ(direto.size(), paginas);
    for (int i = 0; i < paginas; ++i)
        EXPECT_TRUE(pinta(le.Le(i)) == direto[i]) << "page " << i + 1;

    // Printed again, each page looks as the engine drew it.
    const QString pdf = arquivo(d, "reimpresso.pdf");
    {
        QPdfWriter w(pdf);
        w.setResolution(144);
        ImprimePaginas(le, w, 0, le.Paginas() - 1);
    }
    EXPECT_EQ(PaginasPdf(pdf), paginas);
    executa("pdftoppm", {"-r", "72", "-png", "-f", "2", "-l", "2", pdf, arquivo(d, "pagina")});
    const QImage impressa = QImage(arquivo(d, "pagina-2.png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(impressa.size(), direto[1].size());
    // The two rasterisers smooth text apart: compare the pages blurred. A
    // blank or shifted page differs by about as much as its ink.
    EXPECT_LT(desvio(impressa, direto[1]), 0.35);
}

TEST(MotorRelatorio, FormatoDoNomeDigitado)
{
    const QList<TInfoFormato> formatos = FormatosDoLayout(TExportacoes::Listas);
    const qsizetype qrp = 0, pdf = formatos.size() - 1;
    ASSERT_EQ(formatos[pdf].Formato, TFormatoExportacao::Pdf);
    const struct {
        const char* digitado;
        qsizetype escolhido;
        TFormatoExportacao formato;
        const char* nome;
    } casos[] = {
        {"lista.pdf", qrp, TFormatoExportacao::Pdf, "lista.pdf"},      // the extension wins over the list
        {"lista.PDF", qrp, TFormatoExportacao::Pdf, "lista.PDF"},
        {"lista", pdf, TFormatoExportacao::Pdf, "lista.pdf"},          // a bare name gets the chosen type
        {"lista", -1, TFormatoExportacao::Relatorio, "lista.qrp"},     // nothing chosen: the first
        {"lista.v2", pdf, TFormatoExportacao::Pdf, "lista.v2.pdf"},    // not a type: the chosen one's is added
        {"/tmp/a.b/lista", qrp, TFormatoExportacao::Relatorio, "/tmp/a.b/lista.qrp"},
    };
    for (const auto& c : casos) {
        QString nome = QString::fromUtf8(c.digitado);
        EXPECT_EQ(FormatoDoNome(formatos, c.escolhido, nome).Formato, c.formato) << c.digitado;
        EXPECT_EQ(nome, QString::fromUtf8(c.nome)) << c.digitado;
    }
    // A type a report does not offer is refused, never written as another.
    QString grafico = QStringLiteral("graf-chamadas.pdf");
    EXPECT_THROW(FormatoDoNome(FormatosDoLayout(TExportacoes::Figura), 0, grafico), VekError);
    QString salvo = QStringLiteral("salvo.pdf");
    EXPECT_THROW(FormatoDoNome(FormatosDoRelatorioSalvo(), 0, salvo), VekError);
    QString planilha = QStringLiteral("graf.xlsx");
    EXPECT_THROW(FormatoDoNome(FormatosDoLayout(TExportacoes::Figura), 0, planilha), VekError);
}

// What each report's save dialog offers: the saved report always; the lists
// their data formats and PDF; some charts the pictures that stand in for the
// metafile, the others nothing more.
TEST(MotorRelatorio, CadaRelatorioOfereceOsFormatosDoSeuConjunto)
{
    const auto extensoes = [](const TRelatorio& r) {
        QStringList e;
        for (const TInfoFormato& f : FormatosDoLayout(r.Layout.Exportacoes))
            e << f.Extensao;
        return e.join(QLatin1Char(' '));
    };
    const TGrafico g;
    const TSqlRelChamadas consulta;
    const TNomesRelatorio nomes;
    const struct {
        const char* relatorio;
        TRelatorio r;
        const char* formatos;
    } casos[] = {
        {"Chamadas por tipo", RelGraficoTiposChamadas(g), "qrp"},
        {"Tráfego", RelGraficoTrafego(g), "qrp"},
        {"Custo por departamento", RelGraficoCustoDepto(g), "qrp"},
        {"Eventos por tipo", RelGraficoEventos(g), "qrp"},
        {"Usuários por categoria", RelGraficoUsuarios(g), "qrp"},
        {"Custo por ramal", RelGraficoCustoRamal(g), "qrp png svg"},
        {"Chamadas por ramal", RelGraficoChamadasRamal(g), "qrp png svg"},
        {"Duração por ramal", RelGraficoDuracaoRamal(g), "qrp png svg"},
        {"Tarifação", RelTarifacao(consulta, nomes), "qrp txt csv html xlsx pdf"},
        {"Usuários", RelUsuarios({}, {}), "qrp txt csv html xlsx pdf rtf"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(extensoes(c.r), QString::fromUtf8(c.formatos)) << c.relatorio;
}

// A saved report has its pages, not its rows: its web page holds each page
// as a picture whose texts can still be read and found.
TEST(MotorRelatorio, RelatorioSalvoViraPaginaHtml)
{
    const Instalacao instalacao;
    QTemporaryDir d;
    const QString salvo = arquivo(d, "r.qrp");
    const int paginas = ExportaRelatorio(relatorioDeTeste(), TFormatoExportacao::Relatorio, salvo, ImpressaoMotor);
    TLePaginas le(salvo);
    const QString html = arquivo(d, "r.html");
    ExportaPaginasHtml(le, html);

    QFile f(html);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&f);
    int svgs = 0;
    QString titulo, textos;
    while (!xml.atEnd()) {
        const auto t = xml.readNext();
        if (t == QXmlStreamReader::StartElement && xml.name() == QLatin1String("svg"))
            ++svgs;
        else if (t == QXmlStreamReader::StartElement && xml.name() == QLatin1String("title") && titulo.isEmpty())
            titulo = xml.readElementText();
        else if (t == QXmlStreamReader::Characters)
            textos += xml.text().toString() + QLatin1Char(' ');
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(svgs, paginas);
    EXPECT_EQ(titulo, "Relatório de Teste");
    EXPECT_TRUE(textos.contains(QStringLiteral("Pagina - %1").arg(paginas)));
    EXPECT_TRUE(textos.contains("Total : 130 linhas"));
    EXPECT_TRUE(textos.contains(QStringLiteral("Ação, \"130\" <b>")));

    // A page that cannot be written leaves no file behind.
    EXPECT_THROW(ExportaPaginasHtml(le, arquivo(d, "nao-existe/r.html")), VekError);
    EXPECT_FALSE(QFile::exists(arquivo(d, "nao-existe/r.html")));
}

namespace {
// One page of rows that test how a cell is drawn: alignment, a text wider
// than its share of the page, accents, a right-to-left text and coloured rows.
TRelatorio relatorioDeLinhas()
{
    TRelatorio r;
    r.Layout.Titulo = QStringLiteral("Linhas");
    r.Layout.Colunas = {{"Esq", 10, Qt::AlignLeft},
                        {"Centro", 10, Qt::AlignHCenter},
                        {"Dir", 10, Qt::AlignRight},
                        {"Fim", 10, Qt::AlignLeft}};
    r.AbreFonte = [] {
        QList<TParteRelatorio> itens;
        for (int i = 0; i < 40; ++i) {
            TParteRelatorio linha{TParteRelatorio::Detalhe,
                                 {i % 3 ? QStringLiteral("Conceição %1").arg(i) : QStringLiteral("שלום עולם %1").arg(i),
                                  QString::number(i * 37),
                                  i % 4 ? QStringLiteral("%1,00").arg(i)
                                        : QStringLiteral("um texto longo demais para a coluna da direita %1").arg(i),
                                  QStringLiteral("ok%1").arg(i)}};
            if (i % 5 == 0)
                linha.Fundo = QColor(220, 220, 220);
            itens << linha;
        }
        return std::unique_ptr<TFonteRelatorio>(new TFonteLista(itens));
    };
    return r;
}
} // namespace

// A PDF page, whose rows go out as runs of glyphs, looks as the same page
// drawn cell by cell as text: alignment, a column widened for its widest
// text, accents, a right-to-left text and a coloured row.
TEST(MotorRelatorio, PdfDesenhaAsLinhasComoAFigura)
{
    QTemporaryDir d;
    const TRelatorio r = relatorioDeLinhas();
    QImage figura;
    TDesenhoRelatorio desenho(r.Layout, ImpressaoMotor);
    desenho.Mede(*r.AbreFonte());
    const auto fonte = r.AbreFonte();
    TPaginasFiguras figuras([&](const QPicture& p) {
        figura = QImage(595, 842, QImage::Format_RGB32);
        figura.fill(Qt::white);
        QPainter painter(&figura);
        TocaPagina(p, QSizeF(595, 842), painter, QRectF(0, 0, 595, 842));
    });
    ASSERT_EQ(desenho.Desenha(*fonte, figuras), 1);

    const QString pdf = arquivo(d, "linhas.pdf");
    ASSERT_EQ(ExportaRelatorio(r, TFormatoExportacao::Pdf, pdf, ImpressaoMotor), 1);
    executa("pdftoppm", {"-r", "72", "-png", "-singlefile", pdf, arquivo(d, "linhas")});
    const QImage impressa = QImage(arquivo(d, "linhas.png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(impressa.size(), figura.size());
    EXPECT_LT(desvio(impressa, figura), 0.35);
    // Each cell keeps a point clear on either side, a right-aligned one six
    // on its right before the next column; texts align as their captions.
    const QMap<QString, QRectF> palavras = PalavrasPdf(pdf);
    ASSERT_TRUE(palavras.contains("Conceição") && palavras.contains("1443") && palavras.contains("39,00") &&
                palavras.contains("ok39") && palavras.contains("Centro") && palavras.contains("Dir"));
    EXPECT_NEAR(palavras["Conceição"].left(), 28 + 1, 0.5);
    EXPECT_NEAR(palavras["1443"].center().x(), palavras["Centro"].center().x(), 0.5);
    EXPECT_NEAR(palavras["39,00"].right(), palavras["Dir"].right(), 0.5);
    EXPECT_NEAR(palavras["ok39"].left(), palavras["Fim"].left(), 0.5);
    EXPECT_NEAR(palavras["ok39"].left() - palavras["39,00"].right(), 6 + 1, 0.5);
    // The long texts' column took the room the others did not need.
    EXPECT_GT(palavras["ok39"].left() - palavras["Centro"].center().x(), 539.0 / 4 + 50);
    // Rows are 11 points apart from 90 down, text centred in each.
    EXPECT_NEAR(palavras["39,00"].center().y(), 90 + 11 * 39 + 5.5, 0.3);
    EXPECT_NEAR(palavras["39,00"].top() - palavras["38,00"].top(), 11, 0.1);
    // Each column's own texts, in their order, none cut.
    const QString texto = TextoPdf(pdf);
    EXPECT_TRUE(texto.contains(QStringLiteral("Conceição 1")));
    EXPECT_TRUE(texto.contains(QStringLiteral("1443")));
    EXPECT_TRUE(texto.contains(QStringLiteral("39,00")));
    EXPECT_TRUE(texto.contains(QStringLiteral("um texto longo demais para a coluna da direita 36")));
    EXPECT_FALSE(texto.contains(QStringLiteral("…")));
}

// The saved report keeps a page's rows apart from the rest of its drawing
// and draws them again when the page is read: the page read is the page the
// engine draws, coloured rows, long texts and right-to-left texts included.
TEST(MotorRelatorio, RelatorioSalvoRedesenhaAsLinhasComoAFigura)
{
    const Instalacao instalacao;
    QTemporaryDir d;
    const TRelatorio r = relatorioDeLinhas();
    const QSizeF a4(595, 842);
    const auto pinta = [&](const QPicture& p) { return ImagemDaPagina(p, a4, QSize(595, 842)); };
    QImage direta;
    TDesenhoRelatorio desenho(r.Layout, ImpressaoMotor);
    desenho.Mede(*r.AbreFonte());
    const auto fonte = r.AbreFonte();
    TPaginasFiguras figuras([&](const QPicture& p) { direta = pinta(p); });
    ASSERT_EQ(desenho.Desenha(*fonte, figuras), 1);

    const QString salvo = arquivo(d, "linhas.qrp");
    ASSERT_EQ(ExportaRelatorio(r, TFormatoExportacao::Relatorio, salvo, ImpressaoMotor), 1);
    TLePaginas le(salvo);
    const QImage lida = pinta(le.Le(0));
    EXPECT_TRUE(lida == direta);
    // The grey rows are there, under their texts.
    EXPECT_EQ(lida.pixelColor(300, 90 + 5 * 11 + 1), QColor(220, 220, 220));
}

// A page's data cut anywhere, or holding a command it does not know, is a
// damaged page, never a crash or a read past its end. A cut between two
// commands is a shorter page.
TEST(MotorRelatorio, PaginaGravadaDanificadaERecusada)
{
    TPaginaGravada pagina;
    {
        QPainter p(&pagina.Moldura());
        p.drawText(QRectF(0, 0, 100, 20), Qt::AlignLeft, QStringLiteral("Título"));
    }
    pagina.DefineFonte(QFont(QStringLiteral("DejaVu Sans"), 8));
    pagina.Fundo(QRectF(10, 30, 200, 11), QColor(220, 220, 220));
    pagina.Texto(QRectF(10, 30, 100, 11), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Conceição"));
    pagina.Texto(QRectF(110, 30, 100, 11), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("שלום"));
    const QByteArray dados = pagina.Dados();
    EXPECT_NO_THROW(TPaginaGravada::Figura(dados));

    const qsizetype linhas = dados.size() - (1 + 32 + 4) - (1 + 32 + 4 + 4 + 2 * 9) - (1 + 32 + 4 + 4 + 2 * 4);
    const QList<qsizetype> entreComandos{linhas, dados.size() - (1 + 32 + 4 + 4 + 2 * 4)};
    for (qsizetype tamanho = 0; tamanho < dados.size(); ++tamanho) {
        SCOPED_TRACE(tamanho);
        if (entreComandos.contains(tamanho) || tamanho == linhas + 1 + 32 + 4)
            EXPECT_NO_THROW(TPaginaGravada::Figura(dados.left(tamanho)));
        else
            EXPECT_THROW(TPaginaGravada::Figura(dados.left(tamanho)), VekError);
    }
    QByteArray estranho = dados;
    estranho[linhas] = char(9);
    EXPECT_THROW(TPaginaGravada::Figura(estranho), VekError);
    // A text claiming more than the page holds.
    QByteArray longo = dados;
    longo[dados.size() - 2 * 4 - 4] = char(0xff);
    EXPECT_THROW(TPaginaGravada::Figura(longo), VekError);
}

TEST(MotorRelatorio, ArquivoQueNaoEhRelatorioSalvoERecusado)
{
    const Instalacao instalacao;
    QTemporaryDir d;
    const QString salvo = arquivo(d, "r.qrp");
    ExportaRelatorio(relatorioDeTeste(), TFormatoExportacao::Relatorio, salvo, ImpressaoMotor);
    QFile f(salvo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray inteiro = f.readAll();
    const struct {
        const char* nome;
        QByteArray conteudo;
    } casos[] = {
        {"another program's file", QByteArrayLiteral("QRP\x01\x02 not ours")},
        {"empty", QByteArray()},
        {"cut in the middle of a page", inteiro.left(inteiro.size() - 100)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString ruim = arquivo(d, "ruim.qrp");
        QFile r(ruim);
        ASSERT_TRUE(r.open(QIODevice::WriteOnly | QIODevice::Truncate));
        r.write(c.conteudo);
        r.close();
        try {
            TLePaginas le(ruim);
            ADD_FAILURE() << "accepted";
        } catch (const VekError& e) {
            EXPECT_TRUE(e.message().contains("não é um relatório salvo pelo VEK")) << e.message().toStdString();
        }
    }

    // Changed after it was opened: the first page's length, right after the
    // mark, the version, the title and the paper, now claims the whole disk.
    TLePaginas le(salvo);
    f.close();
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const qint64 primeira = 12 + 4 + 4 + 2 * qint64(QStringLiteral("Relatório de Teste").size()) + 16;
    ASSERT_TRUE(f.seek(primeira));
    f.write(QByteArray::fromHex("7fffffffffffffff"));
    f.close();
    EXPECT_THROW(le.Le(0), VekError);
}

// Each page is played only when its signature holds: a page changed after it
// was saved, or a file signed with another key, is refused with a message
// before Qt reads a byte of the recording.
TEST(MotorRelatorio, PaginaSemAssinaturaValidaNaoEhLida)
{
    const Instalacao instalacao;
    QTemporaryDir d;
    const QString salvo = arquivo(d, "r.qrp");
    const int paginas = ExportaRelatorio(relatorioDeTeste(), TFormatoExportacao::Relatorio, salvo, ImpressaoMotor);
    ASSERT_GE(paginas, 2);
    QFile f(salvo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray inteiro = f.readAll();
    f.close();
    const qint64 primeira = 12 + 4 + 4 + 2 * qint64(QStringLiteral("Relatório de Teste").size()) + 16;
    qint64 tamanho = 0;
    QDataStream(inteiro.mid(primeira, 8)) >> tamanho;
    const qint64 segunda = primeira + 8 + tamanho + 32;
    const auto grava = [&](qint64 onde) {
        QByteArray mudado = inteiro;
        mudado[onde] = char(mudado[onde] ^ 0x01);
        const QString nome = arquivo(d, "mudado.qrp");
        QFile m(nome);
        EXPECT_TRUE(m.open(QIODevice::WriteOnly | QIODevice::Truncate));
        m.write(mudado);
        return nome;
    };

    // The first page's signature, as another installation's key would have made it.
    try {
        TLePaginas le(grava(primeira + 8 + tamanho + 5));
        ADD_FAILURE() << "accepted";
    } catch (const VekError& e) {
        EXPECT_TRUE(e.message().contains("não foi salvo nesta instalação do VEK")) << e.message().toStdString();
    }
    // A byte of the second page's recording: the file opens, that page is refused.
    TLePaginas le(grava(segunda + 8 + 40));
    EXPECT_EQ(le.Paginas(), paginas);
    EXPECT_NO_THROW(le.Le(0));
    EXPECT_THROW(le.Le(1), VekError);
}

// Pages are kept compressed; reports saved before, with each page one
// recording (as it came, version 2, or compressed, version 3), still open
// and play the same, and a report of a newer version says so instead of
// calling itself damaged.
TEST(MotorRelatorio, RelatorioSalvoComprimidoEOsDasVersoesAnteriores)
{
    const Instalacao instalacao;
    QTemporaryDir d;
    const TRelatorio r = relatorioDeTeste(400);
    QList<QPicture> figuras;
    TDesenhoRelatorio desenho(r.Layout, ImpressaoMotor);
    const auto fonte = r.AbreFonte();
    TPaginasFiguras coleta([&](const QPicture& p) { figuras << p; });
    desenho.Desenha(*fonte, coleta);
    ASSERT_GE(figuras.size(), 5);

    const QSizeF a4(595, 842);
    const auto cabecalho = [&](QDataStream& s, qint32 versao) {
        s.setVersion(QDataStream::Qt_6_4);
        s.writeRawData("VEKRELATORIO", 12);
        s << versao << QStringLiteral("Relatório de Teste") << a4;
    };
    qint64 gravadas = 0;
    const auto salvaFiguras = [&](const QString& nome, qint32 versao) {
        QFile f(nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QDataStream s(&f);
        cabecalho(s, versao);
        for (const QPicture& p : figuras) {
            QByteArray dados(p.data(), p.size());
            if (versao == 2)
                gravadas += dados.size();
            else
                dados = qCompress(dados);
            s << qint64(dados.size());
            s.writeRawData(dados.constData(), int(dados.size()));
            const QByteArray assinada = QMessageAuthenticationCode::hash(dados, ChavesDaInstalacao().Assina,
                                                                               QCryptographicHash::Sha256);
            s.writeRawData(assinada.constData(), int(assinada.size()));
        }
    };
    const QString antigo = arquivo(d, "antigo.qrp"), comprimido = arquivo(d, "comprimido.qrp");
    salvaFiguras(antigo, 2);
    salvaFiguras(comprimido, 3);
    const QString novo = arquivo(d, "novo.qrp");
    ASSERT_EQ(ExportaRelatorio(r, TFormatoExportacao::Relatorio, novo, ImpressaoMotor), figuras.size());
    EXPECT_LT(QFileInfo(novo).size() * 4, gravadas);

    const auto pinta = [&](const QPicture& p) { return ImagemDaPagina(p, a4, QSize(595, 842)); };
    for (const QString& salvo : {antigo, comprimido, novo}) {
        SCOPED_TRACE(salvo.toStdString());
        TLePaginas le(salvo);
        ASSERT_EQ(le.Paginas(), figuras.size());
        EXPECT_EQ(le.Titulo(), QStringLiteral("Relatório de Teste"));
        for (int i = 0; i < figuras.size(); ++i)
            EXPECT_TRUE(pinta(le.Le(i)) == pinta(figuras[i])) << "page " << i + 1;
    }

    const QString futuro = arquivo(d, "futuro.qrp");
    {
        QFile f(futuro);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QDataStream s(&f);
        cabecalho(s, 5);
    }
    try {
        TLePaginas le(futuro);
        ADD_FAILURE() << "accepted";
    } catch (const VekError& e) {
        EXPECT_TRUE(e.message().contains("versão mais nova do VEK")) << e.message().toStdString();
    }
}

TEST(MotorRelatorio, FalhaAoGravarNaoDeixaArquivoPelaMetade)
{
    const Instalacao instalacao;
    QTemporaryDir d;
    const QString semPasta = d.filePath("nao-existe/r.csv");
    for (TFormatoExportacao f : {TFormatoExportacao::Csv, TFormatoExportacao::Planilha, TFormatoExportacao::Relatorio}) {
        EXPECT_THROW(ExportaRelatorio(relatorioDeTeste(2), f, semPasta, ImpressaoMotor), VekError);
        EXPECT_FALSE(QFile::exists(semPasta));
    }
}

// A disk that fills up while a report is saved over an older one: every
// format says the disk is full and leaves the older file as it was, with
// nothing beside it.
TEST(MotorRelatorio, DiscoCheioAoSalvarGuardaOArquivoAnterior)
{
    const Instalacao instalacao;
    const struct {
        TFormatoExportacao formato;
        const char* nome;
    } casos[] = {
        {TFormatoExportacao::Texto, "r.txt"},    {TFormatoExportacao::Csv, "r.csv"},
        {TFormatoExportacao::Html, "r.html"},    {TFormatoExportacao::Rtf, "r.rtf"},
        {TFormatoExportacao::Planilha, "r.xlsx"}, {TFormatoExportacao::Pdf, "r.pdf"},
        {TFormatoExportacao::Relatorio, "r.qrp"}, {TFormatoExportacao::Png, "r.png"},
        {TFormatoExportacao::Svg, "r.svg"},
    };
    const TRelatorio grande = relatorioDeTeste(3000);
    for (const auto& c : casos) {
        QTemporaryDir d;
        const QString nome = arquivo(d, c.nome);
        ExportaRelatorio(relatorioDeTeste(2), c.formato, nome, ImpressaoMotor);
        QFile f(nome);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << c.nome;
        const QByteArray anterior = f.readAll();
        f.close();
        ASSERT_FALSE(anterior.isEmpty()) << c.nome;
        QString mensagem;
        {
            // Room for a file a little larger than the older one; the new one needs more.
            LimiteDeArquivo cheio(rlim_t(anterior.size()) + 1024);
            try {
                ExportaRelatorio(grande, c.formato, nome, ImpressaoMotor);
            } catch (const VekError& e) {
                mensagem = e.message();
            }
        }
        EXPECT_TRUE(mensagem.contains(QStringLiteral("Não foi possível gravar")) && mensagem.contains(c.nome)
                    && mensagem.contains(QStringLiteral("Disco cheio: não há espaço para gravar o arquivo.")))
            << c.nome << ": " << mensagem.toStdString();
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << c.nome;
        EXPECT_TRUE(f.readAll() == anterior) << c.nome;
        EXPECT_EQ(QDir(d.path()).entryList(QDir::Files | QDir::Hidden), QStringList{c.nome}) << c.nome;
    }
}

// A text too wide for the page wraps inside its cell, between words, and its
// row grows to hold it: the next row starts below it, nothing is cut, and
// the figures beside it keep their width. The PDF, the page as a picture and
// the saved report draw it alike.
TEST(MotorRelatorio, TextoMaisLargoQueAPaginaQuebraNaCelula)
{
    const Instalacao instalacao;
    QStringList palavras;
    for (int i = 0; i < 60; ++i)
        palavras << QStringLiteral("palavra%1").arg(i);
    const QString longo = palavras.join(QLatin1Char(' '));
    TRelatorio r;
    r.Layout.Titulo = QStringLiteral("Quebras");
    r.Layout.Colunas = {{"Código", 6, Qt::AlignRight, TTipoColuna::Inteiro},
                        {"Nome", 30, Qt::AlignLeft},
                        {"Valor", 6, Qt::AlignRight, TTipoColuna::Moeda}};
    r.AbreFonte = [longo] {
        return std::unique_ptr<TFonteRelatorio>(new TFonteLista(
            {TParteRelatorio{TParteRelatorio::Detalhe, {"1", "antes", "R$ 1,00"}},
             TParteRelatorio{TParteRelatorio::Detalhe, {"2", longo, "R$ 9.999.999,99"}, QColor(220, 220, 220)},
             TParteRelatorio{TParteRelatorio::Detalhe, {"3", "depois", "R$ 3,00"}}}));
    };
    QTemporaryDir d;
    const QString pdf = arquivo(d, "q.pdf");
    ASSERT_EQ(ExportaRelatorio(r, TFormatoExportacao::Pdf, pdf, ImpressaoMotor), 1);
    const QMap<QString, QRectF> caixas = PalavrasPdf(pdf);
    ASSERT_TRUE(caixas.contains("palavra0") && caixas.contains("palavra59") && caixas.contains("depois")
                && caixas.contains("9.999.999,99"));
    // Every word whole, in order, on lines inside the cell; the figure on the row's first line.
    double ultima = 0;
    for (const QString& p : palavras) {
        ASSERT_TRUE(caixas.contains(p)) << p.toStdString();
        EXPECT_GE(caixas[p].top(), ultima - 0.5) << p.toStdString();
        EXPECT_LT(caixas[p].right(), caixas["9.999.999,99"].left() - 2) << p.toStdString();
        ultima = caixas[p].top();
    }
    EXPECT_GT(caixas["palavra59"].top(), caixas["palavra0"].top() + 11);
    EXPECT_NEAR(caixas["palavra0"].center().y(), caixas["9.999.999,99"].center().y(), 0.5);
    EXPECT_GT(caixas["depois"].top(), caixas["palavra59"].bottom());
    EXPECT_NEAR(caixas["antes"].top(), caixas["palavra0"].top() - 11, 0.3);
    EXPECT_FALSE(TextoPdf(pdf).contains(QStringLiteral("…")));

    QImage figura;
    TDesenhoRelatorio desenho(r.Layout, ImpressaoMotor);
    desenho.Mede(*r.AbreFonte());
    TPaginasFiguras figuras([&](const QPicture& p) { figura = ImagemDaPagina(p, QSizeF(595, 842), QSize(595, 842)); });
    const auto fonte = r.AbreFonte();
    ASSERT_EQ(desenho.Desenha(*fonte, figuras), 1);
    executa("pdftoppm", {"-r", "72", "-png", "-singlefile", pdf, arquivo(d, "q")});
    EXPECT_LT(desvio(QImage(arquivo(d, "q.png")).convertToFormat(QImage::Format_RGB32), figura), 0.35);
    const QString salvo = arquivo(d, "q.qrp");
    ExportaRelatorio(r, TFormatoExportacao::Relatorio, salvo, ImpressaoMotor);
    TLePaginas le(salvo);
    EXPECT_TRUE(ImagemDaPagina(le.Le(0), QSizeF(595, 842), QSize(595, 842)) == figura);
    // The grey background runs the whole height of the grown row.
    EXPECT_EQ(figura.pixelColor(qRound(caixas["9.999.999,99"].center().x()), qRound(caixas["palavra59"].center().y())),
              QColor(220, 220, 220));
}
