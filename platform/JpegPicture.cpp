/*
 * Decodes and encodes JPEG through libjpeg, with bounds on what one picture may cost. loadFromData
 * reads the header and checks its sides and its progressive coefficient memory against the class
 * limits. It then decodes rows into an RGB888 QImage under a monitor of scan count and time.
 * toData encodes RGB888 into a buffer the library allocates. Each library step sits in its own
 * setjmp function, and falha turns the recorded refusal or library message into a VekError once
 * the state is destroyed.
 */
#include "JpegPicture.h"
#include "VekError.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

// libjpeg reports fatal errors through a callback that must not return: it
// jumps back to the setjmp of the step that called the library. Each step is
// a function of plain C state only, so the jump skips no destructor.
namespace {

// pub comes first: the library holds a pointer to it as c->err, and jpegSaiComErro casts that
// pointer back to the whole struct.
struct JpegErro {
    jpeg_error_mgr pub;
    std::jmp_buf salto;
    char mensagem[JMSG_LENGTH_MAX];
    // Set when the picture was refused for the work it asks, not for bad data.
    QString recusa;
};

// Called by the library between scans and rows while it decodes: a picture
// of many scans, or one that runs past its time, is given up.
struct JpegProgresso {
    jpeg_progress_mgr pub;
    JpegErro* erro;
    QElapsedTimer relogio;
};

extern "C" void jpegProgresso(j_common_ptr c)
{
    auto* p = reinterpret_cast<JpegProgresso*>(c->progress);
    const auto* d = reinterpret_cast<j_decompress_ptr>(c);
    // Only loadFromData installs this monitor, so the common pointer is a decompress struct; a
    // picture reaching its 65th scan is refused here.
    if (d->input_scan_number > JpegPicture::MaximoVarreduras)
        p->erro->recusa = QStringLiteral("Imagem JPEG recusada: mais de %1 varreduras progressivas.")
                              .arg(JpegPicture::MaximoVarreduras);
    else if (p->relogio.elapsed() > JpegPicture::MaximoMsDecodificacao)
        p->erro->recusa = QStringLiteral("Imagem JPEG recusada: a decodificação passou de %1 segundos.")
                              .arg(JpegPicture::MaximoMsDecodificacao / 1000);
    // The jump lands in the setjmp of decodificaLinhas, which answers false; mensagem is left
    // empty, so falha throws recusa instead.
    if (!p->erro->recusa.isEmpty())
        std::longjmp(p->erro->salto, 1);
}

// The memory a progressive picture keeps while decoding: every coefficient of
// every component (64 of 2 bytes per block).
qint64 memoriaCoeficientes(const jpeg_decompress_struct& c)
{
    // A baseline picture decodes row by row without keeping whole-image coefficients, so it counts
    // zero against the limit.
    if (!c.progressive_mode && !c.buffered_image)
        return 0;
    qint64 total = 0;
    for (int i = 0; i < c.num_components; ++i)
        total += qint64(c.comp_info[i].width_in_blocks + c.comp_info[i].h_samp_factor)
                 * qint64(c.comp_info[i].height_in_blocks + c.comp_info[i].v_samp_factor) * 128;
    return total;
}

extern "C" void jpegSaiComErro(j_common_ptr c)
{
    auto* e = reinterpret_cast<JpegErro*>(c->err);
    (*c->err->format_message)(c, e->mensagem);
    std::longjmp(e->salto, 1);
}

// Warnings and trace messages are dropped instead of going to stderr, and decoding goes on.
extern "C" void jpegAviso(j_common_ptr, int) {}

void iniciaErro(JpegErro& e)
{
    jpeg_std_error(&e.pub);
    e.pub.error_exit = jpegSaiComErro;
    e.pub.emit_message = jpegAviso;
    e.mensagem[0] = '\0';
}

[[noreturn]] void falha(const JpegErro& e)
{
    if (!e.recusa.isEmpty())
        throw VekError(e.recusa);
    throw VekError(QStringLiteral("JPEG inválido: %1").arg(QString::fromLocal8Bit(e.mensagem)));
}

bool leCabecalho(jpeg_decompress_struct* c, JpegErro* e, const unsigned char* dados, unsigned long n, int minLargura)
{
    // setjmp answers nonzero when a library callback jumps back here; the step then answers false,
    // and its caller destroys the state and reports.
    if (setjmp(e->salto))
        return false;
    jpeg_mem_src(c, dados, n);
    jpeg_read_header(c, TRUE);
    // The library's own work memory stays bounded too (progressive pictures
    // keep every coefficient).
    c->mem->max_memory_to_use = JpegPicture::MaximoMemoriaDecodificacao + 16L * 1024 * 1024;
    c->out_color_space = JCS_RGB;
    c->scale_num = 8;
    c->scale_denom = 8;
    if (minLargura > 0) {
        // Tries 1/8 up to 7/8 and keeps the first scale wide enough; worked number: width 4000
        // with minLargura 1000 gives 500 at 1/8 and 1000 at 2/8, so 2/8 is kept; when no scale
        // reaches the width, it stays 8/8.
        for (unsigned num = 1; num < 8; ++num) {
            // The library rounds the scaled width up.
            const unsigned long largura = (c->image_width * num + 7) / 8;
            if (largura >= unsigned(minLargura)) {
                c->scale_num = num;
                break;
            }
        }
    }
    jpeg_calc_output_dimensions(c);
    return true;
}

bool decodificaLinhas(jpeg_decompress_struct* c, JpegErro* e, unsigned char* bits, long bytesPorLinha)
{
    if (setjmp(e->salto))
        return false;
    jpeg_start_decompress(c);
    while (c->output_scanline < c->output_height) {
        // Rows are written straight into the QImage at its own stride, since bytesPerLine may be
        // padded past width times 3.
        JSAMPROW linha = bits + long(c->output_scanline) * bytesPorLinha;
        jpeg_read_scanlines(c, &linha, 1);
    }
    jpeg_finish_decompress(c);
    return true;
}

bool codifica(jpeg_compress_struct* c, JpegErro* e, const unsigned char* bits, long bytesPorLinha, int largura,
              int altura, int qualidade, unsigned char** saida, unsigned long* tamanho)
{
    if (setjmp(e->salto))
        return false;
    // The library allocates the output buffer; toData copies it out and releases it with free, on
    // failure too.
    jpeg_mem_dest(c, saida, tamanho);
    c->image_width = JDIMENSION(largura);
    c->image_height = JDIMENSION(altura);
    c->input_components = 3;
    c->in_color_space = JCS_RGB;
    // Comes after in_color_space, which jpeg_set_defaults reads to choose its defaults.
    jpeg_set_defaults(c);
    jpeg_set_quality(c, qualidade, TRUE);
    jpeg_start_compress(c, TRUE);
    while (c->next_scanline < c->image_height) {
        JSAMPROW linha = const_cast<unsigned char*>(bits + long(c->next_scanline) * bytesPorLinha);
        jpeg_write_scanlines(c, &linha, 1);
    }
    jpeg_finish_compress(c);
    return true;
}

QByteArray leArquivo(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw VekError(QStringLiteral("Não foi possível abrir \"%1\": %2").arg(arquivo, f.errorString()));
    return f.readAll();
}

} // namespace

