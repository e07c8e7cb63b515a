#pragma once
#include "core/users/ConexaoLeitura.h"
#include "core/users/RegistrosConsulta.h"

#include <QString>
#include <QStringList>
#include <memory>

// The SQL console's work: one typed statement at a time, on a connection of
// its own to the program's database (TConexaoLeitura: nothing typed changes
// anything), with a running log.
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
    // "ERRO! - " + the engine's message or the refusal.
    void Executa(const QString& Texto);
    // Empties the log.
    void Limpa() { log_.clear(); }
    // Closes the connection (the next statement opens another); the log and
    // the rows stay.
    void Fecha() { conexao_.reset(); }

    const QStringList& Log() const { return log_; }
    // The rows of the last statement (emptied at each run).
    TRegistrosConsulta* Modelo() const { return modelo_.get(); }

private:
    QString nome_;
    QStringList log_;
    std::unique_ptr<TRegistrosConsulta> modelo_;
    std::unique_ptr<TConexaoLeitura> conexao_;
};
