#pragma once
#include "core/state/ConfTarifacao.h"
#include "web/DespachoWeb.h"

// The billing screen (TELA "TARIFACAO", form frmTarifacao): a page of the
// priced outgoing calls under the posted filter with each call's cost and the
// cost of the whole selection, and deletion of the ticked rows.

// The filter the form posts: every text passes the field check first and is
// left out when refused; the last refusal comes back in Recusa. A user limited
// to its own extension gets that extension.
TRConfTarifacao FiltroTarifacaoWeb(const TItensWeb& Itens, quint16 RamalForcado, QString& Recusa);

void ProcessaTarifacaoWeb(TRequisicaoWeb& Requisicao);
