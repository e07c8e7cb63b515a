/*
 * Tests the backup of the data folder. EfetuaBackup copies the database and the folder's plain
 * files, but not its subfolders, into a folder named Backup_ plus the clock's date and time. It
 * records the day in UltimoBackup only on success and reports each failure with its path. The
 * fixture points XDG_DATA_HOME and a VekScope at a temporary folder, seeds Pabx.dat and a FOTO
 * subfolder, and fixes the clock through Em. Further tests cover when a backup is due by
 * TipoBackup, the timer from IniciaVerificacaoBackup, kept permissions, nothing left behind under
 * a file-size limit, and a PostgreSQL dump when a server is configured.
 */
#include "LimiteDeArquivo.h"

#include "core/db/BancoDados.h"
#include "core/db/XQuery.h"
#include "core/db/Backup.h"
#include "core/state/Vek.h"
#include "platform/Clock.h"
#include "platform/Messages.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

class Backup : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta_.isValid());
        // The old value is saved before XDG_DATA_HOME is redirected, so TearDown can restore it;
        // the redirect comes before the VekScope, and a backup with no folder set lands under xdg
        // in the temporary folder.
        dadosAntes_ = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", Caminho(QStringLiteral("xdg")).toLocal8Bit());
        vek_.emplace(Caminho(QStringLiteral("Vek.ini")));
        Vek->BaseDados = Caminho(QStringLiteral("DADOS"));
        Vek->PastaBackup = Caminho(QStringLiteral("copias"));
        // The FOTO subfolder with a file lets the first test check that subfolders are left out of
        // the copy.
        QDir().mkpath(Vek->BaseDados + QStringLiteral("/FOTO"));
        Escreve(Vek->BaseDados + QStringLiteral("/Pabx.dat"), "pabx");
        Escreve(Vek->BaseDados + QStringLiteral("/FOTO/1.jpg"), "foto");
    }
    void TearDown() override
    {
        FechaBanco();
        // An empty source hands the clock back, so later tests do not see the fixed time.
        Clock::setSource({});
        vek_.reset();
        qputenv("XDG_DATA_HOME", dadosAntes_);
    }

    QString Caminho(const QString& nome) const { return pasta_.filePath(nome); }
    static void Escreve(const QString& arquivo, const QByteArray& conteudo)
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }
    // The database in use, with rows written and not yet checkpointed.
    void AbreBancoComDados(int linhas)
    {
        AbreBanco(Vek->BaseDados, ConfigBanco{});
        TXQuery(QStringLiteral("CREATE TABLE T (N INTEGER)")).exec();
        // One prepared statement is bound and run once per row; the first test reads 500 of them
        // back from the copy.
        TXQuery q(QStringLiteral("INSERT INTO T (N) VALUES (:n)"));
        for (int i = 0; i < linhas; ++i) {
            q.bind(QStringLiteral("n"), i);
            q.exec();
        }
    }
    QStringList Copias() const
    {
        return QDir(Vek->PastaBackup).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }
    void Em(const QDate& dia)
    {
        // The time is always 14:30:05, which is why every folder name ends in _143005; for
        // example, 2019-05-22 gives Backup_20190522_143005.
        Clock::setSource([dia] { return QDateTime(dia, QTime(14, 30, 5)); });
    }

    QTemporaryDir pasta_;
    QByteArray dadosAntes_;
    // Optional so that SetUp builds it after the environment is set and TearDown drops it before
    // restoring that environment.
    std::optional<VekScope> vek_;
    ScriptedMessages mensagens_;
};

TEST_F(Backup, CopiesAConsistentDatabaseAndTheOtherFiles)
{
    AbreBancoComDados(500);
    Em(QDate(2019, 5, 22));
    ASSERT_TRUE(EfetuaBackup()) << mensagens_.last().toStdString();
    ASSERT_EQ(Copias(), QStringList{QStringLiteral("Backup_20190522_143005")});
    const QDir copia(Vek->PastaBackup + QStringLiteral("/Backup_20190522_143005"));
    EXPECT_EQ(copia.entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("BASEVEK.db"), QStringLiteral("Pabx.dat")}));
    EXPECT_FALSE(copia.exists(QStringLiteral("FOTO")));
    // UltimoBackup keeps the day at midnight, not the clock's 14:30:05.
    EXPECT_EQ(Vek->UltimoBackup, QDateTime(QDate(2019, 5, 22), QTime(0, 0)));

    // The copy holds every committed row, though the live file's log was not folded in.
    AbreBanco(copia.path(), ConfigBanco{}, QStringLiteral("COPIA"));
    // The copy is read through a second connection named COPIA while the live database stays open.
    TXQuery q(QStringLiteral("SELECT COUNT(*) FROM T"), QStringLiteral("COPIA"));
    q.open();
    EXPECT_EQ(q.field(0).asInteger(), 500);
    q.close();
    FechaBanco(QStringLiteral("COPIA"));
    EXPECT_TRUE(mensagens_.shown().empty());
}

