#pragma once
#include "terminal/chamadasdb/ModeloChamadas.h"

#include <QHash>
#include <QString>
#include <functional>
#include <optional>

// The pages of the call log the web read, kept while the database stays as it
// was: browsers ask for the same page again and again, and reading its rows
// costs more than the rest of the answer. On SQLite a mark read in one
// statement without rows tells whether anything changed: the connection's own
// changes (total_changes) and every other connection's or program's commits
// (data_version), on this opening of the connection. Inside an open
// transaction (it may roll back) and on PostgreSQL nothing is kept.
class TFatiasWeb {
public:
    // The slice kept under Chave while the mark holds, else the one Le reads.
    TFatiaChamadas Chamadas(const QString& Chave, const std::function<TFatiaChamadas()>& Le);

    static constexpr int MaximoGuardadas = 64;

private:
    struct Marca {
        quint64 conexao = 0;
        qint64 mudancas = 0;
        qint64 versao = 0;
        bool operator==(const Marca&) const = default;
    };
    static std::optional<Marca> marcaAtual();

    std::optional<Marca> marca_;
    QHash<QString, TFatiaChamadas> chamadas_;
};
