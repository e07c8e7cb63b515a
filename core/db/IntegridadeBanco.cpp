#include "core/db/IntegridadeBanco.h"
#include "platform/Messages.h"
#include "platform/VekError.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QUuid>

#include <condition_variable>
#include <mutex>

namespace {
// The findings shown at most.
constexpr int MaximoAchados = 10;

// The background checks still running.
struct VerificacoesEmCurso {
    std::mutex mutex;
    std::condition_variable fim;
    int quantidade = 0;
};
VerificacoesEmCurso& emCurso()
{
    static VerificacoesEmCurso v;
    return v;
}
} // namespace

QString VerificaIntegridadeBanco(const QString& Arquivo)
{
    const QString nome = QStringLiteral("VERIFICA_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QStringList achados;
    QString erro;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        db.setDatabaseName(Arquivo);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=10000"));
        if (!db.open()) {
            erro = db.lastError().text();
        } else {
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("PRAGMA quick_check(%1)").arg(MaximoAchados))) {
                erro = q.lastError().text();
            } else {
                while (q.next())
                    achados.append(q.value(0).toString());
            }
            q.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(nome);
    if (!erro.isEmpty()) {
        // A file too damaged to check is damaged all the same.
        if (erro.contains(QLatin1String("malformed")) || erro.contains(QLatin1String("not a database")))
            return erro;
        throw VekError(erro);
    }
    if (achados.size() == 1 && achados.first() == QLatin1String("ok"))
        return {};
    return achados.join(QStringLiteral("\r\n"));
}

QString TextoBancoDanificado(const QString& Arquivo, const QString& Achados)
{
    return QStringLiteral("O banco de dados \"") + Arquivo
        + QStringLiteral("\" está danificado.\r\nErro: ") + Achados
        + QStringLiteral("\r\n\r\nFaça uma cópia do arquivo e restaure a última cópia de segurança.");
}

void VerificaIntegridadeBancoAoFundo(const QString& Arquivo)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    {
        std::lock_guard trava(emCurso().mutex);
        ++emCurso().quantidade;
    }
    QThread* t = QThread::create([Arquivo, app] {
        struct Termino {
            ~Termino()
            {
                std::lock_guard trava(emCurso().mutex);
                --emCurso().quantidade;
                emCurso().fim.notify_all();
            }
        } termino;
        QString achados;
        try {
            achados = VerificaIntegridadeBanco(Arquivo);
        } catch (const VekError&) {
            return;   // the start already met whatever keeps the file from opening
        }
        if (!achados.isEmpty())
            QMetaObject::invokeMethod(
                app, [Arquivo, achados] { Mensagens().error(TextoBancoDanificado(Arquivo, achados)); },
                Qt::QueuedConnection);
    });
    QObject::connect(t, &QThread::finished, t, &QObject::deleteLater);
    // A program that ends meanwhile lets the check finish (it only reads).
    QObject::connect(app, &QCoreApplication::aboutToQuit, t, [t] { t->wait(); });
    t->start(QThread::LowPriority);
}

void AguardaVerificacoesIntegridade()
{
    std::unique_lock trava(emCurso().mutex);
    emCurso().fim.wait(trava, [] { return emCurso().quantidade == 0; });
}