TEST_F(Backup, DueByTheKindOfBackup)
{
    struct Caso {
        quint8 tipo;
        int dias;
        bool copia;
    } casos[] = {{2, 6, false}, {2, 7, true}, {1, 29, false}, {1, 30, true}, {3, 1, true}, {3, 0, false},
                 {0, 400, false}, {9, 400, false}};
    const QDate hoje(2024, 3, 10);
    for (const Caso& c : casos) {
        // The folder is emptied on each pass, so the count reflects this case alone.
        QDir(Vek->PastaBackup).removeRecursively();
        Vek->TipoBackup = c.tipo;
        Vek->UltimoBackup = QDateTime(hoje.addDays(-c.dias), QTime(0, 0));
        Em(hoje);
        VerificaBackup();
        EXPECT_EQ(Copias().size(), c.copia ? 1 : 0) << int(c.tipo) << " " << c.dias;
    }
}

// The timer is a child of dono: it first fires after 1000 ms, switches to an hour once it has run,
// and the QPointer going null shows it dies with its owner.
TEST_F(Backup, CheckedASecondAfterStartThenHourlyWhileItsOwnerLives)
{
    Vek->TipoBackup = 3;
    Vek->UltimoBackup = QDateTime(QDate(2024, 3, 9), QTime(0, 0));
    Em(QDate(2024, 3, 10));
    auto dono = std::make_unique<QObject>();
    IniciaVerificacaoBackup(*dono);
    QPointer<QTimer> timer = dono->findChild<QTimer*>();
    ASSERT_TRUE(timer);
    EXPECT_EQ(timer->interval(), 1000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Copias().size() == 1; }, 5000));
    EXPECT_EQ(Vek->UltimoBackup, QDateTime(QDate(2024, 3, 10), QTime(0, 0)));
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 60 * 60 * 1000);
    dono.reset();
    EXPECT_TRUE(timer.isNull());
}

TEST_F(Backup, FailuresAreReportedAndTheDateStays)
{
    const QDateTime antes = Vek->UltimoBackup;
    Vek->BaseDados = Caminho(QStringLiteral("nao-existe"));
    // A missing data folder fails with one message starting "Erro ao copiar " and leaves the date
    // as it was.
    EXPECT_FALSE(EfetuaBackup());
    ASSERT_EQ(mensagens_.shown().size(), 1u);
    EXPECT_TRUE(mensagens_.last().startsWith(QStringLiteral("Erro ao copiar ")));
    EXPECT_EQ(Vek->UltimoBackup, antes);

    // An empty database folder is nothing copied, not a backup.
    Vek->BaseDados = Caminho(QStringLiteral("vazia"));
    QDir().mkpath(Vek->BaseDados);
    EXPECT_FALSE(EfetuaBackup());
    EXPECT_EQ(Vek->UltimoBackup, antes);
}

// With neither PastaBackup nor CaminhoInstalacao set, the copy goes under xdg/Norlit/Vek in the
// XDG_DATA_HOME set by SetUp.
TEST_F(Backup, WithoutAFolderItGoesBesideTheData)
{
    Vek->PastaBackup.clear();
    Vek->CaminhoInstalacao.clear();
    Em(QDate(2021, 1, 2));
    ASSERT_TRUE(EfetuaBackup());
    EXPECT_TRUE(QDir(Caminho(QStringLiteral("xdg/Norlit/Vek/Backup_20210102_143005"))).exists(QStringLiteral("Pabx.dat")));
}

