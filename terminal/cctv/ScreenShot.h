#pragma once
#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QString>
#include <functional>

// Camera pictures: shrinking a JPEG to a width, loading and saving them, and
// unique file names in the private temporary folder.

// Quality of a shrunk picture.
constexpr int QualidadeReducao = 75;

// Resamples Origem into Destino, whose size is already set (bilinear, 16.16
// fixed point, 24-bit pixels). Both become RGB888.
void RedimensionaBitmap(const QImage& Origem, QImage& Destino);
// Height of a picture Largura wide with the proportions of Tamanho (rounded).
int AlturaProporcional(QSize Tamanho, int Largura);
// The JPEG bytes as a picture at most Largura wide, proportions kept: the
// library decodes at its nearest larger scale and the rest is resampled. A
// picture not wider comes whole. Throws VekError when the bytes are no JPEG.
QImage ReduzImagem(const QByteArray& Jpeg, int Largura);
// ReduzImagem on a worker thread, so that a slow picture never holds up a
// window. Pronto then runs on the main thread with the picture, or a null
// picture and the error; not at all when Contexto is gone by then.
void ReduzImagemAoFundo(QByteArray Jpeg, int Largura, QObject* Contexto,
                        std::function<void(const QImage&, const QString&)> Pronto);
// Shrinks the JPEG file in place to Largura wide when it is wider. A file that
// is no readable JPEG, or not wider, is left as it is (false). The smaller
// picture replaces the file only once it is written whole; a failure to write
// throws VekError and keeps the old file.
bool ReduzJpeg(const QString& Arquivo, int Largura);
// Loads Pasta + Nome; false for an empty name or a file that is no JPEG.
bool CarregaJpeg(QImage& Imagem, const QString& Pasta, const QString& Nome);
// Saves Imagem as Pasta + Nome, creating Pasta; throws VekError.
void SalvaJpeg(const QImage& Imagem, const QString& Pasta, const QString& Nome, int Qualidade = 90);
// A new file name in the private temporary folder, Prefixo + a unique part +
// Extensao; the file is created empty, readable by its owner only.
QString ArquivoTemporarioUnico(const QString& Prefixo, const QString& Extensao = QStringLiteral(".jpg"));
