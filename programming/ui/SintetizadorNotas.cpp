/*
 * Plays preview tones on the default audio output. A private `QIODevice` generates a sine at the
 * current pitch and volume, and a `QAudioSink` pulls samples from it. `Pressiona` sets pitch and
 * volume and starts the sink if it is not running. `Solta` sets the pitch to 0, which turns the
 * output into silence while the sink keeps running. When no output supports 22050 Hz mono 16-bit,
 * no sink is made and the calls only update the generator.
 */
#include "programming/ui/SintetizadorNotas.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>
#include <QAudioDevice>
#include <cmath>
#include <numbers>

// Endless 16-bit mono samples of the tone held now (silence when none).
class TSintetizadorNotas::Gerador : public QIODevice {
public:
    explicit Gerador(int Taxa) : taxa_(Taxa) { open(QIODevice::ReadOnly); }
    // Pitch and volume are atomics that `readData` loads once per block, so a change takes effect
    // at the next block.
    std::atomic<double> frequencia{0};
    std::atomic<double> volume{0};

protected:
    qint64 readData(char* Dados, qint64 Maximo) override
    {
        // One sample takes 2 bytes; an odd last byte of the request is not filled.
        const qint64 n = Maximo / 2;
        auto* amostras = reinterpret_cast<qint16*>(Dados);
        const double f = frequencia.load(), v = volume.load();
        for (qint64 i = 0; i < n; ++i) {
            // The phase advances by pitch over rate each sample and keeps only its fraction. For
            // example, 440 Hz at 22050 Hz adds about 0.02, which gives one cycle about every 50
            // samples.
            fase_ += f / taxa_;
            fase_ -= std::floor(fase_);
            // The peak is volume × 12000. Velocity 64 gives volume 0.504 and a peak of about 6047,
            // well inside the 16-bit range.
            amostras[i] = f > 0 ? qint16(v * 12000.0 * std::sin(2 * std::numbers::pi * fase_)) : 0;
        }
        return n * 2;
    }
    qint64 writeData(const char*, qint64) override { return -1; }
    // Reports data always available, so the sink keeps reading from this endless stream.
    qint64 bytesAvailable() const override { return 4096 + QIODevice::bytesAvailable(); }
    bool isSequential() const override { return true; }

private:
    int taxa_;
    double fase_ = 0;
};

TSintetizadorNotas::TSintetizadorNotas(QObject* Pai) : QObject(Pai)
{
    const QAudioDevice dispositivo = QMediaDevices::defaultAudioOutput();
    QAudioFormat formato;
    formato.setSampleRate(22050);
    formato.setChannelCount(1);
    formato.setSampleFormat(QAudioFormat::Int16);
    // The generator exists even without an audio output, so `Pressiona`, `Solta` and `Frequencia`
    // always have one to use.
    gerador_ = new Gerador(formato.sampleRate());
    if (dispositivo.isNull() || !dispositivo.isFormatSupported(formato))
        return;
    saida_ = new QAudioSink(dispositivo, formato, this);
    saida_->setBufferSize(4096);
}

TSintetizadorNotas::~TSintetizadorNotas()
{
    // Closing the sink can run the event loop: it goes while the generator it reads is still there.
    delete saida_;
    delete gerador_;
}

void TSintetizadorNotas::Pressiona(double Frequencia, int Velocidade)
{
    gerador_->frequencia = Frequencia;
    gerador_->volume = std::clamp(Velocidade, 0, 127) / 127.0;
    if (saida_ && saida_->state() != QAudio::ActiveState)
        saida_->start(gerador_);
}

void TSintetizadorNotas::Solta()
{
    gerador_->frequencia = 0;
}

double TSintetizadorNotas::Frequencia() const
{
    return gerador_->frequencia.load();
}
