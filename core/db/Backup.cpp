#include "core/db/Backup.h"

#include "core/db/BancoDados.h"
#include "core/db/XQuery.h"
#include "core/state/Vek.h"
#include "core/util/TimerTarefa.h"
#include "core/util/Util.h"
#include "platform/Clock.h"
#include "platform/ErrorGuard.h"
#include "platform/Messages.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>

namespace {

const QString ConexaoBackup = QStringLiteral("VEK_BACKUP");

void falhaCopia(const QString& origem, const QString& destino, const QString& erro)
{
    Mensagens().error(QStringLiteral("Erro ao copiar ") + origem + QStringLiteral(" para ") + destino
                      + (erro.isEmpty() ? QString() : QStringLiteral("\r\nErro: ") + erro));
}

// An SQLite database copied whole and consistent, whoever writes to it.
bool copiaSQLite(const QString& arquivo, const QString& destino)
{
    QString erro;
    try {
        AbreBanco(QFileInfo(arquivo).absolutePath(), ConfigBanco{}, ConexaoBackup);
        {
            TXQuery q(QStringLiteral("VACUUM INTO :arquivo"), ConexaoBackup);
            q.bind(QStringLiteral("arquivo"), destino);
            q.exec();
        }
    } catch (...) {
        erro = exceptionMessage(std::current_exception());
    }
    FechaBanco(ConexaoBackup);
    if (!erro.isEmpty() || !QFileInfo(destino).isFile()) {
        falhaCopia(arquivo, destino, erro);
        return false;
    }
    return true;
}

// The server's database through its own dump program.
bool copiaServidor(const QString& destino)
{
    const QSqlDatabase db = ConexaoBanco();
    QStringList argumentos{QStringLiteral("--no-password"), QStringLiteral("--format=custom"),
                           QStringLiteral("--file=") + destino};
    if (!db.hostName().isEmpty())
        argumentos << QStringLiteral("--host=") + db.hostName();
    if (db.port() > 0)
        argumentos << QStringLiteral("--port=") + QString::number(db.port());
    if (!db.userName().isEmpty())
        argumentos << QStringLiteral("--username=") + db.userName();
    argumentos << QStringLiteral("--dbname=") + db.databaseName();
    QProcess pgDump;
    pgDump.start(QStringLiteral("pg_dump"), argumentos);
    const bool terminou = pgDump.waitForFinished(10 * 60 * 1000);
    if (!terminou || pgDump.exitStatus() != QProcess::NormalExit || pgDump.exitCode() != 0) {
        QString erro = QString::fromLocal8Bit(pgDump.readAllStandardError()).trimmed();
        if (erro.isEmpty())
            erro = pgDump.errorString();
        falhaCopia(db.databaseName(), destino, erro);
        return false;
    }
    return true;
}

} // namespace

void VerificaBackup()
{
    int dias = 0;
    switch (Vek->TipoBackup) {
    case 1: dias = 30; break;
    case 2: dias = 7; break;
    case 3: dias = 1; break;
    default: return;
    }
    const QDate ultimo = Vek->UltimoBackup.date();
    if (!ultimo.isValid() || ultimo.daysTo(Clock::today()) >= dias)
        EfetuaBackup();
}

bool EfetuaBackup()
{
    QString base = Vek->PastaBackup.isEmpty() ? Vek->CaminhoInstalacao : Vek->PastaBackup;
    if (base.isEmpty())
        base = Paths::dataFolder();
    const QString destino = QDir(base).filePath(QStringLiteral("Backup_") + CarimboDataHora());
    const QDir origem(Vek->BaseDados);
    if (Vek->BaseDados.isEmpty() || !origem.exists()) {
        falhaCopia(Vek->BaseDados, destino, QStringLiteral("A pasta do banco de dados não existe."));
        return false;
    }
    if (!QDir().mkpath(destino)) {
        falhaCopia(Vek->BaseDados, destino, QStringLiteral("Não foi possível criar a pasta."));
        return false;
    }

    bool ok = true;
    int copiados = 0;
    const QString banco = QFileInfo(origem.filePath(ArquivoBanco)).absoluteFilePath();
    const QStringList arquivos = origem.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& nome : arquivos) {
        const QString caminho = origem.filePath(nome);
        if (QFileInfo(caminho).absoluteFilePath() == banco) {
            ok = copiaSQLite(caminho, QDir(destino).filePath(nome)) && ok;
        } else if (nome.startsWith(ArquivoBanco + QLatin1Char('-'))) {
            continue;   // the database's journal files: the snapshot holds their content
        } else {
            ok = CopiaArquivos(caminho, QDir(destino).filePath(nome)) && ok;
        }
        ++copiados;
    }
    if (BancoAberto() && MotorDaConexao() == MotorBanco::PostgreSQL) {
        ok = copiaServidor(QDir(destino).filePath(QStringLiteral("BASEVEK.dump"))) && ok;
        ++copiados;
    }
    if (copiados == 0) {
        falhaCopia(Vek->BaseDados, destino, QStringLiteral("Nenhum arquivo a copiar."));
        return false;
    }
    if (ok)
        Vek->UltimoBackup = QDateTime(Clock::today(), QTime(0, 0));
    return ok;
}

void IniciaVerificacaoBackup(QObject& Dono)
{
    QTimer* timer = CriaTimerTarefa(Dono, [](QTimer& t) {
        t.stop();
        t.setInterval(60 * 60 * 1000);
        SemFalhas(VerificaBackup);
        t.start();
    });
    timer->start(1000);
}
