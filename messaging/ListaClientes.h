#pragma once
#include "messaging/Cliente.h"

#include <QString>
#include <memory>
#include <vector>

// Every known station, this station's own entry first. Owns its peers.
class TListaClientes {
public:
    TCliente* Adiciona(std::unique_ptr<TCliente> Cliente);
    int Count() const { return int(clientes_.size()); }
    TCliente* Item(int Indice) const { return clientes_.at(size_t(Indice)).get(); }

    TCliente* ProcuraEndereco(const QString& Endereco) const;
    TCliente* ProcuraApelido(const QString& Apelido) const;
    TCliente* PegaClienteLocal() const;
    // Removes and frees the peer; nothing when it is not in the list.
    void ApagaCliente(TCliente* Cliente);

private:
    std::vector<std::unique_ptr<TCliente>> clientes_;
};
