#include "core/db/InterrupcaoConsulta.h"
#include "core/db/VigiaServidor.h"

#include <libpq-fe.h>
#include <sqlite3.h>
#include <thread>

TInterrupcaoConsulta::~TInterrupcaoConsulta()
{
    Desliga();
}

void TInterrupcaoConsulta::Para()
{
    std::lock_guard trava(mutex_);
    parar_ = true;
    if (sqlite_)
        sqlite3_interrupt(sqlite_);
    if (cancela_) {
        // libpq's request waits for the server to take it, without a limit.
        std::thread([cancela = cancela_, servidor = servidor_] {
            if (servidor.Responde(TEsperaServidor::SondaMs)) {
                char erro[256];
                // A request that fails leaves the statement to its own end:
                // nothing more can be done from here.
                PQcancel(cancela, erro, int(sizeof erro));
            }
            PQfreeCancel(cancela);
        }).detach();
        cancela_ = nullptr;
    }
}

bool TInterrupcaoConsulta::Liga(sqlite3* banco)
{
    std::lock_guard trava(mutex_);
    if (parar_)
        return false;
    sqlite_ = banco;
    // An interrupt that comes before the statement runs is forgotten by the
    // engine: the flag is read again between its steps.
    sqlite3_progress_handler(
        banco, 1, [](void* p) { return int(static_cast<TInterrupcaoConsulta*>(p)->Parada()); }, this);
    return true;
}

bool TInterrupcaoConsulta::Liga(pg_conn* pg)
{
    std::lock_guard trava(mutex_);
    if (parar_)
        return false;
    cancela_ = PQgetCancel(pg);
    servidor_ = TEnderecoServidor::De(pg);
    return true;
}

void TInterrupcaoConsulta::Desliga()
{
    std::lock_guard trava(mutex_);
    if (sqlite_)
        sqlite3_progress_handler(sqlite_, 0, nullptr, nullptr);
    sqlite_ = nullptr;
    if (cancela_)
        PQfreeCancel(cancela_);
    cancela_ = nullptr;
}
