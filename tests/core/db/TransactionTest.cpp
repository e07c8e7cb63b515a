/*
 * Checks the transaction scope and the code counters on each database engine the suite runs on.
 * Each test starts from an ITENS table built in SetUp, writes rows through insere and reads them
 * back in ascending order through codigos. A Transaction opens work on a connection. Commit keeps
 * that work, while leaving the scope without commit, an exception or a rollback undoes it, and a
 * nested Transaction undoes only its own part. NovoCodigo and NovosCodigos hand out codes only
 * inside a transaction, and the last test runs two connections in threads to show that no code is
 * taken twice.
 */
#include "BancoTeste.h"
#include "core/db/Esquema.h"
#include "core/db/NovoCodigo.h"
#include "core/db/Transaction.h"
#include "core/db/XQuery.h"
#include "platform/VekError.h"

#include <gtest/gtest.h>
#include <QSet>
#include <atomic>
#include <mutex>
#include <thread>

namespace {

class TransactionTest : public BancoParam {
protected:
    void SetUp() override
    {
        BancoParam::SetUp();
        // A skipped engine or a fatal failure in the base setup leaves no database to build the
        // table on, so setup stops here.
        if (IsSkipped() || HasFatalFailure())
            return;
        AtualizaTabelasBanco();
        TAtualizaEsquema e(QStringLiteral("TESTE"));
        e.criaTabela(QStringLiteral("ITENS"), QStringLiteral("CODIGO INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(40)"));
        e.conclui();
    }

    // The main connection is the default; the thread test passes its own name so the insert joins
    // that station's open transaction. Each row's NOME is "item N".
    static void insere(int codigo, const QString& conexao = BASEVEK)
    {
        TXQuery q(QStringLiteral("INSERT INTO ITENS (CODIGO, NOME) VALUES (:c, :n)"), conexao);
        q.bind(QStringLiteral("c"), codigo).bind(QStringLiteral("n"), QStringLiteral("item %1").arg(codigo));
        q.exec();
    }

