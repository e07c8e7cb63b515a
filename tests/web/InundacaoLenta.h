#pragma once
// Slow clients over loopback, from a thread of their own: each connection
// sends the start of a request and then one header line now and then, never
// ending it, and comes straight back when the server closes it. The
// addresses are 127.0.1.1 on (one per Enderecos), or 127.0.0.1 alone.
#include "ConexaoSemEspera.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <poll.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <thread>
#include <vector>

class InundacaoLenta {
public:
    // Enderecos 0: every connection from 127.0.0.1.
    InundacaoLenta(quint16 Porta, int Conexoes, int Enderecos, int MsEntreLinhas = 1000)
        : porta_(Porta), enderecos_(Enderecos), msLinha_(MsEntreLinhas), conexoes_(size_t(Conexoes))
    {
        fio_ = std::thread([this] { roda(); });
    }
    ~InundacaoLenta()
    {
        fim_ = true;
        fio_.join();
        for (const Conexao& c : conexoes_)
            if (c.fd >= 0)
                ::close(c.fd);
    }
    InundacaoLenta(const InundacaoLenta&) = delete;
    InundacaoLenta& operator=(const InundacaoLenta&) = delete;

    // Connections the server closed (each came back at once).
    int Fechadas() const { return fechadas_; }
    // Connections that are connected now.
    int Conectadas() const { return conectadas_; }

private:
    struct Conexao {
        int fd = -1;
        bool conectada = false;
        std::chrono::steady_clock::time_point proxima;
    };
    int abre(size_t i)
    {
        if (enderecos_ > 0)
            return ConectaSemEsperaDe(1 + int(i % size_t(enderecos_)), porta_);
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in para{};
        para.sin_family = AF_INET;
        para.sin_port = htons(porta_);
        para.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (fd >= 0 && (::connect(fd, reinterpret_cast<const sockaddr*>(&para), sizeof para) == 0 || errno == EINPROGRESS))
            return fd;
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    void envia(Conexao& c, const char* texto)
    {
        (void)::send(c.fd, texto, strlen(texto), MSG_NOSIGNAL);
    }
    void volta(size_t i)
    {
        Conexao& c = conexoes_[i];
        if (c.fd >= 0)
            ::close(c.fd);
        if (c.conectada)
            --conectadas_;
        c = Conexao{abre(i), false, {}};
    }
    void roda()
    {
        // The clients' own work is no part of the server's: it gives way.
        ::setpriority(PRIO_PROCESS, pid_t(::syscall(SYS_gettid)), 10);
        for (size_t i = 0; i < conexoes_.size() && !fim_; ++i)
            conexoes_[i].fd = abre(i);
        std::vector<pollfd> fds(conexoes_.size());
        while (!fim_) {
            const auto agora = std::chrono::steady_clock::now();
            for (size_t i = 0; i < conexoes_.size(); ++i) {
                Conexao& c = conexoes_[i];
                if (c.fd < 0)
                    volta(i);
                if (c.conectada && agora >= c.proxima) {
                    envia(c, "X-Lenta: 1\r\n");
                    c.proxima = agora + std::chrono::milliseconds(msLinha_);
                }
                fds[i] = pollfd{c.fd, short(c.conectada ? POLLIN : POLLOUT), 0};
            }
            if (::poll(fds.data(), fds.size(), 10) <= 0)
                continue;
            for (size_t i = 0; i < conexoes_.size(); ++i) {
                Conexao& c = conexoes_[i];
                if (fds[i].revents == 0 || fds[i].fd != c.fd)
                    continue;
                if (!c.conectada) {
                    int erro = 0;
                    socklen_t n = sizeof erro;
                    ::getsockopt(c.fd, SOL_SOCKET, SO_ERROR, &erro, &n);
                    if (erro != 0 || (fds[i].revents & (POLLERR | POLLHUP))) {
                        volta(i);
                        continue;
                    }
                    c.conectada = true;
                    ++conectadas_;
                    // Spread over the period, so that the lines do not come in step.
                    c.proxima = agora + std::chrono::milliseconds(msLinha_ * int(i % 16) / 16);
                    envia(c, "GET /index.htm HTTP/1.1\r\nHost: x\r\n");
                    continue;
                }
                char buf[1024];
                const ssize_t r = ::recv(c.fd, buf, sizeof buf, MSG_DONTWAIT);
                if (r == 0 || (r < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
                    ++fechadas_;
                    volta(i);
                }
            }
        }
    }

    const quint16 porta_;
    const int enderecos_;
    const int msLinha_;
    std::vector<Conexao> conexoes_;
    std::atomic<bool> fim_ = false;
    std::atomic<int> fechadas_ = 0;
    std::atomic<int> conectadas_ = 0;
    std::thread fio_;
};
