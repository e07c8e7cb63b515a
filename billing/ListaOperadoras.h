#pragma once
#include "billing/Operadora.h"
#include <memory>
#include <vector>

// The carriers; owns them.
class TListaOperadoras {
public:
    int Count() const { return int(operadoras_.size()); }
    TOperadora* PegaOperadora(int indice) const;
    TOperadora* LocalizaOperadora(qint32 codigo) const;
    // The first carrier that fits every key given: code (-1 any), selection
    // code (0 any), state (empty any; a carrier without a state fits every state).
    TOperadora* LocalizaOperadoraSelecao(qint32 codigo, quint8 selecao, const QString& estado) const;
    // Takes the carrier over; returns it.
    TOperadora* AdicionaOperadora(std::unique_ptr<TOperadora> operadora);
    void RemoveOperadora(const TOperadora* operadora);
    // Re-reads one carrier from OPERADORAS; a row gone removes it.
    void AtualizaOperadora(qint32 codigo);
    // Every carrier's tariff list taken again from the global tariffs.
    void AtualizaTarifas(const TListaTarifas& globais);
    void Limpa() { operadoras_.clear(); }

private:
    std::vector<std::unique_ptr<TOperadora>> operadoras_;
};

// The global carrier list (never null; empty until the carriers are loaded).
extern std::unique_ptr<TListaOperadoras> ListaOperadoras;