bool JpegPicture::isJpeg(const QByteArray& dados)
{
    return dados.size() >= 3 && uchar(dados[0]) == 0xFF && uchar(dados[1]) == 0xD8 && uchar(dados[2]) == 0xFF;
}

QSize JpegPicture::sizeOf(const QByteArray& dados)
{
    if (!isJpeg(dados))
        return {};
    jpeg_decompress_struct c{};
    JpegErro e;
    iniciaErro(e);
    c.err = &e.pub;
    jpeg_create_decompress(&c);
    QSize tamanho;
    // A header the library rejects gives an empty QSize, with no exception and no size limit
    // checked.
    if (leCabecalho(&c, &e, reinterpret_cast<const unsigned char*>(dados.constData()), dados.size(), 0))
        tamanho = QSize(int(c.image_width), int(c.image_height));
    jpeg_destroy_decompress(&c);
    return tamanho;
}

void JpegPicture::loadFromData(const QByteArray& dados, int minLargura)
{
    if (!isJpeg(dados))
        throw VekError(QStringLiteral("O arquivo não é uma imagem JPEG."));
    jpeg_decompress_struct c{};
    JpegErro e;
    iniciaErro(e);
    c.err = &e.pub;
    jpeg_create_decompress(&c);
    QImage imagem;
    bool ok = leCabecalho(&c, &e, reinterpret_cast<const unsigned char*>(dados.constData()), dados.size(), minLargura);
    if (ok) {
        // A corrupt or hostile header may claim a picture far beyond any
        // camera's: refused before a byte is decoded.
        const qint64 largura = c.image_width, altura = c.image_height;
        // The sides are checked first and held in qint64, so the product stays in range; worked
        // number: 8000 x 6000 passes both side checks, but its 48 million pixels exceed
        // MaximoPixels.
        if (largura == 0 || altura == 0 || largura > MaximoLado || altura > MaximoLado
            || largura * altura > MaximoPixels || c.output_width == 0 || c.output_height == 0) {
            // Destroyed before each throw, as no later step releases the library state on these
            // paths.
            jpeg_destroy_decompress(&c);
            throw VekError(QStringLiteral("Imagem JPEG grande demais: %1 x %2 pixels (máximo %3 milhões de pixels).")
                               .arg(largura)
                               .arg(altura)
                               .arg(MaximoPixels / 1'000'000));
        }
        // Checked before jpeg_start_decompress, where the library would claim this memory.
        const qint64 memoria = memoriaCoeficientes(c);
        if (memoria > MaximoMemoriaDecodificacao) {
            jpeg_destroy_decompress(&c);
            throw VekError(QStringLiteral("Imagem JPEG recusada: %1 x %2 pixels progressiva pediria %3 MB para ser "
                                          "decodificada (máximo %4 MB).")
                               .arg(largura)
                               .arg(altura)
                               .arg(memoria / (1024 * 1024))
                               .arg(MaximoMemoriaDecodificacao / (1024 * 1024)));
        }
        JpegProgresso progresso{};
        progresso.pub.progress_monitor = jpegProgresso;
        progresso.erro = &e;
        progresso.relogio.start();
        c.progress = &progresso.pub;
        // RGB888 matches the JCS_RGB output of three bytes per pixel; a null image skips decoding
        // and makes ok false.
        imagem = QImage(int(c.output_width), int(c.output_height), QImage::Format_RGB888);
        ok = !imagem.isNull() && decodificaLinhas(&c, &e, imagem.bits(), long(imagem.bytesPerLine()));
    }
    jpeg_destroy_decompress(&c);
    if (!ok)
        falha(e);
    // Reached only after a full decode, so a failed load keeps the previous picture.
    imagem_ = std::move(imagem);
}

