#pragma once
#include "terminal/chamadasdb/ModeloChamadas.h"
#include "web/MarcaBancoWeb.h"

#include <QHash>
#include <QString>
#include <functional>
#include <optional>

// The pages of the call log the web read, kept while the database's mark
// stays the same: browsers ask for the same page again and again, and reading
// its rows costs more than the rest of the answer. Without a mark nothing is
// kept.
class TFatiasWeb {
public:
    // The slice kept under Chave at Marca, else the one Le reads (after Marca
    // was read).
    TFatiaChamadas Chamadas(const std::optional<TMarcaBancoWeb>& Marca, const QString& Chave,
                            const std::function<TFatiaChamadas()>& Le);

    static constexpr int MaximoGuardadas = 64;

private:
    std::optional<TMarcaBancoWeb> marca_;
    QHash<QString, TFatiaChamadas> chamadas_;
};
