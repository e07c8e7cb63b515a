/*
 * Fills a carrier from a query row and builds its tariff list from the shared global tariffs.
 */
#include "billing/Operadora.h"
#include "core/db/XQuery.h"

void TOperadora::LeRegistro(const TXQuery& q, const TListaTarifas& globais)
{
    CODIGO = q.field(QStringLiteral("CODIGO")).asInteger();
    NOME = q.field(QStringLiteral("NOME")).asString();
    COD_OPE = quint8(q.field(QStringLiteral("COD_OPE")).asInteger());
    ESTADO = q.field(QStringLiteral("ESTADO")).asString().trimmed();
    // The tariffs come last because they are picked by the CODIGO just read.
    AtualizaTarifas(globais);
}

void TOperadora::AtualizaTarifas(const TListaTarifas& globais)
{
    Tarifas.Limpa();
    for (int i = 0; i < globais.Count(); ++i) {
        TTarifa* t = globais.PegaTarifa(i);
        // PegaTarifa gives non-null within Count, and Compartilhada hands back the global owner,
        // so both lists share the object.
        if (t->OPERADORA == CODIGO)
            Tarifas.AdicionaTarifa(globais.Compartilhada(t), 1);
    }
}
