#pragma once
#include <QIODevice>
#include <QObject>
#include <atomic>
#include <memory>

class QAudioSink;

// The tones of the melody preview: a soft square-ish sine at the pressed
// key's pitch, played on the default audio output while a key is held.
// Without an audio output it stays silent.
class TSintetizadorNotas : public QObject {
    Q_OBJECT
public:
    explicit TSintetizadorNotas(QObject* Pai = nullptr);
    ~TSintetizadorNotas() override;

    void Pressiona(double Frequencia, int Velocidade);
    void Solta();
    double Frequencia() const;

private:
    class Gerador;
    Gerador* gerador_ = nullptr;
    QAudioSink* saida_ = nullptr;
};
