/*
 * Builds and checks the proof that a stop request carries, with libsodium: a key is derived by
 * hashing the shared key text, and a crypto_auth tag is computed over a fixed label, the sender's
 * address and an 8-byte big-endian time stamp. Monta returns the stamp followed by the tag.
 * Verifica rebuilds the same message from the stamp it receives and the address the request came
 * from, so a changed stamp or another address fails. Only then does it test the stamp against the
 * clock tolerance and the caller's last accepted stamp, which it moves on.
 */
#include "PedidoEncerramento.h"

#include <QtEndian>
#include <sodium.h>

namespace PedidoEncerramento {

namespace {

// Hashes the key text's UTF-8 with crypto_generichash to exactly crypto_auth_KEYBYTES bytes, so a
// key phrase of any length gives the key size crypto_auth needs, and both stations derive the same
// key from the same text.
QByteArray chaveMac(const QString& chave)
{
    const QByteArray texto = chave.toUtf8();
    QByteArray k(crypto_auth_KEYBYTES, '\0');
    crypto_generichash(reinterpret_cast<unsigned char*>(k.data()), size_t(k.size()),
                       reinterpret_cast<const unsigned char*>(texto.constData()), size_t(texto.size()), nullptr, 0);
    return k;
}

// The bytes the tag covers are the label, a zero byte, a fixed byte, the origin as Latin-1, a zero
// byte and the 8-byte stamp.
QByteArray mensagem(const QString& origem, const QByteArray& marca)
{
    return QByteArrayLiteral("vek-encerrar") + '\0' + char(4) + origem.toLatin1() + '\0' + marca;
}

} // namespace

QByteArray Monta(const QString& Chave, const QString& Origem, qint64 AgoraMs)
{
    // sodium_init returns 1 when libsodium was already initialised, which passes the < 0 test, so
    // it can be called on every request.
    if (Chave.isEmpty() || sodium_init() < 0)
        return {};
    // The stamp is written high byte first, so AgoraMs 1000 becomes 00 00 00 00 00 00 03 E8.
    QByteArray marca(8, '\0');
    qToBigEndian(quint64(AgoraMs), marca.data());
    const QByteArray m = mensagem(Origem, marca);
    const QByteArray k = chaveMac(Chave);
    QByteArray mac(crypto_auth_BYTES, '\0');
    crypto_auth(reinterpret_cast<unsigned char*>(mac.data()), reinterpret_cast<const unsigned char*>(m.constData()),
                quint64(m.size()), reinterpret_cast<const unsigned char*>(k.constData()));
    // 8 stamp bytes plus crypto_auth_BYTES (32) gives TamanhoDados, 40.
    return marca + mac;
}

Resultado Verifica(const QString& Chave, const QByteArray& Dados, const QString& Origem, qint64 AgoraMs,
                   qint64& UltimoAceito)
{
    if (Chave.isEmpty() || sodium_init() < 0)
        return Resultado::SemChave;
    // Shorter data cannot hold a stamp and a tag; bytes past the first 40 are ignored.
    if (Dados.size() < TamanhoDados)
        return Resultado::SemAssinatura;
    const QByteArray marca = Dados.left(8);
    const QByteArray m = mensagem(Origem, marca);
    const QByteArray k = chaveMac(Chave);
    // The tag is read from the 32 bytes right after the stamp. It is verified before the time
    // tests, so an unsigned stamp never moves UltimoAceito.
    if (crypto_auth_verify(reinterpret_cast<const unsigned char*>(Dados.constData() + 8),
                           reinterpret_cast<const unsigned char*>(m.constData()), quint64(m.size()),
                           reinterpret_cast<const unsigned char*>(k.constData()))
        != 0)
        return Resultado::AssinaturaInvalida;
    const qint64 quando = qint64(qFromBigEndian<quint64>(marca.constData()));
    // With Tolerancia 60000 and AgoraMs 100000, stamps from 40000 through 160000 pass.
    if (quando < AgoraMs - Tolerancia || quando > AgoraMs + Tolerancia)
        return Resultado::ForaDoPrazo;
    // An equal stamp is refused too, so of two requests stamped in the same millisecond only the
    // first is taken.
    if (quando <= UltimoAceito)
        return Resultado::Repetido;
    UltimoAceito = quando;
    return Resultado::Aceito;
}

QString Motivo(Resultado R)
{
    switch (R) {
    case Resultado::Aceito:
        return QStringLiteral("aceito");
    case Resultado::SemChave:
        return QStringLiteral("nenhuma chave de encerramento configurada");
    case Resultado::SemAssinatura:
        return QStringLiteral("pedido sem assinatura");
    case Resultado::AssinaturaInvalida:
        return QStringLiteral("assinatura inválida");
    case Resultado::ForaDoPrazo:
        return QStringLiteral("horário do pedido fora do prazo");
    case Resultado::Repetido:
        return QStringLiteral("pedido repetido");
    }
    return {};
}

} // namespace PedidoEncerramento
