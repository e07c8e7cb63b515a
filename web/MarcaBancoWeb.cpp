#include "web/MarcaBancoWeb.h"
#include "core/db/BancoDados.h"
#include "core/db/ConsultasPreparadas.h"
#include "core/db/Transaction.h"
#include "core/db/XQuery.h"

std::optional<TMarcaBancoWeb> MarcaBancoWeb()
{
    if (!BancoAberto() || MotorDaConexao() != MotorBanco::SQLite || Transaction::ativa())
        return std::nullopt;
    try {
        // A bound value keeps it prepared: a statement without one is parsed
        // again at each run, which costs more than the rest of it.
        TXQuery& q = ConsultaPreparada(
            QStringLiteral("SELECT total_changes(), data_version FROM pragma_data_version WHERE :sempre"));
        q.bind(QStringLiteral("sempre"), 1);
        q.open();
        std::optional<TMarcaBancoWeb> m;
        if (!q.eof())
            m = TMarcaBancoWeb{AberturaDaConexao(), q.field(0).value().toLongLong(), q.field(1).value().toLongLong()};
        q.close();
        return m;
    } catch (...) {
        return std::nullopt;
    }
}
