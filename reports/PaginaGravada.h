#pragma once
#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QPicture>
#include <QRectF>
#include <QString>

// A page of the saved report as it is drawn: the detail rows kept apart as
// plain commands (a row's background, a text in a cell) and the rest (header,
// footer, group bands, a chart) recorded as a picture. A text recorded into a
// picture is laid out there and then and carries its whole font, which made
// the saved report dearer than the PDF of the same pages; a cell kept here
// costs a copy of its text, and is laid out only when the page is shown.
class TPaginaGravada {
public:
    // Where everything but the rows is drawn.
    QPicture& Moldura() { return moldura_; }
    // The font of the rows' texts.
    void DefineFonte(const QFont& Fonte);
    void Fundo(const QRectF& Area, const QColor& Cor);
    // A text in a cell as QPainter::drawText(Area, Alinhamento, Texto) draws it.
    void Texto(const QRectF& Area, int Alinhamento, const QString& Texto);

    // The page as the saved-report file keeps it.
    QByteArray Dados() const;
    // The page of Dados as one recorded picture: the rest first, then the
    // rows in the order they came. Throws VekError when Dados are damaged.
    static QPicture Figura(const QByteArray& Dados);

private:
    QPicture moldura_;
    QFont fonte_;
    QByteArray linhas_;
};
