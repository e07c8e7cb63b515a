#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>

// A JPEG picture through libjpeg: decoding (scaled down by the library when
// asked), encoding at a quality (90 unless the caller says otherwise).
// Failures throw VekError with the library's message.
class JpegPicture {
public:
    static constexpr int QualidadePadrao = 90;
    // The largest picture decoded, read from the header before anything is
    // decoded: a few bytes may claim a picture of gigabytes. Well above any
    // camera's or photo's.
    static constexpr int MaximoLado = 16384;
    static constexpr qint64 MaximoPixels = 40'000'000;
    // What decoding one picture may take: a few kilobytes of progressive
    // scans can make the library walk every coefficient hundreds of times.
    // Cameras and photos use about ten scans.
    static constexpr int MaximoVarreduras = 64;
    static constexpr qint64 MaximoMemoriaDecodificacao = 160LL * 1024 * 1024;
    static constexpr int MaximoMsDecodificacao = 5000;

    JpegPicture() = default;
    explicit JpegPicture(QImage imagem) : imagem_(std::move(imagem)) {}

    // The bytes begin with a JPEG start-of-image marker.
    static bool isJpeg(const QByteArray& dados);

    // Decodes into 24-bit RGB. With minLargura > 0 the library decodes at the
    // smallest of its scales (1/8 to 8/8) that is still at least that wide.
    // A header claiming more than MaximoLado or MaximoPixels is refused, and
    // so is a picture that asks more scans, memory or time than the limits
    // above (VekError naming which).
    void loadFromData(const QByteArray& dados, int minLargura = 0);
    void load(const QString& arquivo, int minLargura = 0);
    QByteArray toData(int qualidade = QualidadePadrao) const;
    // Written through a save file: the old file stays when this fails.
    void save(const QString& arquivo, int qualidade = QualidadePadrao) const;

    const QImage& image() const { return imagem_; }
    void setImage(QImage imagem) { imagem_ = std::move(imagem); }
    int width() const { return imagem_.width(); }
    int height() const { return imagem_.height(); }
    // Width and height from the header alone.
    static QSize sizeOf(const QByteArray& dados);

private:
    QImage imagem_;
};
