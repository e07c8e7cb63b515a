#include "web/FatiasWeb.h"

TFatiaChamadas TFatiasWeb::Chamadas(const std::optional<TMarcaBancoWeb>& marca, const QString& chave,
                                    const std::function<TFatiaChamadas()>& le)
{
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
