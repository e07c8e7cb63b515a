/*
 * Finds the station's own live call and tests call parties against the station's extension.
 * Pabx::Nenhum never matches.
 */
#include "terminal/live/ChamadaEstacao.h"
#include "calls/ListaChamadas.h"
#include "core/state/Vek.h"
#include "pbx/Programacoes.h"

bool RamalDaEstacao(int RamalEstacao, quint16 Ramal)
{
    return RamalEstacao != Pabx::Nenhum && RamalEstacao == Ramal;
}

bool ChamadaEnvolveEstacao(const TChamada& c, int RamalEstacao)
{
    return RamalDaEstacao(RamalEstacao, c.Ramal) || RamalDaEstacao(RamalEstacao, c.RamalA);
}

TChamada* ChamadaDaEstacao(TBuscaEstacao Busca)
{
    // Without the call list, the state or an extension, the result is null before any lookup.
    if (!ListaChamadas || !Vek || Vek->Ramal == Pabx::Nenhum)
        return nullptr;
    const quint16 ramal = quint16(Vek->Ramal);
    TChamada* proprio = ListaChamadas->LocalizaRamal(ramal);
    if (Busca == TBuscaEstacao::SoRamal)
        return proprio;
    // For RamalAPrimeiro, a call naming the station as the other party wins over its own call.
    TChamada* outraParte = ListaChamadas->LocalizaRamalA(ramal);
    if (Busca == TBuscaEstacao::RamalPrimeiro)
        return proprio ? proprio : outraParte;
    return outraParte ? outraParte : proprio;
}
