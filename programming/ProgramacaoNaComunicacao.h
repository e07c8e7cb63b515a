#pragma once
#include <QString>

class TEnvioProgramacoes;
class TfrmComunicacao;

// Gives the communication object what the programming handles: the dump and
// clock answers, the acknowledgements of a sending, and the web change list's
// sender, which lives as long as it does.
void RegistraProgramacao(TfrmComunicacao& Form);
// The communication object given last to RegistraProgramacao, while it lives.
TfrmComunicacao* ComunicacaoProgramacao();

// The web change list's sender; null while no communication object has one.
TEnvioProgramacoes* EnvioProgramacoesWeb();
// Sends the web change list; false with the reason in Erro when the link is
// down or busy.
bool EnviaProgramacoesWeb(QString& Erro);
