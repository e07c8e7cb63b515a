#pragma once
#include <QString>
#include <atomic>
#include <chrono>

class QSqlDriver;
struct pg_conn;

// Why a statement ended when its server stopped answering.
inline const QString MsgServidorMudo =
    QStringLiteral("O servidor do banco de dados parou de responder: a conexão com ele foi encerrada.");

// While it lives, its thread waits for a PostgreSQL server on one connection
// (a statement, its rows, the end of a statement). A wait that lasts
// EsperaAntesSondaMs has the server asked whether it still answers (on a
// connection of its own, TEnderecoServidor::Responde within SondaMs), and
// again every IntervaloSondasMs while it lasts. When the server does not
// answer, the connection is shut down under the waiting call, which returns
// at once with an error, and the connection counts as lost (BancoAberto is
// false: TReconexaoBanco opens it again once the server answers). A long
// statement of a server that answers is never cut. Nothing happens on SQLite.
// Scopes may nest; each is told apart.
class TEsperaServidor {
public:
    static constexpr int EsperaAntesSondaMs = 500;
    static constexpr int SondaMs = 1000;
    static constexpr int IntervaloSondasMs = 1000;
    // How often the watch looks at the waits.
    static constexpr int VoltaMs = 100;
    // The longest the server's silence holds a waiting thread.
    static constexpr int EsperaMaximaMs = EsperaAntesSondaMs + VoltaMs + SondaMs;

    // Of an open connection of Qt's driver (none: nothing is watched).
    explicit TEsperaServidor(const QSqlDriver* driver);
    explicit TEsperaServidor(pg_conn* pg);
    ~TEsperaServidor();
    TEsperaServidor(const TEsperaServidor&) = delete;
    TEsperaServidor& operator=(const TEsperaServidor&) = delete;

    // The connection was shut down because its server stopped answering.
    bool Cortada() const { return cortada_; }

private:
    friend class TVigiaServidor;
    pg_conn* pg_ = nullptr;
    // Kept by the watch, under its lock.
    std::chrono::steady_clock::time_point inicio_;
    std::chrono::steady_clock::time_point proxima_;
    std::atomic<bool> cortada_{false};
};

// The connection of Qt's driver when it is an open PostgreSQL one; nullptr
// otherwise. On the connection's thread.
pg_conn* HandlePostgreSQL(const QSqlDriver* driver);
