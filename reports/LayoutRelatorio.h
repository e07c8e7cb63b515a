#pragma once
#include <QList>
#include <QString>
#include <Qt>
#include <functional>

class QPainter;
class QRectF;

// A column of a list report: its caption and its width in characters (the
// text exports use it as is; on paper the columns share the width in
// proportion).
// What a column's texts stand for: the spreadsheet stores them as values of
// that kind (a text that does not read as one stays a text).
enum class TTipoColuna { Texto, Inteiro, Moeda, Data, Hora, Duracao };

struct TColunaRelatorio {
    QString Titulo;
    int Largura = 10;
    Qt::Alignment Alinhamento = Qt::AlignLeft;
    TTipoColuna Tipo = TTipoColuna::Texto;
    // What the caption stands for, where the short caption does not say it
    // (the web page export shows it over the caption).
    QString Dica{};
};

// Which file types a report's preview offers besides its own saved file.
enum class TExportacoes { Listas, ListasRtf, Figura, Nenhuma };

// What a report looks like: one description per report, laid out by the
// engine (header with logo and title, column captions, detail rows, group
// bands, summary, footer with the print date and time and the page number).
struct TLayoutRelatorio {
    QString Titulo;
    QList<TColunaRelatorio> Colunas;
    bool Paisagem = false;     // lists A4 portrait; charts Letter landscape
    bool Carta = false;
    TExportacoes Exportacoes = TExportacoes::Listas;
    QString ArquivoLogo;       // a picture file; empty or missing: no logo
    bool MolduraTitulo = false;  // a frame around the logo and title
    int TamanhoFonte = 8;      // pixels (points on paper) of the column captions and the rows
    // A chart report draws its one picture into the detail band of its only page.
    std::function<void(QPainter&, const QRectF&)> Grafico;
};
