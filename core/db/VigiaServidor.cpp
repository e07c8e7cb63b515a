#include "core/db/VigiaServidor.h"
#include "core/db/SondaServidor.h"

#include <QSqlDriver>
#include <QVariant>
#include <algorithm>
#include <condition_variable>
#include <libpq-fe.h>
#include <mutex>
#include <sys/socket.h>
#include <thread>
#include <vector>

// The thread that looks at every wait for a server and shuts down the
// connections of a server that stopped answering.
class TVigiaServidor {
public:
    static TVigiaServidor& Unica()
    {
        // Never destroyed: a statement may run while the program's statics go.
        static TVigiaServidor* vigia = new TVigiaServidor;
        return *vigia;
    }

    void Registra(TEsperaServidor* e)
    {
        std::lock_guard trava(mutex_);
        e->inicio_ = std::chrono::steady_clock::now();
        e->proxima_ = e->inicio_ + std::chrono::milliseconds(TEsperaServidor::EsperaAntesSondaMs);
        esperas_.push_back(e);
        if (!thread_.joinable())
            thread_ = std::thread([this] { laco(); });
        // Asleep with nothing to watch: woken. Otherwise it looks at the next turn.
        if (adormecida_)
            sinal_.notify_one();
    }

    void Retira(TEsperaServidor* e)
    {
        std::lock_guard trava(mutex_);
        const auto it = std::find(esperas_.begin(), esperas_.end(), e);
        if (it != esperas_.end())
            esperas_.erase(it);
    }

private:
    TVigiaServidor() = default;

    // The first wait that is due for a look at its server.
    TEsperaServidor* devida(std::chrono::steady_clock::time_point agora) const
    {
        for (TEsperaServidor* e : esperas_)
            if (!e->cortada_ && e->proxima_ <= agora)
                return e;
        return nullptr;
    }

    [[noreturn]] void laco()
    {
        std::unique_lock trava(mutex_);
        for (;;) {
            if (esperas_.empty()) {
                adormecida_ = true;
                sinal_.wait(trava, [this] { return !esperas_.empty(); });
                adormecida_ = false;
            }
            TEsperaServidor* e = devida(std::chrono::steady_clock::now());
            if (!e) {
                sinal_.wait_for(trava, std::chrono::milliseconds(TEsperaServidor::VoltaMs));
                continue;
            }
            // Read while the wait holds its connection (it cannot close under the lock).
            const TEnderecoServidor servidor = TEnderecoServidor::De(e->pg_);
            const std::chrono::steady_clock::time_point sonda = std::chrono::steady_clock::now();
            trava.unlock();
            const bool responde = servidor.Responde(TEsperaServidor::SondaMs);
            trava.lock();
            // Every wait on that server that began before the question was
            // asked: the answer (or the silence) is about all of them.
            for (TEsperaServidor* w : esperas_) {
                if (w->cortada_ || w->inicio_ > sonda || !(TEnderecoServidor::De(w->pg_) == servidor))
                    continue;
                if (responde) {
                    w->proxima_ = sonda + std::chrono::milliseconds(TEsperaServidor::IntervaloSondasMs);
                } else {
                    // The call blocked on it returns with an error, and the
                    // connection is bad from then on; the descriptor stays
                    // the connection's, closed by its owner.
                    ::shutdown(PQsocket(w->pg_), SHUT_RDWR);
                    w->cortada_ = true;
                }
            }
        }
    }

    std::mutex mutex_;
    std::condition_variable sinal_;
    std::vector<TEsperaServidor*> esperas_;
    std::thread thread_;
    bool adormecida_ = false;
};

pg_conn* HandlePostgreSQL(const QSqlDriver* driver)
{
    if (!driver || driver->dbmsType() != QSqlDriver::PostgreSQL)
        return nullptr;
    const QVariant h = driver->handle();
    // Qt names the type after libpq's struct.
    if (!h.isValid() || (qstrcmp(h.typeName(), "PGconn*") != 0 && qstrcmp(h.typeName(), "pg_conn*") != 0))
        return nullptr;
    return *static_cast<PGconn* const*>(h.constData());
}

TEsperaServidor::TEsperaServidor(const QSqlDriver* driver) : TEsperaServidor(HandlePostgreSQL(driver)) {}

TEsperaServidor::TEsperaServidor(pg_conn* pg) : pg_(pg)
{
    if (pg_ && PQsocket(pg_) >= 0)
        TVigiaServidor::Unica().Registra(this);
    else
        pg_ = nullptr;
}

TEsperaServidor::~TEsperaServidor()
{
    if (pg_)
        TVigiaServidor::Unica().Retira(this);
}
