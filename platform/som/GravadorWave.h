#pragma once
#include "platform/som/EscritorWave.h"
#include <QObject>
#include <QString>
#include <memory>

class QAudioSource;
class QFileDevice;

// Records the default sound input into a wave file of a given format.
class GravadorWave : public QObject {
    Q_OBJECT
public:
    explicit GravadorWave(QObject* parent = nullptr);
    ~GravadorWave() override;

    // Starts recording into `destino` (open for writing, owned from now on).
    // False with the reason in `erro` when there is no input or it refuses
    // the format; the destination is then closed.
    bool inicia(std::unique_ptr<QFileDevice> destino, const FormatoWave& formato, QString* erro = nullptr);
    // Stops, completes the header and closes the file. False when the file
    // could not be completed.
    bool para();
    bool gravando() const { return bool(entrada_); }
    // The file being written, empty when idle.
    QString arquivo() const;
    qint64 bytesGravados() const { return escritor_ ? escritor_->bytesDados() : 0; }

signals:
    // The input stopped by itself (device lost or write error); the file was completed.
    void interrompido(const QString& motivo);

private:
    void recebe();
    void fecha();

    std::unique_ptr<QFileDevice> destino_;
    std::unique_ptr<EscritorWave> escritor_;
    std::unique_ptr<QAudioSource> entrada_;
    QIODevice* fluxo_ = nullptr;
    bool falhou_ = false;
};
