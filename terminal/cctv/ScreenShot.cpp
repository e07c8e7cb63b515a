/*
 * Shrinks camera JPEGs, and saves, loads and names picture files. ReduzImagem reads the size from
 * the JPEG header and has the decoder scale the picture down. RedimensionaBitmap then resamples it
 * with 16.16 fixed-point bilinear weights to the exact width, and AlturaProporcional supplies the
 * height. ReduzImagemAoFundo runs that path on a worker thread, and ReduzJpeg runs it on a file.
 * multDiv provides every rounded integer division.
 */
#include "terminal/cctv/ScreenShot.h"

#include "core/util/Util.h"
#include "platform/JpegPicture.h"
#include "platform/VekError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryFile>
#include <QThreadPool>

namespace {

// a × b ÷ c rounded to the nearest, halves away from zero.
qint64 multDiv(qint64 a, qint64 b, qint64 c)
{
    // -1 marks a zero divisor; the callers here return early before dividing by a zero size.
    if (c == 0)
        return -1;
    const qint64 p = a * b;
    const bool negativo = (p < 0) != (c < 0);
    // Works on magnitudes so that halves round away from zero: 7×3÷2 = 10.5 gives 11, and -7×3÷2
    // gives -11.
    const qint64 q = (std::abs(p) + std::abs(c) / 2) / std::abs(c);
    return negativo ? -q : q;
}

} // namespace

void RedimensionaBitmap(const QImage& Origem, QImage& Destino)
{
    const QImage o = Origem.format() == QImage::Format_RGB888 ? Origem : Origem.convertToFormat(QImage::Format_RGB888);
    // A destination that is not RGB888 is replaced by a new one of the same size, since the loop
    // writes 3 bytes per pixel.
    if (Destino.format() != QImage::Format_RGB888)
        Destino = QImage(Destino.size(), QImage::Format_RGB888);
    const int ow = o.width(), oh = o.height(), dw = Destino.width(), dh = Destino.height();
    if (ow == 0 || oh == 0 || dw == 0 || dh == 0)
        return;
    // Equal sizes are copied without resampling.
    if (ow == dw && oh == dh) {
        Destino = o.copy();
        return;
    }
    // The step maps destination columns onto source columns in units of 1/65536. Going from 640 to
    // 320 gives 639×65536÷320 = 130867 (about 2 source pixels), so column 319 starts at source
    // column 637 with fraction 141.
    const qint64 passoX = multDiv(ow - 1, 65536, dw);
    const qint64 passoY = multDiv(oh - 1, 65536, dh);
    for (int y = 0; y < dh; ++y) {
        const qint64 v = y * passoY;
        const int linhaSup = int(v >> 16);
        // The last source row, and below the last column, blend with themselves instead of reading
        // past the edge.
        const int linhaInf = qMin(linhaSup + 1, oh - 1);
        const qint64 fy = v & 0xFFFF;
        const uchar* sup = o.constScanLine(qMin(linhaSup, oh - 1));
        const uchar* inf = o.constScanLine(linhaInf);
        uchar* d = Destino.scanLine(y);
        for (int x = 0; x < dw; ++x) {
            const qint64 u = x * passoX;
            const int esq = qMin(int(u >> 16), ow - 1);
            const int dir = qMin(esq + 1, ow - 1);
            const qint64 fx = u & 0xFFFF;
            // a is the top-right weight, fx×(1−fy), and the top-left pixel gets the rest of
            // (1−fy). b and pesoInfEsq split fy+1 the same way for the bottom row.
            const qint64 a = multDiv(fx, 65536 - fy, 65536);
            const qint64 pesoSupEsq = (65536 - fy) - a;
            const qint64 b = multDiv(fx, fy + 1, 65536);
            const qint64 pesoInfEsq = (fy + 1) - b;
            for (int k = 0; k < 3; ++k) {
                const qint64 soma = sup[esq * 3 + k] * pesoSupEsq + sup[dir * 3 + k] * a + inf[esq * 3 + k] * pesoInfEsq
                                    + inf[dir * 3 + k] * b;
                // The four weights add up to 65537, so a white pixel sums to just over 255×65536;
                // qMin keeps the result at 255.
                d[x * 3 + k] = uchar(qMin<qint64>(255, soma >> 16));
            }
        }
    }
}

