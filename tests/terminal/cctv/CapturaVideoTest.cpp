// The local video capture on a machine without a capture device, and its tables.
#include "terminal/cctv/CapturaVideo.h"

#include "core/state/Vek.h"
#include "platform/VekError.h"

#include <QCameraDevice>
#include <QMediaDevices>
#include <QTemporaryDir>
#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <QVideoSink>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>

namespace {

TEST(CapturaVideo, TabelaDeResolucoesETamanhoMaisProximo)
{
    struct Caso {
        int indice;
        QSize tamanho;
        int topo;
        int fonte;
    };
    for (const Caso& c : {Caso{0, {0, 0}, 60, 8}, Caso{1, {80, 80}, 60, 12}, Caso{2, {160, 120}, 95, 12},
                          Caso{3, {320, 240}, 205, 24}, Caso{4, {352, 288}, 248, 28}, Caso{5, {640, 480}, 430, 32},
                          Caso{9, {0, 0}, 60, 8}, Caso{-1, {0, 0}, 60, 8}}) {
        const TCapturaVideo::Resolucao r = TCapturaVideo::TabelaResolucao(c.indice);
        EXPECT_EQ(r.Tamanho, c.tamanho) << c.indice;
        EXPECT_EQ(r.TopoTexto, c.topo) << c.indice;
        EXPECT_EQ(r.TamanhoTexto, c.fonte) << c.indice;
    }
    const QList<QSize> oferecidos{{1280, 720}, {640, 480}, {352, 288}, {176, 144}};
    EXPECT_EQ(TCapturaVideo::TamanhoMaisProximo(oferecidos, {640, 480}), 1);
    EXPECT_EQ(TCapturaVideo::TamanhoMaisProximo(oferecidos, {320, 240}), 2);
    EXPECT_EQ(TCapturaVideo::TamanhoMaisProximo(oferecidos, {80, 80}), 3);
    EXPECT_EQ(TCapturaVideo::TamanhoMaisProximo(oferecidos, {1920, 1080}), 0);
    EXPECT_EQ(TCapturaVideo::TamanhoMaisProximo({}, {640, 480}), -1);
}

TEST(CapturaVideo, TextoSobreOQuadro)
{
    QImage quadro(640, 480, QImage::Format_RGB888);
    quadro.fill(Qt::black);
    TCapturaVideo::EscreveTexto(quadro, 5);
    // Silver letters, near the row the table gives.
    bool prata = false;
    for (int y = 430; y < 470 && !prata; ++y)
        for (int x = 0; x < 200 && !prata; ++x)
            prata = quadro.pixelColor(x, y).red() > 100;
    EXPECT_TRUE(prata);
    QImage pequeno(80, 80, QImage::Format_RGB888);
    TCapturaVideo::EscreveTexto(pequeno, 5);   // the text's row past the frame: no crash
}

// A black frame as a device delivers it.
QVideoFrame quadroPreto(QSize Tamanho)
{
    QVideoFrame f(QVideoFrameFormat(Tamanho, QVideoFrameFormat::Format_BGRX8888));
    if (f.map(QVideoFrame::WriteOnly)) {
        std::memset(f.bits(0), 0, size_t(f.bytesPerLine(0)) * size_t(Tamanho.height()));
        f.unmap();
    }
    return f;
}

// Light pixels in the rows [De, Ate) of the left part of a frame.
int claros(const QImage& Quadro, int De, int Ate)
{
    int n = 0;
    for (int y = De; y < Ate && y < Quadro.height(); ++y)
        for (int x = 0; x < qMin(200, Quadro.width()); ++x)
            n += Quadro.pixelColor(x, y).red() > 100 ? 1 : 0;
    return n;
}

// The live preview shows "NORLIT" over every frame, where the photos have it.
TEST(CapturaVideo, OVideoAoVivoTemOTextoSobreCadaQuadro)
{
    TCapturaVideo captura;
    QVideoSink saida;
    captura.DefineSaida(&saida);
    captura.MostraQuadro(quadroPreto({640, 480}));
    const QImage mostrado = saida.videoFrame().toImage();
    ASSERT_EQ(mostrado.size(), QSize(640, 480));
    // Resolution "Padrão": the text's row at 60, 8 pixels high; nothing elsewhere.
    EXPECT_GT(claros(mostrado, 55, 70), 0);
    EXPECT_EQ(claros(mostrado, 80, 480), 0);

    // At 640x480 the text is larger and lower, as on the photos.
    QImage foto(640, 480, QImage::Format_RGB32);
    foto.fill(Qt::black);
    TCapturaVideo::EscreveTexto(foto, 5);
    const QImage grande = TCapturaVideo::QuadroComTexto(quadroPreto({640, 480}), 5).toImage();
    EXPECT_EQ(grande.convertToFormat(QImage::Format_RGB32), foto);

    // A frame that cannot be read goes on as it came; without an output nothing is shown.
    EXPECT_FALSE(TCapturaVideo::QuadroComTexto(QVideoFrame(), 5).isValid());
    captura.DefineSaida(nullptr);
    saida.setVideoFrame(QVideoFrame());
    captura.MostraQuadro(quadroPreto({320, 240}));
    EXPECT_FALSE(saida.videoFrame().isValid());
}

// This machine has no capture device: every entry says so clearly and none fails hard.
TEST(CapturaVideo, SemDispositivoAvisaENaoQuebra)
{
    if (!QMediaDevices::videoInputs().isEmpty())
        GTEST_SKIP() << "this machine has a capture device";
    QTemporaryDir pasta;
    VekScope vek(pasta.filePath(QStringLiteral("Vek.ini")));
    TCapturaVideo captura;
    EXPECT_TRUE(captura.Dispositivos().isEmpty());
    try {
        captura.ConfiguraCapturaVideo(0, 0, 15, 5, 0);
        ADD_FAILURE() << "configured without a device";
    } catch (const VekError& e) {
        EXPECT_EQ(e.message(), TCapturaVideo::MensagemSemDispositivo());
    }
    // Video off: stopped, nothing said.
    captura.IniciaVideo();
    EXPECT_FALSE(captura.Ativa());
    EXPECT_TRUE(captura.UltimoErro().isEmpty());
    // Video on (as the restart timer finds it): no exception, the reason kept.
    vek->ConfVideo.Ativo = true;
    vek->ConfVideo.Dispositivo = 3;
    captura.IniciaVideo();
    EXPECT_FALSE(captura.Ativa());
    EXPECT_EQ(captura.UltimoErro(), TCapturaVideo::MensagemSemDispositivo());
    // An event photo: answered at once with that reason, no file.
    std::optional<std::pair<bool, QString>> resposta;
    const QString arquivo = pasta.filePath(QStringLiteral("FT000.JPG"));
    captura.CapturaFoto(arquivo, [&](bool ok, const QString& erro) { resposta.emplace(ok, erro); });
    ASSERT_TRUE(resposta.has_value());
    EXPECT_FALSE(resposta->first);
    EXPECT_EQ(resposta->second, TCapturaVideo::MensagemSemDispositivo());
    EXPECT_FALSE(QFile::exists(arquivo));
    captura.ParaVideo();
    captura.DefineSaida(nullptr);
}

} // namespace
