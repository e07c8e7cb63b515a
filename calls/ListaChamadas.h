#pragma once
#include "calls/Chamada.h"
#include <memory>
#include <vector>

// The live calls. Owns them: removing a call frees it.
class TListaChamadas {
public:
    TListaChamadas() = default;
    TListaChamadas(const TListaChamadas&) = delete;
    TListaChamadas& operator=(const TListaChamadas&) = delete;

    int Count() const { return int(chamadas_.size()); }
    TChamada* PegaChamada(int indice) const;
    // Takes the call over unless it is already listed; returns the listed call.
    TChamada* AdicionaChamada(std::unique_ptr<TChamada> chamada);
    // Removes and frees the call (nothing when it is not listed), then rewrites
    // the live text export.
    void RemoveChamada(TChamada* chamada);
    bool Contem(const TChamada* chamada) const;

    // First listed call whose Ramal, RamalA or Tronco equals the value, or null.
    TChamada* LocalizaRamal(quint16 ramal) const;
    TChamada* LocalizaRamalA(quint16 ramal) const;
    TChamada* LocalizaTronco(quint8 tronco) const;

private:
    std::vector<std::unique_ptr<TChamada>> chamadas_;
};

// The live calls of the current connection; null until CriaListaChamadas.
extern TListaChamadas* ListaChamadas;
// Rows of CHAMADAS under the calls-window filter (ContaChamadas).
extern int ContadorChamadas;

// Replaces ListaChamadas with an empty list, then creates or upgrades the tables.
void CriaListaChamadas();
// Replaces ListaChamadas with an empty list; the live calls are dropped unstored.
void RecriaListaChamadas();
// Frees ListaChamadas (program exit).
void LiberaListaChamadas();
