// Tickets the PBX stored while nobody listened: every one of each kind is
// read after the one connection, and Chamadas lists them all.
#include "Jornada.h"
#include "SimuladorPabx.h"

#include "terminal/ui/FrmChamadasDB.h"

#include <QAbstractItemModel>
#include <QDate>
#include <QTableView>

namespace {

using BilhetesGuardados = Jornada;

TEST_F(BilhetesGuardados, TodosDeCadaTipoLidosNumaConexaoEVistosEmChamadas)
{
    ASSERT_NO_FATAL_FAILURE(PreparaTarifacao());
    // Three of each kind, today (the window shows this week), each with a
    // number of its own.
    const QString hoje = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    QStringList numeros;
    int minuto = 0;
    for (int i = 1; i <= 3; ++i) {
        const auto guarda = [&](const QString& Tipo, const QString& RamalTronco, const QString& Numero,
                                const QString& Duracao) {
            Simulador(QStringLiteral("registro %1 %2 %3 %4 00:%5:00 %6")
                          .arg(Tipo, RamalTronco, Numero, hoje)
                          .arg(minuto++, 2, 10, QLatin1Char('0'))
                          .arg(Duracao)
                          .trimmed());
            numeros << Numero;
        };
        guarda(QStringLiteral("sainte"), QStringLiteral("1 1"), QStringLiteral("3333444%1").arg(i), QStringLiteral("65"));
        guarda(QStringLiteral("entrante"), QStringLiteral("2 2"), QStringLiteral("413333555%1").arg(i),
               QStringLiteral("30"));
        guarda(QStringLiteral("interna"), QStringLiteral("3 -"), QString::number(203 + i), QStringLiteral("15"));
        guarda(QStringLiteral("naoatendida"), QStringLiteral("5 1"), QStringLiteral("413333666%1").arg(i), QString());
    }
    ASSERT_EQ(Pabx().BilhetesGuardados.size(), size_t(numeros.size()));

    ASSERT_NO_FATAL_FAILURE(Inicia());
    ESPERA_QUE(Pabx().BilhetesGuardados.empty(), 20000);

    NaJanela<TfrmChamadasDB>([&] { Menu(QStringLiteral("menuChamadas")); },
                             [&](TfrmChamadasDB& j) {
                                 const auto texto = [&] {
                                     QStringList linhas;
                                     const QAbstractItemModel* m = j.dbgChamadas->model();
                                     for (int r = 0; r < m->rowCount(); ++r) {
                                         QStringList celulas;
                                         for (int c = 0; c < m->columnCount(); ++c)
                                             celulas << m->index(r, c).data().toString();
                                         linhas << celulas.join(QLatin1Char('|'));
                                     }
                                     return linhas;
                                 };
                                 ESPERA_IGUAL(int(texto().size()), int(numeros.size()), 10000);
                                 const QString tudo = texto().join(QLatin1Char('\n'));
                                 // Each number as it was given (an internal call's is the other extension's).
                                 for (const QString& n : numeros)
                                     EXPECT_TRUE(tudo.contains(n)) << n.toStdString() << "\n" << tudo.toStdString();
                                 j.close();
                             });
}

} // namespace
