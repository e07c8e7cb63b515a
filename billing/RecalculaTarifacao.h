#pragma once
#include "core/users/JanelaProgresso.h"
#include <QString>
#include <QVariantMap>
#include <functional>

class TChamada;

struct TResultadoRecalculo {
    qint64 Lidas = 0;
    qint64 Alteradas = 0;   // rows whose rating was written
    qint64 Falhas = 0;      // rows that could not be priced (traced; left as they were)
};

// Prices the stored calls under `condicao` again (a condition over CHAMADAS
// with named placeholders whose values are in `valores`; empty: every call).
// `classifica` sets a call read back up (number, category, destination, step)
// and rates it. Rows are read a page at a time in code order with one
// prepared statement, and each page's changed ratings (tariff, cost,
// category, sub-system mark or destination) are written in one transaction
// with one prepared statement. A row whose rating throws is traced and
// counted; a database failure throws VekError (pages already written stay).
TResultadoRecalculo RecalculaTarifacao(const QString& condicao, const QVariantMap& valores,
                                       const std::function<void(TChamada&)>& classifica,
                                       const JanelaProgresso& progresso = {}, int pagina = 5000);

// The manual cost of one stored call: TARIFA (-1 none) and CUSTO. Throws VekError.
void GravaCustoManual(qint32 codigo, qint32 tarifa, double custo);
