#pragma once
#include "core/state/ConfEventos.h"
#include "web/DespachoWeb.h"

#include <optional>

// The event-log screen (TELA "EVENTOS", form frmEventos): a page of the
// stored events under the posted filter, and deletion of the ticked rows.

// The filter the form posts; what it does not post stays off. Nullopt when
// "Somente o ramal" names an extension that does not exist: nothing matches.
// A user the desktop holds to his own extension is held to it here too,
// whatever the form posts.
std::optional<TRConfEventos> FiltroEventosWeb(const TItensWeb& Itens, const TUsuario& Usuario);

void ProcessaEventosWeb(TRequisicaoWeb& Requisicao);
