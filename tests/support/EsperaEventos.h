#pragma once
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <functional>

// Runs the event loop until the condition holds or the time is up. The loop
// sleeps in the system until something happens, so each event is handled
// the moment it arrives.
inline bool EsperaQue(const std::function<bool()>& condicao, int ms)
{
    if (condicao())
        return true;
    const QDeadlineTimer prazo(ms);
    QEventLoop laco;
    QTimer verifica;
    // Events already on their way run before the loop returns: a state that
    // held only for a moment (a link that is sending again) still counts.
    bool vista = false;
    QObject::connect(&verifica, &QTimer::timeout, &laco, [&] {
        vista = vista || condicao();
        if (vista || prazo.hasExpired())
            laco.quit();
    });
    verifica.start(2);
    laco.exec();
    return vista || condicao();
}

