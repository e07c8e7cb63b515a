// The local video capture on a machine without a capture device, and its tables.
#include "terminal/cctv/CapturaVideo.h"

#include "core/state/Vek.h"
#include "platform/VekError.h"

#include <QCameraDevice>
#include <QMediaDevices>
#include <QTemporaryDir>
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
