/*
 * Converts between QString and single-byte Windows-1252 bytes with Qt's string encoder and
 * decoder; the pointer overload wraps the caller's buffer without copying it.
 */
#include "programming/model/Codificacao.h"

#include <QStringDecoder>
#include <QStringEncoder>

QByteArray ParaWindows1252(const QString& texto)
{
    QStringEncoder codificador("windows-1252");
    return codificador.encode(texto);
}

QString DeWindows1252(const QByteArray& bytes)
{
    QStringDecoder decodificador("windows-1252");
    return decodificador.decode(bytes);
}

QString DeWindows1252(const char* dados, qsizetype tamanho)
{
    return DeWindows1252(QByteArray::fromRawData(dados, tamanho));
}
