#pragma once
// Many stations on loopback for the tests of the station link: datagrams
// from any address of 127/8 through one socket (the source address is given
// with each datagram), and what the system dropped on a socket.
#include <QByteArray>
#include <QFile>
#include <QHostAddress>
#include <QList>
#include <QString>
#include <QUdpSocket>
#include <functional>

#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

class EstacoesNoLoopback {
public:
    EstacoesNoLoopback() : fd_(::socket(AF_INET, SOCK_DGRAM, 0)) {}
    ~EstacoesNoLoopback()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    EstacoesNoLoopback(const EstacoesNoLoopback&) = delete;
    EstacoesNoLoopback& operator=(const EstacoesNoLoopback&) = delete;

    // One datagram to 127.0.0.1:Porta, sent from De.
    bool Envia(const QByteArray& Quadro, const QString& De, quint16 Porta)
    {
        sockaddr_in destino{};
        destino.sin_family = AF_INET;
        destino.sin_port = htons(Porta);
        destino.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        iovec dados{const_cast<char*>(Quadro.constData()), size_t(Quadro.size())};
        alignas(cmsghdr) char controle[CMSG_SPACE(sizeof(in_pktinfo))] = {};
        msghdr msg{};
        msg.msg_name = &destino;
        msg.msg_namelen = sizeof destino;
        msg.msg_iov = &dados;
        msg.msg_iovlen = 1;
        msg.msg_control = controle;
        msg.msg_controllen = sizeof controle;
        cmsghdr* c = CMSG_FIRSTHDR(&msg);
        c->cmsg_level = IPPROTO_IP;
        c->cmsg_type = IP_PKTINFO;
        c->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
        in_pktinfo info{};
        info.ipi_spec_dst.s_addr = htonl(QHostAddress(De).toIPv4Address());
        std::memcpy(CMSG_DATA(c), &info, sizeof info);
        return fd_ >= 0 && ::sendmsg(fd_, &msg, 0) == Quadro.size();
    }

private:
    int fd_ = -1;
};

// How many of the datagrams Quadro(i), sent from De(i), a socket with the
// system's default receive buffer holds while nobody reads it (4096 are
// tried).
inline int CabemNoBufferPadrao(EstacoesNoLoopback& Estacoes, const std::function<QByteArray(int)>& Quadro,
                               const std::function<QString(int)>& De)
{
    QUdpSocket padrao;
    if (!padrao.bind(QHostAddress::LocalHost, 0))
        return 0;
    for (int i = 0; i < 4096; ++i)
        Estacoes.Envia(Quadro(i), De(i), padrao.localPort());
    int cabem = 0;
    char dados[2048];
    while (padrao.hasPendingDatagrams() && padrao.readDatagram(dados, sizeof dados) >= 0)
        ++cabem;
    return cabem;
}

// Datagrams the system dropped on a UDP socket of this process because its
// buffer was full (/proc/net/udp); -1 when it cannot be told.
inline qint64 DescartadosNoSistema(qintptr Descritor)
{
    const QString alvo = QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(Descritor));
    // "socket:[inode]"
    const QString inode = alvo.section(QLatin1Char('['), 1).section(QLatin1Char(']'), 0, 0);
    QFile udp(QStringLiteral("/proc/net/udp"));
    if (inode.isEmpty() || !udp.open(QIODevice::ReadOnly))
        return -1;
    // sl local rem st tx:rx tr:when retrnsmt uid timeout inode ref pointer drops
    for (const QByteArray& linha : udp.readAll().split('\n')) {
        const QList<QByteArray> campos = linha.simplified().split(' ');
        if (campos.size() >= 13 && campos[9] == inode.toLatin1())
            return campos[12].toLongLong();
    }
    return -1;
}
