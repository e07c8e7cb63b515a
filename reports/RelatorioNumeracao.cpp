/*
 * Builds the logical-numbering report from rows that were already read. The first row supplies
 * four captions for columns of fixed width, and each later row keeps its first four cells. The
 * items are captured by value, so every output replays the same list.
 */
#include "reports/RelatorioNumeracao.h"
#include "reports/RelatoriosChamadas.h"

TRelatorio RelNumeracaoLogica(const QList<QStringList>& Linhas)
{
    TRelatorio r;
    r.Layout.Titulo = QStringLiteral("Relatório Numeração Lógica Central");
    r.Layout.Exportacoes = TExportacoes::ListasRtf;
    r.Layout.ArquivoLogo = ArquivoLogoRelatorios();
    r.Layout.MolduraTitulo = true;
    const QStringList titulos = Linhas.value(0);
    const int larguras[] = {22, 12, 14, 24};
    for (int c = 0; c < 4; ++c)
        r.Layout.Colunas << TColunaRelatorio{titulos.value(c), larguras[c]};
    QList<TParteRelatorio> itens;
    // The title row was the first band, on sky blue: the extensions go on
    // white first.
    const QColor cores[] = {Qt::white, QColor(0xA6, 0xCA, 0xF0)};
    for (qsizetype i = 1; i < Linhas.size(); ++i)
        itens << TParteRelatorio{TParteRelatorio::Detalhe, Linhas[i].mid(0, 4), cores[(i - 1) % 2]};
    r.AbreFonte = [itens] { return std::unique_ptr<TFonteRelatorio>(new TFonteLista(itens)); };
    return r;
}
