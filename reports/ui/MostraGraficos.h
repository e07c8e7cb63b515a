#pragma once
#include "reports/ParametrosRelChamadas.h"
#include "reports/Relatorio.h"
#include <functional>

// The chart reports with their preview. Each shows its own error box (the
// closed database, or its "Erro na função ..." text with the reason) and
// returns normally, so the dialog that called it stays usable.

void MostraGraficoTiposChamadas(const TSqlRelChamadas& Consulta);
void MostraGraficoTrafego(const TSqlRelChamadas& Consulta);
void MostraGraficoCustoDepto(const TSqlRelChamadas& Consulta);
void MostraGraficoCustoRamal(const TSqlRelChamadas& Consulta);
void MostraGraficoChamadasRamal(const TSqlRelChamadas& Consulta);
void MostraGraficoDuracaoRamal(const TSqlRelChamadas& Consulta);

// Where these routines (charts, user and event reports) hand their finished
// report: the modal preview; tests put their own.
std::function<void(const TRelatorio&)>& ExibeRelatorio();
