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

// The program itself, ended by the session while the start-up waits on its
// first box, whichever that is: it ends at once with success, asks nothing
// more and leaves the settings file as it was (a start-up cut short holds
// defaults in place of what it has not read or could not read). Also with
// the database folder setting unreadable and the default folder missing,
// where the folder question once came back without end.
TEST(FimDeSessao, ProgramaEncerradoNoInicioSaiComSucessoSemGravar)
{
    if (!QFileInfo(ProgramaVek).isExecutable())
        GTEST_SKIP() << "vek não foi construído";
    const QByteArray chave = "Norlit\\Vek\\";
    const struct {
        const char* caso;
        QByteArray ini;   // the settings file's text; empty: no file
        bool pastaNoLugar;   // a folder where the file should be: nothing can be read or written
    } casos[] = {
        {"sem configurações", {}, false},
        {"configurações que não podem ser lidas nem gravadas", {}, true},
        {"pasta da base ilegível e a padrão ausente",
         "[SOFTWARE]\n" + chave + "BaseDados=relativa\n" + chave + "Ramal=dword:123\n", false},
        {"pasta da base ausente", "[SOFTWARE]\n" + chave + "BaseDados=/nao/existe/DADOS\n", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        QProcessEnvironment ambiente = ambienteEm(dir);
        // Each box in the program's log as it opens.
        ambiente.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("vek.caixas.debug=true"));
        const QString ini = dir.filePath(QStringLiteral("config/Norlit/Vek.ini"));
        ASSERT_TRUE(QDir().mkpath(c.pastaNoLugar ? ini : QFileInfo(ini).path()));
        if (!c.ini.isEmpty()) {
            QFile f(ini);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.ini);
        }
        QProcess vek;
        vek.setProcessEnvironment(ambiente);
        vek.setStandardOutputFile(QProcess::nullDevice());
        vek.start(ProgramaVek, {});
        ASSERT_TRUE(vek.waitForStarted(30000));
        const qint64 pid = vek.processId();
        QByteArray log;
        const auto leLog = [&] {
            log += vek.readAllStandardError();
            return log;
        };
        // A box has opened, and the program waits in it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return leLog().contains("vek.caixas: caixa:"); }, 60000)) << log.toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return capturaSinal(pid, SIGTERM) && dorme(pid); }, 60000));
        ASSERT_EQ(::kill(pid_t(pid), SIGTERM), 0);
        ASSERT_TRUE(terminaEm(vek, 60000)) << leLog().right(2000).toStdString();
        leLog();
        EXPECT_EQ(vek.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(vek.exitCode(), 0);
        EXPECT_LE(log.count("não foi encontrada"), 1) << log.toStdString();
        if (c.pastaNoLugar) {
            EXPECT_TRUE(QFileInfo(ini).isDir());
        } else if (c.ini.isEmpty()) {
            EXPECT_FALSE(QFileInfo::exists(ini));
        } else {
            QFile f(ini);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), c.ini);
        }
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
