#pragma once

class TfrmComunicacao;

// Fills the program core's entries for the contact editor, the phone book,
// the custom fields and the messages (core/app/ServicosRegistros.h).
void RegistraServicosContatos();
// The phone-book upload's answers of the communication object, and the
// reminder check, running as long as that object lives.
void LigaContatosComunicacao(TfrmComunicacao& Comunicacao);
// A reminder fell due: the messages window shows it (unless a message is
// being edited there) and the reminder sound plays.
void MostraLembrete(int Codigo);
