#pragma once
#include <QString>
#include <QStringList>
#include <memory>

class QSqlQueryModel;

// The SQL console's work: one typed statement at a time, on a connection of
// its own to the program's database, with a running log. Only an
// administrator (category 1) runs statements. The connection is read-only
// except for a statement that is not a SELECT and that the user confirmed
// when asked.
class TConsoleSQL {
public:
    TConsoleSQL();
    ~TConsoleSQL();
    TConsoleSQL(const TConsoleSQL&) = delete;
    TConsoleSQL& operator=(const TConsoleSQL&) = delete;

    // The logged-on desktop user may use the console.
    static bool Permitido();
    // The text is one statement that only reads (starts with SELECT).
    static bool EhConsulta(const QString& SQL);

    // Runs Texto (nothing when empty): logs "Comando: " with the text as an
    // SQL literal, then "OK! - Registros encontrados:" + the rows (or the rows
    // changed) or "ERRO! - " + the engine's message. Refuses (NegaAcao) a user
    // who is not an administrator.
    void Executa(const QString& Texto);
    // Empties the log.
    void Limpa() { log_.clear(); }

    const QStringList& Log() const { return log_; }
    // The rows of the last statement (emptied at each run).
    QSqlQueryModel* Modelo() const { return modelo_.get(); }

    inline static const QString MsgConfirmaAlteracao = QStringLiteral(
        "O comando não é uma consulta (SELECT) e pode alterar o banco de dados.\r\nDeseja executá-lo?");

private:
    void abreConexao();
    void somenteLeitura(bool ligado);

    QString conexao_;
    QStringList log_;
    std::unique_ptr<QSqlQueryModel> modelo_;
};
