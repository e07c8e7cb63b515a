// The instances of one user run side by side, whichever starts first: the
// real program, started twice on the same settings, data and runtime folders.
#include "Espera.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Whether the process holds a whole-file lock (the instance lock; the
// database's locks are of another kind).
bool seguraTrava(qint64 pid)
{
    // Reads the kernel's table of held locks, which exists only on Linux; when it cannot be opened
    // the answer is false, so a wait on it times out instead of passing.
    QFile f(QStringLiteral("/proc/locks"));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // The pid has a space on each side so that pid 12 does not match inside 123 or 412; each line
    // of the table gives the pid as its own field.
    const QByteArray meu = ' ' + QByteArray::number(pid) + ' ';
    for (const QByteArray& linha : f.readAll().split('\n'))
        if (linha.contains("FLOCK") && linha.contains(meu))
            return true;
    return false;
}

class Instancias : public ::testing::TestWithParam<std::pair<QStringList, QStringList>> {
protected:
    // Each started instance is first asked to terminate, and is killed only when it has not ended
    // within 30 s.
    void TearDown() override
    {
        for (auto& p : processos) {
            p->terminate();
            if (!p->waitForFinished(30000)) {
                p->kill();
                p->waitForFinished(10000);
            }
        }
    }

    QProcess& inicia(const QStringList& argumentos)
    {
        // Every XDG folder points into the test's temporary directory, so both instances share
        // settings, data, runtime and cache with each other and with nothing else; VEK_REINICIO is
        // dropped from the inherited environment.
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        for (const char* xdg : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR", "XDG_CACHE_HOME"})
            ambiente.insert(QLatin1String(xdg), dir.filePath(QLatin1String(xdg)));
        ambiente.remove(QStringLiteral("VEK_REINICIO"));
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(ambiente);
        // The instance's stderr shows in the test's own output; its stdout stays in the QProcess.
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QStringLiteral(VEK_BIN_DIR "/vek"), argumentos);
        // The vector owns the processes so TearDown reaches every one; the returned reference
        // stays valid as the vector grows, since the QProcess itself never moves.
        processos.push_back(std::move(p));
        return *processos.back();
    }

    QTemporaryDir dir;
    std::vector<std::unique_ptr<QProcess>> processos;
};

TEST_P(Instancias, RodamLadoALadoEmQualquerOrdem)
{
    if (!QFileInfo(QStringLiteral(VEK_BIN_DIR "/vek")).isExecutable())
        GTEST_SKIP() << "vek não foi construído";
    for (const char* xdg : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR", "XDG_CACHE_HOME"})
        QDir().mkpath(dir.filePath(QLatin1String(xdg)));
    // The runtime folder is made owner-only, as a runtime folder is expected to be.
    QFile::setPermissions(dir.filePath(QStringLiteral("XDG_RUNTIME_DIR")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    QProcess& primeira = inicia(GetParam().first);
    ASSERT_TRUE(primeira.waitForStarted(30000));
    // The second instance starts only once the first holds its lock, so the order being tested
    // really is the order in which the lock was taken.
    ESPERA_QUE(seguraTrava(primeira.processId()), 60000);
    QProcess& segunda = inicia(GetParam().second);
    ASSERT_TRUE(segunda.waitForStarted(30000));
    // A refused start holds no lock: it shows why and ends.
    ESPERA_QUE(seguraTrava(segunda.processId()) || segunda.state() == QProcess::NotRunning, 60000);
    // A refused start ends the wait above as NotRunning, and then fails here.
    EXPECT_EQ(segunda.state(), QProcess::Running);
    EXPECT_EQ(primeira.state(), QProcess::Running);
}

// Both orders: the plain start first and MULTI2 second, then the reverse.
INSTANTIATE_TEST_SUITE_P(Ordem, Instancias,
                         ::testing::Values(std::pair{QStringList{}, QStringList{QStringLiteral("MULTI2")}},
                                           std::pair{QStringList{QStringLiteral("MULTI2")}, QStringList{}}));

} // namespace
