#pragma once
#include "contactlist/FiltroAgenda.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

// The text export of the phone-book list: five lines a contact, each ending
// in "\r" before the file's "\r\n", in Windows-1252.

// The five lines of one CONTATOS row (column -> value).
QStringList LinhasContatoAgenda(const QVariantMap& Linha);
// The file name the user chose, with ".txt" appended when it holds none.
QString NomeArquivoAgenda(const QString& Escolhido);
// Writes the contacts the filter selects for the reader, replacing the file
// only once all is written; the count. Throws VekError.
int SalvaListaContatos(const TRConfAgenda& Filtro, const TLeitorAgenda& Leitor, const QString& Arquivo);
