/*
 * Records the default sound input into a wave file. inicia checks the destination, the device and
 * the format, then writes the header through an EscritorWave. It then starts a QAudioSource in
 * push mode, whose device feeds recebe on each readyRead. para drains what is left, stops the
 * source, has the writer complete the header and closes the file. The destructor and both
 * interruption paths end in para.
 */
#include "platform/som/GravadorWave.h"
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QFileDevice>
#include <QMediaDevices>

namespace {

QAudioFormat formatoQt(const FormatoWave& f)
{
    QAudioFormat q;
    q.setSampleRate(f.Taxa);
    q.setChannelCount(f.Canais);
    // Any width but 8 is taken as signed 16-bit, as the wave format holds it.
    q.setSampleFormat(f.Bits == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
    return q;
}

} // namespace

GravadorWave::GravadorWave(QObject* parent) : QObject(parent) {}

GravadorWave::~GravadorWave()
{
    para();
}

QString GravadorWave::arquivo() const
{
    return destino_ ? destino_->fileName() : QString();
}

bool GravadorWave::inicia(std::unique_ptr<QFileDevice> destino, const FormatoWave& formato, QString* erro)
{
    // Every refusal also closes the destination. Members are replaced only once every check has
    // passed, so a refused call leaves a running recording untouched.
    const auto recusa = [&](const QString& motivo) {
        if (erro)
            *erro = motivo;
        if (destino)
            destino->close();
        return false;
    };
    if (gravando())
        return recusa(QStringLiteral("Já existe uma gravação em andamento."));
    if (!destino || !destino->isOpen() || !destino->isWritable())
        return recusa(QStringLiteral("Arquivo de gravação não está aberto."));
    const QAudioDevice dispositivo = QMediaDevices::defaultAudioInput();
    if (dispositivo.isNull())
        return recusa(QStringLiteral("Nenhum dispositivo de gravação de som disponível."));
    const QAudioFormat qf = formatoQt(formato);
    if (!dispositivo.isFormatSupported(qf))
        return recusa(QStringLiteral("O dispositivo de gravação não aceita %1 bits a %2 amostras por segundo.")
                          .arg(formato.Bits).arg(formato.Taxa));
    auto escritor = std::make_unique<EscritorWave>(*destino, formato);
    if (!escritor->inicia())
        return recusa(QStringLiteral("Erro ao gravar o arquivo \"%1\": %2").arg(destino->fileName(), destino->errorString()));

    auto entrada = std::make_unique<QAudioSource>(dispositivo, qf);
    // Push mode: the source writes into the returned device, which belongs to the source and goes
    // with it.
    QIODevice* fluxo = entrada->start();
    if (!fluxo || entrada->error() != QAudio::NoError)
        return recusa(QStringLiteral("Não foi possível iniciar a gravação de som (erro %1).").arg(int(entrada->error())));
    destino_ = std::move(destino);
    escritor_ = std::move(escritor);
    entrada_ = std::move(entrada);
    fluxo_ = fluxo;
    falhou_ = false;
    connect(fluxo_, &QIODevice::readyRead, this, &GravadorWave::recebe);
    // Only a stop with an error counts as an interruption. The stop that para() causes is never
    // seen here, because para() disconnects first.
    connect(entrada_.get(), &QAudioSource::stateChanged, this, [this](QAudio::State estado) {
        if (estado == QAudio::StoppedState && entrada_ && entrada_->error() != QAudio::NoError) {
            const QString motivo = QStringLiteral("A gravação de som parou (erro %1).").arg(int(entrada_->error()));
            para();
            emit interrompido(motivo);
        }
    });
    return true;
}

void GravadorWave::recebe()
{
    if (!fluxo_ || !escritor_)
        return;
    const QByteArray dados = fluxo_->readAll();
    if (!falhou_ && !escritor_->escreve(dados)) {
        falhou_ = true;
        const QString motivo = QStringLiteral("Erro ao gravar o arquivo \"%1\": %2").arg(arquivo(), destino_->errorString());
        // Stopping is queued because recebe runs from the source's own signal or from para(), and
        // para() destroys that source. Later data is dropped while falhou_ holds.
        QMetaObject::invokeMethod(this, [this, motivo] {
            para();
            emit interrompido(motivo);
        }, Qt::QueuedConnection);
    }
}

bool GravadorWave::para()
{
    if (!entrada_)
        return true;
    // Takes the samples still buffered before the source stops.
    recebe();
    disconnect(entrada_.get(), nullptr, this, nullptr);
    if (fluxo_)
        disconnect(fluxo_, nullptr, this, nullptr);
    entrada_->stop();
    fluxo_ = nullptr;
    entrada_.reset();
    // conclui runs even after a write failure, so the sizes match what was written; the result is
    // still false then.
    const bool ok = escritor_->conclui() && !falhou_;
    fecha();
    return ok;
}

void GravadorWave::fecha()
{
    // The writer goes before the file because it holds a reference to it.
    escritor_.reset();
    if (destino_) {
        destino_->close();
        destino_.reset();
    }
}
