#pragma once
#include <QByteArray>
#include <QtGlobal>

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

// A connection from 127.0.1.N to a loopback port, begun without waiting for
// its handshake (a flood's handshakes pile up in the server's backlog): its
// descriptor, or -1 when it could not begin.
inline int ConectaSemEsperaDe(int N, quint16 Porta)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    sockaddr_in de{};
    de.sin_family = AF_INET;
    de.sin_addr.s_addr = htonl(0x7F000100u + quint32(N));
    sockaddr_in para{};
    para.sin_family = AF_INET;
    para.sin_port = htons(Porta);
    para.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&de), sizeof de) != 0
        || (::connect(fd, reinterpret_cast<const sockaddr*>(&para), sizeof para) != 0 && errno != EINPROGRESS)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A blocking connection to a loopback port, made while the server's event
// loop does not run (the system completes it): its descriptor, or -1 when
// refused.
inline int ConectaSemLaco(quint16 Porta)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(Porta);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0)
        return fd;
    if (fd >= 0)
        ::close(fd);
    return -1;
}

// One request on a blocking connection of its own, sent as soon as it is
// connected: the answer, or what came before the connection ended or 10 s
// passed without a byte (for a client on a thread of its own).
inline QByteArray PedeBloqueando(quint16 Porta, const QByteArray& Pedido)
{
    const int fd = ConectaSemLaco(Porta);
    if (fd < 0)
        return {};
    timeval limite{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limite, sizeof limite);
    (void)::send(fd, Pedido.constData(), size_t(Pedido.size()), MSG_NOSIGNAL);
    QByteArray r;
    char buf[4096];
    for (ssize_t n; (n = ::recv(fd, buf, sizeof buf, 0)) > 0;)
        r.append(buf, qsizetype(n));
    ::close(fd);
    return r;
}
