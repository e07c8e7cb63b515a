#pragma once
#include "core/db/BancoDados.h"

#include <QString>

// The code for a new row of `tabela`, taken inside the insert's transaction,
// so that two stations on one database never take the same code:
//
//   Transaction t;
//   const int codigo = NovoCodigo("CONTATOS");
//   TXQuery q("INSERT INTO CONTATOS (CODIGO, NOME) VALUES (:codigo, :nome)");
//   q.bind("codigo", codigo).bind("nome", nome);
//   q.exec();
//   t.commit();
//
// The counter lives in SEQUENCIAS under "TABELA.CAMPO" and is raised with an
// UPDATE ... RETURNING, whose row lock makes a second station wait for the
// first one's commit (on SQLite the transaction's write lock does the same).
// The answer is above the counter and above the highest code already in the
// table, so rows written before the counter existed are respected. A code
// taken by a transaction that rolls back may be given again. Throws VekError
// outside a transaction.
int NovoCodigo(const QString& tabela, const QString& campo = QStringLiteral("CODIGO"),
               const QString& conexao = BASEVEK);
// `quantos` consecutive codes at once, under the same rule, for a batch of
// inserts in one transaction; answers the first. Throws VekError outside a
// transaction or when quantos < 1.
int NovosCodigos(const QString& tabela, int quantos, const QString& campo = QStringLiteral("CODIGO"),
                 const QString& conexao = BASEVEK);
