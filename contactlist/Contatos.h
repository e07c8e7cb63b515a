#pragma once
#include "core/users/JanelaProgresso.h"
#include <QString>
#include <QtGlobal>

// The contact tables: CONTATOS, ATENDIMENTOS, CAMPOS and FOTOSAGE.

// Creates the tables when missing and brings older ones up to date under the
// progress window; shows "Atualização Concluída!" when an older table was
// changed. Throws VekError.
void AtualizaTabelaContatos(const JanelaProgresso& Progresso = {});

// Deletes a user's private contacts with their attendances (shared ones
// stay). A failure is shown and answers false.
bool ApagaContatosUsuario(qint32 usuario);
// Moves a user's private contacts to the user's new code. A failure is shown
// and answers false.
bool AlteraUsuarioContatos(qint32 antigo, qint32 novo);
// Deletes a contact's attendances. A failure is shown and answers false.
bool ApagaAtendimentosContato(qint32 contato);
