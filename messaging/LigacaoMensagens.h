#pragma once

class QTimer;
class TfrmComunicacao;
class TRecepcaoEstacoes;

// The messaging on the station link: its socket is read by the messaging
// (TRecepcaoEstacoes), its frames (0xA0) go to the station messages, and while the station link is up a timer of its own keeps the
// presence of the stations fresh (this station's entry at the start, then a
// request at the settings' rhythm). Called once the link object exists; the
// messaging keeps the link until it is destroyed.
void LigaMensagensComunicacao(TfrmComunicacao& Comunicacao);

// The link messaging started with; nullptr before that or once it is gone.
TfrmComunicacao* ComunicacaoMensagens();

// The reading of the station link's socket; nullptr before the link.
TRecepcaoEstacoes* RecepcaoMensagens();

// The presence timer; nullptr before the link.
QTimer* TimerPresencaEstacoes();
