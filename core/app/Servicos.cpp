/*
 * Holds the one shared service table; ServicosScope swaps in an empty one until destroyed.
 */
#include "Servicos.h"

#include <utility>

TServicos& Servicos()
{
    static TServicos servicos;
    return servicos;
}

ServicosScope::ServicosScope() : anterior_(std::exchange(Servicos(), TServicos{})) {}

ServicosScope::~ServicosScope()
{
    Servicos() = std::move(anterior_);
}
