#pragma once
#include "messaging/Canal.h"

#include <memory>
#include <vector>

// Every channel this station knows. Owns its channels.
class TListaCanais {
public:
    TCanal* Adiciona(std::unique_ptr<TCanal> Canal);
    int Count() const { return int(canais_.size()); }
    TCanal* Item(int Indice) const { return canais_.at(size_t(Indice)).get(); }

    TCanal* ProcuraCanal(const QString& Nome) const;
    // The first channel of kind 0 ("Principal").
    TCanal* PegaCanalPrincipal() const;
    // Deletes and frees the channel and clears the reference; nothing when absent.
    void ApagaCanal(TCanal*& Canal);

private:
    std::vector<std::unique_ptr<TCanal>> canais_;
};
