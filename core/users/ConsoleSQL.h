#pragma once
#include <QString>
#include <QStringList>
#include <memory>

class QSqlQueryModel;

// The SQL console's work: one typed statement at a time, on a connection of
// its own to the program's database, with a running log. The statement is
// opened for its rows on a read-only connection: one that would write fails
// like any other bad statement.
class TConsoleSQL {
public:
    TConsoleSQL();
    ~TConsoleSQL();
    TConsoleSQL(const TConsoleSQL&) = delete;
    TConsoleSQL& operator=(const TConsoleSQL&) = delete;

    // The console may open: the settings right to change (with no users
    // who log on, anyone).
    static bool Permitido();

    // Runs Texto (nothing when empty): logs "Comando: " with the text as an
    // SQL literal, then "OK! - Registros encontrados:" + the rows, or
    // "ERRO! - " + the engine's message.
    void Executa(const QString& Texto);
    // Empties the log.
    void Limpa() { log_.clear(); }

    const QStringList& Log() const { return log_; }
    // The rows of the last statement (emptied at each run).
    QSqlQueryModel* Modelo() const { return modelo_.get(); }

private:
    void abreConexao();
    void somenteLeitura();

    QString conexao_;
    QStringList log_;
    std::unique_ptr<QSqlQueryModel> modelo_;
};
