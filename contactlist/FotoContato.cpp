/*
 * Copies a contact's stored photo from FOTOSAGE into a file to show, naming a temporary file when
 * the caller gives none; a row whose TEM_FOTO is false counts as no photo.
 */
#include "contactlist/FotoContato.h"
#include "core/db/XQuery.h"
#include "platform/Paths.h"
#include "platform/VekError.h"
#include <QDir>
#include <QSaveFile>

bool MostraFotoContato(qint32 codigo, QString& arquivo)
{
    // Code 7 gives FT007.JPG; code 1234 keeps all four digits, FT1234.JPG.
    if (arquivo.isEmpty())
        arquivo = QDir(Paths::privateTempFolder())
                      .filePath(QStringLiteral("FT%1.JPG").arg(codigo, 3, 10, QLatin1Char('0')));
    TXQuery q(QStringLiteral("SELECT FOTO FROM FOTOSAGE WHERE CODIGO = :codigo AND TEM_FOTO = TRUE"));
    q.bind(QStringLiteral("codigo"), codigo);
    q.open();
    if (q.eof())
        return false;
    const QByteArray foto = q.field(0).asBlob();
    QSaveFile f(arquivo);
    // Only commit puts the file in place, so a failed write leaves an earlier file whole.
    if (!f.open(QIODevice::WriteOnly) || f.write(foto) != foto.size() || !f.flush() || !f.commit())
        throw VekError(QStringLiteral("Não foi possível gravar \"%1\": %2").arg(arquivo, f.errorString()));
    return true;
}
