/*
 * Makes a raw pseudo-terminal pair that the test plays as a modem. The code under test opens the
 * path from Caminho, while the test writes bytes into the master side with Escreve and collects
 * everything sent back with Lido.
 */
#pragma once
#include <QByteArray>
#include <QString>
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

// A pseudo-terminal whose far end the test plays by hand (a modem).
class PtyBruto {
public:
    PtyBruto()
    {
        mestre_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        char nome[128] = {};
        // If any step fails, caminho_ stays empty, so an empty Caminho means the pair could not be
        // made.
        if (mestre_ >= 0 && grantpt(mestre_) == 0 && unlockpt(mestre_) == 0 && ptsname_r(mestre_, nome, sizeof nome) == 0) {
            caminho_ = QString::fromLocal8Bit(nome);
            escravo_ = ::open(nome, O_RDWR | O_NOCTTY | O_NONBLOCK);
            termios t{};
            if (escravo_ >= 0 && tcgetattr(escravo_, &t) == 0) {
                // Raw mode on the slave side passes every byte unchanged, with no echo or line
                // editing.
                cfmakeraw(&t);
                tcsetattr(escravo_, TCSANOW, &t);
            }
        }
    }
    ~PtyBruto()
    {
        if (escravo_ >= 0)
            ::close(escravo_);
        if (mestre_ >= 0)
            ::close(mestre_);
    }
    QString Caminho() const { return caminho_; }
    void Escreve(const QByteArray& b) { [[maybe_unused]] auto n = ::write(mestre_, b.constData(), size_t(b.size())); }
    // Everything the other side wrote so far (accumulated).
    QByteArray Lido()
    {
        char buffer[4096];
        ssize_t n;
        // The master is non-blocking, so the loop stops as soon as no bytes are waiting instead of
        // blocking the test.
        while ((n = ::read(mestre_, buffer, sizeof buffer)) > 0)
            lido_.append(buffer, n);
        return lido_;
    }

private:
    int mestre_ = -1;
    int escravo_ = -1;
    QString caminho_;
    QByteArray lido_;
};
