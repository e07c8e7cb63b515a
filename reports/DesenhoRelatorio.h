#pragma once
#include "reports/ItemRelatorio.h"
#include "reports/LayoutRelatorio.h"
#include "reports/LinhaGlifos.h"
#include <QDateTime>
#include <QImage>
#include <QPageSize>
#include <QSizeF>
#include <memory>

class QPainter;
class QSvgRenderer;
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
// A text wider than its column wraps inside it and the row grows; Mede, from
// a first reading of the data, widens the columns so that their texts fit.
class TDesenhoRelatorio {
public:
    TDesenhoRelatorio(const TLayoutRelatorio& Layout, const QDateTime& Impressao);
    // Fits the columns to the widest caption and text of each (Fonte: the
    // same data Desenha will get): a column that needs more takes it from the
    // ones that need less; when the page is too narrow for all, figures keep
    // their width and the text columns share the rest, their texts wrapping.
    void Mede(TFonteRelatorio& Fonte);
    int Desenha(TFonteRelatorio& Fonte, TPaginasRelatorio& Paginas);

private:
    QRectF celula(int coluna, double altura) const;   // on the current line
    double folgaDireita(int coluna) const;
    void distribui(const QList<double>& necessarias);
    void detalhe(const TParteRelatorio& item, TLinhaGlifos& linha, TPaginasRelatorio& paginas);
    void iniciaPagina(TPaginasRelatorio& paginas);
    void terminaPagina();
    void linhaCheia(const QString& texto, bool negrito);
    void ficha(const QStringList& linhas, TPaginasRelatorio& paginas);
    void garante(double altura, TPaginasRelatorio& paginas);

    const TLayoutRelatorio& layout_;
    QDateTime impressao_;
    QImage logo_;
    std::shared_ptr<QSvgRenderer> logoPequeno_;   // the program's picture, at the footer
    QSizeF pagina_;
    QList<double> xs_;            // left edge of each column, then the right edge
    QPainter* p_ = nullptr;
    double y_ = 0;
    int numero_ = 0;
};
