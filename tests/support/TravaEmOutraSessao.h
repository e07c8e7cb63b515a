#pragma once
// Another session of the same database (another station's upgrade, a
// maintenance by hand) that takes a lock and keeps it: on a thread and a
// connection of its own, so that the test's thread may block on the lock.
//
//   TravaEmOutraSessao outra(pasta, config, {"BEGIN", "LOCK TABLE USUARIOS IN ACCESS EXCLUSIVE MODE"});
//   ASSERT_TRUE(outra.Travada()) << outra.Erro().toStdString();
//   ...what must not wait for it...
//   EXPECT_FALSE(outra.Liberada());
//   outra.Libera();
//
// Its destructor releases the lock and waits for the thread.
// The lock ends when Libera is called, or LimiteMs after it was taken (so
// that a program that waits for it does not wait for ever), with a rollback.
// Enquanto, when given, runs on that thread while the lock is held: once
// another session of PostgreSQL waits for it, or once Libera is called, or
// LimiteMs have passed, whichever comes first.
#include "core/db/BancoDados.h"
#include "core/db/XQuery.h"
#include "platform/VekError.h"

#include <QString>
#include <QStringList>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class TravaEmOutraSessao {
public:
    TravaEmOutraSessao(const QString& Pasta, const ConfigBanco& Config, const QStringList& Comandos,
                       std::function<void()> Enquanto = {}, int LimiteMs = 30000)
        : thread_([=, this] { executa(Pasta, Config, Comandos, Enquanto, LimiteMs); })
    {
    }
    ~TravaEmOutraSessao()
    {
        Libera();
        thread_.join();
    }
    TravaEmOutraSessao(const TravaEmOutraSessao&) = delete;
    TravaEmOutraSessao& operator=(const TravaEmOutraSessao&) = delete;

    // Waits until the lock is taken; false when it could not be (see Erro).
    bool Travada()
    {
        std::unique_lock l(m_);
        cv_.wait(l, [this] { return pronta_; });
        return travada_;
    }
    // Whether the lock has ended (or is ending now).
    bool Liberada() { return le(liberada_); }
    void Libera()
    {
        {
            std::lock_guard l(m_);
            libera_ = true;
        }
        cv_.notify_all();
    }
    // Whether the lock has ended and Enquanto has run (a test that needs the
    // event loop meanwhile waits on it with EsperaQue).
    bool Terminada() { return le(terminada_); }
    QString Erro() { return le(erro_); }

private:
    void executa(const QString& pasta, const ConfigBanco& config, const QStringList& comandos,
                 const std::function<void()>& enquanto, int limiteMs)
    {
        const QString conexao = QStringLiteral("vek_trava_outra_sessao");
        const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(limiteMs);
        bool travou = false;
        try {
            AbreBanco(pasta, config, conexao);
            for (const QString& c : comandos)
                TXQuery(c, conexao).exec();
            travou = true;
        } catch (const VekError& e) {
            std::lock_guard l(m_);
            erro_ = e.message();
        }
        {
            std::lock_guard l(m_);
            travada_ = travou;
            pronta_ = true;
        }
        cv_.notify_all();
        if (travou && enquanto) {
            while (!le(libera_) && std::chrono::steady_clock::now() < limite && !aguardam(config, conexao))
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            enquanto();
        }
        {
            std::unique_lock l(m_);
            cv_.wait_until(l, limite, [this] { return libera_; });
            liberada_ = true;
        }
        try {
            if (travou)
                TXQuery(QStringLiteral("ROLLBACK"), conexao).exec();
        } catch (const VekError&) {
        }
        FechaBanco(conexao);
        {
            std::lock_guard l(m_);
            terminada_ = true;
        }
        cv_.notify_all();
    }
    template <class T>
    T le(const T& Campo)
    {
        std::lock_guard l(m_);
        return Campo;
    }
    // Whether another session waits for a lock this one holds.
    static bool aguardam(const ConfigBanco& config, const QString& conexao)
    {
        if (config.Motor != MotorBanco::PostgreSQL)
            return false;
        try {
            TXQuery q(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pg_backend_pid() = ANY(pg_blocking_pids(pid))"),
                      conexao);
            q.open();
            return q.field(0).asInteger() > 0;
        } catch (const VekError&) {
            return false;
        }
    }

    std::mutex m_;
    std::condition_variable cv_;
    bool pronta_ = false;
    bool travada_ = false;
    bool libera_ = false;
    bool liberada_ = false;
    bool terminada_ = false;
    QString erro_;
    std::thread thread_;   // last: starts once the members above are there
};
