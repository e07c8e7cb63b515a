#pragma once
#include "reports/RelatoriosContatos.h"

// The contact and attendance lists with their preview. Each checks right 12
// (the refusal is raised) and returns when the preview closes; errors
// propagate.
void MostraRelAgenda(const TSqlRelContatos& Consulta);
void MostraRelContatoFones(const TSqlRelContatos& Consulta);
void MostraRelAgendaEmail(const TSqlRelContatos& Consulta);
// The custom-field captions are read first; a failure there raises
// "Relatorio atendimentos\r\nErro: " and the report is not shown.
void MostraRelAtendimentos(const TSqlRelContatos& Consulta);
void MostraRelAtendimentosDesc(const TSqlRelContatos& Consulta);

// The attendance chart of one column, with no rights check of its own; any
// error, a closed database too, is shown as the chart's.
void MostraGraficoAtendimentos(const QString& Coluna, const TSqlRelContatos& Consulta);

// The contact editor's reports, for the logged-on reader: every contact it
// browses, or one contact's attendances. A failure reading the captions is
// shown and the report comes with the default ones.
void MostraRelContDados();
void MostraRelContAtendimento(qint32 Contato);

// Today and the phone book's reader now.
TContextoRelContatos ContextoRelContatosDoVek();
