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
    QObject::connect(&verifica, &QTimer::timeout, &laco, [&] {
        if (condicao() || prazo.hasExpired())
            laco.quit();
    });
    verifica.start(2);
    laco.exec();
    return condicao();
}

