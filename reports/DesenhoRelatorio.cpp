/*
 * Lays a report out on pages measured in points: a header with logo, title and column titles, rows
 * of cells, group headers and footers, summaries, free-form records, an optional chart, and a
 * footer with date and page number. Column edges live in xs_; distribui sets them from the
 * layout's character widths at construction and again from measured needs when Mede takes the
 * detail rows from a source. Desenha then takes items from a source and draws them, with y_ and
 * the open painter p_ as the state every step shares. garante must come before drawing: it closes
 * the page and opens another whenever a block would reach the footer.
 */
#include "reports/DesenhoRelatorio.h"
#include "reports/LinhaGlifos.h"
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <array>

namespace {
// Sizes are in points, the unit TamanhoPagina gives the page in; Margem is kept on all four sides.
constexpr double Margem = 28;
constexpr double AlturaLinha = 11;
constexpr double AlturaCabecalho = 62;
constexpr double AlturaRodape = 26;
// The program's picture at the footer's left, before the company's name.
constexpr double LadoLogoPequeno = 13;
// The least a text column gets when the page cannot hold every column whole.
constexpr double LarguraMinimaTexto = 44;

QFont fonteRelatorio(int tamanho, bool negrito = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(tamanho);
    f.setBold(negrito);
    return f;
}
}

// A4 is about 595 by 842 points, so a landscape A4 layout gives 842 by 595.
QSizeF TamanhoPagina(const TLayoutRelatorio& Layout)
{
    const QSizeF s = PaginaDoLayout(Layout).size(QPageSize::Point);
    return Layout.Paisagem ? s.transposed() : s;
}

QPageSize PaginaDoLayout(const TLayoutRelatorio& Layout)
{
    return QPageSize(Layout.Carta ? QPageSize::Letter : QPageSize::A4);
}

TDesenhoRelatorio::TDesenhoRelatorio(const TLayoutRelatorio& Layout, const QDateTime& Impressao)
    : layout_(Layout), impressao_(Impressao), pagina_(TamanhoPagina(Layout))
{
    // When the file is missing or does not load, logo_ stays null and the header leaves the logo
    // out.
    if (!Layout.ArquivoLogo.isEmpty() && QFile::exists(Layout.ArquivoLogo))
        logo_.load(Layout.ArquivoLogo);
    // Drawn as it is (lines, not dots), sharp on paper and in the PDF.
    logoPequeno_ = std::make_shared<QSvgRenderer>(QStringLiteral(":/relatorios/vek.svg"));
    // With no measured needs, the columns start out purely in proportion to the layout's widths.
    distribui({});
}

// The last column gets 1 even when right-aligned, since no text follows it.
double TDesenhoRelatorio::folgaDireita(int coluna) const
{
    // A point clear on either side; a right-aligned figure keeps a wider gap
    // from the text of the next column, or the two read as one.
    return layout_.Colunas[coluna].Alinhamento & Qt::AlignRight && coluna + 1 < layout_.Colunas.size() ? 6 : 1;
}

QRectF TDesenhoRelatorio::celula(int coluna, double altura) const
{
    // Example: edges at 28 and 128 for a right-aligned column that is not the last give a cell
    // from x 29 with width 100 - 1 - 6 = 93.
    return QRectF(xs_[coluna] + 1, y_, xs_[coluna + 1] - xs_[coluna] - 1 - folgaDireita(coluna), altura);
}