void JpegPicture::load(const QString& arquivo, int minLargura)
{
    loadFromData(leArquivo(arquivo), minLargura);
}

QByteArray JpegPicture::toData(int qualidade) const
{
    if (imagem_.isNull())
        throw VekError(QStringLiteral("Imagem vazia."));
    // Other formats are converted, as codifica hands the library three RGB bytes per pixel.
    const QImage rgb = imagem_.format() == QImage::Format_RGB888 ? imagem_ : imagem_.convertToFormat(QImage::Format_RGB888);
    jpeg_compress_struct c{};
    JpegErro e;
    iniciaErro(e);
    c.err = &e.pub;
    jpeg_create_compress(&c);
    unsigned char* saida = nullptr;
    unsigned long tamanho = 0;
    const bool ok = codifica(&c, &e, rgb.constBits(), long(rgb.bytesPerLine()), rgb.width(), rgb.height(),
                             qBound(1, qualidade, 100), &saida, &tamanho);
    jpeg_destroy_compress(&c);
    QByteArray dados;
    if (ok)
        dados = QByteArray(reinterpret_cast<const char*>(saida), qsizetype(tamanho));
    std::free(saida);
    if (!ok)
        falha(e);
    return dados;
}

void JpegPicture::save(const QString& arquivo, int qualidade) const
{
    const QByteArray dados = toData(qualidade);
    QSaveFile f(arquivo);
    // QSaveFile replaces the old file only on commit, and an uncommitted one drops its temporary
    // file when destroyed, so any failed step leaves the old file as it was.
    if (!f.open(QIODevice::WriteOnly) || f.write(dados) != dados.size() || !f.flush() || !f.commit())
        throw VekError(QStringLiteral("Não foi possível gravar \"%1\": %2").arg(arquivo, f.errorString()));
}
