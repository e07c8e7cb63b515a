#pragma once
#include "core/state/ConfAgenda.h"
#include <QString>
#include <QVariantMap>

// Who reads the phone book: the logged-on user, if any, and whether that user
// holds the right over private contacts (right 8, action 0).
struct TLeitorAgenda {
    bool Logado = false;
    qint32 Codigo = -1;
    bool Particulares = false;
};

// The WHERE text (without the word WHERE, beginning with a blank, ending in
// " ORDER BY NOME,EMPRESA") of a phone-book query over CONTATOS, with named
// placeholders whose values go to `Valores` (placeholder -> value). Search
// texts match as typed: their LIKE wildcards are escaped.
void MontaFiltroAgenda(const TRConfAgenda& Filtro, const TLeitorAgenda& Leitor, QString& Texto,
                       QVariantMap& Valores);
