// Pictures: the JPEG class, the resampler, shrinking files and the temporary names.
#include "terminal/cctv/ScreenShot.h"

#include "core/util/Util.h"
#include "platform/JpegPicture.h"
#include "platform/VekError.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <gtest/gtest.h>

namespace {

// A picture with a diagonal split, so that shrinking shows its proportions.
QByteArray jpeg(int largura, int altura)
{
    // The background is red. A blue triangle covers the half above the diagonal from the top-right
    // to the bottom-left corner, so the top left is blue and the bottom right red.
    QImage imagem(largura, altura, QImage::Format_RGB888);
    imagem.fill(QColor(200, 30, 30));
    QPainter p(&imagem);
    p.setBrush(QColor(20, 40, 220));
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygon({QPoint(0, 0), QPoint(largura, 0), QPoint(0, altura)}));
    p.end();
    return JpegPicture(imagem).toData();
}

QByteArray le(const QString& arquivo)
{
    QFile f(arquivo);
    // Returns an empty array when the file cannot be opened.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void grava(const QString& arquivo, const QByteArray& dados)
{
    QFile f(arquivo);
    // An ASSERT inside a void helper only returns from the helper; the calling test carries on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dados);
}

TEST(Jpeg, CodificaEDecodificaEmEscala)
{
    const QByteArray dados = jpeg(1920, 1080);
    // isJpeg and sizeOf work from the bytes alone, and sizeOf reports the header's dimensions.
    EXPECT_TRUE(JpegPicture::isJpeg(dados));
    EXPECT_EQ(JpegPicture::sizeOf(dados), QSize(1920, 1080));
    JpegPicture foto;
    foto.loadFromData(dados);
    EXPECT_EQ(foto.image().size(), QSize(1920, 1080));
    // The library's nearest scale that is still wide enough.
    struct Caso {
        int minimo;
        QSize esperado;
    };
    // A scaled decode gives the smallest eighth of 1920 that is at least the minimum. A minimum of
    // 320 gives 480 (2/8) and 240 gives 240 (1/8). A minimum of 241 needs 480, 1000 gives 1200
    // (5/8), and 1900 needs the full 1920.
    for (const Caso& c : {Caso{320, {480, 270}}, Caso{240, {240, 135}}, Caso{241, {480, 270}}, Caso{1900, {1920, 1080}},
                          Caso{1000, {1200, 675}}}) {
        foto.loadFromData(dados, c.minimo);
        EXPECT_EQ(foto.image().size(), c.esperado) << c.minimo;
    }
    // Colours survive: the corner below the diagonal is red.
    const QColor canto = foto.image().pixelColor(foto.width() - 4, foto.height() - 4);
    EXPECT_GT(canto.red(), 150);
    EXPECT_LT(canto.blue(), 80);
}

TEST(Jpeg, DadosRuinsSaoErroNaoQueda)
{
    const QByteArray bom = jpeg(64, 48);
    // Empty bytes, an HTML error body, a header cut at 3 or 40 bytes, and a start marker followed
    // by zeros must each throw VekError.
    const QByteArray casos[] = {
        QByteArray(),
        QByteArray("<html>401</html>"),
        bom.left(3),
        bom.left(40),
        QByteArray("\xFF\xD8\xFF\xE0") + QByteArray(200, '\x00'),
    };
    for (const QByteArray& c : casos) {
        JpegPicture foto;
        EXPECT_THROW(foto.loadFromData(c), VekError) << c.size();
    }
    // A truncated body decodes what it has, or fails; either way no crash.
    JpegPicture foto;
    // Only VekError is caught, so any other exception fails the test.
    try {
        foto.loadFromData(bom.left(bom.size() / 2));
    } catch (const VekError&) {
    }
    // Encoding a JpegPicture that holds no picture throws.
    EXPECT_THROW(JpegPicture().toData(), VekError);
}

TEST(Reducao, RedimensionaMantemCorUniformeEPontas)
{
    // A uniform 7 by 5 source shrunk to 3 by 2 keeps its exact colour in every output pixel.
    QImage origem(7, 5, QImage::Format_RGB888);
    origem.fill(QColor(13, 200, 255));
    QImage destino(3, 2, QImage::Format_RGB888);
    RedimensionaBitmap(origem, destino);
    for (int y = 0; y < destino.height(); ++y)
        for (int x = 0; x < destino.width(); ++x)
            EXPECT_EQ(destino.pixelColor(x, y), QColor(13, 200, 255)) << x << "," << y;
    // 3 x 1 to 2 x 1: the first pixel and the middle one.
    QImage linha(3, 1, QImage::Format_RGB888);
    linha.setPixelColor(0, 0, QColor(0, 0, 0));
    linha.setPixelColor(1, 0, QColor(100, 100, 100));
    linha.setPixelColor(2, 0, QColor(250, 250, 250));
    QImage dois(2, 1, QImage::Format_RGB888);
    RedimensionaBitmap(linha, dois);
    EXPECT_EQ(dois.pixelColor(0, 0), QColor(0, 0, 0));
    EXPECT_EQ(dois.pixelColor(1, 0), QColor(100, 100, 100));
    // Same size: a copy.
    QImage igual(3, 1, QImage::Format_RGB888);
    RedimensionaBitmap(linha, igual);
    EXPECT_EQ(igual, linha);
}

TEST(Reducao, ReduzJpegMantemProporcaoELimite)
{
    QTemporaryDir pasta;
    struct Caso {
        QSize original;
        int largura;
        QSize esperado;
    };
    // The height keeps the proportion and is rounded: 330 by 250 at width 320 gives 242.4, so 242;
    // 1000 by 3 at 333 gives 0.999, so 1; 1280 by 720 at 200 gives 112.5, so 113.
    const Caso casos[] = {
        {{640, 480}, 320, {320, 240}},
        {{1920, 1080}, 320, {320, 180}},
        {{1280, 720}, 200, {200, 113}},   // 112.5 rounds up
        {{1000, 3}, 333, {333, 1}},
        {{2592, 1944}, 640, {640, 480}},
        {{330, 250}, 320, {320, 242}},
    };
    for (const Caso& c : casos) {
        const QString arquivo = pasta.filePath(QStringLiteral("f.jpg"));
        grava(arquivo, jpeg(c.original.width(), c.original.height()));
        ASSERT_TRUE(ReduzJpeg(arquivo, c.largura)) << c.original.width();
        const QByteArray novo = le(arquivo);
        EXPECT_EQ(JpegPicture::sizeOf(novo), c.esperado) << c.original.width();
        // The split is still on the diagonal: top left blue, bottom right red.
        JpegPicture foto;
        foto.loadFromData(novo);
        // Corner colours are checked only above 8 pixels of height, since a 1-pixel-high result
        // has no separate corners.
        if (c.esperado.height() > 8) {
            EXPECT_GT(foto.image().pixelColor(2, 2).blue(), 150);
            EXPECT_GT(foto.image().pixelColor(c.esperado.width() - 3, c.esperado.height() - 3).red(), 150);
        }
        // ReduzImagem on the same bytes in memory must give the same size as ReduzJpeg on the
        // file.
        EXPECT_EQ(ReduzImagem(jpeg(c.original.width(), c.original.height()), c.largura).size(), c.esperado);
    }
}

TEST(Reducao, ArquivoEstreitoOuNaoJpegFicaIntacto)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("f.jpg"));
    // A picture at most 320 wide (320 by 240, or 100 by 400), a non-JPEG body and a JPEG marker
    // followed by junk all make ReduzJpeg return false and leave the file's bytes unchanged.
    for (const QByteArray& dados : {jpeg(320, 240), jpeg(100, 400), QByteArray("<html>erro</html>"),
                                    QByteArray("\xFF\xD8\xFF") + QByteArray(50, 'x')}) {
        grava(arquivo, dados);
        EXPECT_FALSE(ReduzJpeg(arquivo, 320));
        EXPECT_EQ(le(arquivo), dados);
    }
    // A missing file also gives false.
    EXPECT_FALSE(ReduzJpeg(pasta.filePath(QStringLiteral("nenhum.jpg")), 320));
    // A picture no wider comes whole from memory too.
    EXPECT_EQ(ReduzImagem(jpeg(300, 200), 320).size(), QSize(300, 200));
    // Bytes that are no JPEG throw from ReduzImagem, while ReduzJpeg returns false for them.
    EXPECT_THROW(ReduzImagem(QByteArray("<html>"), 320), VekError);
}

