/*
 * Owns channels in a vector of unique_ptr; lookups scan linearly and return the first match, and
 * deletion frees the channel.
 */
#include "ListaCanais.h"

#include <algorithm>

TCanal* TListaCanais::Adiciona(std::unique_ptr<TCanal> Canal)
{
    canais_.push_back(std::move(Canal));
    return canais_.back().get();
}

TCanal* TListaCanais::ProcuraCanal(const QString& Nome) const
{
    for (const auto& c : canais_)
        if (c->Nome == Nome)
            return c.get();
    return nullptr;
}

TCanal* TListaCanais::PegaCanalPrincipal() const
{
    for (const auto& c : canais_)
        if (c->Tipo == TCanal::Principal)
            return c.get();
    return nullptr;
}

void TListaCanais::ApagaCanal(TCanal*& Canal)
{
    // Only the caller's reference is cleared; it is left unchanged when the channel is not in the
    // list.
    const auto it = std::find_if(canais_.begin(), canais_.end(), [Canal](const auto& c) { return c.get() == Canal; });
    if (it == canais_.end())
        return;
    canais_.erase(it);
    Canal = nullptr;
}
