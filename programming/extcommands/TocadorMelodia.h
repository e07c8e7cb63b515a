#pragma once
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

class TMelodiaRTTTL;

// One note of a melody as a player needs it: the keyboard key (note code +
// 48, -1 for a pause), its pitch in Hz (0 for a pause) and how long it lasts.
struct TNotaMelodia {
    quint8 Codigo = 0;
    quint8 Duracao = 0;      // in 5 ms units
    int Tecla = -1;
    double Frequencia = 0;
    int DuracaoMs = 0;

    bool operator==(const TNotaMelodia&) const = default;
};

// The preview of a converted melody: one pair per tick, the previous key
// released, the next one pressed with velocity 120 for its duration; it
// stops at the end mark (a byte 255) or when the pairs run out. The sound
// itself is the window's: it receives Pressiona and Solta.
class TTocadorMelodia : public QObject {
    Q_OBJECT
public:
    static constexpr int Velocidade = 120;
    static constexpr int IntervaloInicial = 100;
    static constexpr quint8 Pausa = 64;

    struct Servicos {
        std::function<void(const TNotaMelodia& Nota, int Velocidade)> Pressiona;
        std::function<void(int Tecla)> Solta;
        // A line of the pair list ("code,duration"); an empty text clears it.
        std::function<void(const QString& Linha)> Lista;
    };

    // The notes of melody bytes, up to the end mark.
    static QList<TNotaMelodia> Notas(const QByteArray& Bytes);
    // Equal temperament, A4 = 440 Hz on key 69.
    static double FrequenciaTecla(int Tecla);

    explicit TTocadorMelodia(Servicos S, QObject* Pai = nullptr);

    // "&Play": refused while playing and with no melody (each with its
    // message); else the list is cleared and the first pair comes at the
    // next tick.
    bool Toca(const TMelodiaRTTTL& Melodia);
    // "&Stop": the timer stops, the key is released, the position resets.
    void Para();
    bool Tocando() const { return timer_.isActive(); }
    int Intervalo() const { return timer_.interval(); }

    // "&Converter" and "&Enviar" refuse while playing (with the message).
    bool Parado() const;
    // An empty melody buffer is refused with its message.
    static bool TemMelodia(const TMelodiaRTTTL& Melodia);

signals:
    void Terminou();

private:
    void Passo();
    void Solta();

    Servicos s_;
    QTimer timer_;
    QByteArray bytes_;
    int posicao_ = 0;
    int tecla_ = -1;
};
