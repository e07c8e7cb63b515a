#pragma once
#include <QByteArray>
#include <QString>

// The PBX's end of a pseudo-terminal pair: the window opens slavePath() as
// its serial port and the test prints ticket lines on the master side.
class PseudoTerminal {
public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool isValid() const { return master_ >= 0; }
    QString slavePath() const { return slavePath_; }

    // Writes every byte, waiting while the slave's input queue is full.
    bool write(const QByteArray& bytes);
    // Like pulling the adapter out: the slave side sees the line hang up.
    void closeMaster();

private:
    int master_ = -1;
    QString slavePath_;
};
