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
    if (!ListaChamadas || !Vek)
        return nullptr;
    const int estacao = Vek->Ramal;
    const auto primeira = [estacao](bool outraParte) -> TChamada* {
        for (int i = 0; i < ListaChamadas->Count(); ++i) {
            TChamada* c = ListaChamadas->PegaChamada(i);
            if (RamalDaEstacao(estacao, outraParte ? c->RamalA : c->Ramal))
                return c;
        }
        return nullptr;
    };
    switch (Busca) {
    case TBuscaEstacao::SoRamal: return primeira(false);
    case TBuscaEstacao::RamalPrimeiro: {
        TChamada* c = primeira(false);
        return c ? c : primeira(true);
    }
    case TBuscaEstacao::RamalAPrimeiro: {
        TChamada* c = primeira(true);
        return c ? c : primeira(false);
    }
    }
    return nullptr;
}
