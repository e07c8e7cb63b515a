#pragma once
#include "core/state/ConfAgenda.h"
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

// Who reads the phone book: the logged-on user, if any, and whether that user
// holds the right over private contacts (right 8, action 0).
struct TLeitorAgenda {
    bool Logado = false;
    qint32 Codigo = -1;
    bool Particulares = false;
};

// Which contacts a reader sees, as a condition over CONTATOS (beginning with
// a blank): shared ones, and the reader's own private ones with the right
// over private contacts; only those own private ones with SomenteParticulares.
// Nobody logged on sees no private contact. Valor binds a value and answers
// its placeholder.
QString CondicaoLeitorAgenda(const TLeitorAgenda& Leitor, bool SomenteParticulares,
                             const std::function<QString(const QVariant&)>& Valor);

// The WHERE text (without the word WHERE, beginning with a blank, ending in
// " ORDER BY NOME,EMPRESA") of a phone-book query over CONTATOS, with named
// placeholders whose values go to `Valores` (placeholder -> value). Search
// texts match as typed: their LIKE wildcards are escaped. On SQLite, when
// the trigram index CONTATOS_BUSCA is there, text clauses of three letters or
// more first take the rows the index finds; the LIKE still decides, so the
// rows are the same with or without it.
//
// Tabela, when asked, gets what a list of CODIGO, NOME, TEL_PRINCIPAL and
// EMPRESA under the text reads FROM: on SQLite, when the trigram index narrows
// the rows and the text names no column beyond the list index
// CONTATOS_LISTA, that index, whose narrow copy of each candidate is read and
// sorted instead of its row; else CONTATOS.
void MontaFiltroAgenda(const TRConfAgenda& Filtro, const TLeitorAgenda& Leitor, QString& Texto,
                       QVariantMap& Valores, QString* Tabela = nullptr);

// The columns of CONTATOS_LISTA: what the list shows and whom it shows it to, by code.
const QString& ColunasIndiceListaAgenda();
// Whether the open database has that index (SQLite only).
bool IndiceListaAgenda();

// The CONTATOS columns the trigram index CONTATOS_BUSCA holds.
const QStringList& ColunasBuscaAgenda();
// Whether the open database has that index (SQLite only: on PostgreSQL the
// LIKEs use pg_trgm indexes of their own).
bool BuscaIndexadaAgenda();

// The text clause of the phone book for another column: " AND (" the column
// in capitals or as typed holds the text ")", its values added to Valores.
QString ClausulaTextoAgenda(const QString& Coluna, const QString& Texto, QVariantMap& Valores);
