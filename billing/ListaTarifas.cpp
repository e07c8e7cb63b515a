/*
 * Holds tariffs through shared pointers, so the global list and each carrier's list can hold the
 * same object. Compartilhada turns a raw pointer from PegaTarifa or LocalizaTarifa back into its
 * owning pointer. AtualizaTarifa refreshes a tariff in place and then, for the global list,
 * rebuilds every carrier's list.
 */
#include "billing/ListaTarifas.h"
#include "billing/ListaOperadoras.h"
#include "core/db/XQuery.h"
#include "platform/VekError.h"
#include <algorithm>

std::unique_ptr<TListaTarifas> ListaTarifas = std::make_unique<TListaTarifas>();

TTarifa* TListaTarifas::LocalizaTarifa(qint32 codigo) const
{
    for (const auto& t : tarifas_)
        if (t->CODIGO == codigo)
            return t.get();
    return nullptr;
}

std::shared_ptr<TTarifa> TListaTarifas::Compartilhada(const TTarifa* tarifa) const
{
    for (const auto& t : tarifas_)
        if (t.get() == tarifa)
            return t;
    return nullptr;
}

void TListaTarifas::AdicionaTarifa(std::shared_ptr<TTarifa> tarifa, quint8 ordenar)
{
    if (!tarifa)
        return;
    // Tariffs are matched by identity, so the same object is never listed twice.
    if (!Compartilhada(tarifa.get()))
        tarifas_.push_back(std::move(tarifa));
    if (ordenar == 1)
        OrdenaTarifas();
}

void TListaTarifas::RemoveTarifa(const TTarifa* tarifa)
{
    tarifas_.erase(std::remove_if(tarifas_.begin(), tarifas_.end(),
                                  [tarifa](const auto& t) { return t.get() == tarifa; }),
                   tarifas_.end());
}

void TListaTarifas::OrdenaTarifas()
{
    // This exact exchange order decides which of two equally specific tariffs
    // is tried first; a library sort would not keep it.
    const size_t n = tarifas_.size();
    // Example with priorities 1, 3, 2: at i=0, j=1 swaps, giving 3, 1, 2; at i=1, j=2 swaps,
    // giving 3, 2, 1.
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i; j < n; ++j)
            if (tarifas_[i]->Prioridade < tarifas_[j]->Prioridade)
                std::swap(tarifas_[i], tarifas_[j]);
}

void TListaTarifas::AtualizaTarifa(qint32 codigo)
{
    try {
        std::shared_ptr<TTarifa> tarifa = Compartilhada(LocalizaTarifa(codigo));
        TXQuery q(QStringLiteral("SELECT * FROM TARIFASOPE WHERE CODIGO = :codigo"));
        q.bind(QStringLiteral("codigo"), codigo);
        q.open();
        if (q.eof()) {
            if (tarifa)
                RemoveTarifa(tarifa.get());
        } else {
            if (!tarifa)
                tarifa = std::make_shared<TTarifa>();
            // The tariff is updated in place, so carriers that share it see the new fields. It is
            // sorted again because its priority may have changed.
            tarifa->LeRegistro(q);
            AdicionaTarifa(tarifa, 1);
        }
    } catch (const VekError& e) {
        throw VekError(QStringLiteral("Erro ao atualizar tarifa.\r\nErro: ") + e.message());
    }
    // No carrier may keep a tariff the global list dropped, or miss a new one.
    if (this == ListaTarifas.get())
        ListaOperadoras->AtualizaTarifas(*this);
}
