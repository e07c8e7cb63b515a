#include "reports/DesenhoRelatorio.h"
#include "reports/LinhaGlifos.h"
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>

namespace {
constexpr double Margem = 28;
constexpr double AlturaLinha = 11;
constexpr double AlturaCabecalho = 62;
constexpr double AlturaRodape = 26;

QFont fonteRelatorio(int tamanho, bool negrito = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(tamanho);
    f.setBold(negrito);
    return f;
}
}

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
    if (!Layout.ArquivoLogo.isEmpty() && QFile::exists(Layout.ArquivoLogo))
        logo_.load(Layout.ArquivoLogo);
    int total = 0;
    for (const TColunaRelatorio& c : Layout.Colunas)
        total += qMax(1, c.Largura);
    const double largura = pagina_.width() - 2 * Margem;
    double x = Margem;
    for (const TColunaRelatorio& c : Layout.Colunas) {
        xs_ << x;
        x += largura * qMax(1, c.Largura) / qMax(1, total);
    }
    xs_ << pagina_.width() - Margem;
}

QRectF TDesenhoRelatorio::celula(int coluna) const
{
    // A point clear on either side; a right-aligned figure keeps a wider gap
    // from the text of the next column, or the two read as one.
    const bool antesDeOutra = layout_.Colunas[coluna].Alinhamento & Qt::AlignRight && coluna + 2 < xs_.size();
    const double direita = antesDeOutra ? 6 : 1;
    return QRectF(xs_[coluna] + 1, y_, xs_[coluna + 1] - xs_[coluna] - 1 - direita, AlturaLinha);
}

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
            p.drawText(celula(i),
                       layout_.Colunas[i].Alinhamento | Qt::AlignVCenter, layout_.Colunas[i].Titulo);
        y_ += AlturaLinha + 2;
        p.drawLine(QPointF(Margem, y_), QPointF(pagina_.width() - Margem, y_));
        y_ += 3;
    }
    y_ = qMax(y_, Margem + AlturaCabecalho - (layout_.Colunas.isEmpty() ? 16 : 0));
}

void TDesenhoRelatorio::terminaPagina()
{
    if (!p_)
        return;
    QPainter& p = *p_;
    const double topo = pagina_.height() - Margem - AlturaRodape;
    const double largura = pagina_.width() - 2 * Margem;
    p.drawLine(QPointF(Margem, topo), QPointF(Margem + largura, topo));
    p.setFont(fonteRelatorio(8));
    const QRectF faixa(Margem, topo + 4, largura, AlturaLinha);
    p.drawText(faixa, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("VEK - NORLIT"));
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    p.drawText(faixa, Qt::AlignHCenter | Qt::AlignVCenter,
               QStringLiteral("Data/Hora ") + br.toString(impressao_, QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    p.drawText(faixa, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Pagina - ") + QString::number(numero_));
    p_ = nullptr;
}

void TDesenhoRelatorio::garante(double altura, TPaginasRelatorio& paginas)
{
    if (p_ && y_ + altura <= pagina_.height() - Margem - AlturaRodape - 2)
        return;
    terminaPagina();
    iniciaPagina(paginas);
}

void TDesenhoRelatorio::linhaCheia(const QString& texto, bool negrito)
{
    p_->setFont(fonteRelatorio(8, negrito));
    p_->drawText(QRectF(Margem, y_, pagina_.width() - 2 * Margem, AlturaLinha), Qt::AlignLeft | Qt::AlignVCenter,
                 texto);
    y_ += AlturaLinha;
}

void TDesenhoRelatorio::ficha(const QStringList& linhas, TPaginasRelatorio& paginas)
{
    const double largura = pagina_.width() - 2 * Margem;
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

int TDesenhoRelatorio::Desenha(TFonteRelatorio& Fonte, TPaginasRelatorio& Paginas)
{
    numero_ = 0;
    p_ = nullptr;
    // The report prints even when empty, and a chart fills its one page.
    garante(0, Paginas);
    if (layout_.Grafico) {
        const QRectF area(Margem, y_, pagina_.width() - 2 * Margem,
                          pagina_.height() - Margem - AlturaRodape - 4 - y_);
        p_->save();
        layout_.Grafico(*p_, area);
        p_->restore();
    }
    const QFont normal = fonteRelatorio(layout_.TamanhoFonte);
    TLinhaGlifos linha(normal);
    TParteRelatorio item;
    while (Fonte.Proximo(item)) {
        switch (item.Tipo) {
        case TParteRelatorio::Detalhe: {
            garante(AlturaLinha, Paginas);
            QPainter& p = *p_;
            p.setFont(normal);
            linha.Inicia(p, Paginas.Gravacao());
            if (item.Fundo.isValid())
                linha.Fundo(QRectF(Margem, y_, pagina_.width() - 2 * Margem, AlturaLinha), item.Fundo);
            for (int i = 0; i < xs_.size() - 1 && i < item.Textos.size(); ++i)
                linha.Celula(celula(i), layout_.Colunas[i].Alinhamento,
                             item.Textos[i]);
            linha.Termina();
            y_ += AlturaLinha;
            break;
        }
        case TParteRelatorio::CabecalhoGrupo:
            // A group header never ends a page alone.
            garante(AlturaLinha * (item.Textos.size() + 1) + 4, Paginas);
            y_ += 4;
            for (const QString& t : item.Textos)
                linhaCheia(t, true);
            break;
        case TParteRelatorio::RodapeGrupo:
        case TParteRelatorio::Resumo:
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
    terminaPagina();
    Paginas.Termina();
    return numero_;
}
