/*
 * Checks CriaTimerTarefa: when the first tick throws VekError, one message is shown with the given
 * prefix, the ticks go on, and deleting the owner destroys the timer so no more ticks run.
 */
#include "Espera.h"
#include "core/util/TimerTarefa.h"
#include "platform/Messages.h"
#include "platform/VekError.h"

#include <QCoreApplication>
#include <QPointer>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A check that fails is reported and the next tick still comes; the timer
// ends with its owner.
TEST(TimerTarefa, AFailureIsShownTheTicksGoOnAndTheTimerEndsWithItsOwner)
{
    int argc = 1;
    char nome[] = "core_util_tests";
    char* argv[] = {nome, nullptr};
    QCoreApplication app(argc, argv);
    ScriptedMessages mensagens;

    int passos = 0;
    auto dono = std::make_unique<QObject>();
    QPointer<QTimer> timer = CriaTimerTarefa(
        *dono,
        [&](QTimer&) {
            if (++passos == 1)
                throw VekError(QStringLiteral("sem banco"));
        },
        QStringLiteral("Erro na verificação.\r\nErro: "));
    timer->start(10);
    ESPERA_QUE(passos >= 2, 5000);
    ASSERT_EQ(mensagens.shown().size(), 1u);
    EXPECT_EQ(mensagens.last(), QStringLiteral("Erro na verificação.\r\nErro: sem banco"));

    dono.reset();
    // The QPointer goes null once the timer is destroyed along with dono.
    EXPECT_TRUE(timer.isNull());
    const int antes = passos;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(passos, antes);
}

} // namespace