    static QList<int> codigos()
    {
        QList<int> r;
        // Reads on the default connection, sorted by code, so tests can compare with ordered list
        // literals.
        TXQuery q(QStringLiteral("SELECT CODIGO FROM ITENS ORDER BY CODIGO"));
        q.open();
        for (; !q.eof(); q.next())
            r << q.field(0).asInteger();
        return r;
    }
};

TEST_P(TransactionTest, SoOQueFoiConfirmadoFica)
{
    {
        Transaction t;
        EXPECT_TRUE(Transaction::ativa());
        insere(1);
        t.commit();
    }
    // Once the committed scope has ended, no transaction is active.
    EXPECT_FALSE(Transaction::ativa());
    {
        // Leaving this block without commit undoes row 2. The next block undoes row 3 while the
        // exception unwinds, and the one after undoes row 4 through rollback, after which commit
        // is refused.
        Transaction t;
        insere(2);
    } // not committed
    try {
        Transaction t;
        insere(3);
        throw VekError(QStringLiteral("falha no meio"));
    } catch (const VekError&) {
    }
    {
        Transaction t;
        insere(4);
        t.rollback();
        EXPECT_THROW(t.commit(), VekError);
    }
    EXPECT_FALSE(Transaction::ativa());
    // Of the four inserts, only the committed row 1 remains.
    EXPECT_EQ(codigos(), QList<int>{1});
}

TEST_P(TransactionTest, TransacaoInternaEUmPontoDeSalvamento)
{
    Transaction externa;
    insere(1);
    {
        // An inner Transaction left uncommitted undoes only row 2, and the outer work keeps row 1.
        Transaction interna;
        insere(2);
    } // undone alone
    {
        Transaction interna;
        insere(3);
        EXPECT_THROW(externa.commit(), VekError) << "the inner one is still open";
        interna.commit();
    }
    externa.commit();
    // The outer commit keeps row 1 and the committed inner row 3, but not the undone row 2.
    EXPECT_EQ(codigos(), (QList<int>{1, 3}));
}

// A statement that fails inside a transaction must never let the commit
// report success while work is lost: SQLite keeps the good rows, PostgreSQL
// refuses the commit.
TEST_P(TransactionTest, CommitNuncaEscondeTrabalhoPerdido)
{
    insere(1);
    bool confirmou = false;
    {
        Transaction t;
        insere(2);
        // A duplicate of row 1, which was inserted before the transaction began, so the statement
        // fails inside it.
        EXPECT_THROW(insere(1), VekError);
        try {
            t.commit();
            confirmou = true;
        } catch (const VekError&) {
        }
    }
    EXPECT_FALSE(Transaction::ativa());
    // Whether the rows survive depends on whether the engine let the commit through, but a commit
    // reported as successful must keep row 2.
    EXPECT_EQ(codigos(), confirmou ? (QList<int>{1, 2}) : QList<int>{1});
    if (motor() == MotorBanco::PostgreSQL) {
        EXPECT_FALSE(confirmou);
    }
}

TEST_P(TransactionTest, NovoCodigoSegueOMaiorEExigeTransacao)
{
    // Outside a transaction the call is refused.
    EXPECT_THROW(NovoCodigo(QStringLiteral("ITENS")), VekError);
    insere(5);
    {
        Transaction t;
        EXPECT_EQ(NovoCodigo(QStringLiteral("ITENS")), 6) << "above the codes already in the table";
        EXPECT_EQ(NovoCodigo(QStringLiteral("ITENS")), 7);
        t.commit();
    }
    {
        Transaction t;
        const int c = NovoCodigo(QStringLiteral("ITENS"));
        EXPECT_EQ(c, 8) << "the counter holds even when the codes were not used";
        insere(c);
        t.commit();
    }
    insere(20); // written by other means
    {
        Transaction t;
        EXPECT_EQ(NovoCodigo(QStringLiteral("ITENS")), 21);
        // The lower-case names continue the same counter from 21. The block ends without commit,
        // so its work is undone.
        EXPECT_EQ(NovoCodigo(QStringLiteral("itens"), QStringLiteral("codigo")), 22) << "one counter per table and field";
    }
    // A table name that carries extra SQL is refused with VekError.
    EXPECT_THROW(
        {
            Transaction t;
            NovoCodigo(QStringLiteral("ITENS; DROP TABLE ITENS"));
        },
        VekError);
}

// A block of codes for a batch: above the table and the counter, and the next
// single code follows the block.
TEST_P(TransactionTest, NovosCodigosReservaUmBlocoInteiro)
{
    // Like NovoCodigo, a block can't be reserved outside a transaction.
    EXPECT_THROW(NovosCodigos(QStringLiteral("ITENS"), 3), VekError);
    insere(4);
    {
        Transaction t;
        // With 4 as the highest code, a block of ten covers 5 to 14, so the next single code is
        // 15.
        EXPECT_EQ(NovosCodigos(QStringLiteral("ITENS"), 10), 5);
        EXPECT_EQ(NovoCodigo(QStringLiteral("ITENS")), 15);
        // A block of zero codes is refused.
        EXPECT_THROW(NovosCodigos(QStringLiteral("ITENS"), 0), VekError);
        t.commit();
    }
    insere(40);
    {
        Transaction t;
        // Row 40 lifts the start to 41. The block of two takes 41 and 42, so a block of one starts
        // at 43.
        EXPECT_EQ(NovosCodigos(QStringLiteral("ITENS"), 2), 41) << "rows written by other means stay respected";
        EXPECT_EQ(NovosCodigos(QStringLiteral("ITENS"), 1), 43);
    }
}

// Two stations (two connections, each in its own thread) insert at the same
// time; every code is taken once and every insert succeeds.
TEST_P(TransactionTest, DuasEstacoesNuncaTomamOMesmoCodigo)
{
    constexpr int PorEstacao = 25;
    // The two threads count failures atomically and keep the last message under the mutex so that
    // the assertion can print it.
    std::atomic<int> falhas{0};
    std::mutex trava;
    QString erro;
    auto estacao = [&](const QString& conexao) {
        try {
            // Each thread opens its own named connection. The catch absorbs VekError, so
            // FechaBanco runs even after a failure.
            banco->abre(conexao);
            for (int i = 0; i < PorEstacao; ++i) {
                Transaction t(conexao);
                const int codigo = NovoCodigo(QStringLiteral("ITENS"), QStringLiteral("CODIGO"), conexao);
                insere(codigo, conexao);
                t.commit();
            }
        } catch (const VekError& e) {
            ++falhas;
            const std::lock_guard<std::mutex> l(trava);
            erro = e.message();
        }
        FechaBanco(conexao);
    };
    std::thread a(estacao, QStringLiteral("estacao_a"));
    std::thread b(estacao, QStringLiteral("estacao_b"));
    a.join();
    b.join();
    // ASSERT stops the test here if a station failed, so the listing below never runs on a
    // half-filled table.
    ASSERT_EQ(falhas.load(), 0) << erro.toStdString();
    const QList<int> todos = codigos();
    EXPECT_EQ(todos.size(), 2 * PorEstacao);
    // Fifty rows, fifty distinct values, smallest 1 and largest 50 together mean exactly 1 to 50
    // with no gap.
    EXPECT_EQ(QSet<int>(todos.begin(), todos.end()).size(), 2 * PorEstacao);
    EXPECT_EQ(todos.front(), 1);
    EXPECT_EQ(todos.back(), 2 * PorEstacao);
}

// Instantiates the parameterised tests above; in gtest, a TEST_P that is never instantiated does
// not run.
VEK_NOS_DOIS_MOTORES(TransactionTest);

} // namespace
