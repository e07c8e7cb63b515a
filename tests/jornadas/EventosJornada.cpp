// Event frames damaged on the line that still look whole name extensions no
// model has: neither the live frame nor the stored ticket is stored, and the
// events around them are.
#include "Jornada.h"

#include "core/db/XQuery.h"

#include <QDate>
#include <QTime>

namespace {

using Eventos = Jornada;

QList<int> ramaisGuardados()
{
    QList<int> r;
    TXQuery q(QStringLiteral("SELECT RAMAL FROM EVENTOS ORDER BY CODIGO"));
    for (q.open(); !q.eof(); q.next())
        r << q.field(0).asInteger();
    return r;
}

TEST_F(Eventos, QuadroDeRamalForaDoModeloNaoViraEvento)
{
    const QString agora = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) + u' '
                          + QTime::currentTime().toString(QStringLiteral("hh:mm:ss"));
    Simulador(QStringLiteral("evbilhete ronda 47899 - 05 ") + agora);
    Simulador(QStringLiteral("evbilhete ronda 4 - 05 ") + agora);
    ASSERT_NO_FATAL_FAILURE(Inicia());
    ESPERA_QUE(Pabx().BilhetesGuardados.empty(), 15000);
    Simulador(QStringLiteral("ev ronda 53472 - 07"));
    Simulador(QStringLiteral("ev codigo 5 47899 1234"));
    Simulador(QStringLiteral("ev ronda 6 - 07"));
    ESPERA_QUE(ramaisGuardados().contains(6), 10000);
    EXPECT_EQ(ramaisGuardados(), (QList<int>{4, 6}));
}

} // namespace
