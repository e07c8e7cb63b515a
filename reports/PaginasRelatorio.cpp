#include "reports/PaginasRelatorio.h"
#include "platform/VekError.h"
#include "reports/ArquivoPaginas.h"
#include <QImage>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <malloc.h>
#include <new>

namespace {

// Qt's PDF writer takes two buffers of 10 MB for every page it finishes and
// frees them again, and a recorded page grows a buffer of its own to a few
// hundred KB. With the allocator's starting limits each page mapped, faulted
// in and returned that memory, which cost more than drawing the page.
// The limits are set once to where the allocator's own adjustment would end
// (32 MB mapped apart, 64 MB kept free): those buffers then come from the
// heap and are reused page after page (memory not touched costs nothing).
void ajustaMemoriaPaginas()
{
    static const bool ajustada = [] {
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
        return true;
    }();
    (void)ajustada;
}

} // namespace

TPaginasDispositivo::TPaginasDispositivo(QPagedPaintDevice& Dispositivo, const QSizeF& Pagina)
    : dispositivo_(Dispositivo), pagina_(Pagina)
{
    const bool paisagem = Pagina.width() > Pagina.height();
    const QPageSize papel(paisagem ? Pagina.transposed() : Pagina, QPageSize::Point);
    dispositivo_.setPageLayout(QPageLayout(papel, paisagem ? QPageLayout::Landscape : QPageLayout::Portrait,
                                           QMarginsF(0, 0, 0, 0)));
    ajustaMemoriaPaginas();
}

QPainter& TPaginasDispositivo::NovaPagina()
{
    if (!painter_.isActive()) {
        if (!painter_.begin(&dispositivo_))
            throw VekError(QStringLiteral("Não foi possível iniciar a impressão."));
    } else if (!dispositivo_.newPage()) {
        throw VekError(QStringLiteral("Não foi possível iniciar uma nova página."));
    }
    painter_.resetTransform();
    painter_.setWindow(0, 0, qRound(pagina_.width()), qRound(pagina_.height()));
    painter_.setViewport(0, 0, dispositivo_.width(), dispositivo_.height());
    return painter_;
}

void TPaginasDispositivo::Termina()
{
    // The writer finishes the file (and its last page) here.
    if (painter_.isActive() && !painter_.end())
        throw VekError(QStringLiteral("Não foi possível terminar a última página."));
}

TPaginasFiguras::TPaginasFiguras(Entrega AoTerminarPagina) : entrega_(std::move(AoTerminarPagina))
{
    ajustaMemoriaPaginas();
}

QPainter& TPaginasFiguras::NovaPagina()
{
    fecha();
    figura_ = QPicture();
    painter_.begin(&figura_);
    return painter_;
}

void TPaginasFiguras::fecha()
{
    if (!painter_.isActive())
        return;
    painter_.end();
    entrega_(figura_);
}

void TPaginasFiguras::Termina()
{
    fecha();
}

TPaginasGravadas::TPaginasGravadas(Entrega AoTerminarPagina) : entrega_(std::move(AoTerminarPagina))
{
    ajustaMemoriaPaginas();
}

QPainter& TPaginasGravadas::NovaPagina()
{
    fecha();
    pagina_ = TPaginaGravada();
    painter_.begin(&pagina_.Moldura());
    return painter_;
}

void TPaginasGravadas::fecha()
{
    if (!painter_.isActive())
        return;
    painter_.end();
    entrega_(std::move(pagina_));
}

void TPaginasGravadas::Termina()
{
    fecha();
}

void TocaPagina(const QPicture& Pagina, const QSizeF& TamanhoPontos, QPainter& Painter, const QRectF& Alvo)
{
    Painter.save();
    Painter.translate(Alvo.topLeft());
    Painter.scale(Alvo.width() / TamanhoPontos.width(), Alvo.height() / TamanhoPontos.height());
    Painter.setClipRect(QRectF(QPointF(0, 0), TamanhoPontos));
    QPicture copia = Pagina;
    bool tocou = true;
    try {
        copia.play(&Painter);
    } catch (const std::bad_alloc&) {
        // A damaged or forged saved report can ask for any amount of memory.
        tocou = false;
    }
    Painter.restore();
    if (!tocou)
        throw VekError(QStringLiteral("Uma página do relatório está danificada."));
}

QImage ImagemDaPagina(const QPicture& Pagina, const QSizeF& TamanhoPontos, const QSize& Tamanho)
{
    QImage imagem(Tamanho.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    imagem.fill(Qt::white);
    QPainter p(&imagem);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    TocaPagina(Pagina, TamanhoPontos, p, QRectF(QPointF(0, 0), QSizeF(imagem.size())));
    return imagem;
}

void ImprimePaginas(TLePaginas& Paginas, QPagedPaintDevice& Dispositivo, int Primeira, int Ultima)
{
    // A recorded page loses its text when played straight onto a PDF or a
    // printer: each page goes as a picture at the device's resolution (at
    // most 300 dots per inch), which prints it exactly as it was drawn.
    const QSizeF pontos = Paginas.Pagina();
    const double dpi = qBound(72, Dispositivo.logicalDpiX(), 300);
    const QSize tamanho = (pontos * (dpi / 72.0)).toSize();
    TPaginasDispositivo destino(Dispositivo, pontos);
    for (int i = qMax(0, Primeira); i <= Ultima && i < Paginas.Paginas(); ++i)
        destino.NovaPagina().drawImage(QRectF(QPointF(0, 0), pontos), ImagemDaPagina(Paginas.Le(i), pontos, tamanho));
    destino.Termina();
}
