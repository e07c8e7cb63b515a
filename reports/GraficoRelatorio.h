#pragma once
#include "reports/Relatorio.h"
#include <QList>
#include <QString>

class QPainter;
class QRectF;

// One point of a chart: its label, its value and, where the legend says more
// than the label (a value before or after it), the legend's text.
struct TPontoGrafico {
    QString Rotulo;
    double Valor = 0;
    QString Legenda;   // empty: the label
};

// What a chart report draws: the series of its points, in the order given.
// Pies mark each slice with its label and percentage; areas mark each point
// with its value and run over the categories of the points' labels (an empty
// label leaves its place unmarked).
struct TGrafico {
    enum Tipo { Pizza, Area };
    Tipo Tipo = Pizza;
    QList<TPontoGrafico> Pontos;
    bool Legenda = true;
};

// The percentage a pie slice shows, as its mark prints it ("25,0%"); empty
// when every value is 0.
QString PercentualFatia(const QList<TPontoGrafico>& Pontos, int Indice);

// Draws the chart into a rectangle of a painter (vector on a PDF or a
// printer). Needs the program's QApplication (the charts are graphics items).
void DesenhaGrafico(const TGrafico& Grafico, QPainter& Painter, const QRectF& Area);

// Whether a pie slice carries its label on the pie: a thin slice's label would
// run into its neighbours', so it is named in the legend only (with its share).
bool RotuloNaFatia(const QList<TPontoGrafico>& Pontos, int Indice);

// A chart report: Letter landscape, the header with the title, the chart
// filling the detail band of its one page, the footer. Its save offers the
// saved report and what Exportacoes adds (the pictures, or nothing).
TRelatorio RelatorioGrafico(const QString& Titulo, const TGrafico& Grafico,
                            TExportacoes Exportacoes = TExportacoes::Figura);
