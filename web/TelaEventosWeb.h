#pragma once
#include "core/state/ConfEventos.h"
#include "web/DespachoWeb.h"

// The event-log screen (TELA "EVENTOS", form frmEventos): a page of the
// stored events under the posted filter, and deletion of the ticked rows.

// The filter the form posts; what it does not post stays off.
TRConfEventos FiltroEventosWeb(const TItensWeb& Itens);

void ProcessaEventosWeb(TRequisicaoWeb& Requisicao);
