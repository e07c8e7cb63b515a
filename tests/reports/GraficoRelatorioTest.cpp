#include "ChamadasTeste.h"
#include "reports/ExportaRelatorio.h"
#include "reports/GraficoRelatorio.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

namespace {

const QDateTime ImpressaoGrafico(QDate(2024, 12, 11), QTime(15, 30));

// Pixels of a colour (not white, black or grey) inside a rectangle.
qint64 coloridos(const QImage& img, const QRect& r)
{
    qint64 n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (img.pixelColor(x, y).hsvSaturation() > 60)
                ++n;
    return n;
}

} // namespace

TEST(GraficoRelatorio, PizzaNumaPaginaA4DeitadaComFatiasPercentuaisELegenda)
{
    TGrafico g;
    g.Pontos = {{"Internas", 30, {}}, {"Efetuadas", 10, QStringLiteral("R$ 1.234,50 - Efetuadas")}, {"Recebidas", 0, {}}};
    QTemporaryDir dir;
    const QString pdf = dir.filePath("pizza.pdf");
    EXPECT_EQ(ExportaRelatorio(RelatorioGrafico(QStringLiteral("Gráfico de Teste"), g, TExportacoes::Figura),
                               TFormatoExportacao::Pdf, pdf, ImpressaoGrafico),
              1);
    EXPECT_EQ(PaginasPdf(pdf), 1);
    EXPECT_EQ(PapelPdf(pdf), QStringLiteral("792 x 612 pts (letter)")) << "Letter landscape";
    const QString t = TextoPdfSimples(pdf);
    EXPECT_TRUE(t.contains("Gráfico de Teste")) << t.toStdString();
    // Slice marks: label and percentage; the legend's own text where given.
    EXPECT_TRUE(t.contains("Internas 75,0%")) << t.toStdString();
    EXPECT_TRUE(t.contains("Efetuadas 25,0%"));
    EXPECT_TRUE(t.contains("R$ 1.234,50 - Efetuadas (25,0%)")) << t.toStdString();
    EXPECT_TRUE(t.contains("Pagina - 1"));
}

// A thin slice's label stays off the pie (where it would run into its
// neighbour's); the legend still names it with its share.
TEST(GraficoRelatorio, FatiaFinaSoNaLegenda)
{
    const QList<TPontoGrafico> p = {{"Atendidas", 900, {}}, {"Não Atendidas", 77, {}}, {"Consultas", 3, {}},
                                    {"Outras", 20, {}}};
    const bool esperado[] = {true, true, false, false};
    for (int i = 0; i < p.size(); ++i)
        EXPECT_EQ(RotuloNaFatia(p, i), esperado[i]) << i;
    EXPECT_FALSE(RotuloNaFatia({{"a", 0, {}}}, 0));
    TGrafico g;
    g.Pontos = p;
    QTemporaryDir dir;
    const QString pdf = dir.filePath("fina.pdf");
    ExportaRelatorio(RelatorioGrafico(QStringLiteral("Tipos"), g), TFormatoExportacao::Pdf, pdf, ImpressaoGrafico);
    const QString t = TextoPdfSimples(pdf);
    EXPECT_FALSE(t.contains("Consultas 0,3%")) << t.toStdString();
    EXPECT_TRUE(t.contains("Consultas (0,3%)")) << t.toStdString();
    EXPECT_TRUE(t.contains("Não Atendidas 7,7%")) << t.toStdString();
}

// A chart with nothing to show still makes its page, with no text of its own
// standing in for the chart.
TEST(GraficoRelatorio, SemDadosFazAPaginaDoGrafico)
{
    for (const auto tipo : {TGrafico::Pizza, TGrafico::Area}) {
        TGrafico g;
        g.Tipo = tipo;
        if (tipo == TGrafico::Area)
            g.Pontos = {{"00:00", 0, {}}, {"01:00", 0, {}}};
        QTemporaryDir dir;
        const QString pdf = dir.filePath("vazio.pdf");
        ExportaRelatorio(RelatorioGrafico(QStringLiteral("Vazio"), g), TFormatoExportacao::Pdf, pdf, ImpressaoGrafico);
        const QString t = TextoPdfSimples(pdf);
        EXPECT_TRUE(t.contains("Vazio")) << t.toStdString();
        EXPECT_FALSE(t.contains("Não há dados")) << t.toStdString();
    }
}