// A small file whose header claims a picture of gigabytes.
QByteArray cabecalhoGigante(int largura, int altura)
{
    // A real 16 by 16 JPEG is encoded, then the SOF0 header's 16-bit big-endian height and width
    // are overwritten. They sit 5 to 8 bytes after the marker, past the length and the precision.
    QByteArray d = jpeg(16, 16);
    const qsizetype sof = d.indexOf(QByteArray("\xFF\xC0", 2));
    // With no SOF0 marker the helper returns empty, which the caller's ASSERT rejects.
    if (sof < 0)
        return {};
    d[sof + 5] = char(altura >> 8);
    d[sof + 6] = char(altura & 0xFF);
    d[sof + 7] = char(largura >> 8);
    d[sof + 8] = char(largura & 0xFF);
    return d;
}

TEST(Reducao, CabecalhoGiganteRecusadoAntesDeDecodificar)
{
    // sizeOf reports each forged size as given, yet full decoding, scaled decoding and ReduzImagem
    // all throw VekError.
    const QSize casos[] = {{65500, 65500}, {16384, 2442}, {20000, 10}};
    for (const QSize& c : casos) {
        SCOPED_TRACE(c.width());
        const QByteArray d = cabecalhoGigante(c.width(), c.height());
        ASSERT_FALSE(d.isEmpty());
        EXPECT_EQ(JpegPicture::sizeOf(d), c);
        JpegPicture foto;
        EXPECT_THROW(foto.loadFromData(d), VekError);
        EXPECT_THROW(foto.loadFromData(d, 320), VekError);
        EXPECT_THROW(ReduzImagem(d, 320), VekError);
    }
}

