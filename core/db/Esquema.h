#pragma once
#include "core/db/BancoDados.h"
#include "core/db/Transaction.h"

#include <QString>

// Each module creates its own tables when they are missing and upgrades them
// at start, through one TAtualizaEsquema: one transaction, serialised between
// stations (the SQLite write lock; an advisory lock on PostgreSQL), so that the
// upgrade runs whole or not at all and twice in a row changes nothing. Nothing
// here drops a table or a column.
//
//   TAtualizaEsquema e("CHAMADAS");
//   e.criaTabela("CHAMADAS", "CODIGO INTEGER PRIMARY KEY, DATA DATE, HORA TIME, ...");
//   if (e.adicionaColuna("CHAMADAS", "TEM_VOZ", "BOOLEAN"))
//       TXQuery("UPDATE CHAMADAS SET TEM_VOZ = FALSE").exec();
//   if (e.versao() < 2) { ...move data...; e.defineVersao(2); }
//   e.conclui();
//
// Column types are written in the names both engines take: SMALLINT, INTEGER,
// BIGINT, DOUBLE PRECISION, NUMERIC(p,s), CHAR(n), VARCHAR(n), TEXT, BOOLEAN,
// DATE, TIME, TIMESTAMP, and BLOB (made BYTEA on PostgreSQL). Names are plain
// (letters, digits, '_') and compared ignoring case.
class TAtualizaEsquema {
public:
    explicit TAtualizaEsquema(const QString& modulo, const QString& conexao = BASEVEK);

    // The module's version in VERSAO; 0 when it has none yet.
    int versao() const;
    void defineVersao(int versao);

    // True when the table was created now.
    bool criaTabela(const QString& tabela, const QString& colunas);
    // True when the column was added now (existing rows hold NULL).
    bool adicionaColuna(const QString& tabela, const QString& coluna, const QString& tipo);
    // True when the index was created now. With a condition (a fixed SQL
    // expression of the caller's, never outside input) the index holds only
    // the rows it selects: a count of those rows then reads the index alone.
    bool criaIndice(const QString& indice, const QString& tabela, const QString& colunas,
                    const QString& condicao = {});

    // Keeps the upgrade; without it the destructor undoes all of it.
    void conclui();

private:
    QString modulo_;
    QString conexao_;
    Transaction transacao_;
};

// Whether a table, an index or a column exists, on either engine (on PostgreSQL, in the
// schemas of the search path).
bool TabelaExiste(const QString& tabela, const QString& conexao = BASEVEK);
bool IndiceExiste(const QString& indice, const QString& conexao = BASEVEK);
bool ColunaExiste(const QString& tabela, const QString& coluna, const QString& conexao = BASEVEK);

// A column list or type in portable names made ready for the connection's engine.
QString TiposDoMotor(const QString& definicao, MotorBanco motor);

// The tables of this layer: VERSAO (MODULO, VERSAO: the schema version of each
// module; its presence proves the database is there) and SEQUENCIAS (NOME,
// VALOR: the last code given by NovoCodigo). Created when missing.
void AtualizaTabelasBanco(const QString& conexao = BASEVEK);
