#include "core/db/LimiteEsperaBloqueio.h"
#include "core/db/XQuery.h"

#include <QHash>

namespace {

// Open scopes per connection; a connection belongs to one thread.
thread_local QHash<QString, int> limites;

// The connection's wait now; esperaMs (milliseconds) from now on.
QString trocaEspera(MotorBanco motor, const QString& conexao, const QString& esperaMs)
{
    if (motor == MotorBanco::SQLite) {
        TXQuery atual(QStringLiteral("PRAGMA busy_timeout"), conexao);
        atual.open();
        const QString anterior = atual.field(0).asString();
        atual.close();
        TXQuery(QStringLiteral("PRAGMA busy_timeout = %1").arg(esperaMs.toInt()), conexao).exec();
        return anterior;
    }
    // For the session: a transaction the caller opens afterwards keeps it,
    // and one open now takes it back if it is rolled back.
    TXQuery q(QStringLiteral("SELECT current_setting('lock_timeout'), set_config('lock_timeout', :espera, false)"),
              conexao);
    q.bind(QStringLiteral("espera"), esperaMs);
    q.open();
    return q.field(0).asString();
}

} // namespace

TLimiteEsperaBloqueio::TLimiteEsperaBloqueio(const QString& conexao) : conexao_(conexao)
{
    if (!BancoAberto(conexao_))
        return;
    motor_ = MotorDaConexao(conexao_);
    conta_ = true;
    if (limites[conexao_]++ > 0)
        return;
    try {
        anterior_ = trocaEspera(motor_, conexao_, QString::number(EsperaMaximaMs));
        definido_ = true;
    } catch (...) {
        --limites[conexao_];
        throw;
    }
}

TLimiteEsperaBloqueio::~TLimiteEsperaBloqueio()
{
    if (!conta_)
        return;
    --limites[conexao_];
    if (!definido_ || !BancoAberto(conexao_))
        return;
    try {
        trocaEspera(motor_, conexao_, anterior_);
    } catch (...) {
        // Only inside a transaction a failure spoiled: its rollback takes
        // the limit back with it.
    }
}
