/*
 * Holds the checks on station datagrams: whether an address lies in this station's subnet, whether
 * a request may be answered yet, and whether a name is printable, plus per-motive refusal counts.
 * The subnet prefix comes from the system's interfaces or else from the broadcast address, and is
 * cached.
 */
#include "FiltroEstacoes.h"

#include <QDateTime>
#include <QHostAddress>
#include <QNetworkInterface>

#include <algorithm>

namespace {

// The prefix of Local's network, looked up at most every few seconds: the
// interfaces are asked through the system, too slow for every datagram.
int prefixoRede(const QString& local, const QString& broadcast)
{
    struct Cache {
        QString local, broadcast;
        qint64 quando = 0;
        int prefixo = 24;
    };
    // One cache is shared by all callers and reused for 10 s while Local and Broadcast stay the
    // same.
    static Cache cache;
    const qint64 agora = QDateTime::currentMSecsSinceEpoch();
    if (cache.local == local && cache.broadcast == broadcast && agora - cache.quando < 10000)
        return cache.prefixo;
    int prefixo = -1;
    const QHostAddress ip(local);
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces())
        for (const QNetworkAddressEntry& e : i.addressEntries())
            if (e.ip() == ip && e.prefixLength() >= 0)
                prefixo = e.prefixLength();
    if (prefixo < 0) {
        bool ok = false;
        const quint32 b = QHostAddress(broadcast).toIPv4Address(&ok);
        const quint32 l = ip.toIPv4Address();
        prefixo = 24;
        if (ok && b != 0xFFFFFFFFu) {
            int uns = 0;
            while (uns < 32 && (b >> uns) & 1u)
                ++uns;
            const int p = 32 - uns;
            if (uns > 0 && (p == 0 || (b >> uns) == (l >> uns)))
                prefixo = p;
        }
    }
    cache = {local, broadcast, agora, prefixo};
    return prefixo;
}

} // namespace

bool TFiltroEstacoes::DaRede(const QString& Endereco, const QString& Local, const QString& Broadcast)
{
    if (Endereco.isEmpty())
        return false;
    if (Endereco == Local)
        return true;
    bool ok1 = false, ok2 = false;
    const quint32 e = QHostAddress(Endereco).toIPv4Address(&ok1);
    const quint32 l = QHostAddress(Local).toIPv4Address(&ok2);
    if (!ok1 || !ok2)
        return false;
    const int prefixo = prefixoRede(Local, Broadcast);
    // A prefix of 0 gives an empty mask, so every address matches; shifting by 32 is avoided.
    const quint32 mascara = prefixo <= 0 ? 0u : ~0u << (32 - prefixo);
    return (e & mascara) == (l & mascara);
}

bool TFiltroEstacoes::PodeResponder(const QString& Endereco, quint8 Tipo, qint64 AgoraMs)
{
    const QString chave = Endereco + QLatin1Char('/') + QString::number(Tipo);
    const auto it = respostas_.constFind(chave);
    // A clock set back, with AgoraMs before the stored time, allows an answer.
    if (it != respostas_.constEnd() && AgoraMs - it.value() < IntervaloResposta && AgoraMs >= it.value())
        return false;
    // Keys are per sender and kind, hence twice the station ceiling; only a new key can be refused
    // here.
    if (it == respostas_.constEnd() && respostas_.size() >= 2 * MaximoEstacoes) {
        // Forget the senders whose interval has passed; still full: no answer.
        respostas_.removeIf(
            [AgoraMs](QHash<QString, qint64>::iterator it) { return AgoraMs - it.value() >= IntervaloResposta; });
        if (respostas_.size() >= 2 * MaximoEstacoes)
            return false;
    }
    respostas_.insert(chave, AgoraMs);
    return true;
}

bool TFiltroEstacoes::Imprimivel(const QString& Texto)
{
    return std::all_of(Texto.begin(), Texto.end(), [](QChar c) { return c.isPrint(); });
}

int TFiltroEstacoes::ContaRecusa(int Motivo, qint64 AgoraMs)
{
    return recusas_[qBound(0, Motivo, NumeroMotivos - 1)].Conta(AgoraMs, 1000);
}
