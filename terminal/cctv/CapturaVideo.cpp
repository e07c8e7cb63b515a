/*
 * Wraps a Qt Multimedia capture session in which one QCamera feeds both a QImageCapture for photos
 * and an internal QVideoSink. Frames reaching that sink get the overlay text and go on to the
 * output sink chosen by DefineSaida. IniciaVideo reads the central state's ConfVideo, runs
 * ConfiguraCapturaVideo and starts the camera; a VekError it throws is kept in ultimoErro_, which
 * CapturaFoto reports when no capture is possible. resolucao_, set at configuration, decides both
 * the requested camera size and where the text is drawn on previews and photos. Device arrivals
 * restart video when the settings want it on.
 */
#include "terminal/cctv/CapturaVideo.h"

#include "core/state/Vek.h"
#include "platform/JpegPicture.h"
#include "platform/VekError.h"

#include <QCamera>
#include <QCoreApplication>
#include <QCameraDevice>
#include <QCameraFormat>
#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <QVideoSink>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPainter>

#include <array>
#include <cstdlib>
#include <cstring>

namespace {

// Each row holds a requested size, the text's top and the text's pixel size, indexed by the
// settings' Resolucao.
constexpr std::array<TCapturaVideo::Resolucao, TCapturaVideo::NumResolucoes> resolucoes{{
    {{0, 0}, 60, 8},
    {{80, 80}, 60, 12},
    {{160, 120}, 95, 12},
    {{320, 240}, 205, 24},
    // The options list offers "352x288".
    {{352, 288}, 248, 28},
    {{640, 480}, 430, 32},
}};

} // namespace

TCapturaVideo::Resolucao TCapturaVideo::TabelaResolucao(int Indice)
{
    // An out-of-range index falls back to row 0, the device's own size.
    return resolucoes[size_t(Indice >= 0 && Indice < NumResolucoes ? Indice : 0)];
}

int TCapturaVideo::TamanhoMaisProximo(const QList<QSize>& Tamanhos, QSize Pedido)
{
    int melhor = -1;
    int menorDiferenca = 0;
    for (int i = 0; i < Tamanhos.size(); ++i) {
        // The distance sums the differences. Asking for 352x288 from 320x240 and 640x480 gives
        // 32+48=80 against 288+192=480, so the first wins. Ties keep the earlier size, because the
        // comparison is strict.
        const int d = std::abs(Tamanhos[i].width() - Pedido.width()) + std::abs(Tamanhos[i].height() - Pedido.height());
        if (melhor < 0 || d < menorDiferenca) {
            melhor = i;
            menorDiferenca = d;
        }
    }
    return melhor;
}

QString TCapturaVideo::MensagemSemDispositivo()
{
    return QStringLiteral("Não existe nenhum dispositivo de captura de vídeo compátivel instalado no momento");
}

TCapturaVideo::TCapturaVideo(QObject* parent)
    : QObject(parent), dispositivos_(std::make_unique<QMediaDevices>()), sessao_(std::make_unique<QMediaCaptureSession>()),
      foto_(std::make_unique<QImageCapture>()), entrada_(std::make_unique<QVideoSink>())
{
    // Frames go to entrada_ rather than straight to the output, so the text can be drawn over them
    // first.
    sessao_->setImageCapture(foto_.get());
    sessao_->setVideoSink(entrada_.get());
    connect(entrada_.get(), &QVideoSink::videoFrameChanged, this, &TCapturaVideo::MostraQuadro);
    connect(dispositivos_.get(), &QMediaDevices::videoInputsChanged, this, [this] {
        // A device that arrives while video is on is taken at once.
        if (Vek && Vek->ConfVideo.Ativo && !Ativa())
            IniciaVideo();
        emit DispositivosAlterados();
    });
}

TCapturaVideo::~TCapturaVideo()
{
    if (camera_)
        camera_->stop();
    // Members are destroyed in reverse declaration order, entrada_ before sessao_, so the sink is
    // detached from the session here.
    sessao_->setVideoSink(nullptr);
}

QStringList TCapturaVideo::Dispositivos() const
{
    QStringList nomes;
    for (const QCameraDevice& d : QMediaDevices::videoInputs())
        nomes << d.description();
    return nomes;
}

namespace {
QCameraDevice dispositivoVideo(int Dispositivo)
{
    const QList<QCameraDevice> lista = QMediaDevices::videoInputs();
    // Any out-of-range index, including -1, gives the default device, which is null when none is
    // present.
    return Dispositivo >= 0 && Dispositivo < lista.size() ? lista[Dispositivo] : QMediaDevices::defaultVideoInput();
}

QList<QVideoFrameFormat::PixelFormat> formatosFonte(const QCameraDevice& d)
{
    // Each pixel format appears once, in order of first appearance; the settings' Fonte indexes
    // this list, so the order must stay stable.
    QList<QVideoFrameFormat::PixelFormat> r;
    for (const QCameraFormat& f : d.videoFormats())
        if (!r.contains(f.pixelFormat()))
            r << f.pixelFormat();
    return r;
}

QList<QMediaFormat::VideoCodec> codecs()
{
    // The settings' Codec indexes this list.
    return QMediaFormat().supportedVideoCodecs(QMediaFormat::Encode);
}
} // namespace

