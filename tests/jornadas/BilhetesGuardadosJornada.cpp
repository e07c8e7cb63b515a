// Tickets the PBX stored while nobody listened: with billing on every one of
// each kind is read after the one connection, and Chamadas lists them all;
// with billing off the connection takes the one ticket it asks for and leaves
// the rest in the PBX, until billing is turned on and the link comes up again.
#include "Jornada.h"
#include "SimuladorPabx.h"

#include "core/app/ui/FrmOpcoes.h"
#include "core/app/ui/FrmVEK.h"
#include "core/db/XQuery.h"
#include "terminal/live/DiarioInstancia.h"
#include "terminal/live/LeituraBilhetes.h"
#include "terminal/ui/FrmChamadasDB.h"

#include <QCheckBox>
#include <QTabWidget>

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
    Ajusta(QStringLiteral("Chamadas\\Tarifar"), QStringLiteral("dword:1"));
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
    ASSERT_NO_FATAL_FAILURE(LeBilhetes());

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
    Ajusta(QStringLiteral("Chamadas\\Tarifar"), QStringLiteral("dword:1"));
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
    ASSERT_NO_FATAL_FAILURE(LeBilhetes());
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

struct Tarifacao {
    const char* nome;
    bool tarifar;
    int lidos;   // tickets read and listed after the connection
};

void PrintTo(const Tarifacao& t, std::ostream* os)
{
    *os << t.nome;
}

class BilhetesPorTarifacao : public Jornada, public ::testing::WithParamInterface<Tarifacao> {
protected:
    // Of these numbers, those the call log lists, once for each row.
    QStringList listados(const QStringList& Numeros)
    {
        QStringList r;
        NaJanela<TfrmChamadasDB>([&] { Menu(QStringLiteral("menuChamadas")); },
                                 [&](TfrmChamadasDB& j) {
                                     const QAbstractItemModel* m = j.dbgChamadas->model();
                                     for (int i = 0; i < m->rowCount(); ++i) {
                                         QStringList celulas;
                                         for (int c = 0; c < m->columnCount(); ++c)
                                             celulas << m->index(i, c).data().toString();
                                         const QString linha = celulas.join(u'|');
                                         for (const QString& n : Numeros)
                                             if (linha.contains(n))
                                                 r << n;
                                     }
                                     j.close();
                                 });
        r.sort();
        return r;
    }
};

// Five tickets in the PBX when the station connects. With billing off the
// station asks once and keeps the one ticket it gets; the PBX keeps the other
// four (it deletes only what it hands out) for a station that bills. With
// billing on all five are read, each stored once.
TEST_P(BilhetesPorTarifacao, ConexaoLeOsBilhetesSoComTarifacao)
{
    const Tarifacao t = GetParam();
    constexpr int total = 5;
    QStringList numeros;
    for (int i = 0; i < total; ++i) {
        numeros << QStringLiteral("3333444%1").arg(i);
        Simulador(QStringLiteral("registro sainte 1 1 %1 %2 08:%3:00 65")
                      .arg(numeros.last(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")))
                      .arg(i, 2, 10, QLatin1Char('0')));
    }
    Ajusta(QStringLiteral("Chamadas\\Tarifar"), QString::fromLatin1(t.tarifar ? "dword:1" : "dword:0"));
    Caixas.Espera(QStringLiteral("VEK desconectado do PABX"));
    ASSERT_NO_FATAL_FAILURE(Inicia());
    const auto pabx = [&] { return Simulador(QStringLiteral("bilhetes")).last(); };
    ESPERA_QUE(pabx().startsWith(QStringLiteral("OK guardados=%1 entregues=%2").arg(total - t.lidos).arg(t.lidos)), 20000)
        << pabx().toStdString();
    ESPERA_IGUAL(NumeroDaConsulta(QStringLiteral("SELECT COUNT(*) FROM CHAMADAS")), t.lidos, 10000);
    if (!t.tarifar) {
        // Past the poll's first tick, which ends the reading: one request was all.
        ESPERA_QUE(!LeituraBilhetes().Sondagem()->isActive(), 20000);
        QTest::qWait(500);
        EXPECT_EQ(pabx(), QStringLiteral("OK guardados=4 entregues=1 pedidos=1"));
    }
    EXPECT_EQ(listados(numeros), numeros.mid(0, t.lidos));
    if (t.tarifar)
        return;

    // Billing turned on in the options: the rest comes with the next connection.
    TfrmOpcoes* opcoes = MostraOpcoes();
    ASSERT_NE(opcoes, nullptr);
    QWidget* pagina = opcoes->pgcOpcoes->findChild<QWidget*>(QStringLiteral("tsChamadas"));
    ASSERT_NE(pagina, nullptr);
    opcoes->pgcOpcoes->setCurrentWidget(pagina);
    auto* tarifar = pagina->findChild<QCheckBox*>(QStringLiteral("ckbTarifar"));
    ASSERT_NE(tarifar, nullptr);
    ASSERT_FALSE(tarifar->isChecked());
    QTest::mouseClick(tarifar, Qt::LeftButton);
    ASSERT_TRUE(tarifar->isChecked());
    QTest::mouseClick(opcoes->btnOK, Qt::LeftButton);
    QTest::qWait(500);
    EXPECT_EQ(pabx(), QStringLiteral("OK guardados=4 entregues=1 pedidos=1"));
    Principal().ConectaDesconecta();
    ESPERA_QUE(Programa().Comunicacao()->EstadoLink() == 0, 15000);
    Principal().ConectaDesconecta();
    ESPERA_QUE(pabx().startsWith(QStringLiteral("OK guardados=0 entregues=5")), 20000) << pabx().toStdString();
    ESPERA_IGUAL(NumeroDaConsulta(QStringLiteral("SELECT COUNT(*) FROM CHAMADAS")), total, 10000);
    EXPECT_EQ(listados(numeros), numeros);
}

INSTANTIATE_TEST_SUITE_P(Bilhetes, BilhetesPorTarifacao,
                         ::testing::Values(Tarifacao{"Desligada", false, 1}, Tarifacao{"Ligada", true, 5}),
                         [](const ::testing::TestParamInfo<Tarifacao>& i) { return std::string(i.param.nome); });

} // namespace
