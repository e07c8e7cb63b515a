#pragma once
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <atomic>
#include <functional>

// The web logins' password checks (Argon2id, a fraction of a second each) on
// worker threads, so that the window and the other browsers never wait on
// them. At most a fixed number wait or run at once; beyond it a check is
// refused, and the login answered "busy".
class TVerificadorSenhasWeb : public QObject {
    Q_OBJECT
public:
    explicit TVerificadorSenhasWeb(int Threads = 2, int Maximo = 16, QObject* parent = nullptr);
    ~TVerificadorSenhasWeb() override;

    // Checks Senha against the stored form Hash on a worker; Fim(ok) runs
    // later on this object's thread, unless Contexto (of that thread) is gone. False, and Fim
    // never called, when the queue is full.
    bool Verifica(const QString& Senha, const QString& Hash, QObject* Contexto, std::function<void(bool)> Fim);
    int Pendentes() const { return pendentes_; }
    void DefineMaximo(int N) { maximo_ = N; }

private:
    QThreadPool pool_;
    int maximo_;
    std::atomic<int> pendentes_{0};
};

// The web login's password check: an unknown login (no stored hash) or an old
// scrambled form is checked against a fixed hash of the same cost too, so
// that the time taken does not tell which logins exist.
bool ConfereSenhaWeb(const QString& Senha, const QString& Hash);
// The fixed hash of an unknown login: made once, with today's settings.
const QString& HashFicticioWeb();
