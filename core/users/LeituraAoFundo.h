#pragma once
#include "core/users/ConexaoLeitura.h"

#include <QObject>
#include <QString>
#include <QThread>
#include <functional>
#include <memory>

class TInterrupcaoConsulta;

// A TConexaoLeitura on a thread of its own, so that a statement that takes
// long never holds the thread that asked for it (the program's main loop:
// calls, windows, the web). Statements run there one after another, in the
// order asked; the connection opens at the first and stays open until
// Fecha.
class TLeituraAoFundo {
public:
    // Nome: the connection's name.
    explicit TLeituraAoFundo(QString Nome);
    // Closes the connection on its thread and waits for the thread: whoever
    // destroys it stops what runs first (Interrupcao), or waits for it.
    ~TLeituraAoFundo();
    TLeituraAoFundo(const TLeituraAoFundo&) = delete;
    TLeituraAoFundo& operator=(const TLeituraAoFundo&) = delete;

    // The rows of a statement, or the message of its failure (Erro empty when
    // it ran).
    using Resposta = std::function<void(TLeitura Leitura, QString Erro)>;

    // Runs Sql on the thread (opening the connection from Origem when it is
    // not open), stopped by Interrupcao from any thread; Recebe runs on the
    // thread of Contexto afterwards. Contexto outlives this object.
    void Le(TOrigemLeitura Origem, QString Sql, TLimitesLeitura Limites,
            std::shared_ptr<TInterrupcaoConsulta> Interrupcao, QObject* Contexto, Resposta Recebe);
    // Closes the connection once what was asked before has run (the next
    // statement opens another).
    void Fecha();

private:
    QString nome_;
    QThread thread_;
    // Lives on thread_: what is posted to it runs there.
    std::unique_ptr<QObject> residente_;
    // Only touched on thread_.
    std::unique_ptr<TConexaoLeitura> conexao_;
};
