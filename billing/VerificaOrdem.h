#pragma once
#include "platform/VekError.h"
#include <vector>

// Walks neighbouring entries of a list that must be ascending by key: an equal
// neighbour is dropped (the first one stays), a smaller one raises "Erro de
// Ordenação". On that error every entry is still in the list.
template <class T, class Chave>
void VerificaOrdem(std::vector<T>& lista, Chave chave)
{
    if (lista.size() < 2)
        return;
    size_t escrito = 0;   // last entry kept
    for (size_t i = 1; i < lista.size(); ++i) {
        const auto anterior = chave(lista[escrito]);
        const auto atual = chave(lista[i]);
        if (atual < anterior) {
            // Keep what is left after the kept part, then report.
            const size_t manter = escrito + 1;
            if (manter != i)
                lista.erase(lista.begin() + manter, lista.begin() + i);
            throw VekError(QStringLiteral("Erro de Ordenação"));
        }
        if (atual == anterior)
            continue;
        ++escrito;
        if (escrito != i)
            lista[escrito] = std::move(lista[i]);
    }
    lista.resize(escrito + 1);
}
