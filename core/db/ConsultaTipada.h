#pragma once
#include "core/db/BancoDados.h"
#include "core/db/XField.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

class TXQuery;
struct sqlite3;
struct sqlite3_stmt;

// The handle Qt's SQLite driver holds for an open connection, for what Qt's
// driver does not offer. Throws VekError on another engine or a closed one.
sqlite3* HandleSQLite(const QString& conexao);

// A statement for long passes over many rows (a million calls read, rated and
// written back): values are bound by name and read by column number as the
// type the caller asks for. On SQLite it runs on the connection's own handle
// through the SQLite library, with no QVariant per value; on PostgreSQL it is
// a TXQuery. Values read as TXField reads them (a NULL is empty text, 0 or an
// invalid date; text that is no number throws VekError), on both engines.
//
// It shares the connection, and so its transaction, with TXQuery and
// Transaction. Failures throw VekError with the engine's message.
class TConsultaTipada {
public:
    explicit TConsultaTipada(const QString& sql, const QString& conexao = BASEVEK);
    ~TConsultaTipada();
    TConsultaTipada(const TConsultaTipada&) = delete;
    TConsultaTipada& operator=(const TConsultaTipada&) = delete;

    // Named placeholders (":nome"); a value stays bound until bound again.
    TConsultaTipada& bind(const QString& nome, qint64 valor);
    TConsultaTipada& bind(const QString& nome, int valor) { return bind(nome, qint64(valor)); }
    TConsultaTipada& bind(const QString& nome, double valor);
    TConsultaTipada& bind(const QString& nome, const QString& valor);
    // Other values (dates, NULLs) take the form TXQuery gives them.
    TConsultaTipada& bind(const QString& nome, const QVariant& valor);

    // Runs a statement that returns no rows.
    void exec();
    // Runs a statement that returns rows and stands on the first one.
    void open();
    bool eof() const { return eof_; }
    void next();
    void close();

    bool isNull(int coluna) const;
    qint64 asLargeInt(int coluna) const;
    int asInteger(int coluna) const;
    double asFloat(int coluna) const;
    bool asBoolean(int coluna) const;
    QString asString(int coluna) const;
    QDate asDate(int coluna) const;
    QTime asTime(int coluna) const;

private:
    void confere(int coluna) const;
    // Short ASCII text of the current row, widened without an allocation.
    static constexpr qsizetype TextoCurto = 32;
    bool textoCurto(int coluna, char16_t (&destino)[TextoCurto], qsizetype& tamanho) const;
    int parametro(const QString& nome) const;
    void falhaSQLite(const char* oque) const;
    // The value as Qt's SQLite driver hands it, for the rare forms.
    TXField campo(int coluna) const;
    void executa();

    QString conexao_;
    std::unique_ptr<TXQuery> qt_;   // PostgreSQL
    sqlite3_stmt* stmt_ = nullptr;  // SQLite
    QStringList nomes_;             // the result's column names, read once
    mutable std::vector<std::pair<QString, int>> parametros_;
    bool emCurso_ = false;
    bool eof_ = true;
};
