/*
 * Stores contact photos as blobs in FOTOSAGE and writes them back out to files. SalvaFotoContato
 * reads the whole picture file first. Then, in one transaction, it can mark the CONTATOS row, and
 * it deletes the contact's FOTOSAGE row and inserts the new one. MostraFotoContato runs the other
 * way: it reads the blob and writes it through QSaveFile, choosing a temporary file name when the
 * caller gave none.
 */
#include "records/FotoContato.h"
#include "core/db/Transaction.h"
#include "core/db/XQuery.h"
#include "platform/ErrorGuard.h"
#include "platform/Paths.h"
#include "platform/VekError.h"
#include <QDir>
#include <QFile>
#include <QSaveFile>

bool SalvaFotoContato(qint32 codigo, const QString& arquivo, bool bitmap, bool porEditor)
{
    return guard(QStringLiteral("Erro ao salvar a foto do Contato.\r\nErro: "), [&] {
        QFile f(arquivo);
        if (!f.open(QIODevice::ReadOnly))
            throw VekError(QStringLiteral("Não foi possível ler \"%1\": %2").arg(arquivo, f.errorString()));
        // The file is read in full before the transaction opens, so a missing or unreadable
        // picture throws before any row is touched.
        const QByteArray foto = f.readAll();
        f.close();

        Transaction t;
        if (!porEditor) {
            TXQuery q(QStringLiteral("UPDATE CONTATOS SET TEM_FOTO = TRUE, BMP = :bmp WHERE CODIGO = :codigo"));
            q.bind(QStringLiteral("bmp"), bitmap).bind(QStringLiteral("codigo"), codigo);
            q.exec();
        }
        // Deleting before inserting leaves one FOTOSAGE row for this code after each save, whether
        // or not a photo existed before. The delete, the insert and the optional CONTATOS update
        // are committed together.
        TXQuery apaga(QStringLiteral("DELETE FROM FOTOSAGE WHERE CODIGO = :codigo"));
        apaga.bind(QStringLiteral("codigo"), codigo);
        apaga.exec();
        TXQuery insere(QStringLiteral("INSERT INTO FOTOSAGE (CODIGO, TEM_FOTO, TEM_VIDEO, BMP, PROTECAO, FOTO)"
                                      " VALUES (:codigo, TRUE, FALSE, :bmp, FALSE, :foto)"));
        insere.bind(QStringLiteral("codigo"), codigo)
            .bind(QStringLiteral("bmp"), bitmap)
            .bind(QStringLiteral("foto"), foto);
        insere.exec();
        t.commit();
        // The source file is removed only after the commit. When porEditor is set, the caller's
        // file is always kept.
        if (!porEditor)
            QFile::remove(arquivo);
    });
}

bool MostraFotoContato(qint32 codigo, QString& arquivo)
{
    // The code is padded to at least three digits: 7 gives "FT007.JPG", while 1234 gives
    // "FT1234.JPG" because the width is a minimum, not a cut.
    if (arquivo.isEmpty())
        arquivo = QDir(Paths::privateTempFolder())
                      .filePath(QStringLiteral("FT%1.JPG").arg(codigo, 3, 10, QLatin1Char('0')));
    // A row whose TEM_FOTO is false answers false, the same as having no row at all.
    TXQuery q(QStringLiteral("SELECT FOTO FROM FOTOSAGE WHERE CODIGO = :codigo AND TEM_FOTO = TRUE"));
    q.bind(QStringLiteral("codigo"), codigo);
    q.open();
    if (q.eof())
        return false;
    const QByteArray foto = q.field(0).asBlob();
    QSaveFile f(arquivo);
    // QSaveFile replaces arquivo only on commit, so a failed or short write leaves any earlier
    // file at that path unchanged.
    if (!f.open(QIODevice::WriteOnly) || f.write(foto) != foto.size() || !f.flush() || !f.commit())
        throw VekError(QStringLiteral("Não foi possível gravar \"%1\": %2").arg(arquivo, f.errorString()));
    return true;
}
