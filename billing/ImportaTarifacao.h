#pragma once
#include "core/users/JanelaProgresso.h"
#include <QString>

// Merges a tariff-update file into OPERADORAS, TARIFASOPE and FERIADOS and
// stamps TARIFACAO.ATUALIZACAO with its date, all in one transaction: any
// failure leaves the tables as they were. Every field is checked before it is
// used and goes into the statements as a bound value. When the tables are
// already as new as the file the user is asked whether to import anyway; "Não"
// ends it like a failure ("Operação Cancelada"). A file with no update section
// changes nothing. Throws VekError "Erro ao importar tarifação.\r\nErro: " +
// what went wrong.
void ImportaTarifacao(const QString& arquivo, const JanelaProgresso& progresso = {});

// ImportaTarifacao for the options window: a failure is shown in an
// information box. True when the file was imported.
bool ImportaTarifacaoComAviso(const QString& arquivo, const JanelaProgresso& progresso = {});
