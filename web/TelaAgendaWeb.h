#pragma once
#include "core/state/ConfAgenda.h"
#include "web/DespachoWeb.h"

// The phone-book screens: TELA "AGENDA" (form frmAgenda) lists the contacts a
// search finds, a page at a time; TELA "CONTATOS" (form frmContatos) shows one
// contact. Private contacts are those of the session's user, as on the desktop.

// The search the form posts; texts that fail their check are left out.
TRConfAgenda FiltroAgendaWeb(const TItensWeb& Itens);

void ProcessaAgendaWeb(TRequisicaoWeb& Requisicao);
void ProcessaContatosWeb(TRequisicaoWeb& Requisicao);
