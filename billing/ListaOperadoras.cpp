/*
 * Owns the carriers through unique pointers, so a carrier's address stays the same as the vector
 * grows, until it is removed or the list is cleared. Every lookup walks the vector in insertion
 * order. AtualizaOperadora re-reads one OPERADORAS row and takes the carrier's tariffs from the
 * global ListaTarifas, so that list has to be loaded first.
 */
#include "billing/ListaOperadoras.h"
#include "core/db/XQuery.h"
#include "platform/VekError.h"
#include <algorithm>

std::unique_ptr<TListaOperadoras> ListaOperadoras = std::make_unique<TListaOperadoras>();

TOperadora* TListaOperadoras::PegaOperadora(int indice) const
{
    return indice >= 0 && indice < Count() ? operadoras_[size_t(indice)].get() : nullptr;
}

TOperadora* TListaOperadoras::LocalizaOperadora(qint32 codigo) const
{
    for (const auto& o : operadoras_)
        if (o->CODIGO == codigo)
            return o.get();
    return nullptr;
}

TOperadora* TListaOperadoras::LocalizaOperadoraSelecao(qint32 codigo, quint8 selecao, const QString& estado) const
{
    // Returns the first match in list order, so carriers added earlier win a tie.
    for (const auto& o : operadoras_) {
        if (codigo != -1 && o->CODIGO != codigo)
            continue;
        if (selecao != 0 && o->COD_OPE != selecao)
            continue;
        if (!estado.isEmpty() && !o->ESTADO.isEmpty() && o->ESTADO.compare(estado, Qt::CaseInsensitive) != 0)
            continue;
        return o.get();
    }
    return nullptr;
}

TOperadora* TListaOperadoras::AdicionaOperadora(std::unique_ptr<TOperadora> operadora)
{
    operadoras_.push_back(std::move(operadora));
    return operadoras_.back().get();
}

void TListaOperadoras::RemoveOperadora(const TOperadora* operadora)
{
    operadoras_.erase(std::remove_if(operadoras_.begin(), operadoras_.end(),
                                     [operadora](const auto& o) { return o.get() == operadora; }),
                      operadoras_.end());
}

void TListaOperadoras::AtualizaOperadora(qint32 codigo)
{
    try {
        // The carrier is looked up before the query so that an existing object is refreshed in
        // place and pointers to it stay valid, unless the row is gone.
        TOperadora* operadora = LocalizaOperadora(codigo);
        TXQuery q(QStringLiteral("SELECT * FROM OPERADORAS WHERE CODIGO = :codigo"));
        q.bind(QStringLiteral("codigo"), codigo);
        q.open();
        if (q.eof()) {
            if (operadora)
                RemoveOperadora(operadora);
            return;
        }
        if (operadora) {
            operadora->LeRegistro(q, *ListaTarifas);
        } else {
            auto nova = std::make_unique<TOperadora>();
            nova->LeRegistro(q, *ListaTarifas);
            AdicionaOperadora(std::move(nova));
        }
    } catch (const VekError& e) {
        // Database errors are raised again with this prefix added to their message.
        throw VekError(QStringLiteral("Erro ao atualizar Operadora.\r\nErro: ") + e.message());
    }
}

void TListaOperadoras::AtualizaTarifas(const TListaTarifas& globais)
{
    for (const auto& o : operadoras_)
        o->AtualizaTarifas(globais);
}
