#pragma once
#include <QByteArray>
#include <QString>
#include <QtGlobal>

// The proof carried by a request to stop the other stations: a time stamp
// and a MAC over it, the message kind and the sender's address, made with a
// key the trusted stations share (setting "ChaveEncerramento"). A source
// address alone is easy to forge on a LAN.
namespace PedidoEncerramento {

constexpr int TamanhoDados = 8 + 32;       // time stamp (ms, high byte first), MAC
constexpr qint64 Tolerancia = 60000;       // ms between the stations' clocks

// The data of the request from Origem at AgoraMs; empty without a key.
QByteArray Monta(const QString& Chave, const QString& Origem, qint64 AgoraMs);

enum class Resultado { Aceito, SemChave, SemAssinatura, AssinaturaInvalida, ForaDoPrazo, Repetido };

// Checks the data of a request that came from Origem. A request is taken
// once: its time stamp must be later than UltimoAceito, which an accepted
// one moves on.
Resultado Verifica(const QString& Chave, const QByteArray& Dados, const QString& Origem, qint64 AgoraMs,
                   qint64& UltimoAceito);

// Why a request was refused, for the trace.
QString Motivo(Resultado R);

} // namespace PedidoEncerramento