QStringList TCapturaVideo::Fontes(int Dispositivo) const
{
    QStringList nomes;
    for (const QVideoFrameFormat::PixelFormat f : formatosFonte(dispositivoVideo(Dispositivo)))
        nomes << QVideoFrameFormat::pixelFormatToString(f);
    return nomes;
}

QStringList TCapturaVideo::Codecs()
{
    QStringList nomes;
    for (const QMediaFormat::VideoCodec c : codecs())
        nomes << QMediaFormat::videoCodecDescription(c);
    return nomes;
}

void TCapturaVideo::ConfiguraCapturaVideo(int Dispositivo, int Fonte, int Frames, int Resolucao, int Codec)
{
    const QList<QCameraDevice> lista = QMediaDevices::videoInputs();
    if (lista.isEmpty())
        throw VekError(MensagemSemDispositivo());
    // -1 (never chosen) is the system's default device.
    const QCameraDevice dispositivo =
        Dispositivo >= 0 && Dispositivo < lista.size() ? lista[Dispositivo] : QMediaDevices::defaultVideoInput();
    if (dispositivo.isNull())
        throw VekError(MensagemSemDispositivo());
    // Whether the camera was running is read before any change, so it is restarted only if it was.
    const bool ativa = Ativa();
    // The QCamera is rebuilt only when the device differs, so re-applying settings to the same
    // device keeps the camera object.
    if (!camera_ || camera_->cameraDevice() != dispositivo) {
        camera_ = std::make_unique<QCamera>(dispositivo);
        sessao_->setCamera(camera_.get());
    }
    // An index of 9 becomes 5, the table's last row.
    resolucao_ = qBound(0, Resolucao, NumResolucoes - 1);
    const QList<QMediaFormat::VideoCodec> compressores = codecs();
    // An out-of-range codec index leaves the compressor Unspecified.
    codec_ = Codec >= 0 && Codec < compressores.size() ? compressores[Codec] : QMediaFormat::VideoCodec::Unspecified;
    const QSize pedido = TabelaResolucao(resolucao_).Tamanho;
    // Only the formats of the chosen source (all when none is chosen).
    QList<QCameraFormat> formatos = dispositivo.videoFormats();
    const QList<QVideoFrameFormat::PixelFormat> fontes = formatosFonte(dispositivo);
    if (Fonte >= 0 && Fonte < fontes.size())
        formatos.removeIf([&](const QCameraFormat& f) { return f.pixelFormat() != fontes[Fonte]; });
    QList<QSize> tamanhos;
    for (const QCameraFormat& f : formatos)
        tamanhos << f.resolution();
    const int frames = qMax(1, Frames);
    if (!pedido.isEmpty()) {
        // tamanhos parallels formatos, so i indexes both.
        const int i = TamanhoMaisProximo(tamanhos, pedido);
        if (i >= 0) {
            // Of the formats of that size, one that reaches the frame rate.
            QCameraFormat escolhido = formatos[i];
            // The last matching format wins; if none reaches the frame rate, the nearest-size
            // format stays.
            for (const QCameraFormat& f : formatos)
                if (f.resolution() == formatos[i].resolution() && f.maxFrameRate() >= frames)
                    escolhido = f;
            camera_->setCameraFormat(escolhido);
        }
    } else if (Fonte >= 0 && Fonte < fontes.size() && !formatos.isEmpty()) {
        // The device's own size, in the chosen source.
        QCameraFormat escolhido = formatos.first();
        for (const QCameraFormat& f : formatos)
            if (f.maxFrameRate() >= frames) {
                escolhido = f;
                break;
            }
        camera_->setCameraFormat(escolhido);
    }
    if (ativa)
        camera_->start();
}

void TCapturaVideo::IniciaVideo()
{
    if (!Vek || !Vek->ConfVideo.Ativo) {
        ParaVideo();
        return;
    }
    try {
        const TRConfVideo& c = Vek->ConfVideo;
        ConfiguraCapturaVideo(c.Dispositivo, c.Fonte, c.Frames, c.Resolucao, c.Codec);
        // It is reached only after ConfiguraCapturaVideo returned, so camera_ exists.
        camera_->start();
        ultimoErro_.clear();
    } catch (const VekError& e) {
        // The message is kept for UltimoErro and for CapturaFoto's refusal.
        ultimoErro_ = e.message();
    }
}

void TCapturaVideo::ParaVideo()
{
    if (camera_)
        camera_->stop();
}

bool TCapturaVideo::Ativa() const
{
    return camera_ && camera_->isActive();
}