// Example: on portrait A4 the width is 595.28 - 56 = 539.28, and layout widths 10 and 30 give
// columns of 134.82 and 404.46.
void TDesenhoRelatorio::distribui(const QList<double>& necessarias)
{
    const qsizetype n = layout_.Colunas.size();
    const double largura = pagina_.width() - 2 * Margem;
    // The layout's widths, in proportion to their characters.
    int total = 0;
    for (const TColunaRelatorio& c : layout_.Colunas)
        total += qMax(1, c.Largura);
    QList<double> w;
    for (const TColunaRelatorio& c : layout_.Colunas)
        w << largura * qMax(1, c.Largura) / qMax(1, total);
    // Measured needs are used only when there is one per column; otherwise the proportional widths
    // stand.
    if (necessarias.size() == n) {
        double falta = 0, sobra = 0;
        for (qsizetype c = 0; c < n; ++c) {
            falta += qMax(0.0, necessarias[c] - w[c]);
            sobra += qMax(0.0, w[c] - necessarias[c]);
        }
        // Example: widths 100 and 100 with needs 140 and 40 give a shortfall of 40 and a spare of
        // 60, so the first gets 140 and the second 100 - 60 * 40 / 60 = 60.
        if (falta <= sobra) {
            // Columns with room to spare give it, in proportion, to those short of it.
            for (qsizetype c = 0; c < n && falta > 0; ++c)
                w[c] = necessarias[c] > w[c] ? necessarias[c] : w[c] - (w[c] - necessarias[c]) * falta / sobra;
        } else {
            // Figures keep what they need; the text columns share the rest,
            // the narrow ones whole and the wide ones an equal part each.
            double resto = largura;
            QList<qsizetype> textos;
            for (qsizetype c = 0; c < n; ++c) {
                w[c] = necessarias[c];
                if (layout_.Colunas[c].Tipo == TTipoColuna::Texto)
                    textos << c;
                else
                    resto -= necessarias[c];
            }
            std::sort(textos.begin(), textos.end(),
                      [&](qsizetype a, qsizetype b) { return necessarias[a] < necessarias[b]; });
            // Example: 300 points left for text needs of 50, 200 and 400 gives 50, then min(200,
            // 250 / 2) = 125, then the last 125.
            if (!textos.isEmpty() && resto >= LarguraMinimaTexto * textos.size()) {
                qsizetype restantes = textos.size();
                for (qsizetype c : textos) {
                    const double parte = resto / restantes;
                    w[c] = qMin(necessarias[c], parte);
                    resto -= w[c];
                    --restantes;
                }
            } else {
                // Not even that: every column in proportion to what it needs.
                double soma = 0;
                for (double v : necessarias)
                    soma += v;
                // The guard of 1.0 keeps an all-zero set of needs from dividing by zero.
                for (qsizetype c = 0; c < n; ++c)
                    w[c] = largura * necessarias[c] / qMax(1.0, soma);
            }
        }
    }
    xs_.clear();
    double x = Margem;
    for (qsizetype c = 0; c < n; ++c) {
        xs_ << x;
        x += w[c];
    }
    // xs_ holds one edge more than there are columns, and the last edge is pinned at the right
    // margin rather than taken from the sum of the widths.
    xs_ << pagina_.width() - Margem;
}

void TDesenhoRelatorio::Mede(TFonteRelatorio& Fonte)
{
    const qsizetype n = layout_.Colunas.size();
    // With no columns the widths from construction stay as they were.
    if (n == 0)
        return;
    // Widths with and without hinting, the wider of the two: the page is
    // measured again on its own device when drawn, and a text that still does
    // not fit wraps there.
    const auto metricas = [this](bool negrito, QFont::HintingPreference h) {
        QFont f = fonteRelatorio(layout_.TamanhoFonte, negrito);
        f.setHintingPreference(h);
        return QFontMetricsF(f);
    };
    const QFontMetricsF normal = metricas(false, QFont::PreferDefaultHinting);
    const QFontMetricsF semDica = metricas(false, QFont::PreferNoHinting);
    const QFontMetricsF negrito = metricas(true, QFont::PreferDefaultHinting);
    const QFontMetricsF negritoSemDica = metricas(true, QFont::PreferNoHinting);
    // Texts are summed a character at a time (the same characters come back
    // in every row); others than Latin-1 are measured whole.
    std::array<double, 256> avanco;
    avanco.fill(-1);
    const auto largura = [&](const QString& t) {
        double w = 0;
        for (const QChar ch : t) {
            const char16_t u = ch.unicode();
            // A single character beyond Latin-1 makes the whole text be measured at once, with
            // both hintings.
            if (u >= avanco.size())
                return qMax(normal.horizontalAdvance(t), semDica.horizontalAdvance(t));
            if (avanco[u] < 0)
                avanco[u] = qMax(normal.horizontalAdvance(ch), semDica.horizontalAdvance(ch));
            w += avanco[u];
        }
        return w;
    };
    QList<double> maiores(n, 0.0);
    // Column titles are measured bold, as drawn, so no column asks for less than its title.
    for (qsizetype c = 0; c < n; ++c)
        maiores[c] = qMax(negrito.horizontalAdvance(layout_.Colunas[c].Titulo),
                          negritoSemDica.horizontalAdvance(layout_.Colunas[c].Titulo));
    TParteRelatorio item;
    while (Fonte.Proximo(item))
        if (item.Tipo == TParteRelatorio::Detalhe)
            for (qsizetype c = 0; c < n && c < item.Textos.size(); ++c)
                maiores[c] = qMax(maiores[c], largura(item.Textos[c]));
    QList<double> necessarias;
    for (qsizetype c = 0; c < n; ++c)
        necessarias << (maiores[c] > 0 ? maiores[c] + 2 : 0) + 1 + folgaDireita(int(c));
    distribui(necessarias);
}