// The folder given wins over the saved one; the result names the copy, or
// each failure with its reason, and shows nothing itself.
TEST_F(Backup, GoesToTheFolderGivenAndSaysWhereOrWhy)
{
    Em(QDate(2020, 6, 1));
    const QString dada = Caminho(QStringLiteral("dada"));
    ASSERT_TRUE(QDir().mkpath(dada));
    // With a folder given, the result carries Ok, the copy's Pasta and the Falhas texts, and no
    // message is shown.
    const TResultadoBackup feito = EfetuaBackup(dada);
    EXPECT_TRUE(feito.Ok()) << feito.Falhas.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(feito.Pasta, QDir(dada).filePath(QStringLiteral("Backup_20200601_143005")));
    EXPECT_TRUE(QDir(feito.Pasta).exists(QStringLiteral("Pabx.dat")));
    EXPECT_TRUE(Copias().isEmpty()) << "the saved folder is not used";
    EXPECT_EQ(Vek->UltimoBackup, QDateTime(QDate(2020, 6, 1), QTime(0, 0)));

    // A file where the copy's folder should go.
    const QString ocupada = Caminho(QStringLiteral("ocupada"));
    ASSERT_TRUE(QDir().mkpath(ocupada));
    // A file already holds the name of the next second's folder, so creating that folder fails;
    // Pasta still names it and the date stays at the first day.
    Escreve(ocupada + QStringLiteral("/Backup_20200602_143005"), "x");
    Em(QDate(2020, 6, 2));
    const TResultadoBackup falho = EfetuaBackup(ocupada);
    EXPECT_FALSE(falho.Ok());
    EXPECT_EQ(falho.Pasta, QDir(ocupada).filePath(QStringLiteral("Backup_20200602_143005")));
    ASSERT_EQ(falho.Falhas.size(), 1);
    EXPECT_TRUE(falho.Falhas[0].endsWith(QStringLiteral("Não foi possível criar a pasta."))) << falho.Falhas[0].toStdString();
    EXPECT_EQ(Vek->UltimoBackup, QDateTime(QDate(2020, 6, 1), QTime(0, 0)));
    EXPECT_TRUE(mensagens_.shown().empty()) << "the caller tells";
}

// Each file keeps its permissions in the copy: the PBX's passwords of
// Pabx.dat stay its owner's, and what others may read stays readable.
TEST_F(Backup, EachFileKeepsItsPermissions)
{
    AbreBancoComDados(10);
    const QString dados = Vek->BaseDados;
    const auto dono = QFile::ReadOwner | QFile::WriteOwner;
    const auto todos = dono | QFile::ReadGroup | QFile::ReadOther;
    Escreve(dados + QStringLiteral("/Leiame.txt"), "texto");
    ASSERT_TRUE(QFile::setPermissions(dados + QStringLiteral("/Pabx.dat"), dono));
    ASSERT_TRUE(QFile::setPermissions(dados + QStringLiteral("/BASEVEK.db"), dono));
    ASSERT_TRUE(QFile::setPermissions(dados + QStringLiteral("/Leiame.txt"), todos));
    Em(QDate(2023, 4, 5));
    ASSERT_TRUE(EfetuaBackup()) << mensagens_.last().toStdString();
    const QString copia = Vek->PastaBackup + QStringLiteral("/Backup_20230405_143005/");
    // Only the read, write and execute bits for owner, group and others are compared, so Qt's
    // extra user flags do not enter the comparison.
    const auto modo = [](const QString& arquivo) {
        return QFileInfo(arquivo).permissions()
               & (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::WriteGroup
                  | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther);
    };
    for (const char* nome : {"Pabx.dat", "BASEVEK.db", "Leiame.txt"})
        EXPECT_EQ(modo(copia + QLatin1String(nome)), modo(dados + QLatin1Char('/') + QLatin1String(nome))) << nome;
}

