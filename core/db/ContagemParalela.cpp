/*
 * Runs a count on a clone of an existing connection so the work can go to another thread. The
 * constructor reads the PostgreSQL search path on the connection's own thread. Conta clones the
 * connection, applies that path, binds the values and reads one number. ContaEmSegundoPlano copies
 * the whole object into a pool task and posts the result back through the application object.
 */
#include "core/db/ContagemParalela.h"
#include "core/db/XQuery.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSqlDatabase>
#include <QThreadPool>
#include <atomic>

TContagemParalela::TContagemParalela(QString sql, QVariantMap valores, const QString& conexao)
    : sql_(std::move(sql)), valores_(std::move(valores)), conexao_(conexao)
{
    if (MotorDaConexao(conexao) == MotorBanco::PostgreSQL) {
        TXQuery c(QStringLiteral("SELECT current_setting('search_path')"), conexao);
        c.open();
        caminhoBusca_ = c.field(0).asString();
    }
}

int TContagemParalela::Conta() const
{
    // Shared by all counts so that each clone gets a name of its own: the third count on
    // connection "A" opens "A_CONTAGEM_3".
    static std::atomic<int> sequencia{0};
    const QString conexao = QStringLiteral("%1_CONTAGEM_%2").arg(conexao_).arg(++sequencia);
    int total = -1;
    {
        QSqlDatabase db = QSqlDatabase::cloneDatabase(conexao_, conexao);
        if (db.open()) {
            // Any exception from the search path, the binds or the count gives -1, and so does a
            // clone that fails to open.
            try {
                if (!caminhoBusca_.isEmpty()) {
                    TXQuery s(QStringLiteral("SELECT set_config('search_path', :caminho, false)"), conexao);
                    s.bind(QStringLiteral("caminho"), caminhoBusca_);
                    s.open();
                }
                TXQuery q(sql_, conexao);
                for (auto it = valores_.cbegin(); it != valores_.cend(); ++it)
                    q.bind(it.key(), it.value());
                q.open();
                total = q.eof() ? 0 : q.field(0).asInteger();
            } catch (...) {
                total = -1;
            }
            db.close();
        }
    }
    // This runs only once db is out of scope, because Qt expects no QSqlDatabase of that name to
    // be alive when the name is removed.
    QSqlDatabase::removeDatabase(conexao);
    return total;
}

void TContagemParalela::ContaEmSegundoPlano(QObject* dono, std::shared_ptr<std::atomic<int>> geracao, int pedida,
                                            std::function<void(int)> recebe) const
{
    // Taken here: while the application ends it answers no instance any more
    // and then waits for the pool, so a count finishing then still has an
    // object to post to (the post is dropped with it).
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    QThreadPool::globalInstance()->start([contagem = *this, geracao, pedida, recebe = std::move(recebe),
                                          dono = QPointer<QObject>(dono), app] {
        // Checked before counting so that a stale request does no work, and checked again on the
        // main thread because the generation may move on while the count runs.
        if (*geracao != pedida)
            return;
        const int total = contagem.Conta();
        QMetaObject::invokeMethod(
            app,
            [dono, geracao, pedida, recebe, total] {
                if (dono && *geracao == pedida)
                    recebe(total);
            },
            Qt::QueuedConnection);
    });
}
