#pragma once
#include <QtGlobal>
#include <vector>

// A direct index over the keys of a list kept ascending and unique: one read
// instead of a bisection through a register of national size. Left empty (the
// list bisects) when the keys span too wide a range.
class TTabelaDireta {
public:
    static constexpr qint64 MaximoPosicoes = qint64(1) << 21;

    // From the list's entries, ascending by key: key and value of each.
    template <class Lista, class Chave, class Valor>
    void Monta(const Lista& lista, Chave chave, Valor valor)
    {
        Limpa();
        if (lista.empty())
            return;
        const qint64 primeira = chave(lista.front());
        const qint64 posicoes = qint64(chave(lista.back())) - primeira + 1;
        if (posicoes <= 0 || posicoes > MaximoPosicoes)
            return;
        valores_.assign(size_t(posicoes), Nenhum);
        base_ = primeira;
        for (size_t i = 0; i < lista.size(); ++i)
            valores_[size_t(chave(lista[i]) - base_)] = valor(lista[i], i);
    }
    void Limpa()
    {
        valores_.clear();
        valores_.shrink_to_fit();
    }
    bool Vazia() const { return valores_.empty(); }
    // The value of the key; Nenhum when the key is not listed.
    int Valor(int chave) const
    {
        const qint64 i = qint64(chave) - base_;
        return i >= 0 && i < qint64(valores_.size()) ? valores_[size_t(i)] : Nenhum;
    }

    static constexpr int Nenhum = -1;

private:
    qint64 base_ = 0;
    std::vector<int> valores_;
};
