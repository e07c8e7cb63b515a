#pragma once
#include "platform/som/LeitorWave.h"
#include <QObject>
#include <QString>
#include <memory>

class QAudioSink;
class QFile;
class TrechoWave;

// Plays a PCM wave file on the default sound output.
class ReprodutorWave : public QObject {
    Q_OBJECT
public:
    explicit ReprodutorWave(QObject* parent = nullptr);
    ~ReprodutorWave() override;

    // Starts playing the file (a path or a resource); stops what was playing.
    // False with the reason in `erro` when the file cannot be played.
    bool toca(const QString& arquivo, QString* erro = nullptr);
    void para();
    bool tocando() const { return bool(saida_); }
    // Milliseconds played and the length of the sound being played.
    qint64 posicao() const;
    qint64 duracao() const;

signals:
    // The sound reached its end (not after para()).
    void terminou();

private:
    std::unique_ptr<QAudioSink> saida_;
    std::unique_ptr<TrechoWave> dados_;
    CabecalhoWave cabecalho_;
};
