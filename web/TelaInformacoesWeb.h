#pragma once
#include "web/DespachoWeb.h"

struct TRPabx;

// The PBX information screen (TELA "INFORMACOES", form frmInformacoes): the
// identity of the PBX in the live record (tab GUIA "GERAIS"), its owner
// ("CLIENTE") and its seller ("FORNECEDOR"), shown and saved. Saving marks
// the record changed; nothing goes to the PBX.
void ProcessaInformacoesWeb(TRequisicaoWeb& Requisicao, TRPabx& Pabx);
