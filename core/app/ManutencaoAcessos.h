#pragma once
#include <QTimer>

// "Manter o controle de acesso ligado" (an option of this run only): while it
// is on a timer runs; turned off, the next tick stops it and tells the user
// the program goes on only receiving.
class TManutencaoAcessos {
public:
    TManutencaoAcessos();
    // After the options are saved: starts the watch when the option is on.
    void Liga();
    // The program ends: the watch stops with the settings it reads.
    void Para() { timer_.stop(); }
    // One tick.
    void Passo();
    const QTimer& Timer() const { return timer_; }

private:
    QTimer timer_;
};

TManutencaoAcessos& ManutencaoAcessos();
