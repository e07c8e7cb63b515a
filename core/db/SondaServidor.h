#pragma once
#include <string>

struct pg_conn;

// Where a PostgreSQL connection reaches its server, and whether the server
// answers there now. A server that stopped answering (hung, or behind a link
// that dropped without a reset) keeps a connection open and lets it wait
// forever; a server that is only busy with a long statement still answers a
// new connection at once.
struct TEnderecoServidor {
    std::string Host;       // a name or a Unix socket's folder
    std::string Endereco;   // the address the connection reached (no name to look up)
    std::string Porta;

    // Of an open connection; empty Porta when it has none. Read on any thread
    // while the connection is not being opened or closed.
    static TEnderecoServidor De(const pg_conn* pg);
    bool Vazio() const { return Porta.empty(); }
    bool operator==(const TEnderecoServidor&) const = default;

    // Opens a connection of its own and asks for the server's first word
    // (the request for an encrypted session, which every server answers
    // before anything is read of a login, and which leaves nothing in its
    // log when the connection then closes). True when a byte came within
    // LimiteMs; false when the server refused, never answered or cannot be
    // reached.
    bool Responde(int LimiteMs) const;
};
