#pragma once
#include "pbx/Pabx.h"
#include "web/DespachoWeb.h"

#include <QString>
#include <functional>

// The PBX programming screen (TELA "PROGRAMACOES", form frmProgramacoes):
// ten tabs (GUIA) read the working copy the desktop editor shares
// (ATUALIZAR), write the posted fields into it (SALVAR), and queue the
// tab's packets on the web list and start sending it (ENVIAR).

// What the screen works on: the live record, the working copy, the link that
// sends the web list and the desktop editor to refresh.
struct TAmbienteProgramacoesWeb {
    TRPabx& Pabx;
    TRProgramacoes& Edicao;
    // Starts sending the web list; false with the reason when the link is
    // down or busy.
    std::function<bool(QString& Motivo)> EnviaLista;
    // Redraws the desktop editor from the working copy, when it is open.
    std::function<void()> AtualizaEditor;
};

// The program's own: the central state's record, the editor's working copy,
// the communication object.
TAmbienteProgramacoesWeb AmbienteProgramacoesPrograma();

// The screen's handler. A change is reported as sent only when every packet
// of the tab was queued: a packet refused (by the web user's rights) or a
// builder's failure takes the request's packets off the web list again, puts
// the live record back as it was, and names what failed.
void ProcessaProgramacoesWeb(TRequisicaoWeb& Requisicao, const TAmbienteProgramacoesWeb& Ambiente);
