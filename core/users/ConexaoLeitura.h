#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// What one statement read: its column names and rows (a NULL is an invalid
// QVariant).
struct TLeitura {
    QStringList Colunas;
    QList<QVariantList> Linhas;
};

// Refusals of a statement, before anything of it runs.
inline const QString MsgSemRegistros =
    QStringLiteral("O comando não retorna registros: o console só executa consultas.");
inline const QString MsgNaoSoLeitura = QStringLiteral("O comando altera o banco de dados: o console só executa consultas.");

// A connection of its own to the program's database (a clone of BASEVEK,
// closed with the object) on which text typed by a person runs, and which
// nothing run on it can change: no row, table, file or setting of the session.
// Each statement runs alone, only when it returns rows and only reads, and
// starts clean whatever the one before did or failed at:
// - SQLite: the file opened read-only, an authorizer that lets through only
//   reading (no ATTACH, no transaction, no PRAGMA but the ones that describe
//   the schema), and a statement with no result columns or that would write
//   refused before it steps.
// - PostgreSQL: the server prepares the text through the extended protocol,
//   which takes one statement only; a statement with no result columns is
//   refused unrun; the others run inside a read-only transaction of this
//   class's own, rolled back right after, with any advisory lock released.
class TConexaoLeitura {
public:
    // Opens the connection `nome`; throws VekError when BASEVEK is closed or
    // the clone does not open.
    explicit TConexaoLeitura(const QString& nome);
    ~TConexaoLeitura();
    TConexaoLeitura(const TConexaoLeitura&) = delete;
    TConexaoLeitura& operator=(const TConexaoLeitura&) = delete;

    // Runs one statement and reads all its rows; throws VekError with the
    // engine's message or one of the refusals above.
    TLeitura Le(const QString& sql);
    // False once a statement left the connection in a state it could not be
    // brought back from (a lost server): it is closed, and only a new one runs.
    bool Aberta() const;

private:
    TLeitura leSQLite(const QString& sql);
    TLeitura lePostgreSQL(const QString& sql);

    QString nome_;
};
