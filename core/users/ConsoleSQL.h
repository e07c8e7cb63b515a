#pragma once
#include "core/users/ConexaoLeitura.h"
#include "core/users/LeituraAoFundo.h"
#include "core/users/RegistrosConsulta.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <chrono>
#include <memory>

class TInterrupcaoConsulta;

// How much one statement of the console may take.
struct TLimitesConsole {
    TLimitesLeitura Leitura;
    // A statement still running after this long is stopped.
    std::chrono::seconds Tempo{60};
};

// The SQL console's work: one typed statement at a time, on a connection of
// its own to the program's database (TConexaoLeitura: nothing typed changes
// anything) and on a thread of its own (the program goes on while it runs),
// with a running log.
class TConsoleSQL : public QObject {
    Q_OBJECT
public:
    explicit TConsoleSQL(TLimitesConsole Limites = {});
    // Stops what runs and waits for the console's thread.
    ~TConsoleSQL() override;

    // The console may open: the settings right to change (with no users
    // who log on, anyone).
    static bool Permitido();

    // Starts Texto and returns: logs "Comando: " with the text as an SQL
    // literal and empties the rows; Terminou comes once the statement ended
    // and its line is in the log: "OK! - Registros encontrados:" + the rows
    // (and, when the row limit cut the reading, that only those were read),
    // or "ERRO! - " + the engine's message, the refusal or why it was
    // stopped. Nothing when Texto is empty or while a statement runs.
    void Executa(const QString& Texto);
    bool EmExecucao() const { return interrupcao_ != nullptr; }
    // Empties the log.
    void Limpa() { log_.clear(); }
    // Stops what runs and closes the connection (the next statement opens
    // another); the log and the rows stay. Returns at once.
    void Fecha();

    const QStringList& Log() const { return log_; }
    // The rows of the last statement (emptied at each run).
    TRegistrosConsulta* Modelo() const { return modelo_.get(); }

signals:
    void Terminou();

private:
    enum class Motivo { Nenhum, Tempo, Fechado };
    void para(Motivo motivo);
    void recebe(TLeitura leitura, const QString& erro);

    TLimitesConsole limites_;
    QStringList log_;
    std::unique_ptr<TRegistrosConsulta> modelo_;
    // The statement that runs (none when null), and why it was stopped.
    std::shared_ptr<TInterrupcaoConsulta> interrupcao_;
    Motivo motivo_ = Motivo::Nenhum;
    QTimer prazo_;
    // Last: its thread ends before anything it answers to goes.
    std::unique_ptr<TLeituraAoFundo> leitura_;
};