// ReduzImagemAoFundo reduces in the background and calls back on the main thread with either an
// image or an error text.
TEST(Reducao, ReduzidaAoFundoEntregaNaThreadPrincipal)
{
    QObject contexto;
    QImage imagem;
    QString erro;
    int chamadas = 0;
    const auto pronto = [&](const QImage& i, const QString& e) {
        EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
        imagem = i;
        erro = e;
        ++chamadas;
    };
    ReduzImagemAoFundo(jpeg(640, 480), 320, &contexto, pronto);
    // qWaitFor processes events while it waits, so the queued callback can arrive; 10000 is the
    // timeout in milliseconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return chamadas == 1; }, 10000));
    EXPECT_EQ(imagem.size(), QSize(320, 240));
    ReduzImagemAoFundo(cabecalhoGigante(65500, 65500), 320, &contexto, pronto);
    ASSERT_TRUE(QTest::qWaitFor([&] { return chamadas == 2; }, 10000));
    // A failure delivers a null image and an error text containing grande demais.
    EXPECT_TRUE(imagem.isNull());
    EXPECT_TRUE(erro.contains(QStringLiteral("grande demais"))) << erro.toStdString();
    // A window closed meanwhile gets nothing.
    auto* efemero = new QObject;
    ReduzImagemAoFundo(jpeg(640, 480), 320, efemero, pronto);
    // The context is deleted before any result comes. waitForDone lets the worker finish and
    // sendPostedEvents flushes anything queued, so a count still at 2 shows nothing was delivered.
    delete efemero;
    QThreadPool::globalInstance()->waitForDone(10000);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(chamadas, 2);
}

TEST(Reducao, CarregaESalvaJpeg)
{
    QTemporaryDir pasta;
    // The test never creates FOTO/, so SalvaJpeg must make it; the folder ends in a slash and the
    // file name is passed separately.
    const QString sub = pasta.filePath(QStringLiteral("FOTO/"));
    QImage imagem(40, 30, QImage::Format_RGB888);
    imagem.fill(Qt::green);
    SalvaJpeg(imagem, sub, QStringLiteral("FT00000001.JPG"));
    QImage lida;
    ASSERT_TRUE(CarregaJpeg(lida, sub, QStringLiteral("FT00000001.JPG")));
    EXPECT_EQ(lida.size(), QSize(40, 30));
    // An empty name and a file that is no JPEG both give false instead of throwing.
    EXPECT_FALSE(CarregaJpeg(lida, sub, QString()));
    grava(sub + QStringLiteral("ruim.jpg"), "nada");
    EXPECT_FALSE(CarregaJpeg(lida, sub, QStringLiteral("ruim.jpg")));
}

TEST(Reducao, NomesTemporariosUnicosNaPastaPrivada)
{
    // Two calls with the same prefix must give distinct .jpg names inside PastaTemporaria.
    const QString a = ArquivoTemporarioUnico(QStringLiteral("screenshot"));
    const QString b = ArquivoTemporarioUnico(QStringLiteral("screenshot"));
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.startsWith(PastaTemporaria()));
    EXPECT_TRUE(a.endsWith(QStringLiteral(".jpg")));
    // Neither group nor others may read the file, and others may neither read nor enter the
    // folder.
    EXPECT_EQ(QFile::permissions(a) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
    EXPECT_EQ(QFile::permissions(PastaTemporaria()) & (QFileDevice::ReadOther | QFileDevice::ExeOther), 0);
    // The names handed out are removed here so the private folder does not keep them.
    QFile::remove(a);
    QFile::remove(b);
}

} // namespace
