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

QString falhaCopia(const QString& origem, const QString& destino, const QString& erro)
{
    return QStringLiteral("Erro ao copiar ") + origem + QStringLiteral(" para ") + destino
           + (erro.isEmpty() ? QString() : QStringLiteral("\r\nErro: ") + erro);
}

// An SQLite database copied whole and consistent, whoever writes to it.
// Empty when copied, else the failure.
QString copiaSQLite(const QString& arquivo, const QString& destino)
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
    if (!erro.isEmpty() || !QFileInfo(destino).isFile())
        return falhaCopia(arquivo, destino, erro);
    return {};
}

// The server's database through its own dump program. Empty when copied.
QString copiaServidor(const QString& destino)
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
        return falhaCopia(db.databaseName(), destino, erro);
    }
    return {};
}

// A plain file. Empty when copied.
QString copiaArquivo(const QString& origem, const QString& destino)
{
    try {
        CopiaArquivo(origem, destino);
        return {};
    } catch (...) {
        return falhaCopia(origem, destino, exceptionMessage(std::current_exception()));
    }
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

TResultadoBackup EfetuaBackup(const QString& Destino)
{
    QString base = Destino.isEmpty() ? Vek->CaminhoInstalacao : Destino;
    if (base.isEmpty())
        base = Paths::dataFolder();
    TResultadoBackup r;
    r.Pasta = QDir::cleanPath(QDir(base).absoluteFilePath(QStringLiteral("Backup_") + CarimboDataHora()));
    const QDir origem(Vek->BaseDados);
    if (Vek->BaseDados.isEmpty() || !origem.exists()) {
        r.Falhas << falhaCopia(Vek->BaseDados, r.Pasta, QStringLiteral("A pasta do banco de dados não existe."));
        return r;
    }
    if (!QDir().mkpath(r.Pasta)) {
        r.Falhas << falhaCopia(Vek->BaseDados, r.Pasta, QStringLiteral("Não foi possível criar a pasta."));
        return r;
    }

    int copiados = 0;
    const auto anota = [&r](const QString& falha) {
        if (!falha.isEmpty())
            r.Falhas << falha;
    };
    const QDir destino(r.Pasta);
    const QString banco = QFileInfo(origem.filePath(ArquivoBanco)).absoluteFilePath();
    const QStringList arquivos = origem.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& nome : arquivos) {
        const QString caminho = origem.filePath(nome);
        if (QFileInfo(caminho).absoluteFilePath() == banco) {
            anota(copiaSQLite(caminho, destino.filePath(nome)));
        } else if (nome.startsWith(ArquivoBanco + QLatin1Char('-'))) {
            continue;   // the database's journal files: the snapshot holds their content
        } else {
            anota(copiaArquivo(caminho, destino.filePath(nome)));
        }
        ++copiados;
    }
    if (BancoAberto() && MotorDaConexao() == MotorBanco::PostgreSQL) {
        anota(copiaServidor(destino.filePath(QStringLiteral("BASEVEK.dump"))));
        ++copiados;
    }
    if (copiados == 0)
        r.Falhas << falhaCopia(Vek->BaseDados, r.Pasta, QStringLiteral("Nenhum arquivo a copiar."));
    if (r.Ok())
        Vek->UltimoBackup = QDateTime(Clock::today(), QTime(0, 0));
    return r;
}

bool EfetuaBackup()
{
    const TResultadoBackup r = EfetuaBackup(Vek->PastaBackup);
    if (!r.Ok())
        Mensagens().error(r.Falhas.join(QStringLiteral("\r\n")));
    return r.Ok();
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
