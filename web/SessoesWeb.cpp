/*
 * Keeps the web logins in a hash from random token to session, with a millisecond clock that can
 * be injected so tests can move time. Cria prunes every idle session before adding one. Localiza
 * drops only the idle session it is asked for and otherwise renews its last use. Each session also
 * holds its own random CSRF token, separate from the cookie token.
 */
#include "web/SessoesWeb.h"

#include <QDateTime>
#include <QRandomGenerator>

namespace {

qint64 relogioSistema()
{
    return QDateTime::currentMSecsSinceEpoch();
}

} // namespace

QByteArray TokenAleatorio()
{
    quint32 bytes[4];
    QRandomGenerator::system()->fillRange(bytes);
    return QByteArray(reinterpret_cast<const char*>(bytes), sizeof bytes).toHex();
}

// An empty clock falls back to the system's milliseconds since the epoch.
TSessoesWeb::TSessoesWeb(Relogio agora) : agora_(agora ? std::move(agora) : Relogio(relogioSistema)) {}

QByteArray TSessoesWeb::Cria(const TUsuario& usuario)
{
    const qint64 agora = agora_();
    removeVencidas(agora);
    QByteArray token;
    // Repeats until the token is new, so an existing session is never overwritten by insert.
    do {
        token = TokenAleatorio();
    } while (sessoes_.contains(token));
    sessoes_.insert(token, TSessaoWeb{usuario.Codigo, usuario.Selo, TokenAleatorio(), agora});
    return token;
}

const TSessaoWeb* TSessoesWeb::Localiza(const QByteArray& token)
{
    auto it = sessoes_.find(token);
    if (it == sessoes_.end())
        return nullptr;
    const qint64 agora = agora_();
    // Strictly greater: with the 30-minute default, a session idle for exactly 1800000 ms is still
    // live and gets renewed.
    if (agora - it->UltimoUso > ocioMaximo_) {
        sessoes_.erase(it);
        return nullptr;
    }
    it->UltimoUso = agora;
    return &it.value();
}

void TSessoesWeb::Encerra(const QByteArray& token)
{
    sessoes_.remove(token);
}

void TSessoesWeb::removeVencidas(qint64 agora)
{
    sessoes_.removeIf([this, agora](const auto& it) { return agora - it.value().UltimoUso > ocioMaximo_; });
}

bool TSessoesWeb::CsrfConfere(const TSessaoWeb& sessao, const QByteArray& csrf)
{
    // An empty session token or a length mismatch fails at once; otherwise every byte is XORed and
    // ORed in with no early exit, so the time taken does not depend on where the first difference
    // lies.
    if (sessao.Csrf.isEmpty() || csrf.size() != sessao.Csrf.size())
        return false;
    unsigned diferenca = 0;
    for (qsizetype i = 0; i < csrf.size(); ++i)
        diferenca |= unsigned(static_cast<unsigned char>(csrf[i]) ^ static_cast<unsigned char>(sessao.Csrf[i]));
    return diferenca == 0;
}
