/*
 * Forwards the builders' queue calls to the program's ListaProgramacoes list and its global
 * ArmazenaProgramacao routine.
 */
#include "programming/commands/FilaListas.h"

#include "programming/ListaProgs.h"

bool TFilaListas::ArmazenaProgramacao(quint8 Codigo, const QByteArray& Pacote, const QString& Descricao, bool Web)
{
    return ::ArmazenaProgramacao(Codigo, Pacote, Descricao, -1, Web);
}

int TFilaListas::QuantidadeDesktop() const
{
    return ListaProgramacoes.Count();
}

void TFilaListas::LimpaDesktop()
{
    ListaProgramacoes.LimpaLista();
}

void TFilaListas::RemoveCodigoDesktop(quint8 Codigo)
{
    // Walking from the end keeps removals from shifting entries not yet visited.
    for (int i = ListaProgramacoes.Count() - 1; i >= 0; --i) {
        const TProgramacao* p = ListaProgramacoes.PegaProgramacao(i);
        if (p && p->Codigo == Codigo && !p->ComandoRamal)
            ListaProgramacoes.ExcluiProgramacao(p);
    }
}
