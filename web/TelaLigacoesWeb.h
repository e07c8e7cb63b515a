#pragma once
#include "web/DespachoWeb.h"

#include <QDateTime>

// The calls-in-progress screen (TELA "LIGACOES", form frmLigacoes): every
// live call with its running time and, for calls on a trunk, its cost so far
// (the call is classified and rated in place, as the desktop window does).
void ProcessaLigacoesWeb(TRequisicaoWeb& Requisicao, const QDateTime& Agora);
