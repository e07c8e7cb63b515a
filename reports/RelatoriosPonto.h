#pragma once
#include "core/state/ConfPontos.h"
#include "reports/Relatorio.h"
#include <QDate>

// The time sheets over PONTOS, "Relatório de Pontos". Names come from the
// user list, the code when the user is gone. Hoje dates the filter's periods
// and the sheet's "Data:".

// One user's sheet (the time-clock window's "&Imprimir"): the user's code and
// name, the days of the filter, then the days, period, totals and the
// signature block. Its credit and debit are the days' own, netted
// (TotaisFolhaPonto).
TRelatorio RelPontosUsuario(const TRConfPontos& Filtro, const QDate& Hoje);

// Every user's sheet (the "&Pontos" report): the days of the filter grouped
// per user, each group closed by its own totals against the schedule
// (TotaisPonto) and signature block. The filter's user is left out: every
// user is listed.
TRelatorio RelPontosUsuarios(const TRConfPontos& Filtro, const QDate& Hoje);
