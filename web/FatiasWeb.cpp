#include "web/FatiasWeb.h"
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

std::optional<TFatiasWeb::Marca> TFatiasWeb::marcaAtual()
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
        std::optional<Marca> m;
        if (!q.eof())
            m = Marca{aberturaDaConexao(), q.field(0).value().toLongLong(), q.field(1).value().toLongLong()};
        q.close();
        return m;
    } catch (...) {
        return std::nullopt;
    }
}

TFatiaChamadas TFatiasWeb::Chamadas(const QString& chave, const std::function<TFatiaChamadas()>& le)
{
    const std::optional<Marca> marca = marcaAtual();
    if (marca != marca_ || !marca) {
        chamadas_.clear();
        marca_ = marca;
    }
    if (!marca)
        return le();
    if (const auto it = chamadas_.constFind(chave); it != chamadas_.cend())
        return *it;
    if (chamadas_.size() >= MaximoGuardadas)
        chamadas_.clear();
    // A commit elsewhere between the mark and the read leaves a newer page
    // under an older mark: the next request finds the mark moved on.
    TFatiaChamadas f = le();
    chamadas_.insert(chave, f);
    return f;
}
