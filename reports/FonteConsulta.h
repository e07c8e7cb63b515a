#pragma once
#include "core/db/XQuery.h"
#include "reports/ItemRelatorio.h"
#include <QList>
#include <QVariantMap>
#include <functional>

// The items of a report read from a query, row by row as the pages ask: a
// row gives its items, the end gives the closing ones (totals).
class TFonteConsulta : public TFonteRelatorio {
public:
    using Linha = std::function<void(const TXQuery& Consulta, QList<TParteRelatorio>& Itens)>;
    using Fim = std::function<void(QList<TParteRelatorio>& Itens)>;
    // Runs the query at once; its errors propagate.
    TFonteConsulta(const QString& SQL, const QVariantMap& Valores, Linha AoLer, Fim AoTerminar);
    bool Proximo(TParteRelatorio& Item) override;

private:
    TXQuery q_;
    Linha linha_;
    Fim fim_;
    QList<TParteRelatorio> fila_;
    qsizetype i_ = 0;
    bool terminou_ = false;
};
