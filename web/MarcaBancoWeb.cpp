#include "web/MarcaBancoWeb.h"
#include "core/db/ConsultasPreparadas.h"
#include "core/db/Transaction.h"
#include "core/db/XQuery.h"

#include <QSqlDriver>
#include <atomic>

namespace {

// Each opening of a connection gets its own number, kept on its driver
// object: a connection opened again starts its counts afresh, and on another
// file or after other programs wrote, equal counts mean nothing.
quint64 aberturaDaConexao()
{
    static std::atomic<quint64> ultima{0};
    static const char* const Nome = "vekAberturaWeb";
    QSqlDriver* driver = ConexaoBanco().driver();
    if (!driver)
        return 0;
    const QVariant v = driver->property(Nome);
    if (v.isValid())
        return v.toULongLong();
    const quint64 n = ++ultima;
    driver->setProperty(Nome, n);
    return n;
}

} // namespace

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
            m = TMarcaBancoWeb{aberturaDaConexao(), q.field(0).value().toLongLong(), q.field(1).value().toLongLong()};
        q.close();
        return m;
    } catch (...) {
        return std::nullopt;
    }
}
