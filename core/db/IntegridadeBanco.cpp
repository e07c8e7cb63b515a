/*
 * Runs SQLite's quick_check on a file through a read-only connection of its own, either at once or
 * on a low-priority thread kept per connection name. The background checks live in a map guarded
 * by a mutex. Removing an entry destroys it, which stops its check and waits for its thread, and
 * that always happens outside the lock. A post routine empties the map when the application object
 * goes, and findings are posted as an error box to the application's thread.
 */
#include "core/db/IntegridadeBanco.h"
#include "core/db/ConsultaTipada.h"
#include "core/db/InterrupcaoConsulta.h"
#include "platform/Messages.h"
#include "platform/VekError.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QUuid>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace {
// The findings shown at most.
constexpr int MaximoAchados = 10;

// The check; nothing when it was stopped.
std::optional<QString> verifica(const QString& Arquivo, TInterrupcaoConsulta* interrupcao)
{
    // A fresh name for each check, so checks of several files or threads never share a Qt
    // connection.
    const QString nome = QStringLiteral("VERIFICA_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QStringList achados;
    QString erro;
    bool parada = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        db.setDatabaseName(Arquivo);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=10000"));
        if (!db.open()) {
            erro = db.lastError().text();
        } else if (interrupcao && !interrupcao->Liga(HandleSQLite(nome))) {
            parada = true;
            db.close();
        } else {
            QSqlQuery q(db);
            // The argument caps the rows that quick_check returns, so at most ten findings are
            // read.
            if (!q.exec(QStringLiteral("PRAGMA quick_check(%1)").arg(MaximoAchados))) {
                erro = q.lastError().text();
            } else {
                while (q.next())
                    achados.append(q.value(0).toString());
            }
            if (interrupcao) {
                interrupcao->Desliga();
                parada = interrupcao->Parada();
            }
            q.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(nome);
    // This is tested before the error, since a stopped statement also ends with the engine's
    // error.
    if (parada)
        return std::nullopt;
    if (!erro.isEmpty()) {
        // A file too damaged to check is damaged all the same.
        if (erro.contains(QLatin1String("malformed")) || erro.contains(QLatin1String("not a database")))
            return erro;
        throw VekError(erro);
    }
    // A sound file answers with the single row "ok"; anything else is joined with one finding per
    // line.
    if (achados.size() == 1 && achados.first() == QLatin1String("ok"))
        return QString();
    return achados.join(QStringLiteral("\r\n"));
}

// One background check and its thread: destroying it stops the check and
// waits for the thread.
class VerificacaoAoFundo {
public:
    VerificacaoAoFundo(const QString& Arquivo, QCoreApplication* app)
        : thread_(QThread::create([this, Arquivo, app] { roda(Arquivo, app); }))
    {
        thread_->start(QThread::LowPriority);
    }
    ~VerificacaoAoFundo()
    {
        // Stop first and then wait, because waiting alone would block until a long check ends.
        interrupcao_.Para();
        thread_->wait();
    }
    VerificacaoAoFundo(const VerificacaoAoFundo&) = delete;
    VerificacaoAoFundo& operator=(const VerificacaoAoFundo&) = delete;

    void aguarda() { thread_->wait(); }
    bool emCurso() const { return !thread_->isFinished(); }

private:
    void roda(const QString& Arquivo, QCoreApplication* app)
    {
        std::optional<QString> achados;
        try {
            achados = verifica(Arquivo, &interrupcao_);
        } catch (const VekError&) {
            return;   // the start already met whatever keeps the file from opening
        }
        // Nothing is shown when the check was stopped (no value) or found the file sound (empty
        // text).
        if (achados && !achados->isEmpty())
            QMetaObject::invokeMethod(
                app, [Arquivo, texto = *achados] { Mensagens().error(TextoBancoDanificado(Arquivo, texto)); },
                Qt::QueuedConnection);
    }

    TInterrupcaoConsulta interrupcao_;
    std::unique_ptr<QThread> thread_;
};

// The checks by the connection they belong to.
struct Verificacoes {
    std::mutex mutex;
    std::map<QString, std::unique_ptr<VerificacaoAoFundo>> porConexao;
    bool paradaNoFim = false;   // the end of the application stops them
};
Verificacoes& verificacoes()
{
    static Verificacoes v;
    return v;
}

// Taken out under the lock, stopped (destroyed) outside it.
std::vector<std::unique_ptr<VerificacaoAoFundo>> retiraTodas()
{
    Verificacoes& v = verificacoes();
    std::lock_guard trava(v.mutex);
    std::vector<std::unique_ptr<VerificacaoAoFundo>> todas;
    for (auto& [conexao, verificacao] : v.porConexao)
        todas.push_back(std::move(verificacao));
    v.porConexao.clear();
    return todas;
}

void paraTodasNoFim()
{
    {
        std::lock_guard trava(verificacoes().mutex);
        // Cleared so that a later application object registers the routine again; the discarded
        // result of retiraTodas then stops every check and waits for it.
        verificacoes().paradaNoFim = false;
    }
    retiraTodas();
}
} // namespace

QString VerificaIntegridadeBanco(const QString& Arquivo)
{
    // Without an interruption, verifica never reports a stop, so the optional always holds a value
    // here.
    return *verifica(Arquivo, nullptr);
}

QString TextoBancoDanificado(const QString& Arquivo, const QString& Achados)
{
    return QStringLiteral("O banco de dados \"") + Arquivo
        + QStringLiteral("\" está danificado.\r\nErro: ") + Achados
        + QStringLiteral("\r\n\r\nFaça uma cópia do arquivo e restaure a última cópia de segurança.");
}

void VerificaIntegridadeBancoAoFundo(const QString& Arquivo, const QString& Conexao)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    // Stops the connection's earlier check and waits for it, without this lock held, before the
    // new check starts.
    ParaVerificacaoIntegridade(Conexao);
    auto nova = std::make_unique<VerificacaoAoFundo>(Arquivo, app);
    Verificacoes& v = verificacoes();
    std::lock_guard trava(v.mutex);
    v.porConexao[Conexao] = std::move(nova);
    if (!v.paradaNoFim) {
        qAddPostRoutine(paraTodasNoFim);
        v.paradaNoFim = true;
    }
}

void ParaVerificacaoIntegridade(const QString& Conexao)
{
    std::unique_ptr<VerificacaoAoFundo> parada;
    {
        Verificacoes& v = verificacoes();
        std::lock_guard trava(v.mutex);
        const auto it = v.porConexao.find(Conexao);
        if (it == v.porConexao.end())
            return;
        // Moved out under the lock; leaving the function destroys it, which stops the check and
        // waits for its thread after the lock is freed.
        parada = std::move(it->second);
        v.porConexao.erase(it);
    }
}

void AguardaVerificacoesIntegridade()
{
    // The entries are taken out first and each is waited for until it ends on its own, so their
    // later destruction meets only finished threads.
    for (const std::unique_ptr<VerificacaoAoFundo>& v : retiraTodas())
        v->aguarda();
}

int VerificacoesIntegridadeEmCurso()
{
    Verificacoes& v = verificacoes();
    std::lock_guard trava(v.mutex);
    int n = 0;
    // Finished checks stay in the map until they are replaced or stopped, so they are skipped in
    // this count.
    for (const auto& [conexao, verificacao] : v.porConexao)
        n += verificacao->emCurso() ? 1 : 0;
    return n;
}
