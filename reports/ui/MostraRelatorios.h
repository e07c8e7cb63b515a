#pragma once
#include "reports/ParametrosRelChamadas.h"
#include "reports/RegrasRelChamadas.h"
#include "core/app/ServicosTarifacao.h"
#include <vector>

// The call and billing lists with their preview. Each checks right 12 (the
// refusal is raised) and returns when the preview closes; errors propagate.
void MostraRelChamadas(const TSqlRelChamadas& Consulta);
void MostraRelTarifacao(const TSqlRelChamadas& Consulta);
void MostraRelTarifacaoRamal(const TSqlRelChamadas& Consulta);
void MostraRelTarifacaoResumo(const TSqlRelChamadas& Consulta);

// How names show in the reports: by the call-report dialog's "Mostrar Nomes",
// or as when it was never opened.
TModoNomes ModoNomesRelatorios();

// The logical-numbering report of the working copy (right 12, raised): its
// table is rebuilt and printed; a failure to build it is shown and nothing is
// previewed.
void MostraRelNumeracaoLogica();

// The saved-report viewer (right 12): the window that picks a saved report.
void MostraVisualizadorRelatorios();
// Shows or prints one saved report; VekError "Arquivo não encontrado." when
// it is not there, or the reader's message when it is no saved report.
void AbreArquivoRelatorio(const QString& Arquivo, bool Imprimir);

// Report plug-ins of the program's folder and the database folder: the
// start-up's scan (the libraries refused are named in the trace), the menu's
// list, and a run (right 12).
void CarregaRelatoriosPlugins();
std::vector<TItemRelatorio> RelatoriosPlugins();
void ExecutaRelatorioPlugin(int Indice, int Usuario);
