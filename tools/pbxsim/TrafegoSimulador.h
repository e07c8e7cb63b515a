#pragma once
#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <array>
#include <map>

class TSimuladorPabx;

// The calls on the simulated PBX's trunks: it pushes the frames a PBX pushes
// as a call rings, is answered, consulted, transferred, picked up and ends,
// and keeps a stored call ticket of every trunk call it carried, as the PBX
// does whether anybody followed the call live or not: one for each
// extension's part of it when that part ends, and one marked unanswered for
// a call that stopped ringing without an answer. A consultation between two
// extensions leaves no ticket of its own. When the far end hangs up the trunk
// goes free and the ticket is kept while the extension stays off the hook.
// Times come from the PBX's clock (TSimuladorPabx::AgoraPabx), which runs on
// the program's clock source, so a test that moves it moves the tickets too.
class TTrafegoSimulado {
public:
    explicit TTrafegoSimulado(TSimuladorPabx& Simulador);

    // The trunk's caller number (0x93); the calls on it that have none take it.
    void Bina(quint8 Tronco, const QString& Numero);
    // A call from Numero (empty: no caller id) rings at the extension.
    void Toca(quint16 Ramal, quint8 Tronco, const QString& Numero);
    // The extension answers the trunk's call (ringing there or elsewhere).
    void Atende(quint16 Ramal, quint8 Tronco);
    // The extension picks up the trunk's call ringing at another one.
    void Capta(quint16 Ramal, quint8 Tronco);
    // The extension calls Numero out on the trunk.
    void Disca(quint16 Ramal, quint8 Tronco, const QString& Numero);
    // The extension holds its trunk call and calls Destino.
    void Consulta(quint16 Ramal, quint16 Destino);
    // The consultation ends; the extension talks on its trunk again.
    void Volta(quint16 Ramal);
    // The extension hands its trunk call over to Destino, who answers, and
    // hangs up (after a consultation of Destino, or straight).
    void Transfere(quint16 Ramal, quint16 Destino, quint8 Tronco);
    // The extension hangs up and the trunk call rings at Destino.
    void TransfereSemConsulta(quint16 Ramal, quint16 Destino, quint8 Tronco);
    // The extension hangs up; with a trunk (0 or more), the trunk's call ends
    // and the trunk goes free.
    void Desliga(quint16 Ramal, int Tronco = -1);
    // The far end hangs up: the trunk's call ends, its extensions stay; a
    // call still ringing stops, and the extension it rang at goes idle.
    void LiberaTronco(quint8 Tronco);

private:
    struct Perna {
        quint8 Tipo;     // ticket kind: 0 outgoing, 252 incoming
        quint8 Tronco;
        QDateTime Inicio;
    };
    struct Toque {
        quint16 Ramal;
        QDateTime Desde;
    };
    // The extension's part ends now: its ticket.
    void encerra(quint16 Ramal);
    // The trunk's call stops ringing unanswered: its ticket.
    void naoAtendida(quint8 Tronco);
    void atende(quint16 Ramal, quint8 Tronco);
    quint8 linha(quint16 Ramal) const;
    QDateTime agora() const;

    TSimuladorPabx& sim_;
    std::map<quint16, Perna> pernas_;
    std::map<quint8, Toque> toques_;
    std::map<quint16, quint16> consultas_;   // extension, the one it consults
    std::array<QString, 16> numeros_;
};
