/*
 * Tests whether the PostgreSQL server behind a connection still answers, using plain sockets
 * rather than libpq's connection logic. De copies host, address and port out of a pg_conn.
 * abreSoquete turns them into a non-blocking socket: Unix-domain for a host starting with '/' or
 * '@', otherwise the first result of getaddrinfo. Responde runs the connect, one request and one
 * reply byte against a single deadline through esperaSoquete, while Soquete closes the descriptor
 * on every return path.
 */
#include "core/db/SondaServidor.h"

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <libpq-fe.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using RelogioSonda = std::chrono::steady_clock;

// A null pointer becomes an empty string, since constructing std::string from null is undefined.
std::string textoDoPG(const char* s)
{
    return s ? std::string(s) : std::string();
}

class Soquete {
public:
    explicit Soquete(int fd) : fd_(fd) {}
    ~Soquete()
    {
        // Also holds the -1 that abreSoquete returns on failure, which must not be closed.
        if (fd_ >= 0)
            ::close(fd_);
    }
    Soquete(const Soquete&) = delete;
    Soquete& operator=(const Soquete&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// Waits for `eventos` on fd until prazo; false when the time ran out or the
// socket failed.
bool esperaSoquete(int fd, short eventos, RelogioSonda::time_point prazo)
{
    for (;;) {
        // The remaining time is recomputed on every pass, so a retry after EINTR never stretches
        // the deadline; under one millisecond left counts as expired.
        const auto resta = std::chrono::duration_cast<std::chrono::milliseconds>(prazo - RelogioSonda::now()).count();
        if (resta <= 0)
            return false;
        pollfd p{fd, eventos, 0};
        const int r = ::poll(&p, 1, int(resta));
        if (r < 0 && errno == EINTR)
            continue;
        // r == 0 is a timeout; an error or hang-up reported without the requested event also gives
        // false.
        return r > 0 && (p.revents & eventos);
    }
}

// A connected socket to the address (connect still under way: the caller
// waits for it to be writable), or -1.
int conectaSoquete(const sockaddr* endereco, socklen_t tamanho, int familia)
{
    // Non-blocking, so connect returns EINPROGRESS instead of blocking past the deadline.
    const int fd = ::socket(familia, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, endereco, tamanho) == 0 || errno == EINPROGRESS)
        return fd;
    ::close(fd);
    return -1;
}

int abreSoquete(const TEnderecoServidor& s)
{
    // Taken only when no reached address is known; an address always goes through getaddrinfo.
    if (s.Endereco.empty() && !s.Host.empty() && (s.Host.front() == '/' || s.Host.front() == '@')) {
        sockaddr_un un{};
        un.sun_family = AF_UNIX;
        // For example, folder /var/run/postgresql and port 5432 give
        // /var/run/postgresql/.s.PGSQL.5432.
        std::string caminho = s.Host + "/.s.PGSQL." + s.Porta;
        if (caminho.size() >= sizeof un.sun_path)
            return -1;
        std::memcpy(un.sun_path, caminho.data(), caminho.size());
        // '@': the abstract namespace, named from the byte after a NUL.
        if (caminho.front() == '@')
            un.sun_path[0] = '\0';
        // The length counts the trailing NUL, which is present because un was zero-initialised and
        // the path is shorter than sun_path.
        const socklen_t tamanho = socklen_t(offsetof(sockaddr_un, sun_path) + caminho.size() + 1);
        return conectaSoquete(reinterpret_cast<const sockaddr*>(&un), tamanho, AF_UNIX);
    }
    addrinfo dica{};
    dica.ai_socktype = SOCK_STREAM;
    // The port must be numeric; with an Endereco the host must be numeric too, so only Host is
    // ever looked up by name.
    dica.ai_flags = AI_NUMERICSERV | (s.Endereco.empty() ? 0 : AI_NUMERICHOST);
    addrinfo* lista = nullptr;
    const std::string& nome = s.Endereco.empty() ? s.Host : s.Endereco;
    if (::getaddrinfo(nome.empty() ? "localhost" : nome.c_str(), s.Porta.c_str(), &dica, &lista) != 0 || !lista)
        return -1;
    // Only the first address in the list is tried.
    const int fd = conectaSoquete(lista->ai_addr, lista->ai_addrlen, lista->ai_family);
    ::freeaddrinfo(lista);
    return fd;
}

} // namespace

TEnderecoServidor TEnderecoServidor::De(const pg_conn* pg)
{
    TEnderecoServidor s;
    // A null connection gives an empty result, which Vazio reports as empty.
    if (!pg)
        return s;
    s.Host = textoDoPG(PQhost(pg));
    s.Endereco = textoDoPG(PQhostaddr(pg));
    s.Porta = textoDoPG(PQport(pg));
    return s;
}

bool TEnderecoServidor::Responde(int LimiteMs) const
{
    if (Vazio())
        return false;
    // One deadline covers the connect, the send and the reply together: with LimiteMs 1000, a slow
    // connect leaves less time for the answer.
    const RelogioSonda::time_point prazo = RelogioSonda::now() + std::chrono::milliseconds(LimiteMs);
    const Soquete soquete(abreSoquete(*this));
    const int fd = soquete.fd();
    if (fd < 0 || !esperaSoquete(fd, POLLOUT, prazo))
        return false;
    int erro = 0;
    socklen_t tamanho = sizeof erro;
    // Once the socket is writable, SO_ERROR tells whether the connect actually succeeded, for
    // example nonzero when it was refused.
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &erro, &tamanho) != 0 || erro != 0)
        return false;
    // The protocol's SSLRequest: length 8, code 1234.5679.
    const unsigned char pedido[8] = {0, 0, 0, 8, 0x04, 0xD2, 0x16, 0x2F};
    if (::send(fd, pedido, sizeof pedido, MSG_NOSIGNAL) != ssize_t(sizeof pedido))
        return false;
    if (!esperaSoquete(fd, POLLIN, prazo))
        return false;
    char resposta = 0;
    // Any single byte counts as an answer; its value is not checked.
    return ::recv(fd, &resposta, 1, 0) == 1;
}
