#pragma once
#include "pbx/Pabx.h"

// The one program-wide working copy of the programming: the editor, its
// dialogs, the per-extension window, the dump decoder, the reprogramming and
// the web screens change it; the editor's "OK" copies it into the live record.
extern TRProgramacoes ProgramacoesEdicao;

// The live PBX record held by the central state (Vek must exist).
TRPabx& PabxVivo();
// The PBX reported this station installed in its connection answer: the
// per-extension packets take their extended form.
bool EstacaoInstalada();