// A backup that cannot be written whole (a full disk) says why and leaves no
// folder behind that a restore could take for a backup; one made earlier in
// the same second stays as it was.
TEST_F(Backup, AFailedBackupLeavesNothingBehind)
{
    AbreBancoComDados(10);   // two pages
    Em(QDate(2023, 7, 8));
    const QString pasta = Vek->PastaBackup + QStringLiteral("/Backup_20230708_143005");
    // The first case's limit stops the database file. The second limit, 512 KiB, lets the database
    // through and stops the 1 MiB Grande.bin, so the failure names that file.
    struct Caso {
        const char* oque;
        rlim_t limite;
        qint64 grande;   // bytes of a further file of the data folder
        const char* falha;
    } casos[] = {
        {"the database", 4096, 0, "/BASEVEK.db"},
        {"a plain file", 512 * 1024, 1024 * 1024, "/Grande.bin"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.oque);
        QDir(Vek->PastaBackup).removeRecursively();
        QFile::remove(Vek->BaseDados + QStringLiteral("/Grande.bin"));
        if (c.grande > 0)
            Escreve(Vek->BaseDados + QStringLiteral("/Grande.bin"), QByteArray(c.grande, 'x'));
        const QDateTime antes = Vek->UltimoBackup;
        TResultadoBackup r;
        {
            // The limit lives only in this block, so it covers the EfetuaBackup call alone.
            const LimiteDeArquivo cheio(c.limite);
            ASSERT_TRUE(cheio.Ativo());
            r = EfetuaBackup(Vek->PastaBackup);
        }
        EXPECT_FALSE(r.Ok());
        EXPECT_EQ(r.Pasta, pasta);
        ASSERT_EQ(r.Falhas.size(), 1) << r.Falhas.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(r.Falhas[0].startsWith(QStringLiteral("Erro ao copiar ")));
        EXPECT_TRUE(r.Falhas[0].contains(pasta + QLatin1String(c.falha))) << r.Falhas[0].toStdString();
        // Hidden entries are listed too, so no partial folder or leftover file of the failed copy
        // survives.
        EXPECT_EQ(QDir(Vek->PastaBackup).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{})
            << "nothing left of the failed copy";
        EXPECT_EQ(Vek->UltimoBackup, antes);
    }

    // A backup of this very second is there: a failed one leaves it whole,
    // a good one writes its files over it.
    QFile::remove(Vek->BaseDados + QStringLiteral("/Grande.bin"));
    // A folder of the same second already exists: the failed backup leaves its Pabx.dat as
    // "anterior", and the good one then overwrites it with "pabx" and adds BASEVEK.db.
    ASSERT_TRUE(QDir().mkpath(pasta));
    Escreve(pasta + QStringLiteral("/Pabx.dat"), "anterior");
    {
        const LimiteDeArquivo cheio(4096);
        EXPECT_FALSE(EfetuaBackup(Vek->PastaBackup).Ok());
    }
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files), QStringList{QStringLiteral("Pabx.dat")});
    QFile velho(pasta + QStringLiteral("/Pabx.dat"));
    ASSERT_TRUE(velho.open(QIODevice::ReadOnly));
    EXPECT_EQ(velho.readAll(), "anterior");
    velho.close();
    EXPECT_TRUE(EfetuaBackup(Vek->PastaBackup).Ok());
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("BASEVEK.db"), QStringLiteral("Pabx.dat")}));
    ASSERT_TRUE(velho.open(QIODevice::ReadOnly));
    EXPECT_EQ(velho.readAll(), "pabx");
    EXPECT_EQ(QDir(Vek->PastaBackup).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Backup_20230708_143005")});
}

TEST_F(Backup, ServerDatabaseIsDumped)
{
    const QString host = qEnvironmentVariable("VEK_PG_HOST");
    if (host.isEmpty()) {
        // The test is skipped without VEK_PG_HOST unless VEK_REQUIRE_PG is 1, in which case it
        // fails instead.
        if (qEnvironmentVariable("VEK_REQUIRE_PG") == u"1")
            FAIL() << "VEK_REQUIRE_PG=1 but VEK_PG_HOST is not set";
        GTEST_SKIP() << "set VEK_PG_HOST, VEK_PG_PORT, VEK_PG_DB, VEK_PG_USER and PGPASSWORD";
    }
    ConfigBanco config;
    config.Motor = MotorBanco::PostgreSQL;
    config.Servidor = host;
    // VEK_PG_PORT unset or 0 falls back to 5432.
    config.Porta = qEnvironmentVariableIntValue("VEK_PG_PORT") ? qEnvironmentVariableIntValue("VEK_PG_PORT") : 5432;
    config.Banco = qEnvironmentVariable("VEK_PG_DB");
    config.Usuario = qEnvironmentVariable("VEK_PG_USER");
    // A database of its own: the dump reads every schema, and the other tests
    // create and drop theirs on the shared one meanwhile.
    AbreBanco(Vek->BaseDados, config, QStringLiteral("backup_admin"));
    // The process id in the name keeps concurrent runs on their own databases.
    const QString propria = QStringLiteral("vektest_backup_%1").arg(QCoreApplication::applicationPid());
    TXQuery(QStringLiteral("DROP DATABASE IF EXISTS ") + propria, QStringLiteral("backup_admin")).exec();
    TXQuery(QStringLiteral("CREATE DATABASE ") + propria, QStringLiteral("backup_admin")).exec();
    config.Banco = propria;
    AbreBanco(Vek->BaseDados, config);
    Em(QDate(2022, 2, 3));
    // The result is only asserted after the database is dropped and both connections are closed,
    // so a failed backup still cleans up.
    const bool copiou = EfetuaBackup();
    FechaBanco();
    TXQuery(QStringLiteral("DROP DATABASE ") + propria, QStringLiteral("backup_admin")).exec();
    FechaBanco(QStringLiteral("backup_admin"));
    ASSERT_TRUE(copiou) << mensagens_.last().toStdString();
    QFile dump(Vek->PastaBackup + QStringLiteral("/Backup_20220203_143005/BASEVEK.dump"));
    ASSERT_TRUE(dump.open(QIODevice::ReadOnly));
    // The dump file starts with the PGDMP signature and has no read bit for group or others.
    EXPECT_TRUE(dump.read(5).startsWith("PGDMP"));
    EXPECT_EQ(dump.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions{});
}

} // namespace
