#pragma once
#include <QImage>
#include <QList>
#include <QMediaFormat>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QStringList>
#include <functional>
#include <memory>

class QCamera;
class QImageCapture;
class QMediaCaptureSession;
class QMediaDevices;
class QVideoFrame;
class QVideoSink;

// The one local video source (a capture card or USB camera) of the program:
// its preview goes to whichever output is given, and it takes the photos of
// access events. Built on Qt Multimedia: a device's sources are the picture
// formats it delivers (MJPEG, YUYV...); the compressors are the video codecs
// the platform can encode.
class TCapturaVideo : public QObject {
    Q_OBJECT
public:
    struct Resolucao {
        QSize Tamanho;       // 0 x 0: the device's own
        int TopoTexto;
        int TamanhoTexto;
    };
    static constexpr int NumResolucoes = 6;
    static Resolucao TabelaResolucao(int Indice);
    // The size of Tamanhos nearest to Pedido (by the sum of the differences of
    // width and height); -1 for an empty list.
    static int TamanhoMaisProximo(const QList<QSize>& Tamanhos, QSize Pedido);
    static QString MensagemSemDispositivo();

    explicit TCapturaVideo(QObject* parent = nullptr);
    ~TCapturaVideo() override;

    // Names of the video devices present.
    QStringList Dispositivos() const;
    // The sources of device Dispositivo (-1: the default device), in the
    // order of the settings' index.
    QStringList Fontes(int Dispositivo) const;
    // The video compressors, in the order of the settings' index.
    static QStringList Codecs();
    // The compressor of the settings, for whatever records from the capture.
    QMediaFormat::VideoCodec Codec() const { return codec_; }
    // Applies the settings; throws VekError when the device is not there.
    void ConfiguraCapturaVideo(int Dispositivo, int Fonte, int Frames, int Resolucao, int Codec);
    // With the central state's video on: configures and starts the preview;
    // otherwise stops it. Never throws: a missing device is kept in UltimoErro.
    void IniciaVideo();
    void ParaVideo();
    bool Ativa() const;
    const QString& UltimoErro() const { return ultimoErro_; }
    // The preview goes to this output (a video widget or a video sink), with
    // "NORLIT" written over each frame as over the photos; the previous one
    // stops showing it.
    void DefineSaida(QObject* Saida);
    QObject* Saida() const { return saida_; }
    // A frame of the device to the output, with the overlay text (public so
    // that it can be driven).
    void MostraQuadro(const QVideoFrame& Quadro);
    // The frame with the overlay text written over it; a frame that cannot be
    // read is given back as it came.
    static QVideoFrame QuadroComTexto(const QVideoFrame& Quadro, int Resolucao);

    // Takes one frame, writes "NORLIT" over it as the resolution asks and
    // saves it as a JPEG file; Pronto(true, {}) or Pronto(false, message),
    // later or at once.
    void CapturaFoto(const QString& Arquivo, std::function<void(bool, const QString&)> Pronto);
    // Writes the overlay text over a frame.
    static void EscreveTexto(QImage& Quadro, int Resolucao);

signals:
    // The devices present changed (one arrived or left).
    void DispositivosAlterados();

private:
    std::unique_ptr<QMediaDevices> dispositivos_;
    std::unique_ptr<QMediaCaptureSession> sessao_;
    std::unique_ptr<QCamera> camera_;
    std::unique_ptr<QImageCapture> foto_;
    // The device's frames arrive here and go on, written over, to the output's sink.
    std::unique_ptr<QVideoSink> entrada_;
    QPointer<QObject> saida_;
    QPointer<QVideoSink> saidaQuadros_;
    QString ultimoErro_;
    int resolucao_ = 0;
    QMediaFormat::VideoCodec codec_ = QMediaFormat::VideoCodec::Unspecified;
};

// The program's one capture, created on first use.
TCapturaVideo& CapturaVideo();