int AlturaProporcional(QSize Tamanho, int Largura)
{
    // A zero width gives 0; otherwise the height is at least 1. For example, 1280×720 at 320 gives
    // 180, and 1000×3 at 10 gives 1 instead of 0.
    return Tamanho.width() > 0 ? int(qMax<qint64>(1, multDiv(Largura, Tamanho.height(), Tamanho.width()))) : 0;
}

QImage ReduzImagem(const QByteArray& Jpeg, int Largura)
{
    const QSize original = JpegPicture::sizeOf(Jpeg);
    JpegPicture foto;
    // With no size in the header, no positive width, or a picture that is not wider, the whole
    // picture is decoded at full size.
    if (!original.isValid() || Largura <= 0 || original.width() <= Largura) {
        foto.loadFromData(Jpeg);
        return foto.image();
    }
    foto.loadFromData(Jpeg, Largura);
    // The height comes from the header size, not from the decoded picture, so the original's
    // proportions are kept.
    QImage destino(Largura, AlturaProporcional(original, Largura), QImage::Format_RGB888);
    RedimensionaBitmap(foto.image(), destino);
    return destino;
}

void ReduzImagemAoFundo(QByteArray Jpeg, int Largura, QObject* Contexto,
                        std::function<void(const QImage&, const QString&)> Pronto)
{
    // The guard is read only inside the main-thread callback, never on the worker.
    QPointer<QObject> contexto(Contexto);
    // The bytes and the callback are moved into the task, so the caller's copies may go away at
    // once.
    QThreadPool::globalInstance()->start([Jpeg = std::move(Jpeg), Largura, contexto, Pronto = std::move(Pronto)] {
        QImage imagem;
        QString erro;
        try {
            imagem = ReduzImagem(Jpeg, Largura);
        } catch (const VekError& e) {
            erro = e.message();
        }
        // Queued onto the application object, so Pronto runs in the main thread's event loop. Only
        // VekError is turned into a message.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [contexto, Pronto, imagem = std::move(imagem), erro] {
                if (contexto)
                    Pronto(imagem, erro);
            },
            Qt::QueuedConnection);
    });
}

bool ReduzJpeg(const QString& Arquivo, int Largura)
{
    QFile f(Arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray dados = f.readAll();
    // Closed before saving, because the same file is rewritten.
    f.close();
    const QSize tamanho = JpegPicture::sizeOf(dados);
    // Checked before decoding, so a narrow or unreadable file is never decoded.
    if (!tamanho.isValid() || Largura <= 0 || tamanho.width() <= Largura)
        return false;
    QImage menor;
    try {
        menor = ReduzImagem(dados, Largura);
    } catch (const VekError&) {
        return false;
    }
    JpegPicture(menor).save(Arquivo, QualidadeReducao);
    return true;
}

bool CarregaJpeg(QImage& Imagem, const QString& Pasta, const QString& Nome)
{
    if (Nome.isEmpty())
        return false;
    try {
        JpegPicture foto;
        // Pasta and Nome are joined as they are, so Pasta needs its trailing separator.
        foto.load(Pasta + Nome);
        Imagem = foto.image();
        return true;
    } catch (const VekError&) {
        return false;
    }
}

void SalvaJpeg(const QImage& Imagem, const QString& Pasta, const QString& Nome, int Qualidade)
{
    // An empty Pasta means Nome is used as given and no folder is created. mkpath also succeeds
    // when the folder already exists.
    if (!Pasta.isEmpty() && !QDir().mkpath(Pasta))
        throw VekError(QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(Pasta));
    JpegPicture(Imagem).save(Pasta + Nome, Qualidade);
}

QString ArquivoTemporarioUnico(const QString& Prefixo, const QString& Extensao)
{
    const QString pasta = PastaTemporaria();
    if (pasta.isEmpty())
        throw VekError(QStringLiteral("A pasta temporária não está disponível."));
    // QTemporaryFile replaces the six X's with a unique part.
    QTemporaryFile f(pasta + Prefixo + QStringLiteral("XXXXXX") + Extensao);
    // Keeps the empty file after f is destroyed, so the name stays reserved for the caller.
    f.setAutoRemove(false);
    if (!f.open())
        throw VekError(f.errorString());
    return f.fileName();
}
