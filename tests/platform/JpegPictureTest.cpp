// The work a JPEG picture may ask of the decoder: scans, memory and time.
#include "platform/JpegPicture.h"
#include "platform/VekError.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <vector>

namespace {

// A progressive picture made by libjpeg itself. Scans: 0 the library's usual
// script (about ten), else one scan per AC coefficient and component, each
// first and then refined: 2 + 126 per component.
QByteArray progressivo(int largura, int altura, bool muitasVarreduras)
{
    jpeg_compress_struct c{};
    jpeg_error_mgr erro{};
    c.err = jpeg_std_error(&erro);
    jpeg_create_compress(&c);
    unsigned char* saida = nullptr;
    unsigned long tamanho = 0;
    jpeg_mem_dest(&c, &saida, &tamanho);
    c.image_width = JDIMENSION(largura);
    c.image_height = JDIMENSION(altura);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    // 4:4:4, so that every component holds as many blocks as the picture.
    for (int i = 0; i < c.num_components; ++i)
        c.comp_info[i].h_samp_factor = c.comp_info[i].v_samp_factor = 1;
    std::vector<jpeg_scan_info> script;
    if (muitasVarreduras) {
        script.push_back({3, {0, 1, 2, 0}, 0, 0, 0, 1});
        script.push_back({3, {0, 1, 2, 0}, 0, 0, 1, 0});
        for (int comp = 0; comp < 3; ++comp)
            for (int k = 1; k < 64; ++k) {
                script.push_back({1, {comp, 0, 0, 0}, k, k, 0, 1});
                script.push_back({1, {comp, 0, 0, 0}, k, k, 1, 0});
            }
        c.scan_info = script.data();
        c.num_scans = int(script.size());
    } else {
        jpeg_simple_progression(&c);
    }
    jpeg_start_compress(&c, TRUE);
    std::vector<unsigned char> linha(size_t(largura) * 3);
    while (c.next_scanline < c.image_height) {
        for (int x = 0; x < largura; ++x) {
            linha[size_t(x) * 3] = uchar(x * 7 + int(c.next_scanline));
            linha[size_t(x) * 3 + 1] = uchar(x ^ int(c.next_scanline));
            linha[size_t(x) * 3 + 2] = uchar(int(c.next_scanline) * 3);
        }
        JSAMPROW r = linha.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    QByteArray dados(reinterpret_cast<const char*>(saida), qsizetype(tamanho));
    std::free(saida);
    return dados;
}

// The same bytes with a header that claims another size.
QByteArray comTamanho(QByteArray d, int largura, int altura)
{
    const qsizetype sof = d.indexOf(QByteArray("\xFF\xC2", 2));
    if (sof < 0)
        return {};
    d[sof + 5] = char(altura >> 8);
    d[sof + 6] = char(altura & 0xFF);
    d[sof + 7] = char(largura >> 8);
    d[sof + 8] = char(largura & 0xFF);
    return d;
}

TEST(JpegPicture, ProgressivaComumDecodifica)
{
    const QByteArray d = progressivo(320, 240, false);
    JpegPicture foto;
    ASSERT_NO_THROW(foto.loadFromData(d));
    EXPECT_EQ(foto.image().size(), QSize(320, 240));
}

TEST(JpegPicture, VarredurasDemaisRecusadasComMotivo)
{
    const QByteArray d = progressivo(64, 48, true);
    ASSERT_LT(d.size(), 64 * 1024);
    JpegPicture foto;
    for (int largura : {0, 16}) {
        SCOPED_TRACE(largura);
        try {
            foto.loadFromData(d, largura);
            ADD_FAILURE() << "decodificada";
        } catch (const VekError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("varreduras"))) << e.message().toStdString();
        }
    }
    EXPECT_TRUE(foto.image().isNull());
}

// A few kilobytes claiming a picture just under the pixel limit, whose
// coefficients alone would take 240 MB: refused before any is decoded.
TEST(JpegPicture, ProgressivaQuePedeMemoriaDemaisRecusadaAntes)
{
    const QByteArray d = comTamanho(progressivo(32, 32, false), 16384, 2441);
    ASSERT_FALSE(d.isEmpty());
    ASSERT_EQ(JpegPicture::sizeOf(d), QSize(16384, 2441));
    JpegPicture foto;
    try {
        foto.loadFromData(d);
        ADD_FAILURE() << "decodificada";
    } catch (const VekError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("MB"))) << e.message().toStdString();
    }
}

} // namespace
