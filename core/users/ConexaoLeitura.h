#pragma once
#include "core/db/BancoDados.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

class TInterrupcaoConsulta;

// What one statement read: its column names and rows (a NULL is an invalid
// QVariant).
struct TLeitura {
    QStringList Colunas;
    QList<QVariantList> Linhas;
    // The statement had more rows than the limit: only the first are here.
    bool Cortada = false;
};

// How much of a statement's result is kept. Text typed by a person may ask
// for more rows than the memory holds.
struct TLimitesLeitura {
    // Rows kept; reading stops at the next one (TLeitura::Cortada).
    int Registros = 10000;
    // Memory the kept values may take; a result beyond it is refused. Also
    // the longest value the SQLite engine builds for the statement.
    qint64 Bytes = 64 * 1024 * 1024;
};

// Refusals of a statement, before anything of it runs.
inline const QString MsgSemRegistros =
    QStringLiteral("O comando não retorna registros: o console só executa consultas.");
inline const QString MsgNaoSoLeitura = QStringLiteral("O comando altera o banco de dados: o console só executa consultas.");
inline const QString MsgInterrompido = QStringLiteral("O comando foi interrompido.");
// A result beyond TLimitesLeitura::Bytes.
QString MsgResultadoGrande(qint64 bytes);

// What the console's connection takes from the program's, read on the thread
// of BASEVEK (a connection is used only on the thread that opened it).
struct TOrigemLeitura {
    // Throws VekError when BASEVEK is closed.
    static TOrigemLeitura DoPrograma();

    QString Conexao = BASEVEK;
    // PostgreSQL: the schema and zone of the program's session, by name.
    QList<QPair<QString, QString>> Ajustes;
};

// A connection of its own to the program's database (a clone of BASEVEK,
// closed with the object) on which text typed by a person runs, and which
// nothing run on it can change: no row, table, file or setting of the session.
// Each statement runs alone, only when it returns rows and only reads, and
// starts clean whatever the one before did or failed at:
// - SQLite: the file opened read-only, an authorizer that lets through only
//   reading (no ATTACH, no transaction, no PRAGMA but the ones that describe
//   the schema, no function that hands out the engine's memory addresses),
//   and a statement with no result columns or that would write refused
//   before it steps.
// - PostgreSQL: the server prepares the text through the extended protocol,
//   which takes one statement only; a statement with no result columns is
//   refused unrun; the others run inside a read-only transaction of this
//   class's own, rolled back right after, with any advisory lock released.
// Made, used and destroyed on one thread (the console's: TLeituraAoFundo).
class TConexaoLeitura {
public:
    // Opens the connection `nome` as a clone of origem's; throws VekError when
    // it does not open.
    TConexaoLeitura(const QString& nome, const TOrigemLeitura& origem);
    ~TConexaoLeitura();
    TConexaoLeitura(const TConexaoLeitura&) = delete;
    TConexaoLeitura& operator=(const TConexaoLeitura&) = delete;

    // Runs one statement and reads its rows within the limits; throws
    // VekError with the engine's message or one of the refusals above.
    // Interrupcao (when given) stops it from another thread; a statement
    // stopped ends with the engine's error, or MsgInterrompido when it was
    // stopped before it started.
    TLeitura Le(const QString& sql, const TLimitesLeitura& limites = {}, TInterrupcaoConsulta* interrupcao = nullptr);
    // False once a statement left the connection in a state it could not be
    // brought back from (a lost server): it is closed, and only a new one runs.
    bool Aberta() const;

private:
    TLeitura leSQLite(const QString& sql, const TLimitesLeitura& limites, TInterrupcaoConsulta& interrupcao);
    TLeitura lePostgreSQL(const QString& sql, const TLimitesLeitura& limites, TInterrupcaoConsulta& interrupcao);

    QString nome_;
};
