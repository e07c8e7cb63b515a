#include "core/db/LimiteEsperaBloqueio.h"
#include "core/db/XQuery.h"

#include <QHash>

namespace {

// Open scopes per connection; a connection belongs to one thread.
thread_local QHash<QString, int> limites;

} // namespace

TLimiteEsperaBloqueio::TLimiteEsperaBloqueio(const QString& conexao) : conexao_(conexao)
{
    if (!BancoAberto(conexao_) || MotorDaConexao(conexao_) != MotorBanco::PostgreSQL)
        return;
    conta_ = true;
    if (limites[conexao_]++ > 0)
        return;
    try {
        // For the session: a transaction the caller opens afterwards keeps
        // it, and one open now takes it back if it is rolled back.
        TXQuery q(QStringLiteral("SELECT current_setting('lock_timeout'), set_config('lock_timeout', :espera, false)"),
                  conexao_);
        q.bind(QStringLiteral("espera"), QStringLiteral("%1ms").arg(EsperaMaximaMs));
        q.open();
        anterior_ = q.field(0).asString();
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
        TXQuery q(QStringLiteral("SELECT set_config('lock_timeout', :anterior, false)"), conexao_);
        q.bind(QStringLiteral("anterior"), anterior_);
        q.open();
    } catch (...) {
        // Only inside a transaction a failure spoiled: its rollback takes
        // the limit back with it.
    }
}
