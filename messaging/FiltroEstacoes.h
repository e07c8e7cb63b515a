#pragma once
#include "core/util/ContagemPeriodica.h"

#include <QHash>
#include <QString>
#include <QtGlobal>

// What a datagram of the station network may make this station keep or do:
// only stations of this station's own network are heard, requests are
// answered at a bounded rate per sender, and every list a sender can grow
// has a ceiling, so that a flood costs bounded memory and time.
class TFiltroEstacoes {
public:
    static constexpr int MaximoEstacoes = 256;          // stations listed, this one included
    static constexpr int MaximoCanais = 64;             // channels known
    static constexpr int MaximoMensagensCanal = 1000;   // lines kept per channel
    // Lines of one station kept per channel (its texts; this station's
    // notices apart): beyond them it pushes out its own oldest, never others'.
    static constexpr int MaximoMensagensEstacao = 100;
    // Lines of the stations not listed (never announced, or gone
    // "Desconectado") kept per channel, together: beyond them the oldest of
    // those go.
    static constexpr int MaximoMensagensSemAnuncio = 100;
    // Lines taken by these ceilings are told in the channel once in this
    // long (and traced with how many, at most once a second).
    static constexpr qint64 IntervaloAvisoExcesso = 60000;
    // Instances of the program on one computer (the number station messages
    // carry in their 16-bit value; 0 for the ordinary one).
    static constexpr int MaximoInstancia = 4;
    static constexpr int MaximoFila = 128;              // station frames waiting to go out
    static constexpr qint64 IntervaloResposta = 1000;   // ms between two answers to one sender

    // Endereco is a station of the network of Local: the subnet of Local's
    // interface; without one, the range a directed broadcast address gives;
    // else Local's /24. This computer's own address always is.
    static bool DaRede(const QString& Endereco, const QString& Local, const QString& Broadcast);

    // True when a request of this kind from Endereco may be answered at
    // AgoraMs: at most once per IntervaloResposta per sender and kind.
    bool PodeResponder(const QString& Endereco, quint8 Tipo, qint64 AgoraMs);

    // A name another station sent that may be kept and shown: no control
    // or other unprintable character (a channel's must not be blank either).
    static bool Imprimivel(const QString& Texto);

    // Refusals of one kind (0 to NumeroMotivos - 1) are traced at most once a second:
    // answers how many were refused since the last trace, or 0 when this one
    // is not traced.
    static constexpr int NumeroMotivos = 8;
    int ContaRecusa(int Motivo, qint64 AgoraMs);

private:
    QHash<QString, qint64> respostas_;
    TContagemPeriodica recusas_[NumeroMotivos];
};
