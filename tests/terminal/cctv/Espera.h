#pragma once
#include <QDeadlineTimer>
#include <QtTest/QTest>

// Runs the event loop until Condicao holds or Ms pass; answers the condition.
// (QTRY_* report to QTest, which a GoogleTest case does not hear.)
template <class F>
bool EsperaAte(F Condicao, int Ms = 10000)
{
    const QDeadlineTimer prazo(Ms);
    while (!Condicao()) {
        if (prazo.hasExpired())
            return Condicao();
        QTest::qWait(5);
    }
    return true;
}
