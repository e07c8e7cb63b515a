/*
 * Checks how TInstancia turns the program's arguments into an instance number, and into the title,
 * tray and icon texts that follow from that number. It also checks which "already running" message
 * it picks, and how its lock refuses a second ordinary instance while letting numbered ones start.
 * The lock tests build an InstanceLock in a temporary folder under the name NomeTrava gives, then
 * call AdquireTrava on it. They can pass the id of an earlier process and a wait in milliseconds.
 * Two tests run the external flock tool around sleep to stand for that earlier process holding the
 * lock.
 */
#include "core/app/Instancia.h"
#include "platform/InstanceLock.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// One row of the table: the arguments, the expected number and the three expected texts, kept as
// UTF-8 C strings and turned into QString with fromUtf8 in the test.
struct CasoInstancia {
    QStringList parametros;
    int numero;
    const char* sufixo;
    const char* dica;
    const char* icone;
};

class InstanciaTabela : public ::testing::TestWithParam<CasoInstancia> {};

TEST_P(InstanciaTabela, NumeroTituloBandejaEIcone)
{
    const CasoInstancia& c = GetParam();
    const TInstancia i(c.parametros);
    EXPECT_EQ(i.Numero(), c.numero);
    EXPECT_EQ(i.SufixoTitulo(), QString::fromUtf8(c.sufixo));
    EXPECT_EQ(i.DicaBandeja(), QString::fromUtf8(c.dica));
    EXPECT_EQ(i.IconeBandeja(), QString::fromUtf8(c.icone));
}

// The row with only the program's name is the ordinary instance: number 1, no title suffix and no
// icon file.
INSTANTIATE_TEST_SUITE_P(
    Parametros, InstanciaTabela,
    ::testing::Values(CasoInstancia{{"vek"}, 1, "", "VEK", ""},
                      CasoInstancia{{"vek", "MULTI2"}, 2, " (Central 2)", "VEK-Central 2", "VEK-Ico-2.ico"},
                      // A part of an argument counts; the last of MULTI2..4 present wins.
                      CasoInstancia{{"vek", "/MULTI3"}, 3, " (Central 3)", "VEK-Central 3", "VEK-Ico-3.ico"},
                      CasoInstancia{{"vek", "MULTI4", "MULTI2"}, 4, " (Central 4)", "VEK-Central 4", "VEK-Ico-4.ico"},
                      // Case matters.
                      CasoInstancia{{"vek", "multi2"}, 1, "", "VEK", ""}));

// The two calls differ only in a third argument: two arguments give the text about restoring a
// hidden window, three the text pointing to the File/Open menu.
TEST(Instancia, MensagemDependeDoNumeroDeParametros)
{
    EXPECT_EQ(TInstancia({"vek", "a.pax"}).MensagemJaExecutando(),
              QStringLiteral("O VEK já está sendo executado.\r\n\r\nSe o mesmo estiver oculto clique na barra de "
                             "ferramentas para restaurá-lo."));
    EXPECT_EQ(TInstancia({"vek", "a.pax", "/LOCAL"}).MensagemJaExecutando(),
              QStringLiteral("O VEK já está sendo executado.\r\n\r\nPara abrir um arquivo do VEK clique no menu "
                             "Arquivo/Abrir"));
}

class TravaInstancia : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // The lock of the instance with these arguments, as the program takes it.
    std::unique_ptr<InstanceLock> nova(const QStringList& parametros = {"vek"})
    {
        // Each call builds a fresh InstanceLock on the same name and folder, so two of them behave
        // as two processes competing for one lock.
        return std::make_unique<InstanceLock>(TInstancia(parametros).NomeTrava(), dir.path());
    }
};

TEST_F(TravaInstancia, SegundaInstanciaComumRecusadaNumeradaAceita)
{
    auto primeira = nova();
    // An empty process id means there is no earlier instance to wait for.
    ASSERT_TRUE(TInstancia({"vek"}).AdquireTrava(*primeira, {}));
    auto segunda = nova();
    EXPECT_FALSE(TInstancia({"vek"}).AdquireTrava(*segunda, {}));
    auto multi2 = nova({"vek", "MULTI2"});
    EXPECT_TRUE(TInstancia({"vek", "MULTI2"}).AdquireTrava(*multi2, {}));
    auto outraMulti2 = nova({"vek", "MULTI2"});
    // A second MULTI2 also succeeds, so numbered instances do not refuse one another as the second
    // ordinary one was refused.
    EXPECT_TRUE(TInstancia({"vek", "MULTI2"}).AdquireTrava(*outraMulti2, {}));
    // A numbered instance running never keeps the ordinary one from starting.
    primeira.reset();
    // Destroying both ordinary locks frees the name, so terceira takes it and quarta is refused
    // again.
    segunda.reset();
    auto terceira = nova();
    EXPECT_TRUE(TInstancia({"vek"}).AdquireTrava(*terceira, {}));
    auto quarta = nova();
    EXPECT_FALSE(TInstancia({"vek"}).AdquireTrava(*quarta, {}));
}

// The old instance: a process holding the lock until it ends.
TEST_F(TravaInstancia, ReinicioEsperaAInstanciaAnteriorSair)
{
    QProcess anterior;
    // flock holds a lock on this file for as long as "sleep 1" runs; the refused attempt below
    // shows it is the file the ordinary instance's lock uses.
    anterior.start(QStringLiteral("flock"), {dir.filePath(QStringLiteral("NORLIT.VEK.lock")), QStringLiteral("sleep"),
                                             QStringLiteral("1")});
    ASSERT_TRUE(anterior.waitForStarted(10000));
    // Waiting for the file, then another 200 ms, lets flock take the lock before the first
    // attempt; otherwise that attempt could win the lock and its expectation would fail.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(dir.filePath(QStringLiteral("NORLIT.VEK.lock"))); }, 10000));
    QTest::qWait(200);
    // Without waiting, the lock is still taken.
    auto semEsperar = nova();
    EXPECT_FALSE(TInstancia({"vek"}).AdquireTrava(*semEsperar, {}));
    auto nova_ = nova();
    // Given the earlier process's id and a 30000 ms limit, AdquireTrava waits; flock exits after
    // about one second and the lock becomes free.
    EXPECT_TRUE(TInstancia({"vek"}).AdquireTrava(*nova_, QString::number(anterior.processId()), 30000));
    anterior.waitForFinished(10000);
}

TEST_F(TravaInstancia, ReinicioQueNaoTerminaNoPrazoEhRecusado)
{
    QProcess anterior;
    anterior.start(QStringLiteral("flock"), {dir.filePath(QStringLiteral("NORLIT.VEK.lock")), QStringLiteral("sleep"),
                                             QStringLiteral("30")});
    ASSERT_TRUE(anterior.waitForStarted(10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(dir.filePath(QStringLiteral("NORLIT.VEK.lock"))); }, 10000));
    QTest::qWait(200);
    auto nova_ = nova();
    // A 300 ms limit against a 30 s sleep: the wait runs out first and the lock is refused.
    EXPECT_FALSE(TInstancia({"vek"}).AdquireTrava(*nova_, QString::number(anterior.processId()), 300));
    // Nor with an id that names no process.
    EXPECT_FALSE(TInstancia({"vek"}).AdquireTrava(*nova_, QStringLiteral("2147483000"), 300));
    // Killing flock keeps the test from waiting out the 30 s sleep.
    anterior.kill();
    anterior.waitForFinished(10000);
}

} // namespace
