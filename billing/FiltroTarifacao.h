#pragma once
#include "core/state/ConfTarifacao.h"
#include <QString>
#include <QtGlobal>
#include <optional>

// The billing window's filter as it is kept in "\Parametros" between runs
// (the ordering is not kept), and the texts of its list's cells.

// Reads the kept values into the filter; a value not kept leaves the field.
void LeFiltroTarifacao(TRConfTarifacao& filtro);
// Writes the filter; TarifacaoPeriodo 3 "De", else 2 month, else 1 week or
// nothing chosen, else 0 day. TarifacaoNomes is only read.
void SalvaFiltroTarifacao(const TRConfTarifacao& filtro);
int PeriodoTarifacao(const TRConfTarifacao& filtro);
// The filter as a text (JSON: every field under its name) and back: none
// from a text that is not such an object; fields missing from it keep their
// defaults.
QString TextoFiltroTarifacao(const TRConfTarifacao& filtro);
std::optional<TRConfTarifacao> FiltroTarifacaoDoTexto(const QString& texto);

namespace CelulaTarifacao {
QString Linha(int tronco);               // trunk + 1 as two digits below 16, else empty
QString Senha(qint64 senha);             // two digits below 100, else empty
QString Tarifa(qint32 tarifa);           // two digits, empty for -1
QString Custo(qint32 tarifa, double custo);   // currency, empty when no tariff
QString Moeda(double valor);             // "R$ 12,50"
}
