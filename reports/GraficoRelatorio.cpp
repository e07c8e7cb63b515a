/*
 * Draws a TGrafico as a Qt Charts pie or area chart into a painter's rectangle, and wraps it in a
 * one-page report. DesenhaGrafico builds a throwaway scene and chart, and lets montaPizza or
 * montaArea add the series and axes. It lays the chart out at PixelsPorPonto times the target
 * size, then renders it scaled down into the area. RotuloNaFatia, PercentualFatia and the pie
 * itself share one rule: negative values count as zero, both in the total and in each share.
 */
#include "reports/GraficoRelatorio.h"
#include "reports/RelatoriosChamadas.h"
#include <algorithm>
#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QGraphicsScene>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QValueAxis>

namespace {

// The chart is laid out at this many pixels per point of the page and then
// scaled into it: fonts and margins keep their proportions on any paper.
constexpr double PixelsPorPonto = 1.5;

// Sizes are scene pixels, which are later scaled by 1/PixelsPorPonto into page points: 12 px
// prints as 8 points.
QFont fonteGrafico(int pixels, bool negrito = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixels);
    f.setBold(negrito);
    return f;
}

void montaPizza(QChart& chart, const TGrafico& g)
{
    auto* serie = new QPieSeries;
    for (int i = 0; i < g.Pontos.size(); ++i) {
        const TPontoGrafico& p = g.Pontos[i];
        // A negative value becomes an empty slice, so it never takes a share of the circle.
        QPieSlice* fatia = serie->append(p.Rotulo, qMax(0.0, p.Valor));
        const QString pct = PercentualFatia(g.Pontos, i);
        // The percentage is appended only when there is a positive total; a slice under 4% keeps
        // its text but does not show it.
        fatia->setLabel(pct.isEmpty() ? p.Rotulo : p.Rotulo + QLatin1Char(' ') + pct);
        fatia->setLabelVisible(RotuloNaFatia(g.Pontos, i));
        fatia->setLabelFont(fonteGrafico(13));
    }
    serie->setPieSize(0.62);
    chart.addSeries(serie);
    // Slice borders are white seams between slices: an empty slice would draw
    // one as a radius, and a slice holding the whole pie one from the centre.
    const QList<QPieSlice*> fatias = serie->slices();
    const auto cheias = std::count_if(fatias.cbegin(), fatias.cend(), [](const QPieSlice* f) { return f->value() > 0; });
    for (QPieSlice* f : fatias) {
        if (f->value() <= 0)
            f->setPen(Qt::NoPen);
        else if (cheias == 1)
            f->setBorderColor(f->color());
    }
    // The legend names every slice with its share, the thin ones included.
    const QList<QLegendMarker*> marcas = chart.legend()->markers(serie);
    // Markers come in the order the slices were appended, so marker i belongs to point i; the loop
    // stops at the shorter list.
    for (int i = 0; i < marcas.size() && i < g.Pontos.size(); ++i) {
        const TPontoGrafico& p = g.Pontos[i];
        const QString pct = PercentualFatia(g.Pontos, i);
        const QString nome = p.Legenda.isEmpty() ? p.Rotulo : p.Legenda;
        marcas[i]->setLabel(pct.isEmpty() ? nome : nome + QStringLiteral(" (") + pct + QLatin1Char(')'));
    }
}

// Each point sits at x equal to its index. The y axis runs from 0 to 15% above the largest value,
// so the labels over the peak stay inside: a peak of 40 gives a range of 0 to 46. With no positive
// value the range is 0 to 1.
void montaArea(QChart& chart, const TGrafico& g)
{
    auto* linha = new QLineSeries;
    double maior = 0;
    for (int i = 0; i < g.Pontos.size(); ++i) {
        linha->append(i, g.Pontos[i].Valor);
        maior = qMax(maior, g.Pontos[i].Valor);
    }
    auto* area = new QAreaSeries(linha);
    area->setPointLabelsVisible(true);
    area->setPointLabelsFormat(QStringLiteral("@yPoint"));
    area->setPointLabelsFont(fonteGrafico(12));
    area->setPointLabelsClipping(false);
    chart.addSeries(area);

    auto* x = new QCategoryAxis;
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    x->setLabelsFont(fonteGrafico(12));
    // Only labelled points get a tick on the category axis.
    for (int i = 0; i < g.Pontos.size(); ++i)
        if (!g.Pontos[i].Rotulo.isEmpty())
            x->append(g.Pontos[i].Rotulo, i);
    // With one point or none the range is still 0 to 1 rather than an empty span.
    x->setRange(0, qMax<qsizetype>(1, g.Pontos.size() - 1));
    auto* y = new QValueAxis;
    y->setRange(0, maior > 0 ? maior * 1.15 : 1);
    y->setLabelFormat(QStringLiteral("%.0f"));
    y->setLabelsFont(fonteGrafico(12));
    chart.addAxis(x, Qt::AlignBottom);
    chart.addAxis(y, Qt::AlignLeft);
    area->attachAxis(x);
    area->attachAxis(y);
}

} // namespace

