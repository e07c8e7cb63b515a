#pragma once
#include "core/users/Usuario.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <functional>

// One browser's login: the user it belongs to and the token that every
// state-changing form must carry back. The user is its code with its stamp,
// so that a user created later under the same code is never this one.
struct TSessaoWeb {
    int CodigoUsuario = -1;
    QString SeloUsuario;
    QByteArray Csrf;
    qint64 UltimoUso = 0;   // ms of the clock
};

// The web logins, kept on the server and keyed by a random 128-bit token that
// the browser holds in an HttpOnly cookie. A session unused for longer than
// the idle time is gone.
class TSessoesWeb {
public:
    using Relogio = std::function<qint64()>;   // ms
    explicit TSessoesWeb(Relogio Agora = {});

    void DefineOcioMaximo(qint64 Ms) { ocioMaximo_ = Ms; }
    qint64 OcioMaximo() const { return ocioMaximo_; }

    // A new session for the user; answers its token (32 hex digits).
    QByteArray Cria(const TUsuario& Usuario);
    // The live session of a token (its idle time starts again), else nullptr.
    const TSessaoWeb* Localiza(const QByteArray& Token);
    void Encerra(const QByteArray& Token);
    int Quantas() const { return int(sessoes_.size()); }

    // The form token matches the session's, compared in constant time.
    static bool CsrfConfere(const TSessaoWeb& Sessao, const QByteArray& Csrf);

private:
    void removeVencidas(qint64 agora);

    Relogio agora_;
    qint64 ocioMaximo_ = 30 * 60 * 1000;
    QHash<QByteArray, TSessaoWeb> sessoes_;
};

// 16 random bytes from the system's secure source, as 32 hex digits.
QByteArray TokenAleatorio();
