/*
 * Keeps one TXQuery for each connection and SQL text in a table per thread. Each is made on first
 * request and reused after that, and LiberaConsultasPreparadas drops all of a connection's
 * statements at once.
 */
#include "core/db/ConsultasPreparadas.h"
#include "core/db/XQuery.h"

#include <QHash>
#include <memory>

namespace {
// A connection belongs to one thread, as in Transaction.
thread_local QHash<QString, QHash<QString, std::shared_ptr<TXQuery>>> preparadas;
} // namespace

TXQuery& ConsultaPreparada(const QString& sql, const QString& conexao)
{
    std::shared_ptr<TXQuery>& q = preparadas[conexao][sql];
    if (!q)
        q = std::make_shared<TXQuery>(sql, conexao);
    return *q;
}

void LiberaConsultasPreparadas(const QString& conexao)
{
    preparadas.remove(conexao);
}