TEST(GraficoRelatorio, PercentualDasFatias)
{
    const QList<TPontoGrafico> p = {{"a", 1, {}}, {"b", 2, {}}, {"c", 0, {}}};
    EXPECT_EQ(PercentualFatia(p, 0), QStringLiteral("33,3%"));
    EXPECT_EQ(PercentualFatia(p, 1), QStringLiteral("66,7%"));
    EXPECT_EQ(PercentualFatia(p, 2), QStringLiteral("0,0%"));
    EXPECT_EQ(PercentualFatia(p, 3), QString());
    // Nothing to share: no percentage at all rather than a division by zero.
    EXPECT_EQ(PercentualFatia({{"Outros", 0, {}}}, 0), QString());
}

TEST(GraficoRelatorio, AreaMarcaValoresERotulosSoOndeHa)
{
    TGrafico g;
    g.Tipo = TGrafico::Area;
    g.Legenda = false;
    for (int h = 0; h < 24; ++h)
        g.Pontos << TPontoGrafico{h % 2 ? QString() : QStringLiteral("%1:00").arg(h, 2, 10, QLatin1Char('0')),
                                  double(h == 9 ? 17 : h == 23 ? 4 : 0), {}};
    QTemporaryDir dir;
    const QString pdf = dir.filePath("area.pdf");
    ExportaRelatorio(RelatorioGrafico(QStringLiteral("Tráfego"), g), TFormatoExportacao::Pdf, pdf, ImpressaoGrafico);
    const QString t = TextoPdfSimples(pdf);
    for (const char* rotulo : {"00:00", "08:00", "22:00", "17"})
        EXPECT_TRUE(t.contains(rotulo)) << rotulo << "\n" << t.toStdString();
    EXPECT_FALSE(t.contains("23:00"));
    EXPECT_FALSE(t.contains("01:00"));
}

TEST(GraficoRelatorio, DesenhaDentroDaAreaDada)
{
    TGrafico g;
    g.Pontos = {{"Um", 1, {}}, {"Dois", 3, {}}};
    QImage img(800, 400, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        DesenhaGrafico(g, p, QRectF(400, 0, 400, 400));
        // No room: nothing drawn, no failure.
        DesenhaGrafico(g, p, QRectF(0, 0, 0, 0));
    }
    EXPECT_EQ(coloridos(img, QRect(0, 0, 400, 400)), 0);
    EXPECT_GT(coloridos(img, QRect(400, 0, 400, 400)), 5000);

    // A pie of nothing but zeros draws, too.
    g.Pontos = {{"Outros", 0, {}}};
    QImage vazio(400, 400, QImage::Format_RGB32);
    vazio.fill(Qt::white);
    QPainter p(&vazio);
    DesenhaGrafico(g, p, QRectF(0, 0, 400, 400));
}

// A slice holding the whole pie (the others empty) is one disc: no white
// seam from the centre where the slices start.
TEST(GraficoRelatorio, FatiaUnicaSemCostura)
{
    TGrafico g;
    g.Legenda = false;
    g.Pontos = {{"Internas", 0, {}}, {"Efetuadas", 920, {}}, {"Recebidas", 0, {}}};
    QImage img(600, 600, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        DesenhaGrafico(g, p, QRectF(0, 0, 600, 600));
    }
    // The disc's extent, then the column through its centre from its top to the centre.
    QRect disco;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y).hsvSaturation() > 60)
                disco |= QRect(x, y, 1, 1);
    ASSERT_GT(disco.width(), 100);
    const QPoint centro = disco.center();
    int claros = 0;
    for (int y = disco.top() + disco.height() / 10; y < centro.y(); ++y)
        for (int x = centro.x() - 3; x <= centro.x() + 3; ++x)
            if (img.pixelColor(x, y).hsvSaturation() <= 60)
                ++claros;
    EXPECT_EQ(claros, 0) << "seam pixels above the centre";
}
