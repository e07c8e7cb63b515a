/*
 * Gives the simulated PBX a serial line through a pseudo-terminal: the constructor opens the
 * master side, makes the slave raw and watches the master with two notifiers. Reads go either to
 * the modem dialogue in TrataModem or straight to Alimenta as frames. Escreve queues bytes in
 * pendente_ and EscrevePendente writes what the master takes, turning the write notifier on only
 * while bytes remain.
 */
#include "CanalPty.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

TCanalPty::TCanalPty(TSimuladorPabx& simulador, QObject* parent) : TCanalSimulador(simulador, 0xFA, parent)
{
    // Non-blocking, so reads and writes return EAGAIN instead of stalling the event loop.
    mestre_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    char nome[128] = {};
    if (mestre_ < 0 || grantpt(mestre_) != 0 || unlockpt(mestre_) != 0 || ptsname_r(mestre_, nome, sizeof nome) != 0) {
        // The message is taken before close can change errno.
        const std::string erro = std::strerror(errno);
        if (mestre_ >= 0)
            ::close(mestre_);
        throw std::runtime_error("pseudo-terminal: " + erro);
    }
    caminho_ = QString::fromLocal8Bit(nome);
    escravo_ = ::open(nome, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (escravo_ >= 0) {
        // Raw bytes both ways, no echo: what a serial line carries.
        termios t{};
        if (tcgetattr(escravo_, &t) == 0) {
            cfmakeraw(&t);
            // Terminal settings belong to the pair, so setting them on the slave makes the bytes
            // raw both ways.
            tcsetattr(escravo_, TCSANOW, &t);
        }
    }
    leitura_ = std::make_unique<QSocketNotifier>(mestre_, QSocketNotifier::Read);
    connect(leitura_.get(), &QSocketNotifier::activated, this, &TCanalPty::Le);
    escrita_ = std::make_unique<QSocketNotifier>(mestre_, QSocketNotifier::Write);
    // A writable descriptor would fire all the time; the notifier waits until bytes are left over.
    escrita_->setEnabled(false);
    connect(escrita_.get(), &QSocketNotifier::activated, this, &TCanalPty::EscrevePendente);
}

TCanalPty::~TCanalPty()
{
    // The notifiers go before the descriptor they watch is closed.
    leitura_.reset();
    escrita_.reset();
    if (escravo_ >= 0)
        ::close(escravo_);
    if (mestre_ >= 0)
        ::close(mestre_);
}

void TCanalPty::Le()
{
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(mestre_, buffer, sizeof buffer);
        if (n > 0) {
            // Once the dial line connects, TrataModem feeds the rest of the same read as frames
            // byte by byte.
            if (Modem && !ModemConectado)
                TrataModem(QByteArrayView(buffer, n));
            else
                Alimenta(QByteArrayView(buffer, n), false);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break;   // EAGAIN: all read; EIO: no one on the other side
    }
}

void TCanalPty::TrataModem(QByteArrayView Dados)
{
    for (char c : Dados) {
        if (ModemConectado) {
            Alimenta(QByteArrayView(&c, 1), false);
            continue;
        }
        // Lines end at '\r'; a following '\n' starts the next line and is trimmed off. "ATZ\r"
        // gets OK, "ATDT123\r" gets CONNECT 9600, a lone '\r' is logged but not answered.
        if (c != '\r') {
            linhaModem_.append(c);
            continue;
        }
        const QString linha = QString::fromLatin1(linhaModem_).trimmed();
        linhaModem_.clear();
        LinhasModem.append(linha);
        if (linha.startsWith(QLatin1String("ATD"), Qt::CaseInsensitive)) {
            Escreve("\r\nCONNECT 9600\r\n");
            ModemConectado = true;
        } else if (!linha.isEmpty()) {
            Escreve("\r\nOK\r\n");
        }
    }
}

void TCanalPty::Escreve(const QByteArray& Bytes)
{
    // Bytes are appended before writing so they keep their order behind any backlog.
    pendente_.append(Bytes);
    EscrevePendente();
}

void TCanalPty::EscrevePendente()
{
    while (!pendente_.isEmpty()) {
        const ssize_t n = ::write(mestre_, pendente_.constData(), size_t(pendente_.size()));
        if (n > 0) {
            // A partial write removes only what was taken; the rest waits for the write notifier.
            pendente_.remove(0, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break;
    }
    escrita_->setEnabled(!pendente_.isEmpty());
}
