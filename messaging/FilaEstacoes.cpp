/*
 * Waiting datagrams sit in one list in arrival order. Each sender has a deque of its positions in
 * that list. Two sets of (count, sender) pairs, one for all senders and one for those not known,
 * are resynced by mudaQuantidade after every add or removal, so the last entry of each set names
 * the sender holding most.
 */
#include "FilaEstacoes.h"

#include <iterator>

TFilaEstacoes::Chave TFilaEstacoes::chave(const Datagrama& D)
{
    // Bit 32 is set for a sender not known. This keeps it apart from the same address when known
    // and sorts it last among equal counts.
    return quint64(D.Remetente.toIPv4Address()) | (D.Conhecido ? 0 : quint64(1) << 32);
}

size_t TFilaEstacoes::quantos(Chave C) const
{
    const auto it = remetentes_.find(C);
    return it == remetentes_.end() ? 0 : it->second.size();
}

void TFilaEstacoes::mudaQuantidade(Chave C, size_t Antes)
{
    if (Antes > 0) {
        todos_.erase({Antes, C});
        naoConhecidos_.erase({Antes, C});
    }
    const auto it = remetentes_.find(C);
    if (it == remetentes_.end())
        return;
    if (it->second.empty()) {
        remetentes_.erase(it);
        return;
    }
    todos_.insert({it->second.size(), C});
    if (!conhecido(C))
        naoConhecidos_.insert({it->second.size(), C});
}

bool TFilaEstacoes::cedeDoMaior(const PorQuantidade& Grupo, Chave Chegando)
{
    if (Grupo.empty())
        return false;
    const auto [quantidade, maior] = *Grupo.rbegin();
    // When the arriving sender already holds as many, nothing is evicted and the caller drops the
    // arriving datagram instead.
    if (quantos(Chegando) >= quantidade)
        return false;
    std::deque<Posicao>& dele = remetentes_[maior];
    itens_.erase(dele.back());
    dele.pop_back();
    if (!conhecido(maior))
        --outros_;
    mudaQuantidade(maior, quantidade);
    return true;
}

int TFilaEstacoes::Adiciona(Datagrama D)
{
    const Chave c = chave(D);
    int cedidos = 0;
    // A sender not known that is at its own ceiling evicts among the not-known; otherwise the
    // overall ceiling is checked.
    if (!conhecido(c) && outros_ >= maximoOutros_) {
        if (!cedeDoMaior(naoConhecidos_, c))
            return 1;
        cedidos = 1;
    } else if (Tamanho() >= maximo_) {
        if (!cedeDoMaior(todos_, c))
            return 1;
        cedidos = 1;
    }
    const size_t antes = quantos(c);
    itens_.push_back({std::move(D), c});
    remetentes_[c].push_back(std::prev(itens_.end()));
    if (!conhecido(c))
        ++outros_;
    mudaQuantidade(c, antes);
    return cedidos;
}

TFilaEstacoes::Datagrama TFilaEstacoes::Retira()
{
    Item& primeiro = itens_.front();
    const Chave c = primeiro.Remetente;
    const size_t antes = quantos(c);
    remetentes_[c].pop_front();
    Datagrama d = std::move(primeiro.D);
    itens_.pop_front();
    if (!conhecido(c))
        --outros_;
    mudaQuantidade(c, antes);
    return d;
}

void TFilaEstacoes::Limpa()
{
    itens_.clear();
    remetentes_.clear();
    todos_.clear();
    naoConhecidos_.clear();
    outros_ = 0;
}
