/*
 * Sorts each incoming datagram using counts kept for the current one-second window: every sender
 * draws on its own share, and only senders not known also draw on the shared one. Drops are
 * tallied for a trace reported at most once a second.
 */
#include "CotaRecepcao.h"

TCotaRecepcao::Vez TCotaRecepcao::descarta()
{
    ++descartados_;
    ++total_;
    return Vez::Descarta;
}

TCotaRecepcao::Vez TCotaRecepcao::Aceita(qint64 AgoraMs, quint32 Remetente, const std::function<bool()>& Conhecido)
{
    // A first call, a full second elapsed or a clock set back restarts the window; e.g. started at
    // 5000, a call at 6000 starts afresh.
    if (inicioSegundo_ < 0 || AgoraMs - inicioSegundo_ >= 1000 || AgoraMs < inicioSegundo_) {
        inicioSegundo_ = AgoraMs;
        aceitos_ = 0;
        remetentes_.clear();
    }
    bool conhecido = false;
    auto it = remetentes_.find(Remetente);
    if (it == remetentes_.end() && remetentes_.size() < MaximoRemetentes)
        it = remetentes_.insert(Remetente, {0, Conhecido && Conhecido(), geracao_});
    if (it != remetentes_.end()) {
        if (it->Quantos >= PorRemetente)
            return descarta();
        ++it->Quantos;
        // Re-asked only once EsqueceConhecidos has moved the generation.
        if (it->Geracao != geracao_) {
            it->Conhecido = Conhecido && Conhecido();
            it->Geracao = geracao_;
        }
        conhecido = it->Conhecido;
    } else {
        // Past the senders kept this second: asked each time, never kept.
        conhecido = Conhecido && Conhecido();
    }
    if (conhecido)
        return Vez::Conhecido;
    if (aceitos_ >= PorSegundo)
        return descarta();
    ++aceitos_;
    return Vez::Depois;
}

int TCotaRecepcao::DescartadosARegistrar(qint64 AgoraMs)
{
    if (descartados_ == 0 || (ultimoRegistro_ >= 0 && AgoraMs - ultimoRegistro_ < 1000 && AgoraMs >= ultimoRegistro_))
        return 0;
    ultimoRegistro_ = AgoraMs;
    const int n = descartados_;
    descartados_ = 0;
    return n;
}
