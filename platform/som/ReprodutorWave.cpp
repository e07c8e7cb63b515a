/*
 * Plays a wave file on the default output. toca reads the header from the file, wraps the data
 * chunk in a TrechoWave and hands it to a QAudioSink in pull mode. When the sink runs dry or stops
 * with an error, a queued call runs para() and emits terminou. para() releases the sink before the
 * data it reads. The header is kept, so duracao still answers after playback.
 */
#include "platform/som/ReprodutorWave.h"
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QFile>
#include <QMediaDevices>

// The samples of a wave file, as a device that ends where the data ends.
class TrechoWave : public QIODevice {
public:
    TrechoWave(const QString& arquivo) : arquivo_(arquivo) {}
    // The QFile must already be open; it is positioned at the first sample before this device
    // opens for reading.
    bool abre(qint64 inicio, qint64 tamanho)
    {
        inicio_ = inicio;
        tamanho_ = tamanho;
        return arquivo_.isOpen() && arquivo_.seek(inicio) && open(QIODevice::ReadOnly);
    }
    QFile& arquivo() { return arquivo_; }
    // Sequential, so the sink reads it as a stream, not by position.
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return tamanho_ - lidos_ + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char* dados, qint64 maximo) override
    {
        // Never reads past the data chunk: with 100 bytes left and 4096 asked, 100 are read, and
        // after that 0 ends the stream.
        const qint64 n = qMin(maximo, tamanho_ - lidos_);
        if (n <= 0)
            return 0;
        const qint64 r = arquivo_.read(dados, n);
        if (r > 0)
            lidos_ += r;
        else if (r == 0)
            tamanho_ = lidos_;   // the file got shorter meanwhile
        // A negative result is passed on as a read error.
        return r;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QFile arquivo_;
    qint64 inicio_ = 0;
    qint64 tamanho_ = 0;
    qint64 lidos_ = 0;
};

ReprodutorWave::ReprodutorWave(QObject* parent) : QObject(parent) {}

ReprodutorWave::~ReprodutorWave()
{
    para();
}

bool ReprodutorWave::toca(const QString& arquivo, QString* erro)
{
    const auto recusa = [&](const QString& motivo) {
        if (erro)
            *erro = motivo;
        return false;
    };
    // Stops the current sound first, so a refusal below leaves nothing playing.
    para();
    auto dados = std::make_unique<TrechoWave>(arquivo);
    if (!dados->arquivo().open(QIODevice::ReadOnly))
        return recusa(dados->arquivo().errorString());
    QString motivo;
    // The header is read through the same QFile that TrechoWave will then read.
    const std::optional<CabecalhoWave> cabecalho = LeCabecalhoWave(dados->arquivo(), &motivo);
    if (!cabecalho)
        return recusa(motivo);
    if (!dados->abre(cabecalho->InicioDados, cabecalho->TamanhoDados))
        return recusa(dados->arquivo().errorString());
    const QAudioDevice dispositivo = QMediaDevices::defaultAudioOutput();
    if (dispositivo.isNull())
        return recusa(QStringLiteral("Nenhum dispositivo de som disponível."));
    QAudioFormat f;
    f.setSampleRate(cabecalho->Formato.Taxa);
    f.setChannelCount(cabecalho->Formato.Canais);
    f.setSampleFormat(cabecalho->Formato.Bits == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
    auto saida = std::make_unique<QAudioSink>(dispositivo, f);
    connect(saida.get(), &QAudioSink::stateChanged, this, [this](QAudio::State estado) {
        if (estado == QAudio::IdleState || (estado == QAudio::StoppedState && saida_ && saida_->error() != QAudio::NoError)) {
            // Leaves the sink's own handler before it goes.
            QMetaObject::invokeMethod(this, [this] {
                if (!saida_)
                    return;
                para();
                emit terminou();
            }, Qt::QueuedConnection);
        }
    });
    // Started before ownership moves. On a refusal the sink is destroyed before the data device,
    // since locals go in reverse order.
    saida->start(dados.get());
    if (saida->error() != QAudio::NoError)
        return recusa(QStringLiteral("Não foi possível reproduzir o som (erro %1).").arg(int(saida->error())));
    cabecalho_ = *cabecalho;
    dados_ = std::move(dados);
    saida_ = std::move(saida);
    return true;
}

void ReprodutorWave::para()
{
    if (saida_) {
        // Disconnected first, so the StoppedState from stop() queues no terminou.
        disconnect(saida_.get(), nullptr, this, nullptr);
        saida_->stop();
        saida_.reset();
    }
    dados_.reset();
}

qint64 ReprodutorWave::posicao() const
{
    // Capped at the length: 22050 Hz 16-bit mono is 44100 bytes/s, so 88200 data bytes cap it at
    // 2000 ms.
    return saida_ ? qMin(saida_->processedUSecs() / 1000, duracao()) : 0;
}

qint64 ReprodutorWave::duracao() const
{
    return cabecalho_.Formato.Milissegundos(cabecalho_.TamanhoDados);
}
