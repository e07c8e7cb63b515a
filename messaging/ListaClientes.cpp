/*
 * Owns the station entries in a vector of unique_ptr, in order of addition; every lookup is a
 * linear scan returning the first match, or nullptr when none.
 */
#include "ListaClientes.h"

#include <algorithm>

TCliente* TListaClientes::Adiciona(std::unique_ptr<TCliente> Cliente)
{
    clientes_.push_back(std::move(Cliente));
    return clientes_.back().get();
}

TCliente* TListaClientes::ProcuraEndereco(const QString& Endereco) const
{
    for (const auto& c : clientes_)
        if (c->Endereco == Endereco)
            return c.get();
    return nullptr;
}

TCliente* TListaClientes::ProcuraApelido(const QString& Apelido) const
{
    for (const auto& c : clientes_)
        if (c->Apelido == Apelido)
            return c.get();
    return nullptr;
}

TCliente* TListaClientes::PegaClienteLocal() const
{
    // The local entry is the first whose Local field equals 1.
    for (const auto& c : clientes_)
        if (c->Local == 1)
            return c.get();
    return nullptr;
}

void TListaClientes::ApagaCliente(TCliente* Cliente)
{
    // Erasing frees the entry, so the caller's pointer must not be used afterward.
    const auto it = std::find_if(clientes_.begin(), clientes_.end(), [Cliente](const auto& c) { return c.get() == Cliente; });
    if (it != clientes_.end())
        clientes_.erase(it);
}
