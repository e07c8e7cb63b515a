#pragma once
#include "core/db/BancoDados.h"

#include <QString>

// A transaction on a connection (BASEVEK unless told): begun by the
// constructor, kept only by commit(), rolled back by the destructor otherwise,
// so that an exception leaves nothing half written.
//
//   Transaction t;
//   const int codigo = NovoCodigo("CHAMADAS");
//   ...insert with codigo...
//   t.commit();
//
// On SQLite it begins IMMEDIATE: the write lock is taken at once (waiting for
// another instance as long as the busy time-out allows), so that a read made
// inside it is still true when it writes. A Transaction begun while another
// is open on the same connection is a savepoint inside it. Failures throw
// VekError.
class Transaction {
public:
    explicit Transaction(const QString& conexao = BASEVEK);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    void rollback();

    // Whether a transaction is open on the connection (in this thread).
    static bool ativa(const QString& conexao = BASEVEK);
    // FechaBanco forgets the open transactions of a closed connection.
    static void conexaoFechada(const QString& conexao);

private:
    void executa(const QString& sql);
    QString conexao_;
    int nivel_;   // 0 the transaction, 1 and up its savepoints
    bool aberta_ = false;
};
