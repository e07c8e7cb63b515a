#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>

// Sends a list of dial strings to a door phone: the operator extension calls
// the door phone, then one string per timer tick is keyed into the call,
// each followed by a pause of 330 ms per character plus 900 ms. The RFID tags
// and the door-phone display texts go this way.
class TEnvioPorteiro : public QObject {
    Q_OBJECT
public:
    enum class Tipo {
        Tags,       // progress "Enviando Progs/TAGs ", 3 s more after the second
                    // string, the door phone must stay in the call
        Display     // progress "Enviando programações "
    };
    static constexpr int MaximoTextos = 255;
    static constexpr int IntervaloOcioso = 1000;
    static constexpr int EsperaChamada = 2000;
    static constexpr quint8 EstadoEmLigacaoInterna = 6;

    struct Servicos {
        // EnviaComandoTerminal of the operator extension.
        std::function<bool(quint8 Acao, const QString& Digitos)> ComandoTerminal;
        // State of the door phone's extension now shown (tags only).
        std::function<quint8()> EstadoPorteiro;
        std::function<void(const QString& Texto, int Percentual)> MostraProgresso;
        std::function<void()> FechaProgresso;
    };

    TEnvioPorteiro(Tipo Qual, Servicos S, QObject* Pai = nullptr);

    // Calls the door phone (its logical number) and starts the ticks when the
    // call was placed. A list over 255 strings is refused (VekError).
    bool Inicia(const QStringList& Textos, const QString& NumeroPorteiro);
    void Para();

    bool Enviando() const { return timer_.isActive(); }
    int Intervalo() const { return timer_.interval(); }
    const QStringList& Textos() const { return textos_; }

public slots:
    // One tick: sends the next string.
    void Passo();

private:
    void Encerra();

    Tipo tipo_;
    Servicos s_;
    QTimer timer_;
    QStringList textos_;
    int indice_ = 0;        // next string to send
    int enviados_ = 1;      // 1-based number of the next string
};
