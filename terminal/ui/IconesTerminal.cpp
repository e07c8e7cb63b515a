/*
 * Draws the indicator icons of the terminal's lists and speeds up their item delegate.
 * IconeTerminal maps a list and image index through figura to a colour and a letter, then paints a
 * rounded square of the requested size. Each icon is cached for the life of the program, keyed by
 * list, index and size. TDelegadoIcones filters its view and that view's viewport. It caches item
 * size hints by the option fields the style reads, drops them on style, font or direction changes,
 * and skips items outside the region of the viewport's current paint event.
 */
#include "terminal/ui/IconesTerminal.h"

#include <QApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QWidget>

namespace {

struct Figura {
    QColor cor;
    QChar marca;
};

// Unknown indexes fall to the defaults: apagado 'x' for trunks and ocupado 'S' for extensions 10
// and up. Cameras are ocupado only at 4, and functions are outro except at 1 (ocupado) and 2
// (apagado).
Figura figura(TListaIcones lista, int imagem)
{
    const QColor livre(46, 160, 67), ocupado(200, 40, 40), tocando(240, 190, 0), outro(60, 110, 200),
        apagado(150, 150, 150);
    switch (lista) {
    case TListaIcones::Troncos:
        switch (imagem) {
        case 0: return {livre, u'T'};
        case 1: return {ocupado, u'T'};
        case 2: return {tocando, u'T'};
        case 3: return {outro, u'R'};
        default: return {apagado, u'x'};
        }
    case TListaIcones::Ramais:
        switch (imagem) {
        case 0: return {livre, u' '};
        case 1: return {ocupado, u' '};
        case 2: return {tocando, u' '};
        case 3: return {outro, u' '};
        case 4: return {apagado, u'N'};
        case 5: return {ocupado, u'P'};
        case 6: return {livre, u'P'};
        case 7: return {tocando, u'P'};
        case 8: return {outro, u'P'};
        case 9: return {apagado, u'S'};
        default: return {ocupado, u'S'};
        }
    case TListaIcones::Cameras:
        return {imagem == 4 ? ocupado : apagado, u'C'};
    case TListaIcones::Funcoes:
        return {imagem == 1 ? ocupado : (imagem == 2 ? apagado : outro), u'F'};
    case TListaIcones::Discagem:
        return {outro, u'D'};
    }
    return {apagado, u' '};
}

} // namespace

QIcon IconeTerminal(TListaIcones Lista, int Imagem, int Tamanho)
{
    static QHash<quint32, QIcon> cache;
    // Only the low 8 bits of Imagem and the low 16 of Tamanho enter the key. For example, Ramais
    // (1), image 5, size 23 gives 0x01050017.
    const quint32 chave = (quint32(Lista) << 24) | (quint32(Imagem & 0xFF) << 16) | quint32(Tamanho & 0xFFFF);
    if (auto it = cache.constFind(chave); it != cache.constEnd())
        return *it;
    const Figura f = figura(Lista, Imagem);
    QPixmap p(Tamanho, Tamanho);
    p.fill(Qt::transparent);
    {
        QPainter g(&p);
        g.setRenderHint(QPainter::Antialiasing);
        g.setPen(QPen(f.cor.darker(150), 1));
        g.setBrush(f.cor);
        // Size 23 gives margin 2, a 19x19 square with 4.6 px corners and a 13 px letter. Size 32
        // gives margin 3, a 26x26 square, 6.4 px corners and a 19 px letter.
        const int m = qMax(1, Tamanho / 10);
        g.drawRoundedRect(QRectF(m, m, Tamanho - 2 * m, Tamanho - 2 * m), Tamanho / 5.0, Tamanho / 5.0);
        // A space mark leaves the plain square with no letter.
        if (!f.marca.isSpace()) {
            QFont fonte = g.font();
            fonte.setBold(true);
            fonte.setPixelSize(Tamanho * 3 / 5);
            g.setFont(fonte);
            g.setPen(Qt::white);
            g.drawText(QRect(0, 0, Tamanho, Tamanho), Qt::AlignCenter, QString(f.marca));
        }
    }
    QIcon i(p);
    cache.insert(chave, i);
    return i;
}

TDelegadoIcones::TDelegadoIcones(QAbstractItemView* Lista)
    : QStyledItemDelegate(Lista), lista_(Lista), viewport_(Lista->viewport())
{
    // The view is filtered for style, font and direction changes, and the viewport for its paint
    // region.
    Lista->installEventFilter(this);
    viewport_->installEventFilter(this);
}

bool TDelegadoIcones::eventFilter(QObject* Objeto, QEvent* Evento)
{
    if (Objeto == viewport_) {
        if (Evento->type() == QEvent::Paint)
            pintura_ = static_cast<QPaintEvent*>(Evento)->region();
        return false;
    }
    // The list is not an editor: its keys are its own.
    if (Objeto != lista_)
        return QStyledItemDelegate::eventFilter(Objeto, Evento);
    switch (Evento->type()) {
    case QEvent::StyleChange:
    case QEvent::FontChange:
    case QEvent::LayoutDirectionChange:
        // These change what sizeFromContents returns, so every cached size goes.
        tamanhos_.clear();
        break;
    default:
        break;
    }
    return false;
}

QSize TDelegadoIcones::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // An item carrying its own size hint bypasses the cache.
    if (index.data(Qt::SizeHintRole).isValid())
        return QStyledItemDelegate::sizeHint(option, index);
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget* lista = opt.widget;
    const QStyle* estilo = lista ? lista->style() : QApplication::style();
    const Chave chave{opt.text,
                      opt.font,
                      opt.rect,
                      opt.decorationSize,
                      int(opt.decorationPosition),
                      int(opt.displayAlignment),
                      int(opt.features),
                      int(opt.direction),
                      int(opt.checkState),
                      int(opt.state),
                      estilo};
    if (const auto it = tamanhos_.constFind(chave); it != tamanhos_.constEnd())
        return *it;
    const QSize tamanho = estilo->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), lista);
    // A bound for lists whose captions keep changing.
    if (tamanhos_.size() >= 4096)
        tamanhos_.clear();
    tamanhos_.insert(chave, tamanho);
    return tamanho;
}

// Skips only when drawing onto the watched viewport while it is still the view's viewport.
// Painting to any other device always draws.
void TDelegadoIcones::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Outside the region being painted nothing drawn would show.
    if (painter->device() == viewport_ && viewport_ == lista_->viewport() && !pintura_.intersects(option.rect))
        return;
    QStyledItemDelegate::paint(painter, option, index);
}

// Hashes only some of Chave's fields. Equal keys still hash equally, because operator== compares
// all of them.
size_t qHash(const TDelegadoIcones::Chave& c, size_t Semente)
{
    return qHashMulti(Semente, c.Texto, c.Fonte, c.Retangulo.width(), c.Retangulo.height(), c.TamanhoDecoracao.width(),
                      c.TamanhoDecoracao.height(), c.Recursos, c.Estado);
}
