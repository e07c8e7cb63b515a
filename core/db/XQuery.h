#pragma once
#include "core/db/BancoDados.h"
#include "core/db/XField.h"

#include <QHash>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <map>

// A statement on the database BASEVEK (or another open connection). The SQL
// text passes through ConverteSQL; every value that comes from outside goes in
// as a bound parameter, never into the text.
//
//   TXQuery q("SELECT CODIGO, NOME FROM USUARIOS WHERE LOGIN = :login");
//   q.bind("login", login);
//   q.open();
//   while (!q.eof()) {
//       lista << q.field("NOME").asString();
//       q.next();
//   }
//
// Placeholders are named (":nome") or positional ("?", bound by position from
// 0), not both in one statement. A statement with bound values is prepared
// once and runs again with new values on every exec()/open(), which keeps long
// runs of inserts fast. Values stay bound until setSQL() or clearBinds().
//
// Failures throw VekError with the engine's message; a closed database throws
// MsgBancoFechado, and a server that stopped answering MsgServidorMudo
// (TEsperaServidor bounds every wait for it, also while rows are read). On
// PostgreSQL a failed statement spoils the open transaction: check for tables
// and columns with the helpers of Esquema.h, do not probe by failing.
class TXQuery {
public:
    explicit TXQuery(const QString& sql = {}, const QString& conexao = BASEVEK);
    ~TXQuery();
    TXQuery(const TXQuery&) = delete;
    TXQuery& operator=(const TXQuery&) = delete;

    void setSQL(const QString& sql);
    const QString& sql() const { return sql_; }

    TXQuery& bind(const QString& nome, const QVariant& valor);
    TXQuery& bind(int posicao, const QVariant& valor);
    void clearBinds();

    // Runs a statement that returns no rows (or whose rows are not read).
    void exec();
    // Runs a statement that returns rows and stands on the first one.
    void open();
    bool eof() const { return eof_; }
    void next();
    // Ends the statement and frees what the engine holds for it.
    void close();

    // Fields of the current row; names ignore letter case. A missing name
    // throws VekError; reading with no current row too.
    TXField field(const QString& nome) const;
    TXField field(int indice) const;
    // The same, named by the caller: a name written as a literal is not
    // copied, which counts where long lists are read cell by cell.
    TXField field(int indice, const QString& nome) const;
    int fieldCount() const;
    QString fieldName(int indice) const;

    // Rows changed by the last exec().
    int rowsAffected() const;

private:
    void executa();
    void falha(const QString& oque, bool cortada) const;
    // The next row into query_: false at the end, VekError when the rows
    // stopped coming because the connection was lost or cut half-way.
    bool proxima();
    int indiceCampo(const QString& nome) const;

    QString conexao_;
    QString sql_;
    QSqlQuery query_;
    bool preparada_ = false;
    bool aberta_ = false;
    bool eof_ = true;
    std::map<QString, QVariant> nomeados_;
    std::map<int, QVariant> posicionais_;
    mutable QHash<QString, int> indices_;
    // The result's column names, read once: PostgreSQL's driver builds its
    // record anew at each call, and a name read from a record copies its
    // field; either costs more than the value itself.
    mutable QStringList nomes_;
    mutable bool temNomes_ = false;
    const QStringList& nomes() const;
};
