#pragma once
#include <QtGlobal>
#include <optional>

// What the database holds, in a mark read in one statement without rows: on
// SQLite the connection's own changes (total_changes) and every other
// connection's or program's commits (data_version), on this opening of the
// connection. Equal marks mean that no row changed in between. None inside an
// open transaction (it may roll back), on PostgreSQL or with the database
// closed.
struct TMarcaBancoWeb {
    quint64 Abertura = 0;
    qint64 Mudancas = 0;
    qint64 Versao = 0;
    bool operator==(const TMarcaBancoWeb&) const = default;
};

std::optional<TMarcaBancoWeb> MarcaBancoWeb();
