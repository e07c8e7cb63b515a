// The wait windows on a real X server while their caller works without an
// event loop: what the screen shows is looked at from another connection.
#include "core/ui/FrmAtualizacao.h"
#include "core/ui/FrmSplash.h"
#include "core/ui/FrmVerificacao.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <thread>

namespace {

using Relogio = std::chrono::steady_clock;

// The screen as another client sees it.
class TelaX {
public:
    TelaX() : c_(xcb_connect(nullptr, nullptr)) {}
    ~TelaX() { xcb_disconnect(c_); }
    bool Conectada() const { return c_ && !xcb_connection_has_error(c_); }

    // The pixels on screen where the window is.
    QImage Captura(xcb_window_t janela)
    {
        const QRect r = retangulo(janela);
        if (r.isEmpty())
            return {};
        const std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> img(
            xcb_get_image_reply(c_, xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, raiz(), qint16(r.x()), qint16(r.y()),
                                                  quint16(r.width()), quint16(r.height()), ~0u),
                                nullptr),
            &std::free);
        if (!img || xcb_get_image_data_length(img.get()) < r.width() * r.height() * 4)
            return {};
        return QImage(xcb_get_image_data(img.get()), r.width(), r.height(), r.width() * 4, QImage::Format_RGB32).copy();
    }
    // A window of another program, all red, over the rectangle of Janela.
    void Cobre(xcb_window_t janela)
    {
        const QRect r = retangulo(janela);
        cobertura_ = xcb_generate_id(c_);
        const quint32 valores[] = {0xff0000u, 1u};
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, cobertura_, raiz(), qint16(r.x()), qint16(r.y()), quint16(r.width()),
                          quint16(r.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                          XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, valores);
        xcb_map_window(c_, cobertura_);
        xcb_flush(c_);
    }
    void Descobre()
    {
        xcb_destroy_window(c_, cobertura_);
        xcb_flush(c_);
    }

private:
    xcb_window_t raiz() const { return xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root; }
    QRect retangulo(xcb_window_t janela)
    {
        const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> g(
            xcb_get_geometry_reply(c_, xcb_get_geometry(c_, janela), nullptr), &std::free);
        const std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> t(
            xcb_translate_coordinates_reply(c_, xcb_translate_coordinates(c_, janela, raiz(), 0, 0), nullptr), &std::free);
        return g && t ? QRect(t->dst_x, t->dst_y, g->width, g->height) : QRect();
    }

    xcb_connection_t* c_;
    xcb_window_t cobertura_ = 0;
};

// The share of pixels alike in colour.
double semelhanca(const QImage& a, const QImage& b)
{
    if (a.isNull() || a.size() != b.size())
        return 0;
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    qint64 iguais = 0;
    for (int l = 0; l < x.height(); ++l) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(l));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(l));
        for (int c = 0; c < x.width(); ++c)
            iguais += (p[c] & 0xffffff) == (q[c] & 0xffffff);
    }
    return double(iguais) / (qint64(x.width()) * x.height());
}

// Until Condicao holds, for at most 10 s.
bool esperaQue(const std::function<bool()>& condicao)
{
    const auto fim = Relogio::now() + std::chrono::seconds(10);
    while (!condicao()) {
        if (Relogio::now() > fim)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

struct Visto {
    bool mostrou = false;   // the window's picture on screen
    bool coberta = false;   // the other window on top of it
    bool voltou = false;    // the picture back once uncovered
    double semelhanca = 0;
};

// What the screen shows of Janela while the GUI thread is blocked, as a
// caller that works without returning to the event loop blocks it: the
// picture Qt renders for the window, on screen, and again after another
// window covered it and went away.
Visto vistoEnquantoBloqueada(QWidget* Janela)
{
    const QImage esperado = Janela->grab().toImage();
    const xcb_window_t id = xcb_window_t(Janela->winId());
    // The GUI thread waits here, processing nothing.
    return std::async(std::launch::async, [&] {
               Visto v;
               TelaX tela;
               if (!tela.Conectada())
                   return v;
               const auto igual = [&] { return (v.semelhanca = semelhanca(tela.Captura(id), esperado)) > 0.98; };
               v.mostrou = esperaQue(igual);
               if (!v.mostrou)
                   return v;
               tela.Cobre(id);
               v.coberta = esperaQue([&] {
                   const QImage i = tela.Captura(id);
                   return !i.isNull() && (i.pixel(i.width() / 2, i.height() / 2) & 0xffffff) == 0xff0000;
               });
               tela.Descobre();
               v.voltou = esperaQue(igual);
               return v;
           })
        .get();
}

void fechaTudo()
{
    FechaVerificacao();
    FechaAtualizacao();
    FechaSplash();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace

TEST(JanelaDeEspera, MostraOTextoEnquantoQuemChamaTrabalha)
{
    const struct {
        const char* nome;
        std::function<QWidget*()> mostra;
        bool fechaDepois = true;
    } casos[] = {
        {"verificacao", [] {
             MostraVerificacao(QStringLiteral("Apagando chamadas adicionais..."));
             return static_cast<QWidget*>(frmVerificacao.data());
         }},
        {"atualizacao", [] {
             MostraAtualizacao(QStringLiteral("Atualizando tabela de usuários"), 40);
             return static_cast<QWidget*>(frmAtualizacao.data());
         }, false},
        {"atualizacao adiante", [] {
             // The same window, its bar moved on by a caller still at work.
             MostraAtualizacao(QStringLiteral("Atualizando tabela de usuários"), 90);
             return static_cast<QWidget*>(frmAtualizacao.data());
         }},
        {"atualizacao pintada", [] {
             // Painted by the event loop first; then the caller blocks and the window is covered.
             MostraAtualizacao(QStringLiteral("Alterando o código do usuário"), 60);
             EXPECT_TRUE(QTest::qWaitForWindowExposed(frmAtualizacao.data()));
             QCoreApplication::processEvents();
             return static_cast<QWidget*>(frmAtualizacao.data());
         }},
        {"splash", [] {
             MostraSplash();
             MostraAcaoSplash(QStringLiteral("banco de dados"));
             return static_cast<QWidget*>(frmSplash.data());
         }},
    };
    for (const auto& c : casos) {
        QWidget* janela = c.mostra();
        ASSERT_NE(janela, nullptr) << c.nome;
        const Visto v = vistoEnquantoBloqueada(janela);
        EXPECT_TRUE(v.mostrou) << c.nome << ": " << v.semelhanca;
        if (v.mostrou) {
            EXPECT_TRUE(v.coberta) << c.nome;
            EXPECT_TRUE(v.voltou) << c.nome << ": " << v.semelhanca;
        }
        if (c.fechaDepois)
            fechaTudo();
    }
}
