#pragma once
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <functional>

class TModem;

// The modem's running part: the dialling (and answering) sequence that the
// communication object's modem timer steps through, one step a tick. The
// stored settings (Ativado, Numero, Comandos) are the TModem it is given.
//
//   0 start          -> 1
//   1 one command line a tick, one pause tick, then "ATD" + Numero (-> 3)
//     or, answering, wait for a ring (-> 2)
//   2 "RING" seen    -> answer, 3
//   3 "CONNECT" seen -> 4 (connected); more than 400 ticks -> 5 (failed)
//   4 connected, 5 failed: the sequence stays
class TSequenciaModem {
public:
    static constexpr int MaximoLog = 16 * 1024;

    explicit TSequenciaModem(TModem& Configuracao);

    // Answer remote stations on the second port and relay them to the PBX.
    // Off at every start; only the user turns it on.
    bool Monitorar = false;
    QString Porta = QStringLiteral("COM3");
    quint8 Estado = 0;
    int Contador = 0;
    QString Log;    // what went to and came from the modem while not connected

    // Where the steps write, and what they report.
    std::function<void(const QByteArray&)> EscreveSerial;
    std::function<void(const QByteArray&)> EscreveSerialM;
    std::function<void()> AoConectar;   // state 4 reached
    std::function<void()> AoFalhar;     // state 5 reached

    // Back to the settings' defaults and state 0 (the settings part is not touched).
    void Limpa();
    // One tick of the modem timer.
    void Passo();
    // Text read from a modem while not connected.
    void AdicionaLog(const QString& Texto);

    bool Ativado() const;

private:
    void Escreve(const std::function<void(const QByteArray&)>& porta, const QString& texto);
    TModem& config_;
};
