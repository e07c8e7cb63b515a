#pragma once
#include "core/state/ConfAgenda.h"
#include "web/DespachoWeb.h"

#include <optional>

// The phone-book screens: TELA "AGENDA" (form frmAgenda) lists the contacts a
// search finds, a page at a time; TELA "CONTATOS" (form frmContatos) shows one
// contact. Private contacts are those of the session's user, as on the desktop.

// The search the form posts; nullopt when a digits field (a code, telephone
// or DDD) holds anything but digits: no contact can match it.
std::optional<TRConfAgenda> FiltroAgendaWeb(const TItensWeb& Itens);

void ProcessaAgendaWeb(TRequisicaoWeb& Requisicao);
void ProcessaContatosWeb(TRequisicaoWeb& Requisicao);
