#pragma once
#include <QColor>
#include <QString>
#include <QStringList>

// One piece of a report as its data yields it, in print order. A detail row
// holds one text per column; the other kinds hold lines that run the width
// of the page. A record (Ficha) is a detail band of several lines kept on one
// page, its first line in bold; a line's cells are separated by '\t' and
// share the width equally, each wrapping inside its own share.
struct TParteRelatorio {
    enum Tipo { Detalhe, CabecalhoGrupo, RodapeGrupo, Resumo, Ficha };
    Tipo Tipo = Detalhe;
    QStringList Textos;
    // A detail row's background on paper; invalid: none.
    QColor Fundo{};
};

// The data of one run of a report, read once, front to back: the pages are
// laid out as the items come, so no run holds the whole report in memory.
class TFonteRelatorio {
public:
    virtual ~TFonteRelatorio() = default;
    // The next item; false at the end.
    virtual bool Proximo(TParteRelatorio& Item) = 0;
};
