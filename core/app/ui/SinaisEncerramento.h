#pragma once
#include <QObject>

class QSocketNotifier;

// The end of the desktop session reaches the program as SIGTERM (the session
// manager's logout, a shutdown) or SIGHUP: each becomes the signal Encerrar
// on the main thread, so that the program ends through its own path. One
// instance; the previous handlers come back when it goes.
class TSinaisEncerramento : public QObject {
    Q_OBJECT
public:
    explicit TSinaisEncerramento(QObject* parent = nullptr);
    ~TSinaisEncerramento() override;

    // The number of the last signal received.
    int Sinal() const { return sinal_; }

signals:
    void Encerrar();

private:
    static void trata(int sinal);
    static int fds_[2];
    QSocketNotifier* notificador_ = nullptr;
    int sinal_ = 0;
};
