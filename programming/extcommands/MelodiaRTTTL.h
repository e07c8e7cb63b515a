#pragma once
#include "core/link/Buffer.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// A ring tone in RTTTL text ("nome : d=4,o=5,b=100 : notas") turned into the
// PBX's melody bytes: pairs (note code, duration in 5 ms units), closed by
// the end mark (64, 100, 255, 255).
class TMelodiaRTTTL {
public:
    static constexpr int TamanhoMaximo = 220;
    static constexpr int MaximoNotas = 108;
    static constexpr int BytesPorPacote = 110;

    // ConverteRTTTL. Valores gets NOME=, D=, O=, B=; Notas the note lines.
    // Refusals (VekError): no text, missing parts or values, a zero beat or
    // duration, a note that is not one. Notes past the 108th and notes too
    // long are dropped with their dialog; pairs that would leave no room for
    // the end mark in the 220 bytes are dropped.
    void Converte(const QString& Texto, QStringList& Valores, QString& Notas);

    const QByteArray& Bytes() const { return bytes_; }
    int QuantidadeNotas() const { return int(bytes_.size()) / 2; }
    void Limpa() { bytes_.clear(); }

    // The data of the programming frames (opcode 0x92): "08 90" and the first
    // 110 bytes, "08 91" and the rest when there is more, then "FE FF".
    QList<QByteArray> Pacotes() const;

private:
    // False, dropping the pair, when the end mark would no longer fit.
    bool AdicionaPar(quint8 Codigo, quint8 Duracao);

    QByteArray bytes_;
};

// Sends the melody's frames on the PBX link with 500 ms between them, then
// tells the user. Envia queues one frame (the PBX link by default).
class TEnvioMelodia : public QObject {
    Q_OBJECT
public:
    using Envio = std::function<bool(std::unique_ptr<TBuffer>)>;
    explicit TEnvioMelodia(Envio Envia = {}, QObject* Pai = nullptr);

    // EnviaMelodiaPabx: nothing while the link is down (EstadoLink 0).
    bool Envia(const TMelodiaRTTTL& Melodia, quint8 EstadoLink);
    bool Enviando() const { return !pendentes_.isEmpty(); }

private:
    void Proximo();

    Envio envia_;
    QList<QByteArray> pendentes_;
};
