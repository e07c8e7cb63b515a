/*
 * Counts datagrams in one-second windows. Aceita takes up to PorSegundo per window and counts the
 * rest, which DescartadosARegistrar hands over at most once a second.
 */
#include "CotaRecepcao.h"

bool TCotaRecepcao::Aceita(qint64 AgoraMs)
{
    // A clock that goes back also starts a new window.
    if (inicioSegundo_ < 0 || AgoraMs - inicioSegundo_ >= 1000 || AgoraMs < inicioSegundo_) {
        inicioSegundo_ = AgoraMs;
        aceitos_ = 0;
    }
    if (aceitos_ < PorSegundo) {
        ++aceitos_;
        return true;
    }
    ++descartados_;
    ++total_;
    return false;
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
