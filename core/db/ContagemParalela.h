#pragma once
#include "core/db/BancoDados.h"

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <atomic>
#include <functional>
#include <memory>

// A count that may take long (a whole table's rows under a filter) run on a
// connection of its own, so that a list shows its first page while its
// count goes on beside it. Made on the thread of the connection (it reads
// PostgreSQL's search path there, so that the new connection looks in the
// same schemas); Conta runs on any thread.
class TContagemParalela {
public:
    // Sql returns one row with the count; Valores by placeholder name.
    TContagemParalela(QString Sql, QVariantMap Valores, const QString& Conexao = BASEVEK);

    // The count, or -1 when it fails.
    int Conta() const;

    // Counts on the thread pool and hands the count (or -1) to Recebe on the
    // main thread, unless Dono was destroyed or Geracao moved on from Pedida
    // meanwhile (the list was listed again and needs no count of this one).
    void ContaEmSegundoPlano(QObject* Dono, std::shared_ptr<std::atomic<int>> Geracao, int Pedida,
                             std::function<void(int Total)> Recebe) const;

private:
    QString sql_;
    QVariantMap valores_;
    QString conexao_;
    QString caminhoBusca_;
};
