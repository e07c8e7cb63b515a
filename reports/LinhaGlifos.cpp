#include "reports/LinhaGlifos.h"
#include "reports/PaginaGravada.h"
#include <QPaintEngine>
#include <QPainter>
#include <QTextLayout>

namespace {
// Enough for every distinct text of a long report's repeating columns; the
// unique ones (numbers, times) are dropped with the rest when it fills.
constexpr qsizetype MaximoFormas = 10000;

// Digits and the marks of dates, times, durations and amounts: the font
// neither joins nor kerns them, so their glyphs and advances come straight
// from it. These are the texts that are new on almost every row.
bool semModelagem(const QString& texto)
{
    if (texto.startsWith(QLatin1Char(' ')) || texto.endsWith(QLatin1Char(' ')))
        return false;
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        if (!((u >= u'0' && u <= u'9') || u == u' ' || u == u'/' || u == u':' || u == u'.' || u == u','
              || u == u'-' || u == u'+' || u == u'(' || u == u')'))
            return false;
    }
    return true;
}
}

TLinhaGlifos::TLinhaGlifos(const QFont& Fonte) : fonte_(Fonte) {}

void TLinhaGlifos::Inicia(QPainter& P, TPaginaGravada* Gravacao)
{
    p_ = &P;
    gravacao_ = Gravacao;
    if (gravacao_)
        gravacao_->DefineFonte(fonte_);
    corridas_.clear();
    if (!metricas_ || dispositivo_ != P.device()) {
        metricas_ = std::make_unique<QFontMetricsF>(fonte_, P.device());
        dispositivo_ = P.device();
        formas_.clear();
        digitos_.reset();
    }
    const bool glifos = P.paintEngine() && P.paintEngine()->type() == QPaintEngine::Pdf;
    if (glifos != glifos_ || formas_.size() > MaximoFormas)
        formas_.clear();
    glifos_ = glifos;
}

TLinhaGlifos::Forma& TLinhaGlifos::forma(const QString& texto)
{
    auto f = formas_.find(texto);
    if (f == formas_.end()) {
        Forma nova;
        // Shaped once: the shape gives the width too. Digits and the like,
        // new on most rows, are measured from the font without the shaper.
        if (glifos_ || gravacao_)
            molda(nova, texto);
        else
            nova.Largura = metricas_->horizontalAdvance(texto);
        f = formas_.insert(texto, nova);
    }
    return *f;
}

void TLinhaGlifos::molda(Forma& f, const QString& texto)
{
    if (semModelagem(texto)) {
        // The font and baseline of a digit as the shaper lays it out.
        if (!digitos_) {
            Forma zero;
            moldaComLayout(zero, QStringLiteral("0"));
            digitos_ = std::make_unique<Forma>(zero);
        }
        if (digitos_->Glifos.size() == 1) {
            const QGlyphRun& zero = digitos_->Glifos.first();
            const QRawFont fonte = zero.rawFont();
            const QList<quint32> indices = fonte.glyphIndexesForString(texto);
            if (!indices.contains(0u)) {
                const QList<QPointF> avancos = fonte.advancesForGlyphIndexes(indices);
                QList<QPointF> posicoes;
                posicoes.reserve(indices.size());
                QPointF pos = zero.positions().value(0);
                for (const QPointF& a : avancos) {
                    posicoes << pos;
                    pos.rx() += a.x();
                }
                QGlyphRun run;
                run.setRawFont(fonte);
                run.setGlyphIndexes(indices);
                run.setPositions(posicoes);
                f.Glifos = {run};
                f.Largura = pos.x() - zero.positions().value(0).x();
                f.Altura = digitos_->Altura;
                return;
            }
        }
    }
    moldaComLayout(f, texto);
}

void TLinhaGlifos::moldaComLayout(Forma& f, const QString& texto) const
{
    QTextLayout layout(texto, fonte_, const_cast<QPaintDevice*>(dispositivo_));
    // Absolute left: a right-to-left text must not be pushed to the far end of the line.
    QTextOption opcao(Qt::AlignLeft | Qt::AlignAbsolute);
    opcao.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(opcao);
    layout.beginLayout();
    QTextLine linha = layout.createLine();
    layout.endLayout();
    if (linha.isValid()) {
        f.Largura = linha.naturalTextWidth();
        // Unrounded, as drawText centres a line: height() is rounded up.
        f.Altura = linha.ascent() + linha.descent();
    }
    f.Glifos = layout.glyphRuns();
}

void TLinhaGlifos::Celula(const QRectF& Area, Qt::Alignment Alinhamento, const QString& Texto)
{
    if (Texto.isEmpty())
        return;
    const QString& texto = Texto;
    const Forma* f = &forma(texto);
    if (gravacao_) {
        gravacao_->Texto(Area, Alinhamento | Qt::AlignVCenter, texto);
        return;
    }
    if (!glifos_) {
        p_->drawText(Area, Alinhamento | Qt::AlignVCenter, texto);
        return;
    }
    double x = Area.left();
    if (Alinhamento & Qt::AlignRight)
        x = Area.right() - f->Largura;
    else if (Alinhamento & Qt::AlignHCenter)
        x += (Area.width() - f->Largura) / 2;
    const QPointF origem(x, Area.top() + (Area.height() - f->Altura) / 2);
    for (const QGlyphRun& run : f->Glifos) {
        const QRawFont fonte = run.rawFont();
        auto corrida = std::find_if(corridas_.begin(), corridas_.end(),
                                    [&](const Corrida& c) { return c.Fonte == fonte; });
        if (corrida == corridas_.end())
            corrida = corridas_.insert(corridas_.end(), Corrida{fonte, {}, {}});
        corrida->Indices += run.glyphIndexes();
        for (const QPointF& pos : run.positions())
            corrida->Posicoes << pos + origem;
    }
}

double TLinhaGlifos::Largura(const QString& Texto)
{
    return Texto.isEmpty() ? 0 : forma(Texto).Largura;
}

int TLinhaGlifos::quebra(double largura, const QString& texto) const
{
    // Between words; inside a word only when one alone is wider than the cell.
    const QStringList palavras = texto.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& p : palavras)
        if (metricas_->horizontalAdvance(p) > largura)
            return Qt::TextWrapAnywhere;
    return Qt::TextWordWrap;
}

double TLinhaGlifos::AlturaQuebrada(double Largura, const QString& Texto) const
{
    return metricas_->boundingRect(QRectF(0, 0, Largura, 1e6), Qt::AlignLeft | Qt::AlignTop | quebra(Largura, Texto), Texto)
        .height();
}

double TLinhaGlifos::AlturaLinhaTexto() const
{
    return metricas_->height();
}

void TLinhaGlifos::CelulaQuebrada(const QRectF& Area, Qt::Alignment Alinhamento, const QString& Texto)
{
    const int opcoes = int(Alinhamento | Qt::AlignTop) | quebra(Area.width(), Texto);
    if (gravacao_)
        gravacao_->Texto(Area, opcoes, Texto);
    else
        p_->drawText(Area, opcoes, Texto);
}

void TLinhaGlifos::Fundo(const QRectF& Area, const QColor& Cor)
{
    if (gravacao_)
        gravacao_->Fundo(Area, Cor);
    else
        p_->fillRect(Area, Cor);
}

void TLinhaGlifos::Termina()
{
    for (const Corrida& c : corridas_) {
        QGlyphRun run;
        run.setRawFont(c.Fonte);
        run.setGlyphIndexes(c.Indices);
        run.setPositions(c.Posicoes);
        p_->drawGlyphRun(QPointF(0, 0), run);
    }
    corridas_.clear();
}
