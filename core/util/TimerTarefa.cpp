/*
 * Builds session timers owned by Dono whose tick runs Passo inside guard, and a wrapper that
 * swallows every exception.
 */
#include "TimerTarefa.h"

#include "platform/ErrorGuard.h"

QTimer* CriaTimerTarefa(QObject& Dono, std::function<void(QTimer&)> Passo, const QString& Falha)
{
    auto* timer = new QTimer(&Dono);
    // The lambda is bound to timer's context, so it stops once the timer dies with Dono.
    QObject::connect(timer, &QTimer::timeout, timer, [timer, Passo = std::move(Passo), Falha] {
        guard(Falha, [&] { Passo(*timer); });
    });
    return timer;
}

void SemFalhas(const std::function<void()>& Passo) noexcept
{
    try {
        Passo();
    } catch (...) {
    }
}
