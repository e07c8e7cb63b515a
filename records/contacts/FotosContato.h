#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

// Contact photos as pictures: every byte that comes from a file or the table
// is decoded with limits, so a damaged or hostile file is an error, not a crash.

constexpr qint64 TamanhoMaximoFoto = 16 * 1024 * 1024;

// The picture in the bytes; VekError when they are no picture we can read.
QImage DecodificaFoto(const QByteArray& Bytes, QByteArray* Formato = nullptr);
// Stores a picture file as the contact's photo after checking that it decodes;
// whether it is a bitmap. The file is left where it is. Throws VekError.
bool CarregaArquivoFoto(qint32 Codigo, const QString& Arquivo);
// The same for a picture's bytes (a snapshot).
bool GravaFotoContato(qint32 Codigo, const QByteArray& Bytes);
// The contact's photo, or nothing when it has none. Throws VekError for one
// that does not decode.
std::optional<QImage> LeFotoContato(qint32 Codigo);
