#pragma once
#include "reports/ItemRelatorio.h"
#include "reports/LayoutRelatorio.h"
#include <QDateTime>
#include <QImage>
#include <QPageSize>
#include <QSizeF>

class QPainter;
class TPaginaGravada;

// Where the pages go: each page is drawn in points (1/72 inch) from the
// top-left corner of the paper.
class TPaginasRelatorio {
public:
    virtual ~TPaginasRelatorio() = default;
    // The painter of a new page (the first call starts the first page).
    virtual QPainter& NovaPagina() = 0;
    // After the last page.
    virtual void Termina() = 0;
    // The current page when the destination keeps its detail rows apart from
    // the painter (the saved report); else none, and rows are painted.
    virtual TPaginaGravada* Gravacao() { return nullptr; }
};

// The paper of a layout, in points.
QSizeF TamanhoPagina(const TLayoutRelatorio& Layout);
QPageSize PaginaDoLayout(const TLayoutRelatorio& Layout);

// Lays a report out on pages as its items come: bands of header, column
// captions, rows, group bands, summary and footer. Answers the page count.
class TDesenhoRelatorio {
public:
    TDesenhoRelatorio(const TLayoutRelatorio& Layout, const QDateTime& Impressao);
    int Desenha(TFonteRelatorio& Fonte, TPaginasRelatorio& Paginas);

private:
    QRectF celula(int coluna) const;   // on the current line
    void iniciaPagina(TPaginasRelatorio& paginas);
    void terminaPagina();
    void linhaCheia(const QString& texto, bool negrito);
    void ficha(const QStringList& linhas, TPaginasRelatorio& paginas);
    void garante(double altura, TPaginasRelatorio& paginas);

    const TLayoutRelatorio& layout_;
    QDateTime impressao_;
    QImage logo_;
    QSizeF pagina_;
    QList<double> xs_;            // left edge of each column, then the right edge
    QPainter* p_ = nullptr;
    double y_ = 0;
    int numero_ = 0;
};
