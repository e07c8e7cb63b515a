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
#include "platform/VekError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>

#include <filesystem>
#include <system_error>

namespace {

const QString ConexaoBackup = QStringLiteral("VEK_BACKUP");

QString falhaCopia(const QString& origem, const QString& destino, const QString& erro)
{
    return QStringLiteral("Erro ao copiar ") + origem + QStringLiteral(" para ") + destino
           + (erro.isEmpty() ? QString() : QStringLiteral("\r\nErro: ") + erro);
}

// An SQLite database copied whole and consistent, whoever writes to it, into
// a file that has the database's permissions before a byte is in it.
// Empty when copied, else why not.
QString copiaSQLite(const QString& arquivo, const QString& destino)
{
    QString erro;
    try {
        QFile vazio(destino);
        if (!vazio.open(QIODevice::WriteOnly | QIODevice::NewOnly)
            || !vazio.setPermissions(QFileInfo(arquivo).permissions()))
            throw VekError(vazio.errorString());
        vazio.close();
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
    if (erro.isEmpty() && QFileInfo(destino).size() == 0 && QFileInfo(arquivo).size() > 0)
        erro = QStringLiteral("A cópia do banco de dados ficou vazia.");
    return erro;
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
    // The dump holds every table (the users' passwords among them): made its
    // owner's before pg_dump fills it, as it keeps an existing file's mode.
    QFile arquivo(destino);
    if (!arquivo.open(QIODevice::WriteOnly)
        || !arquivo.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return arquivo.errorString();
    arquivo.close();
    QProcess pgDump;
    pgDump.start(QStringLiteral("pg_dump"), argumentos);
    const bool terminou = pgDump.waitForFinished(10 * 60 * 1000);
    if (!terminou || pgDump.exitStatus() != QProcess::NormalExit || pgDump.exitCode() != 0) {
        QString erro = QString::fromLocal8Bit(pgDump.readAllStandardError()).trimmed();
        if (erro.isEmpty())
            erro = pgDump.errorString();
        return erro.isEmpty() ? QStringLiteral("pg_dump falhou.") : erro;
    }
    return {};
}

// A plain file, with its permissions (the PBX's passwords stay its owner's).
// Empty when copied.
QString copiaArquivo(const QString& origem, const QString& destino)
{
    try {
        CopiaArquivo(origem, destino, true);
        return {};
    } catch (...) {
        return exceptionMessage(std::current_exception());
    }
}

// The copy is made in a hidden folder beside its place and takes its name
// only once every file is in: a backup that fails (a full disk) or is cut
// short leaves nothing that looks like a backup to restore.
QString pastaIncompleta(const QString& Pasta)
{
    const QFileInfo f(Pasta);
    return f.dir().filePath(QLatin1Char('.') + f.fileName() + QStringLiteral(".incompleto"));
}

// The finished copy under its name. A backup of the same second already
// there takes the new files over its own, as a copy into it would.
// Empty when done, else why not.
QString poeNoLugar(const QString& Incompleta, const QString& Pasta)
{
    namespace fs = std::filesystem;
    const fs::path de(QFile::encodeName(Incompleta).toStdString());
    const fs::path para(QFile::encodeName(Pasta).toStdString());
    std::error_code e;
    try {
        if (!fs::exists(para, e)) {
            fs::rename(de, para, e);
        } else {
            for (const fs::directory_entry& a : fs::directory_iterator(de)) {
                fs::rename(a.path(), para / a.path().filename(), e);
                if (e)
                    break;
            }
            if (!e)
                fs::remove(de, e);
        }
    } catch (const fs::filesystem_error& x) {
        e = x.code();
    }
    return e ? QString::fromLocal8Bit(e.message()) : QString();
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
    const QString incompleta = pastaIncompleta(r.Pasta);
    // One left by a backup of this very second that was cut short.
    QDir(incompleta).removeRecursively();
    const QFileInfo alvo(r.Pasta);
    if ((alvo.exists() && !alvo.isDir()) || !QDir().mkpath(incompleta)) {
        r.Falhas << falhaCopia(Vek->BaseDados, r.Pasta, QStringLiteral("Não foi possível criar a pasta."));
        return r;
    }

    int copiados = 0;
    // Written into the hidden folder; the failures name the file's place in the backup.
    const auto copia = [&](const QString& origemNome, const QString& nome, const auto& acao) {
        const QString erro = acao(QDir(incompleta).filePath(nome));
        if (!erro.isEmpty())
            r.Falhas << falhaCopia(origemNome, QDir(r.Pasta).filePath(nome), erro);
        ++copiados;
    };
    const QString banco = QFileInfo(origem.filePath(ArquivoBanco)).absoluteFilePath();
    const QStringList arquivos = origem.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& nome : arquivos) {
        const QString caminho = origem.filePath(nome);
        if (QFileInfo(caminho).absoluteFilePath() == banco)
            copia(caminho, nome, [&](const QString& destino) { return copiaSQLite(caminho, destino); });
        else if (nome.startsWith(ArquivoBanco + QLatin1Char('-')))
            continue;   // the database's journal files: the snapshot holds their content
        else
            copia(caminho, nome, [&](const QString& destino) { return copiaArquivo(caminho, destino); });
    }
    if (BancoAberto() && MotorDaConexao() == MotorBanco::PostgreSQL) {
        const QSqlDatabase db = ConexaoBanco();
        copia(db.databaseName(), QStringLiteral("BASEVEK.dump"), [](const QString& destino) { return copiaServidor(destino); });
    }
    if (copiados == 0)
        r.Falhas << falhaCopia(Vek->BaseDados, r.Pasta, QStringLiteral("Nenhum arquivo a copiar."));
    if (r.Ok()) {
        if (const QString erro = poeNoLugar(incompleta, r.Pasta); !erro.isEmpty())
            r.Falhas << falhaCopia(Vek->BaseDados, r.Pasta, erro);
    }
    if (!r.Ok()) {
        QDir(incompleta).removeRecursively();
        return r;
    }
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
