/*
 * Feeds report items from a query one at a time: Proximo refills a queue from one row, or once
 * from the closing callback, and hands out its items in order.
 */
#include "reports/FonteConsulta.h"

TFonteConsulta::TFonteConsulta(const QString& SQL, const QVariantMap& Valores, Linha AoLer, Fim AoTerminar)
    : q_(SQL), linha_(std::move(AoLer)), fim_(std::move(AoTerminar))
{
    for (auto it = Valores.cbegin(); it != Valores.cend(); ++it)
        q_.bind(it.key(), it.value());
    q_.open();
}

bool TFonteConsulta::Proximo(TParteRelatorio& Item)
{
    // This loops because a row may give no items; after the last row the closing items come once,
    // and every later call answers false.
    while (i_ >= fila_.size()) {
        fila_.clear();
        i_ = 0;
        if (!q_.eof()) {
            linha_(q_, fila_);
            q_.next();
        } else if (!terminou_) {
            terminou_ = true;
            if (fim_)
                fim_(fila_);
            q_.close();
        } else {
            return false;
        }
    }
    Item = std::move(fila_[i_++]);
    return true;
}
