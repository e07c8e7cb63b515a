/*
 * Turns SIGTERM and SIGHUP into the Qt signal Encerrar through a nonblocking socket pair: the
 * handler writes the signal number into one end, and a socket notifier on the other end reads it
 * back in the event loop, where any code may run.
 */
#include "SinaisEncerramento.h"

#include <QSocketNotifier>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

// Static so the plain-function handler can reach it; -1 marks no pair.
int TSinaisEncerramento::fds_[2] = {-1, -1};

namespace {
struct sigaction anteriorTerm;
struct sigaction anteriorHup;
}

TSinaisEncerramento::TSinaisEncerramento(QObject* parent) : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds_) != 0)
        return;
    ::fcntl(fds_[0], F_SETFL, O_NONBLOCK);
    ::fcntl(fds_[1], F_SETFL, O_NONBLOCK);
    notificador_ = new QSocketNotifier(fds_[1], QSocketNotifier::Read, this);
    connect(notificador_, &QSocketNotifier::activated, this, [this] {
        unsigned char s = 0;
        bool recebeu = false;
        // Drains every waiting byte, so signals arriving together emit Encerrar once, with sinal_
        // keeping the last.
        while (::read(fds_[1], &s, 1) == 1) {
            sinal_ = s;
            recebeu = true;
        }
        if (recebeu)
            emit Encerrar();
    });
    struct sigaction acao = {};
    acao.sa_handler = &TSinaisEncerramento::trata;
    sigemptyset(&acao.sa_mask);
    acao.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &acao, &anteriorTerm);
    ::sigaction(SIGHUP, &acao, &anteriorHup);
}

TSinaisEncerramento::~TSinaisEncerramento()
{
    // A failed socketpair installed no handlers, so there is nothing to restore.
    if (fds_[0] < 0)
        return;
    ::sigaction(SIGTERM, &anteriorTerm, nullptr);
    ::sigaction(SIGHUP, &anteriorHup, nullptr);
    ::close(fds_[0]);
    ::close(fds_[1]);
    fds_[0] = fds_[1] = -1;
}

void TSinaisEncerramento::trata(int sinal)
{
    // Only what is safe inside a signal handler.
    const unsigned char s = static_cast<unsigned char>(sinal);
    if (fds_[0] >= 0)
        [[maybe_unused]] const ssize_t n = ::write(fds_[0], &s, 1);
}
