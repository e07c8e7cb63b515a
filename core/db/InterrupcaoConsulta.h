#pragma once
#include "core/db/SondaServidor.h"

#include <atomic>
#include <mutex>

struct sqlite3;
struct pg_conn;
struct pg_cancel;

// How another thread stops a statement that runs on a connection of its own
// thread: a flag, and while the statement runs the engine's own way in
// (sqlite3_interrupt, or libpq's cancel request to the server). Once stopped
// it stays stopped: a statement tied to it afterwards does not start.
class TInterrupcaoConsulta {
public:
    TInterrupcaoConsulta() = default;
    ~TInterrupcaoConsulta();
    TInterrupcaoConsulta(const TInterrupcaoConsulta&) = delete;
    TInterrupcaoConsulta& operator=(const TInterrupcaoConsulta&) = delete;

    // Any thread; returns at once. SQLite stops at its next step; libpq's
    // cancel request goes to the server from a thread of its own, and only
    // when the server answers (one that does not leaves that thread waiting
    // with it, never the caller: TEsperaServidor ends the statement then).
    // The statement ends with the engine's error soon after.
    void Para();
    bool Parada() const { return parar_; }

    // On the connection's thread, before its statement starts: from then on
    // Para reaches it. False when it was stopped already (nothing may start).
    bool Liga(sqlite3* banco);
    bool Liga(pg_conn* pg);
    // On the connection's thread, once the statement ended.
    void Desliga();

private:
    std::mutex mutex_;
    sqlite3* sqlite_ = nullptr;
    pg_cancel* cancela_ = nullptr;
    TEnderecoServidor servidor_;
    std::atomic<bool> parar_{false};
};
