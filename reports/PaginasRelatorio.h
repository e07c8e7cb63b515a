#pragma once
#include "reports/DesenhoRelatorio.h"
#include "reports/PaginaGravada.h"
#include <QPainter>
#include <QPicture>
#include <functional>

class QPagedPaintDevice;

// Pages onto a paged device (a PDF file, a printer), in points.
class TPaginasDispositivo : public TPaginasRelatorio {
public:
    // Sets the device's paper to the page's (in points), without margins of its own.
    TPaginasDispositivo(QPagedPaintDevice& Dispositivo, const QSizeF& Pagina);
    QPainter& NovaPagina() override;
    // Throws VekError when the device cannot finish.
    void Termina() override;

private:
    QPagedPaintDevice& dispositivo_;
    QSizeF pagina_;
    QPainter painter_;
};

// Each page as its own picture, handed on when it is done (a PNG or SVG file
// per page, the saved-report file).
class TPaginasFiguras : public TPaginasRelatorio {
public:
    using Entrega = std::function<void(const QPicture&)>;
    explicit TPaginasFiguras(Entrega AoTerminarPagina);
    QPainter& NovaPagina() override;
    void Termina() override;

private:
    void fecha();
    Entrega entrega_;
    QPicture figura_;
    QPainter painter_;
};

// Each page of the saved report, its rows kept apart, handed on when it is done.
class TPaginasGravadas : public TPaginasRelatorio {
public:
    using Entrega = std::function<void(TPaginaGravada&&)>;
    explicit TPaginasGravadas(Entrega AoTerminarPagina);
    QPainter& NovaPagina() override;
    void Termina() override;
    TPaginaGravada* Gravacao() override { return painter_.isActive() ? &pagina_ : nullptr; }

private:
    void fecha();
    Entrega entrega_;
    TPaginaGravada pagina_;
    QPainter painter_;
};

// Plays a recorded page, drawn in points, into a rectangle of a painter.
// Throws VekError when the recording is damaged.
void TocaPagina(const QPicture& Pagina, const QSizeF& TamanhoPontos, QPainter& Painter, const QRectF& Alvo);

// A recorded page played onto white at a size in pixels, smoothed: what the
// preview shows, a PNG page holds and a printer receives.
QImage ImagemDaPagina(const QPicture& Pagina, const QSizeF& TamanhoPontos, const QSize& Tamanho);

class TLePaginas;
// Prints pages Primeira to Ultima (from 0) of a saved report onto a device.
void ImprimePaginas(TLePaginas& Paginas, QPagedPaintDevice& Dispositivo, int Primeira, int Ultima);
