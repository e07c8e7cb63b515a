/*
 * Draws a round two-colour status lamp that repaints only when its lit state actually changes.
 */
#include "Lampada.h"

#include <QPainter>

TLampada::TLampada(const QColor& Acesa, const QColor& Apagada, QWidget* parent)
    : QWidget(parent), corAcesa_(Acesa), corApagada_(Apagada)
{
    // Fixed at the 14 by 14 hint, so no layout stretches the lamp.
    setFixedSize(sizeHint());
}

void TLampada::Acende(bool Valor)
{
    if (acesa_ == Valor)
        return;
    acesa_ = Valor;
    update();
}

void TLampada::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor cor = acesa_ ? corAcesa_ : corApagada_;
    // The gradient centre two pixels up-left gives a highlight, brighter when lit.
    QRadialGradient brilho(rect().center() - QPointF(2, 2), width() / 2.0);
    brilho.setColorAt(0, cor.lighter(acesa_ ? 170 : 120));
    brilho.setColorAt(1, cor);
    p.setPen(QPen(Qt::darkGray, 1));
    p.setBrush(brilho);
    p.drawEllipse(rect().adjusted(1, 1, -1, -1));
}
