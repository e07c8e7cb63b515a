#pragma once
#include <QString>
#include <QTimer>
#include <functional>

// A periodic check that an area runs for the program's session (reminders,
// absences, call rules...): a timer that lives as long as Dono and runs Passo
// with it at each tick. Nothing leaves a tick: a failure Passo does not contain is
// shown with Falha ahead of its message. The caller sets the interval and
// starts it.
QTimer* CriaTimerTarefa(QObject& Dono, std::function<void(QTimer&)> Passo,
                        const QString& Falha = QStringLiteral("Erro na comunicação.\r\nErro: "));

// Runs a check whose failures are not the user's business (the next tick tries
// again).
void SemFalhas(const std::function<void()>& Passo) noexcept;
