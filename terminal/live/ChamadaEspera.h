#pragma once
#include <QObject>
#include <QTimer>
#include <QtGlobal>

// The call that waits on the operator's line; its display blinks each second
// for at most 300 ticks, then the call is taken as ended.
class TChamadaEspera : public QObject {
    Q_OBJECT
public:
    static constexpr quint8 Nenhuma = 0xF0;
    static constexpr quint8 Interna = 0x00;
    static constexpr quint8 Externa = 0x20;
    static constexpr int MaximoPiscadas = 300;

    TChamadaEspera();

    quint8 Tipo = Nenhuma;
    quint8 Tronco = 0;
    quint16 Ramal = 0;
    bool Mostrando = false;
    int Piscadas = 0;
    bool Ativa = false;
    QTimer Timer;

    // Ends the waiting call (with Tipo Nenhuma), then refreshes the terminal.
    bool Encerra();
    // One blink tick.
    void Pisca();
    // Called by the display for the states that may show the waiting call:
    // true when the display is to show it now (every other recomposition).
    bool MostraChamadaEspera();
};
