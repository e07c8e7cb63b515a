#pragma once
#include "core/state/ConfChamadas.h"
#include "web/DespachoWeb.h"

#include <QDate>

// The call-log screen (TELA "CHAMADAS", form frmChamadas): a page of the
// stored calls under the posted filter, and deletion of the ticked rows.

// The filter the form posts; a user limited to its own extension gets that
// extension whatever was posted. VekError
// "Erro na montagem sql das chamadas.\r\nErro: " + cause.
TRConfChamadas FiltroChamadasWeb(const TItensWeb& Itens, quint16 RamalForcado);

// The screen's handler; Hoje is the day the periods are counted from.
void ProcessaChamadasWeb(TRequisicaoWeb& Requisicao, const QDate& Hoje);
