#include "core/app/ui/SinaisEncerramento.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <csignal>

namespace {

TEST(FimDeSessao, SigtermViraSinalNoLacoPrincipal)
{
    TSinaisEncerramento sinais;
    QSignalSpy encerrar(&sinais, &TSinaisEncerramento::Encerrar);
    ASSERT_EQ(::raise(SIGTERM), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return encerrar.count() == 1; }, 10000));
    EXPECT_EQ(sinais.Sinal(), SIGTERM);
    ASSERT_EQ(::raise(SIGHUP), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return encerrar.count() == 2; }, 10000));
}

// The program itself, ended by the session: it saves its settings and ends
// with success, whatever window it was showing, also when the save fails and
// its error box is up (a box must not hold the exit).
TEST(FimDeSessao, ProgramaEncerradoPorSigtermSalvaESaiComSucesso)
{
    const QString programa = QStringLiteral(VEK_BIN_DIR "/vek");
    if (!QFileInfo(programa).isExecutable())
        GTEST_SKIP() << "vek não foi construído";
    for (const bool gravavel : {true, false}) {
        SCOPED_TRACE(gravavel ? "configurações graváveis" : "configurações que não podem ser gravadas");
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        for (const char* sub : {"config", "data", "run", "cache"})
            QDir().mkpath(dir.filePath(QLatin1String(sub)));
        QFile::setPermissions(dir.filePath(QStringLiteral("run")), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                                       | QFileDevice::ExeOwner);
        // A folder where the settings file should be: no save can succeed, not even as root.
        const QString ini = dir.filePath(QStringLiteral("config/Norlit/Vek.ini"));
        if (!gravavel)
            ASSERT_TRUE(QDir().mkpath(ini));
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        ambiente.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        ambiente.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
        ambiente.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("run")));
        ambiente.insert(QStringLiteral("XDG_CACHE_HOME"), dir.filePath(QStringLiteral("cache")));
        ambiente.remove(QStringLiteral("VEK_REINICIO"));
        QProcess vek;
        vek.setProcessEnvironment(ambiente);
        vek.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        vek.start(programa, {});
        ASSERT_TRUE(vek.waitForStarted(30000));
        // Its state object exists once its data folder does; it then waits on
        // the first question of the start-up.
        const QString dados = dir.filePath(QStringLiteral("data/Norlit/Vek"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(dados).isDir(); }, 60000));
        QTest::qWait(1000);
        ASSERT_EQ(::kill(pid_t(vek.processId()), SIGTERM), 0);
        const bool terminou = vek.waitForFinished(60000);
        if (!terminou) {
            vek.kill();
            vek.waitForFinished(10000);
        }
        ASSERT_TRUE(terminou);
        EXPECT_EQ(vek.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(vek.exitCode(), 0);
        if (gravavel)
            EXPECT_TRUE(QFileInfo(ini).isFile());
    }
}

} // namespace
