#pragma once
#include "billing/Tarifa.h"
#include <memory>
#include <vector>

class TListaOperadoras;

// Tariffs, most specific first. The global list holds every tariff; each
// carrier's list shares the global list's tariffs of that carrier, so a tariff
// stays valid as long as any list still holds it.
class TListaTarifas {
public:
    int Count() const { return int(tarifas_.size()); }
    TTarifa* PegaTarifa(int indice) const
    {
        return indice >= 0 && indice < Count() ? tarifas_[size_t(indice)].get() : nullptr;
    }
    // The first tariff with that CODIGO, or null.
    TTarifa* LocalizaTarifa(qint32 codigo) const;
    std::shared_ptr<TTarifa> Compartilhada(const TTarifa* tarifa) const;
    // Adds the tariff unless listed; sorts when ordenar is 1.
    void AdicionaTarifa(std::shared_ptr<TTarifa> tarifa, quint8 ordenar);
    // Removes the tariff (freed once no list holds it).
    void RemoveTarifa(const TTarifa* tarifa);
    // Highest specificity first, by the exchange order: for each i, for each
    // j from i on, entries i and j swap when i is less specific than j.
    void OrdenaTarifas();
    // Re-reads one tariff from TARIFASOPE: a row gone removes it. For the
    // global list, the carriers' lists are rebuilt afterwards.
    void AtualizaTarifa(qint32 codigo);
    void Limpa() { tarifas_.clear(); }

private:
    std::vector<std::shared_ptr<TTarifa>> tarifas_;
};

// The global tariff list (never null; empty until the tariffs are loaded).
extern std::unique_ptr<TListaTarifas> ListaTarifas;
