// Shrinking a 1920 x 1080 camera snapshot to the terminal panel's width:
// libjpeg's scaled decoding plus our resampler, against a full decode and
// QImage::scaled.
#include "terminal/cctv/ScreenShot.h"

#include "platform/JpegPicture.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

constexpr int LarguraPainel = 320;

// Builds the test JPEG once, on the first call, and returns the same bytes to both benchmarks, so
// painting and encoding stay out of the timed loops.
const QByteArray& snapshot()
{
    static const QByteArray dados = [] {
        QImage imagem(1920, 1080, QImage::Format_RGB888);
        QPainter p(&imagem);
        QLinearGradient g(0, 0, 1920, 1080);
        g.setColorAt(0, Qt::darkBlue);
        g.setColorAt(1, Qt::yellow);
        p.fillRect(imagem.rect(), g);
        // 200 coloured 20 x 20 squares add edges to the gradient; with the offsets taken mod 1900
        // and mod 1060, each square stays inside the frame (i = 20: x = 40, y = 0).
        for (int i = 0; i < 200; ++i)
            p.fillRect((i * 97) % 1900, (i * 53) % 1060, 20, 20, QColor::fromHsv((i * 37) % 360, 200, 200));
        p.end();
        return JpegPicture(imagem).toData(90);
    }();
    return dados;
}

void BM_ReduzImagemEscalada(benchmark::State& estado)
{
    const QByteArray& dados = snapshot();
    for (auto _ : estado) {
        QImage pequena = ReduzImagem(dados, LarguraPainel);
        // Touching the pixels keeps the reduced image from being dropped as unused.
        benchmark::DoNotOptimize(pequena.constBits());
    }
}
BENCHMARK(BM_ReduzImagemEscalada)->Unit(benchmark::kMillisecond);

void BM_DecodificacaoInteiraEScaled(benchmark::State& estado)
{
    const QByteArray& dados = snapshot();
    for (auto _ : estado) {
        JpegPicture foto;
        foto.loadFromData(dados);
        // 320 x 180 is the 1920 x 1080 snapshot divided by 6, so ignoring the aspect ratio changes
        // no proportions.
        QImage pequena = foto.image().scaled(LarguraPainel, 180, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        benchmark::DoNotOptimize(pequena.constBits());
    }
}
BENCHMARK(BM_DecodificacaoInteiraEScaled)->Unit(benchmark::kMillisecond);

} // namespace