// Opens the next painter, counts the page, and draws the logo, the title box and the bold column
// titles, leaving y_ below them.
void TDesenhoRelatorio::iniciaPagina(TPaginasRelatorio& paginas)
{
    p_ = &paginas.NovaPagina();
    ++numero_;
    y_ = Margem;
    QPainter& p = *p_;
    p.setPen(Qt::black);
    if (!logo_.isNull())
        p.drawImage(QRectF(Margem, y_, 80, 36), logo_.scaled(160, 72, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    const QRectF titulo(Margem, y_, pagina_.width() - 2 * Margem, 36);
    if (layout_.MolduraTitulo)
        p.drawRect(titulo);
    p.setFont(fonteRelatorio(14, true));
    p.drawText(titulo, Qt::AlignCenter, layout_.Titulo);
    y_ += 40;
    if (!layout_.Colunas.isEmpty()) {
        p.setFont(fonteRelatorio(layout_.TamanhoFonte, true));
        for (int i = 0; i < layout_.Colunas.size(); ++i)
            p.drawText(celula(i, AlturaLinha),
                       layout_.Colunas[i].Alinhamento | Qt::AlignVCenter, layout_.Colunas[i].Titulo);
        y_ += AlturaLinha + 2;
        p.drawLine(QPointF(Margem, y_), QPointF(pagina_.width() - Margem, y_));
        y_ += 3;
    }
    // The body starts at no less than 90 with columns and 74 without; with columns, 28 + 40 + 13 +
    // 3 = 84 is raised to 90.
    y_ = qMax(y_, Margem + AlturaCabecalho - (layout_.Colunas.isEmpty() ? 16 : 0));
}

void TDesenhoRelatorio::terminaPagina()
{
    // Does nothing when no page is open, so closing twice draws one footer.
    if (!p_)
        return;
    QPainter& p = *p_;
    const double topo = pagina_.height() - Margem - AlturaRodape;
    const double largura = pagina_.width() - 2 * Margem;
    p.drawLine(QPointF(Margem, topo), QPointF(Margem + largura, topo));
    p.setFont(fonteRelatorio(8));
    const QRectF faixa(Margem, topo + 4, largura, AlturaLinha);
    const QRectF logo(Margem, faixa.center().y() - LadoLogoPequeno / 2, LadoLogoPequeno, LadoLogoPequeno);
    if (logoPequeno_->isValid()) {
        // The picture's renderer may change the painter's state; saving and restoring it keeps the
        // footer texts as set.
        p.save();
        logoPequeno_->render(&p, logo);
        p.restore();
    }
    p.drawText(faixa.adjusted(LadoLogoPequeno + 4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("VEK - NORLIT"));
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    p.drawText(faixa, Qt::AlignHCenter | Qt::AlignVCenter,
               QStringLiteral("Data/Hora ") + br.toString(impressao_, QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    p.drawText(faixa, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Pagina - ") + QString::number(numero_));
    // With no page open, the next garante always starts a new one.
    p_ = nullptr;
}

void TDesenhoRelatorio::garante(double altura, TPaginasRelatorio& paginas)
{
    // A block fits when its bottom stays 2 points above the footer's rule; a height of 0 only
    // makes sure a page is open.
    if (p_ && y_ + altura <= pagina_.height() - Margem - AlturaRodape - 2)
        return;
    terminaPagina();
    iniciaPagina(paginas);
}

void TDesenhoRelatorio::linhaCheia(const QString& texto, bool negrito)
{
    // Needs an open page: callers go through garante first.
    p_->setFont(fonteRelatorio(8, negrito));
    p_->drawText(QRectF(Margem, y_, pagina_.width() - 2 * Margem, AlturaLinha), Qt::AlignLeft | Qt::AlignVCenter,
                 texto);
    y_ += AlturaLinha;
}

void TDesenhoRelatorio::ficha(const QStringList& linhas, TPaginasRelatorio& paginas)
{
    const double largura = pagina_.width() - 2 * Margem;
    // The height below the header and above the footer, which caps any one line or row so that it
    // always fits on a fresh page.
    const double corpo = pagina_.height() - 2 * Margem - AlturaRodape - AlturaCabecalho - 4;
    const int quebra = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    // The height of each line is that of its tallest cell.
    QList<double> alturas;
    double total = 4;
    for (int i = 0; i < linhas.size(); ++i) {
        const QFontMetricsF m(fonteRelatorio(8, i == 0), p_->device());
        const QStringList celulas = linhas[i].split(QLatin1Char('\t'));
        const double w = largura / celulas.size() - 2;
        double h = AlturaLinha;
        for (const QString& t : celulas)
            h = qMax(h, m.boundingRect(QRectF(0, 0, w, corpo), quebra, t).height());
        alturas << qMin(h, corpo);
        total += alturas.last();
    }
    // The record stays on one page when it fits in one; a longer one goes on line by line.
    if (total <= corpo)
        garante(total, paginas);
    for (int i = 0; i < linhas.size(); ++i) {
        garante(alturas[i], paginas);
        p_->setFont(fonteRelatorio(8, i == 0));
        const QStringList celulas = linhas[i].split(QLatin1Char('\t'));
        const double w = largura / celulas.size();
        for (int c = 0; c < celulas.size(); ++c)
            p_->drawText(QRectF(Margem + c * w + 1, y_, w - 2, alturas[i]), quebra, celulas[c]);
        y_ += alturas[i];
    }
    y_ += 4;
}

void TDesenhoRelatorio::detalhe(const TParteRelatorio& item, TLinhaGlifos& linha, TPaginasRelatorio& paginas)
{
    const QFont normal = fonteRelatorio(layout_.TamanhoFonte);
    // Opens a page before the glyph line is started on its painter, even before the row's height
    // is known.
    garante(AlturaLinha, paginas);
    p_->setFont(normal);
    linha.Inicia(*p_, paginas.Gravacao());
    // A text wider than its cell wraps inside it, its first line level with
    // the other cells', and the row grows to hold it (at most a page).
    const qsizetype n = qMin(xs_.size() - 1, item.Textos.size());
    // The space that centres one text line in the row; wrapped cells are moved down by it so that
    // their first line is level with the rest.
    const double acima = qMax(0.0, (AlturaLinha - linha.AlturaLinhaTexto()) / 2);
    const double corpo = pagina_.height() - 2 * Margem - AlturaRodape - AlturaCabecalho - 4;
    QList<bool> quebra(n, false);
    double altura = AlturaLinha;
    for (qsizetype i = 0; i < n; ++i) {
        const double largura = celula(int(i), AlturaLinha).width();
        if (linha.Largura(item.Textos[i]) > largura) {
            quebra[i] = true;
            altura = qMax(altura, linha.AlturaQuebrada(largura, item.Textos[i]) + 2 * acima);
        }
    }
    altura = qMin(altura, corpo);
    if (altura > AlturaLinha) {
        const int antes = numero_;
        garante(altura, paginas);
        // A new page means a new painter, so the font is set again and the glyph line restarted on
        // it.
        if (numero_ != antes) {
            p_->setFont(normal);
            linha.Inicia(*p_, paginas.Gravacao());
        }
    }
    // The background covers the whole row, at its grown height, before the cells are drawn over
    // it.
    if (item.Fundo.isValid())
        linha.Fundo(QRectF(Margem, y_, pagina_.width() - 2 * Margem, altura), item.Fundo);
    for (qsizetype i = 0; i < n; ++i) {
        const Qt::Alignment a = layout_.Colunas[i].Alinhamento;
        if (quebra[i])
            linha.CelulaQuebrada(celula(int(i), altura).adjusted(0, acima, 0, 0), a, item.Textos[i]);
        else
            linha.Celula(celula(int(i), AlturaLinha), a, item.Textos[i]);
    }
    linha.Termina();
    y_ += altura;
}

int TDesenhoRelatorio::Desenha(TFonteRelatorio& Fonte, TPaginasRelatorio& Paginas)
{
    // Reset so that each call counts pages from 1 and never draws on an earlier painter.
    numero_ = 0;
    p_ = nullptr;
    // The report prints even when empty, and a chart fills its one page.
    garante(0, Paginas);
    if (layout_.Grafico) {
        const QRectF area(Margem, y_, pagina_.width() - 2 * Margem,
                          pagina_.height() - Margem - AlturaRodape - 4 - y_);
        // The chart may change the painter's state; saving and restoring it keeps the rows after
        // it as set.
        p_->save();
        layout_.Grafico(*p_, area);
        p_->restore();
    }
    TLinhaGlifos linha(fonteRelatorio(layout_.TamanhoFonte));
    TParteRelatorio item;
    while (Fonte.Proximo(item)) {
        switch (item.Tipo) {
        case TParteRelatorio::Detalhe:
            detalhe(item, linha, Paginas);
            break;
        case TParteRelatorio::CabecalhoGrupo:
            // A group header never ends a page alone.
            garante(AlturaLinha * (item.Textos.size() + 1) + 4, Paginas);
            y_ += 4;
            for (const QString& t : item.Textos)
                linhaCheia(t, true);
            break;
        case TParteRelatorio::RodapeGrupo:
        case TParteRelatorio::Resumo:
            // The lines plus 6 points for the rule and the gaps around it; only a summary is bold.
            garante(AlturaLinha * item.Textos.size() + 6, Paginas);
            y_ += 2;
            p_->drawLine(QPointF(Margem, y_), QPointF(pagina_.width() - Margem, y_));
            y_ += 2;
            for (const QString& t : item.Textos)
                linhaCheia(t, item.Tipo == TParteRelatorio::Resumo);
            y_ += 2;
            break;
        case TParteRelatorio::Ficha:
            ficha(item.Textos, Paginas);
            break;
        }
    }
    // The last page is closed before the pages are told to finish, and the count returned is the
    // number of pages drawn.
    terminaPagina();
    Paginas.Termina();
    return numero_;
}
