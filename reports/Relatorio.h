#pragma once
#include "reports/ItemRelatorio.h"
#include "reports/LayoutRelatorio.h"
#include <functional>
#include <memory>

// A report ready to run: its layout and how to read its data. Each output
// (preview, print, every export) reads the data again from the start.
struct TRelatorio {
    TLayoutRelatorio Layout;
    std::function<std::unique_ptr<TFonteRelatorio>()> AbreFonte;
};

// Items handed out from a list (small reports and tests).
class TFonteLista : public TFonteRelatorio {
public:
    explicit TFonteLista(QList<TParteRelatorio> Itens) : itens_(std::move(Itens)) {}
    bool Proximo(TParteRelatorio& Item) override
    {
        if (i_ >= itens_.size())
            return false;
        Item = itens_[i_++];
        return true;
    }

private:
    QList<TParteRelatorio> itens_;
    qsizetype i_ = 0;
};
