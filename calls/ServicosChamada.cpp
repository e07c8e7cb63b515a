/*
 * Keeps the one service set in a function-local static; the scope moves the current set aside and
 * moves it back when destroyed.
 */
#include "calls/ServicosChamada.h"

TServicosChamada& ServicosChamada()
{
    static TServicosChamada servicos;
    return servicos;
}

ServicosChamadaScope::ServicosChamadaScope(TServicosChamada servicos)
    : anterior_(std::move(ServicosChamada()))
{
    ServicosChamada() = std::move(servicos);
}

ServicosChamadaScope::~ServicosChamadaScope()
{
    ServicosChamada() = std::move(anterior_);
}
