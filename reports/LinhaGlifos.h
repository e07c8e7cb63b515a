#pragma once
#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QRawFont>
#include <QRectF>
#include <memory>

class QPainter;
class QPaintDevice;
class TPaginaGravada;

// The cells of one detail row. On a PDF device (a PDF file, a printer) the
// row goes out as one text item per font: Qt's PDF writer writes the state
// and the font set-up again for every text item, and with a text item per
// cell that was most of a long report's time. A page of the saved report
// keeps each cell's text as it is (laid out when the page is shown). On
// other devices (pictures) each cell is drawn as text, so recordings keep
// their strings. Widths and shapes are kept per distinct text: most columns
// repeat row after row.
class TLinhaGlifos {
public:
    explicit TLinhaGlifos(const QFont& Fonte);
    // Starts a row on this painter, whose font is already the row's; with
    // Gravacao, the row goes to that page instead.
    void Inicia(QPainter& P, TPaginaGravada* Gravacao = nullptr);
    // The row's background, under its texts.
    void Fundo(const QRectF& Area, const QColor& Cor);
    // How wide a text is in the row's font on this painter's device.
    double Largura(const QString& Texto);
    // The height of a text wrapped to a width, and of one line.
    double AlturaQuebrada(double Largura, const QString& Texto) const;
    double AlturaLinhaTexto() const;
    // A text that fits its cell, vertically centred.
    void Celula(const QRectF& Area, Qt::Alignment Alinhamento, const QString& Texto);
    // A text wider than its cell, wrapped inside it from its top.
    void CelulaQuebrada(const QRectF& Area, Qt::Alignment Alinhamento, const QString& Texto);
    // Draws what the row gathered.
    void Termina();

private:
    // A text measured and, on a PDF device, shaped.
    struct Forma {
        double Largura = 0;
        double Altura = 0;
        QList<QGlyphRun> Glifos;     // from the line's top-left corner
    };
    struct Corrida {
        QRawFont Fonte;
        QList<quint32> Indices;
        QList<QPointF> Posicoes;
    };
    Forma& forma(const QString& texto);
    int quebra(double largura, const QString& texto) const;
    void molda(Forma& f, const QString& texto);
    void moldaComLayout(Forma& f, const QString& texto) const;

    QFont fonte_;
    QPainter* p_ = nullptr;
    TPaginaGravada* gravacao_ = nullptr;
    const QPaintDevice* dispositivo_ = nullptr;
    std::unique_ptr<QFontMetricsF> metricas_;
    bool glifos_ = false;
    QHash<QString, Forma> formas_;
    std::unique_ptr<Forma> digitos_;   // "0" shaped: the font and baseline of the digits
    QList<Corrida> corridas_;
};
