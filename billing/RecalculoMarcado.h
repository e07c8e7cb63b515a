#pragma once
#include "billing/RecalculaTarifacao.h"
#include "billing/SqlTarifacao.h"
#include "core/state/ConfTarifacao.h"
#include <QDateTime>
#include <optional>

// A recalculation of stored prices keeps a mark in the database
// (RECALCULOSTARIFACAO) from before it writes the first price until it ends,
// so that one cut short (the program killed, the machine switched off) is
// found afterwards: the calls it was pricing then hold old and new prices mixed.
struct TRecalculoInterrompido {
    qint32 Codigo = -1;
    QDateTime Inicio;
    // The calls it was pricing, periods given as dates; none when the mark
    // cannot be read.
    std::optional<TRConfTarifacao> Filtro;
};

// The oldest recalculation that did not end; none when every one ended.
// Throws VekError.
std::optional<TRecalculoInterrompido> RecalculoInterrompido();
// Removes a mark that cannot be run again.
void DescartaRecalculoInterrompido(qint32 codigo);

// Prices the calls of `filtro` again (its periods fixed as dates) under a
// mark. `interrompido`: the mark of the interrupted run this one repeats,
// which stands for this run too. When the run ends, its mark goes, and so
// does every other mark of the same calls; a failure (thrown) keeps them.
TResultadoRecalculo RecalculaComMarca(const TRConfTarifacao& filtro, const ConversorRamal& ramalFisico,
                                      const std::function<void(TChamada&)>& classifica,
                                      const JanelaProgresso& progresso = {}, qint32 interrompido = -1);
