#pragma once
#include <QString>

// The error dialog of the PBX exchange: failures while decoding the PBX's
// messages and while sending terminal functions, by numbered code.

// "Erro: " + "%4.4d - " of the code + the code's text + "\r\nErro: " + the
// detail; code -1 gives "Erro: " + the detail alone.
QString TextoErro(int Codigo, const QString& Detalhe);
// Shows TextoErro in an error box.
void MostraErro(int Codigo, const QString& Detalhe);
