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
// and rates it. The columns rating needs are read in code order (on SQLite in
// one pass; on PostgreSQL in pages of `lote` rows), and the changed ratings
// (tariff, cost, category, sub-system mark or destination) are written in
// transactions of up to `lote` rows (on PostgreSQL, many rows per statement). A row whose
// rating throws is traced and counted; a database failure throws VekError
// (transactions already committed stay).
TResultadoRecalculo RecalculaTarifacao(const QString& condicao, const QVariantMap& valores,
                                       const std::function<void(TChamada&)>& classifica,
                                       const JanelaProgresso& progresso = {}, int lote = 50000);

// The manual cost of one stored call: TARIFA (-1 none) and CUSTO. Throws VekError.
void GravaCustoManual(qint32 codigo, qint32 tarifa, double custo);
