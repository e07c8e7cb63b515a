/*
 * Keeps the live calls in a vector of owning pointers, in insertion order, behind a global pointer
 * that RecriaListaChamadas replaces and LiberaListaChamadas frees. Lookups scan the vector and
 * answer raw pointers, which stay valid only until that call is removed or the list is freed.
 */
#include "calls/ListaChamadas.h"
#include "calls/Chamadas.h"
#include "calls/ServicosChamada.h"
#include <algorithm>

TListaChamadas* ListaChamadas = nullptr;
int ContadorChamadas = 0;

TChamada* TListaChamadas::PegaChamada(int indice) const
{
    // Any out-of-range index, negative ones included, answers null rather than failing.
    if (indice < 0 || indice >= Count())
        return nullptr;
    return chamadas_[size_t(indice)].get();
}

bool TListaChamadas::Contem(const TChamada* chamada) const
{
    return std::any_of(chamadas_.begin(), chamadas_.end(),
                       [chamada](const auto& c) { return c.get() == chamada; });
}

TChamada* TListaChamadas::AdicionaChamada(std::unique_ptr<TChamada> chamada)
{
    if (!chamada)
        return nullptr;
    TChamada* p = chamada.get();
    // A pointer already listed is owned by its vector entry. The incoming unique_ptr is released
    // rather than destroyed, so the call is neither freed nor listed twice.
    if (!Contem(p))
        chamadas_.push_back(std::move(chamada));
    else
        chamada.release(); // already ours
    return p;
}

void TListaChamadas::RemoveChamada(TChamada* chamada)
{
    auto it = std::find_if(chamadas_.begin(), chamadas_.end(),
                           [chamada](const auto& c) { return c.get() == chamada; });
    if (it == chamadas_.end())
        return;
    // Erasing destroys the unique_ptr and so frees the call; the caller's pointer dangles from
    // here on.
    chamadas_.erase(it);
    // The save hook runs only when one is set, and after the erase, so it sees the list without
    // the removed call.
    if (ServicosChamada().SalvaLigacoes)
        ServicosChamada().SalvaLigacoes(*this);
}

namespace {
template <class Pred>
TChamada* primeira(const std::vector<std::unique_ptr<TChamada>>& lista, Pred pred)
{
    // Linear scan in insertion order: with several matches, the one added first wins.
    for (const auto& c : lista)
        if (pred(*c))
            return c.get();
    return nullptr;
}
}

TChamada* TListaChamadas::LocalizaRamal(quint16 ramal) const
{
    return primeira(chamadas_, [ramal](const TChamada& c) { return c.Ramal == ramal; });
}

TChamada* TListaChamadas::LocalizaRamalA(quint16 ramal) const
{
    return primeira(chamadas_, [ramal](const TChamada& c) { return c.RamalA == ramal; });
}

TChamada* TListaChamadas::LocalizaTronco(quint8 tronco) const
{
    return primeira(chamadas_, [tronco](const TChamada& c) { return c.Tronco == tronco; });
}

void RecriaListaChamadas()
{
    // The old list and every call it owns are freed before the new one is made.
    LiberaListaChamadas();
    ListaChamadas = new TListaChamadas;
}

void CriaListaChamadas()
{
    RecriaListaChamadas();
    AtualizaTabelaChamadas();
}

void LiberaListaChamadas()
{
    delete ListaChamadas;
    ListaChamadas = nullptr;
}
