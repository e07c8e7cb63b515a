#include "core/app/Instancia.h"
#include "core/app/ui/SinaisEncerramento.h"
#include "platform/InstanceLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <csignal>
#include <cstring>

namespace {

const QString ProgramaVek = QStringLiteral(VEK_BIN_DIR "/vek");

// The program's settings, data, runtime and cache folders inside Dir, and the
// environment that gives them to it (offscreen).
QProcessEnvironment ambienteEm(const QTemporaryDir& Dir)
{
    for (const char* sub : {"config", "data", "run", "cache"})
        QDir().mkpath(Dir.filePath(QLatin1String(sub)));
    QFile::setPermissions(Dir.filePath(QStringLiteral("run")), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                                   | QFileDevice::ExeOwner);
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    ambiente.insert(QStringLiteral("XDG_CONFIG_HOME"), Dir.filePath(QStringLiteral("config")));
    ambiente.insert(QStringLiteral("XDG_DATA_HOME"), Dir.filePath(QStringLiteral("data")));
    ambiente.insert(QStringLiteral("XDG_RUNTIME_DIR"), Dir.filePath(QStringLiteral("run")));
    ambiente.insert(QStringLiteral("XDG_CACHE_HOME"), Dir.filePath(QStringLiteral("cache")));
    ambiente.remove(QStringLiteral("VEK_REINICIO"));
    return ambiente;
}

// Whether the process ended within Ms; one that did not is killed.
bool terminaEm(QProcess& Processo, int Ms)
{
    if (Processo.waitForFinished(Ms))
        return true;
    Processo.kill();
    Processo.waitForFinished(10000);
    return false;
}

// Whether the process has a handler of its own for Sinal, as the kernel
// records it.
bool capturaSinal(qint64 Pid, int Sinal)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(Pid));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& linha : f.readAll().split('\n'))
        if (linha.startsWith("SigCgt:"))
            return (linha.mid(7).trimmed().toULongLong(nullptr, 16) >> (Sinal - 1)) & 1U;
    return false;
}

// Whether the process's main thread sleeps (an event loop waiting).
bool dorme(qint64 Pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(Pid));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // The state follows the name in parentheses, which may hold anything.
    const QByteArray stat = f.readAll();
    const qsizetype fim = stat.lastIndexOf(')');
    return fim >= 0 && stat.mid(fim + 1).trimmed().startsWith('S');
}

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
    if (!QFileInfo(ProgramaVek).isExecutable())
        GTEST_SKIP() << "vek não foi construído";
    for (const bool gravavel : {true, false}) {
        SCOPED_TRACE(gravavel ? "configurações graváveis" : "configurações que não podem ser gravadas");
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QProcessEnvironment ambiente = ambienteEm(dir);
        // A folder where the settings file should be: no save can succeed, not even as root.
        const QString ini = dir.filePath(QStringLiteral("config/Norlit/Vek.ini"));
        if (!gravavel)
            ASSERT_TRUE(QDir().mkpath(ini));
        QProcess vek;
        vek.setProcessEnvironment(ambiente);
        vek.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        vek.start(ProgramaVek, {});
        ASSERT_TRUE(vek.waitForStarted(30000));
        // Its state object exists once its data folder does; it then waits on
        // the first question of the start-up.
        const QString dados = dir.filePath(QStringLiteral("data/Norlit/Vek"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(dados).isDir(); }, 60000));
        QTest::qWait(1000);
        ASSERT_EQ(::kill(pid_t(vek.processId()), SIGTERM), 0);
        ASSERT_TRUE(terminaEm(vek, 60000));
        EXPECT_EQ(vek.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(vek.exitCode(), 0);
        if (gravavel)
            EXPECT_TRUE(QFileInfo(ini).isFile());
    }
}

// A second start, refused because an instance runs, tells so in a box before
// any window of its own; the session's end closes that box too, and the start
// ends as it does after the box's OK.
TEST(FimDeSessao, InicioRecusadoEncerradoComACaixaAbertaSaiComSucesso)
{
    if (!QFileInfo(ProgramaVek).isExecutable())
        GTEST_SKIP() << "vek não foi construído";
    for (const int sinal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(::strsignal(sinal));
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QProcessEnvironment ambiente = ambienteEm(dir);
        // The instance already running, as far as the lock tells.
        const TInstancia comum({QStringLiteral("vek")});
        InstanceLock primeira(comum.NomeTrava(), dir.filePath(QStringLiteral("run")));
        ASSERT_TRUE(comum.AdquireTrava(primeira, {}));
        QProcess vek;
        vek.setProcessEnvironment(ambiente);
        vek.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        vek.start(ProgramaVek, {});
        ASSERT_TRUE(vek.waitForStarted(30000));
        // It listens for the session's end, then waits on the box: the first
        // event loop of a refused start.
        const qint64 pid = vek.processId();
        ASSERT_TRUE(QTest::qWaitFor([&] { return capturaSinal(pid, sinal) && dorme(pid); }, 60000));
        ASSERT_EQ(::kill(pid_t(pid), sinal), 0);
        ASSERT_TRUE(terminaEm(vek, 30000));
        EXPECT_EQ(vek.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(vek.exitCode(), 0);
    }
}

} // namespace
