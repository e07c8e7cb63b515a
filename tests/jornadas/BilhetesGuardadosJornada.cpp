// Tickets the PBX stored while nobody listened: every one of each kind is
// read after the one connection, and Chamadas lists them all.
#include "Jornada.h"
#include "SimuladorPabx.h"

#include "core/app/ui/FrmVEK.h"
#include "core/db/XQuery.h"
#include "terminal/live/DiarioInstancia.h"
#include "terminal/ui/FrmChamadasDB.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QStatusBar>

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

// A full disk during the reading: the first ticket can be kept neither in
// the journal nor in the database, so no other is asked for (the PBX deletes
// each one it hands out) and the status bar says why. With room again the
// reading goes on; a restart then finds every ticket stored once.
TEST_F(BilhetesGuardados, DiscoCheioParaALeituraSemPerderBilhetes)
{
    constexpr int total = 8;
    for (int i = 0; i < total; ++i)
        Simulador(QStringLiteral("registro sainte 1 1 3333444%1 %2 08:%3:00 65")
                      .arg(i)
                      .arg(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")))
                      .arg(i, 2, 10, QLatin1Char('0')));
    // Nothing can be written: a folder where the journal goes, and a
    // database that refuses every call.
    const QString diario = PastaDados() + QStringLiteral("/ChamadasPendentes-") + IdentidadeInstancia()
                           + QStringLiteral(".dat");
    ASSERT_TRUE(QDir().mkpath(diario));
    ASSERT_NO_FATAL_FAILURE(PreparaBanco([] {
        TXQuery(QStringLiteral("CREATE TRIGGER disco_cheio BEFORE INSERT ON CHAMADAS "
                               "BEGIN SELECT RAISE(FAIL, 'database or disk is full'); END"))
            .exec();
    }));
    ASSERT_NO_FATAL_FAILURE(Inicia());
    // As a passing notice, or in the tip of the calls' alert that holds the bar.
    const auto barra = [&] { return Principal().statusBar()->currentMessage() + Principal().lbAviso->toolTip(); };
    ESPERA_QUE(barra().contains(QStringLiteral("Leitura de bilhetes interrompida")), 15000)
        << barra().toStdString();
    EXPECT_EQ(Pabx().BilhetesGuardados.size(), size_t(total - 1));
    // Nothing more is asked for, not even by the poll that restarts a reading.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 7000)
        QTest::qWait(100);
    EXPECT_EQ(Pabx().BilhetesGuardados.size(), size_t(total - 1));

    // Room again.
    ASSERT_TRUE(QDir(diario).removeRecursively());
    TXQuery(QStringLiteral("DROP TRIGGER disco_cheio")).exec();
    ESPERA_QUE(Pabx().BilhetesGuardados.empty(), 30000);
    const auto guardadas = [] {
        TXQuery q(QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT NUMERO) FROM CHAMADAS"));
        q.open();
        return std::pair{q.field(0).asInteger(), q.field(1).asInteger()};
    };
    ESPERA_QUE(guardadas().first == total, 15000);
    ASSERT_NO_FATAL_FAILURE(Encerra());
    ASSERT_NO_FATAL_FAILURE(Inicia());
    EXPECT_EQ(guardadas(), (std::pair{total, total}));
}

} // namespace