bool RotuloNaFatia(const QList<TPontoGrafico>& Pontos, int Indice)
{
    double total = 0;
    for (const TPontoGrafico& p : Pontos)
        total += qMax(0.0, p.Valor);
    // Negative values count as 0; with no positive total, or an index out of range, there is no
    // label on the pie.
    if (total <= 0 || Indice < 0 || Indice >= Pontos.size())
        return false;
    // Under 4% of the circle a label has less than 15 degrees of arc.
    return qMax(0.0, Pontos[Indice].Valor) / total >= 0.04;
}

QString PercentualFatia(const QList<TPontoGrafico>& Pontos, int Indice)
{
    double total = 0;
    for (const TPontoGrafico& p : Pontos)
        total += qMax(0.0, p.Valor);
    if (total <= 0 || Indice < 0 || Indice >= Pontos.size())
        return {};
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    // Values 1 and 3 give a total of 4 and 100 × 1 / 4 = 25, printed with a decimal comma as
    // "25,0%".
    return br.toString(100.0 * qMax(0.0, Pontos[Indice].Valor) / total, 'f', 1) + QLatin1Char('%');
}

void DesenhaGrafico(const TGrafico& Grafico, QPainter& Painter, const QRectF& Area)
{
    // An empty or inverted area draws nothing.
    if (Area.width() <= 0 || Area.height() <= 0)
        return;
    // The scene owns the chart once it is added, so both go away when this function returns.
    QGraphicsScene cena;
    auto* chart = new QChart;
    cena.addItem(chart);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setTheme(QChart::ChartThemeLight);
    chart->setBackgroundRoundness(0);
    chart->setBackgroundPen(Qt::NoPen);
    chart->setDropShadowEnabled(false);
    chart->legend()->setFont(fonteGrafico(12));
    chart->legend()->setAlignment(Qt::AlignRight);
    chart->legend()->setVisible(Grafico.Legenda);
    if (Grafico.Tipo == TGrafico::Pizza)
        montaPizza(*chart, Grafico);
    else
        montaArea(*chart, Grafico);
    // An area of 400 × 300 points is laid out at 600 × 450 and rendered back into 400 × 300.
    const QRectF cenario(QPointF(0, 0), Area.size() * PixelsPorPonto);
    chart->setGeometry(cenario);
    cena.setSceneRect(cenario);
    // save and restore keep the antialiasing hint from staying on the caller's painter.
    Painter.save();
    Painter.setRenderHint(QPainter::Antialiasing);
    cena.render(&Painter, Area, cenario);
    Painter.restore();
}

TRelatorio RelatorioGrafico(const QString& Titulo, const TGrafico& Grafico, TExportacoes Exportacoes)
{
    TRelatorio r;
    r.Layout.Titulo = Titulo;
    r.Layout.Paisagem = true;
    r.Layout.Carta = true;
    r.Layout.Exportacoes = Exportacoes;
    r.Layout.ArquivoLogo = ArquivoLogoRelatorios();
    // The lambda captures the chart by value, so the report can draw it after the caller's
    // TGrafico is gone.
    r.Layout.Grafico = [Grafico](QPainter& p, const QRectF& area) { DesenhaGrafico(Grafico, p, area); };
    // The source is an empty list: the report reads no items, and the page carries only the chart.
    r.AbreFonte = [] { return std::unique_ptr<TFonteRelatorio>(new TFonteLista({})); };
    return r;
}
