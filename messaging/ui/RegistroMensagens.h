#pragma once

// The messaging's windows in the program: the entries of its window (create,
// show, refresh, bring up), the command "&Kiv(Mensagens)" of Ferramentas and
// the options page "KIV".
void RegistraJanelasMensagens();
