#pragma once
#include "reports/ParametrosRelChamadas.h"
#include "reports/RegrasRelChamadas.h"
#include "reports/Relatorio.h"

// The call and billing lists over CHAMADAS. The consulta's Condicao and Ordem
// come from MontaSQLRelatorio; a complete SQL text in it (the billing window's)
// replaces the report's own select. Money is summed as RegrasRelChamadas says.

// "Relatório de Chamadas - Geral".
TRelatorio RelChamadas(const TSqlRelChamadas& Consulta, const TNomesRelatorio& Nomes);
// The three billing reports below are all titled "Relatório de Tarifação".
// The billing list; its total is the billing window's, the cost of every
// call of the condition.
TRelatorio RelTarifacao(const TSqlRelChamadas& Consulta, const TNomesRelatorio& Nomes);
// Outgoing calls grouped per extension, each group with its own totals and
// no grand total; costs with the mask "#0.00".
TRelatorio RelTarifacaoRamal(const TSqlRelChamadas& Consulta, const TNomesRelatorio& Nomes);
// The cost of each extension, with the mask "#0.00".
TRelatorio RelTarifacaoResumo(const TSqlRelChamadas& Consulta, const TNomesRelatorio& Nomes);

// The SELECT each report runs.
QString SqlRelChamadas(const TSqlRelChamadas& Consulta);
QString SqlRelTarifacao(const TSqlRelChamadas& Consulta);
QString SqlRelTarifacaoRamal(const TSqlRelChamadas& Consulta);
QString SqlRelTarifacaoResumo(const TSqlRelChamadas& Consulta);

// Where the reports look for the header's logo: "Logo.bmp" in the program's
// folder.
QString ArquivoLogoRelatorios();
