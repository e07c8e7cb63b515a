#include "web/VerificadorSenhasWeb.h"
#include "core/users/Senha.h"
#include "web/SessoesWeb.h"

#include <QMetaObject>
#include <QPointer>

const QString& HashFicticioWeb()
{
    // A random password nobody knows: no text can match it.
    static const QString hash = CriptografaSenha(QString::fromLatin1(TokenAleatorio()));
    return hash;
}

bool ConfereSenhaWeb(const QString& senha, const QString& hash)
{
    if (!hash.startsWith(QLatin1String("$argon2"))) {
        ValidaSenha(senha, HashFicticioWeb());
        return !hash.isEmpty() && ValidaSenha(senha, hash);
    }
    return ValidaSenha(senha, hash);
}

TVerificadorSenhasWeb::TVerificadorSenhasWeb(int threads, int maximo, QObject* parent)
    : QObject(parent), maximo_(maximo)
{
    pool_.setMaxThreadCount(qMax(1, threads));
}

TVerificadorSenhasWeb::~TVerificadorSenhasWeb()
{
    pool_.clear();
    pool_.waitForDone();
}

bool TVerificadorSenhasWeb::Verifica(const QString& senha, const QString& hash, QObject* contexto,
                                     std::function<void(bool)> fim)
{
    if (pendentes_.fetch_add(1) >= maximo_) {
        --pendentes_;
        return false;
    }
    QPointer<QObject> destino(contexto);
    pool_.start([this, senha, hash, destino, fim = std::move(fim)]() mutable {
        bool ok = false;
        try {
            ok = ConfereSenhaWeb(senha, hash);
        } catch (...) {
        }
        --pendentes_;
        // The answer goes back to this object's thread (it outlives its
        // workers), where the context is looked at: dropped when it is gone.
        QMetaObject::invokeMethod(
            this, [fim = std::move(fim), destino = std::move(destino), ok] {
                if (destino)
                    fim(ok);
            },
            Qt::QueuedConnection);
    });
    return true;
}