void TCapturaVideo::DefineSaida(QObject* Saida)
{
    saida_ = Saida;
    QVideoSink* quadros = qobject_cast<QVideoSink*>(Saida);
    // A video widget (or item) shows what its own sink is given.
    if (!quadros && Saida)
        QMetaObject::invokeMethod(Saida, "videoSink", Qt::DirectConnection, Q_RETURN_ARG(QVideoSink*, quadros));
    // A null sink makes MostraQuadro drop frames without converting them.
    saidaQuadros_ = quadros;
}

void TCapturaVideo::MostraQuadro(const QVideoFrame& Quadro)
{
    if (saidaQuadros_)
        saidaQuadros_->setVideoFrame(QuadroComTexto(Quadro, resolucao_));
}

QVideoFrame TCapturaVideo::QuadroComTexto(const QVideoFrame& Quadro, int Resolucao)
{
    QImage imagem = Quadro.toImage();
    if (imagem.isNull())
        return Quadro;
    // The image is converted to RGB32 so that painting and the pixel-format mapping below work on
    // one known format.
    imagem = imagem.convertToFormat(QImage::Format_RGB32);
    EscreveTexto(imagem, Resolucao);
    QVideoFrame escrito(QVideoFrameFormat(imagem.size(), QVideoFrameFormat::pixelFormatFromImageFormat(imagem.format())));
    if (!escrito.map(QVideoFrame::WriteOnly))
        return Quadro;
    // Rows are copied one by one with the smaller stride, since the frame's line length may differ
    // from the image's; a 320-wide RGB32 row is 1280 bytes.
    const int largura = qMin(escrito.bytesPerLine(0), int(imagem.bytesPerLine()));
    for (int y = 0; y < imagem.height(); ++y)
        std::memcpy(escrito.bits(0) + qsizetype(y) * escrito.bytesPerLine(0), imagem.constScanLine(y), size_t(largura));
    escrito.unmap();
    // The frame's timestamps are copied so the output keeps the source timing.
    escrito.setStartTime(Quadro.startTime());
    escrito.setEndTime(Quadro.endTime());
    return escrito;
}

void TCapturaVideo::EscreveTexto(QImage& Quadro, int Resolucao)
{
    const TCapturaVideo::Resolucao r = TabelaResolucao(Resolucao);
    QPainter p(&Quadro);
    QFont fonte = p.font();
    fonte.setPixelSize(r.TamanhoTexto);
    p.setFont(fonte);
    p.setPen(QColor(0xC0, 0xC0, 0xC0));
    // The baseline is TopoTexto+TamanhoTexto, bounded to two pixels above the bottom. The 320x240
    // row gives 205+24=229, which is within 238; the same row on a 120-high frame gives 118.
    p.drawText(QPoint(4, qMin(r.TopoTexto + r.TamanhoTexto, Quadro.height() - 2)), QStringLiteral("NORLIT"));
}

void TCapturaVideo::CapturaFoto(const QString& Arquivo, std::function<void(bool, const QString&)> Pronto)
{
    // With the camera off or the capture not ready, Pronto runs at once, before returning.
    if (!Ativa() || !foto_->isReadyForCapture()) {
        Pronto(false, ultimoErro_.isEmpty() ? QStringLiteral("A captura de vídeo não está ativa.") : ultimoErro_);
        return;
    }
    // Both handlers share feito and the list of connections through shared_ptr, because the
    // lambdas outlive this call; feito lets Pronto run only once.
    auto feito = std::make_shared<bool>(false);
    auto conexoes = std::make_shared<QList<QMetaObject::Connection>>();
    auto termina = [conexoes, feito, Pronto](bool ok, const QString& erro) {
        if (*feito)
            return;
        *feito = true;
        // Both connections are cut after the first result, so they do not pile up across photos.
        for (const auto& c : *conexoes)
            QObject::disconnect(c);
        Pronto(ok, erro);
    };
    // The request id matches the signals to this photo when other captures are running.
    const int id = foto_->capture();
    // The resolution is copied now, so a later reconfiguration does not move this photo's text.
    const int resolucao = resolucao_;
    *conexoes << connect(foto_.get(), &QImageCapture::imageCaptured, this,
                         [=](int quem, const QImage& quadro) {
                             if (quem != id)
                                 return;
                             try {
                                 QImage q = quadro.convertToFormat(QImage::Format_RGB888);
                                 EscreveTexto(q, resolucao);
                                 JpegPicture(q).save(Arquivo);
                                 termina(true, {});
                             } catch (const VekError& e) {
                                 termina(false, e.message());
                             }
                         });
    *conexoes << connect(foto_.get(), &QImageCapture::errorOccurred, this,
                         [=](int quem, QImageCapture::Error, const QString& erro) {
                             // An error reported with id -1 is tied to no request, and it ends
                             // this wait too.
                             if (quem == id || quem == -1)
                                 termina(false, erro);
                         });
}

TCapturaVideo& CapturaVideo()
{
    // Freed with the application object, before the multimedia back end goes.
    static QPointer<TCapturaVideo> captura;
    // The capture is parented to the application object, so the QPointer turns null once the
    // capture is deleted with it.
    if (!captura)
        captura = new TCapturaVideo(QCoreApplication::instance());
    return *captura;
}
