/*
 * Under X11, hands a wait window's rendered picture to the display server as the window's
 * background pixmap, so the server can show it and restore it when the window is uncovered without
 * the event loop running. RepintaJanelaEspera repaints the window through Qt, then finds or
 * creates the window's TFundoServidor child and calls Atualiza. Atualiza grabs the widget and
 * recreates the server pixmap and graphics context when the size or depth changed. It then uploads
 * the image in strips, sets the pixmap as the window background and clears the area so the server
 * draws it. The helper is a QObject child of the window, so its server resources go with the
 * window. On other platforms only the repaint happens.
 */
#include "FundoJanela.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

xcb_connection_t* conexaoX11()
{
    // Null when not on the xcb platform: callers then stop after the Qt repaint.
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// The server-side copy of a window's picture, freed with the window.
class TFundoServidor : public QObject {
public:
    explicit TFundoServidor(QWidget* Janela) : QObject(Janela) {}
    ~TFundoServidor() override { libera(); }

    void Atualiza(QWidget* janela, xcb_connection_t* c)
    {
        const xcb_window_t janelaX = xcb_window_t(janela->winId());
        const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometria(
            xcb_get_geometry_reply(c, xcb_get_geometry(c, janelaX), nullptr), &std::free);
        // A picture in the server's own pixel layout: 32 bits a pixel, least significant byte first.
        const xcb_setup_t* setup = xcb_get_setup(c);
        // The image's 32-bit pixels are sent as they are, so only depth 24 or 32 with
        // least-significant-byte-first order is taken; any other layout, or a failed geometry
        // reply, leaves the window as Qt painted it.
        if (!geometria || (geometria->depth != 24 && geometria->depth != 32)
            || setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
            return;
        const QImage imagem = janela->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (imagem.isNull())
            return;
        // The pixmap is reused while the size and depth stay the same; otherwise the old one is
        // freed and a new pair is made on this connection.
        if (!pixmap_ || tamanho_ != imagem.size() || profundidade_ != geometria->depth) {
            libera();
            conexao_ = c;
            tamanho_ = imagem.size();
            profundidade_ = geometria->depth;
            pixmap_ = xcb_generate_id(c);
            xcb_create_pixmap(c, profundidade_, pixmap_, janelaX, quint16(tamanho_.width()), quint16(tamanho_.height()));
            gc_ = xcb_generate_id(c);
            xcb_create_gc(c, gc_, pixmap_, 0, nullptr);
        }
        // In strips that fit one request.
        const int linhaBytes = int(imagem.bytesPerLine());
        // The server's maximum request length is counted in 4-byte units, hence the factor 4; the
        // result is capped at 256 KiB.
        const quint64 maximo = std::min<quint64>(quint64(xcb_get_maximum_request_length(c)) * 4, 256 * 1024);
        // 64 bytes are left for the request header and at least one row goes per request. Example:
        // a 400-pixel-wide image has 1600-byte rows, giving (262144 - 64) / 1600 = 163 rows per
        // request.
        const int porVez = std::max(1, int((maximo - 64) / quint64(linhaBytes)));
        for (int y = 0; y < imagem.height(); y += porVez) {
            const int linhas = std::min(porVez, imagem.height() - y);
            xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap_, gc_, quint16(imagem.width()), quint16(linhas), 0,
                          qint16(y), 0, profundidade_, quint32(linhas * linhaBytes), imagem.constScanLine(y));
        }
        // XCB_CW_BACK_PIXMAP takes one 32-bit value from this list.
        const quint32 fundo = pixmap_;
        xcb_change_window_attributes(c, janelaX, XCB_CW_BACK_PIXMAP, &fundo);
        // The server paints the window from it now, whether or not the program paints.
        xcb_clear_area(c, 0, janelaX, 0, 0, 0, 0);
        xcb_flush(c);
    }

private:
    // Nothing is freed when no pixmap exists, or when the current connection is no longer the one
    // the pixmap was made on (for example, null once the display connection is gone).
    void libera()
    {
        // Gone with the display connection at the program's end.
        if (!pixmap_ || conexao_ != conexaoX11())
            return;
        xcb_free_gc(conexao_, gc_);
        xcb_free_pixmap(conexao_, pixmap_);
        pixmap_ = gc_ = 0;
    }

    xcb_connection_t* conexao_ = nullptr;
    xcb_pixmap_t pixmap_ = 0;
    xcb_gcontext_t gc_ = 0;
    QSize tamanho_;
    quint8 profundidade_ = 0;
};

} // namespace

void MostraJanelaEspera(QWidget* Janela)
{
    if (!Janela->isVisible())
        Janela->show();
    RepintaJanelaEspera(Janela);
}

void RepintaJanelaEspera(QWidget* Janela)
{
    if (!Janela->isVisible())
        return;
    // Painted at once where the window is already exposed.
    Janela->repaint();
    xcb_connection_t* c = conexaoX11();
    if (!c)
        return;
    TFundoServidor* fundo = nullptr;
    // If more than one helper is found, the last one is used; normally one is created per window
    // on its first repaint.
    for (QObject* filho : Janela->children())
        if (auto* f = dynamic_cast<TFundoServidor*>(filho))
            fundo = f;
    if (!fundo)
        fundo = new TFundoServidor(Janela);
    fundo->Atualiza(Janela, c);
}
