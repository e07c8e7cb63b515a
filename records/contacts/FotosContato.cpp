/*
 * Decodes contact photos under limits and stores or reads them in FOTOSAGE. DecodificaFoto is the
 * single check: both ways of storing (a file, a snapshot's bytes) and the read pass through it.
 * The table therefore only receives bytes that decode, and a stored row that does not decode
 * raises VekError instead of yielding a broken image.
 */
#include "records/contacts/FotosContato.h"

#include "core/db/Transaction.h"
#include "core/db/XQuery.h"
#include "platform/VekError.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

QImage DecodificaFoto(const QByteArray& bytes, QByteArray* formato)
{
    // Empty or larger than 16 MiB is refused before any decoder runs.
    if (bytes.isEmpty() || bytes.size() > TamanhoMaximoFoto)
        throw VekError(QStringLiteral("A foto não é uma imagem válida."));
    // QBuffer needs a non-const array; opened read-only, the implicitly shared copy is not
    // detached.
    QByteArray copia = bytes;
    QBuffer b(&copia);
    b.open(QIODevice::ReadOnly);
    QImageReader r(&b);
    // QImageReader then refuses any image whose decoded buffer would exceed 128 MB.
    r.setAllocationLimit(128);   // MB
    // The dimensions come from the header, so an 8001-pixel-wide image is refused before any pixel
    // is decoded.
    const QSize tamanho = r.size();
    if (!r.canRead() || !tamanho.isValid() || tamanho.width() > 8000 || tamanho.height() > 8000)
        throw VekError(QStringLiteral("A foto não é uma imagem válida."));
    const QByteArray f = r.format();
    const QImage img = r.read();
    if (img.isNull())
        throw VekError(QStringLiteral("A foto não é uma imagem válida: %1").arg(r.errorString()));
    if (formato)
        *formato = f;
    return img;
}

bool CarregaArquivoFoto(qint32 codigo, const QString& arquivo)
{
    QFile f(arquivo);
    if (f.size() > TamanhoMaximoFoto)
        throw VekError(QStringLiteral("A foto não é uma imagem válida."));
    if (!f.open(QIODevice::ReadOnly))
        throw VekError(QStringLiteral("Não foi possível ler \"%1\": %2").arg(arquivo, f.errorString()));
    return GravaFotoContato(codigo, f.readAll());
}

bool GravaFotoContato(qint32 codigo, const QByteArray& bytes)
{
    QByteArray formato;
    // Throws before the transaction starts, so a picture that does not decode leaves the old photo
    // untouched.
    DecodificaFoto(bytes, &formato);
    // True only when the reader named the format "bmp"; it fills the BMP column and the return
    // value.
    const bool bitmap = formato == "bmp";
    // Delete then insert keeps one row per code; commit is reached only after both statements ran.
    Transaction t;
    TXQuery apaga(QStringLiteral("DELETE FROM FOTOSAGE WHERE CODIGO = :codigo"));
    apaga.bind(QStringLiteral("codigo"), codigo);
    apaga.exec();
    TXQuery insere(QStringLiteral("INSERT INTO FOTOSAGE (CODIGO, TEM_FOTO, TEM_VIDEO, BMP, PROTECAO, FOTO)"
                                  " VALUES (:codigo, TRUE, FALSE, :bmp, FALSE, :foto)"));
    // The caller's original bytes are stored, not a re-encoded image.
    insere.bind(QStringLiteral("codigo"), codigo).bind(QStringLiteral("bmp"), bitmap).bind(QStringLiteral("foto"), bytes);
    insere.exec();
    t.commit();
    return bitmap;
}

std::optional<QImage> LeFotoContato(qint32 codigo)
{
    // A row with TEM_FOTO false counts as no photo.
    TXQuery q(QStringLiteral("SELECT FOTO FROM FOTOSAGE WHERE CODIGO = :codigo AND TEM_FOTO = TRUE"));
    q.bind(QStringLiteral("codigo"), codigo);
    q.open();
    if (q.eof())
        return std::nullopt;
    return DecodificaFoto(q.field(0).asBlob());
}
