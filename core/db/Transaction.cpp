#include "core/db/Transaction.h"
#include "core/db/XQuery.h"
#include "platform/VekError.h"

#include <QHash>

namespace {

// Depth of open transactions per connection; a connection belongs to one thread.
thread_local QHash<QString, int> niveis;

QString pontoSalvamento(int nivel)
{
    return QStringLiteral("vek_ponto_%1").arg(nivel);
}

} // namespace

Transaction::Transaction(const QString& conexao)
    : conexao_(conexao)
    , nivel_(niveis.value(conexao, 0))
{
    if (nivel_ == 0)
        executa(MotorDaConexao(conexao_) == MotorBanco::SQLite ? QStringLiteral("BEGIN IMMEDIATE")
                                                               : QStringLiteral("BEGIN"));
    else
        executa(QStringLiteral("SAVEPOINT ") + pontoSalvamento(nivel_));
    niveis[conexao_] = nivel_ + 1;
    aberta_ = true;
}

Transaction::~Transaction()
{
    if (!aberta_)
        return;
    try {
        rollback();
    } catch (...) {
        // Nothing more can be done here; the engine drops the work when the
        // connection goes.
    }
}

void Transaction::conexaoFechada(const QString& conexao)
{
    niveis.remove(conexao);
}

bool Transaction::ativa(const QString& conexao)
{
    return niveis.value(conexao, 0) > 0;
}

void Transaction::executa(const QString& sql)
{
    TXQuery(sql, conexao_).exec();
}

void Transaction::commit()
{
    if (!aberta_)
        throw VekError(QStringLiteral("A transação já foi encerrada."));
    if (niveis.value(conexao_, 0) != nivel_ + 1)
        throw VekError(QStringLiteral("Uma transação interna ainda está aberta."));
    if (nivel_ == 0) {
        // PostgreSQL answers COMMIT of a transaction spoiled by a failed
        // statement with a silent rollback; ask first, so that lost work is
        // never reported as kept.
        if (MotorDaConexao(conexao_) == MotorBanco::PostgreSQL) {
            try {
                executa(QStringLiteral("SELECT 1"));
            } catch (const VekError& e) {
                rollback();
                throw VekError(QStringLiteral("A transação foi desfeita por um erro anterior.\r\n") + e.message());
            }
        }
        executa(QStringLiteral("COMMIT"));
    } else
        executa(QStringLiteral("RELEASE SAVEPOINT ") + pontoSalvamento(nivel_));
    aberta_ = false;
    niveis[conexao_] = nivel_;
}

void Transaction::rollback()
{
    if (!aberta_)
        return;
    // Closed whatever happens below: on PostgreSQL a failed ROLLBACK leaves
    // nothing to retry, and SQLite ends the transaction on its own.
    aberta_ = false;
    niveis[conexao_] = nivel_;
    if (nivel_ == 0) {
        executa(QStringLiteral("ROLLBACK"));
    } else {
        executa(QStringLiteral("ROLLBACK TO SAVEPOINT ") + pontoSalvamento(nivel_));
        executa(QStringLiteral("RELEASE SAVEPOINT ") + pontoSalvamento(nivel_));
    }
}
