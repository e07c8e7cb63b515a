/*
 * Paints the access list's photo column: the normal cell is drawn first, then the shared mark
 * picture goes over it for rows whose model reports a photo.
 */
#include "records/events/ui/DelegadoFotoAcesso.h"
#include "records/events/ListaEventos.h"

#include <QPainter>

TDelegadoFotoAcesso::TDelegadoFotoAcesso(QObject* parent) : QStyledItemDelegate(parent)
{
}

QPixmap TDelegadoFotoAcesso::Marca()
{
    // Loaded from the resource on the first call and shared by every later paint.
    static const QPixmap marca(QStringLiteral(":/acessos/foto-acesso.png"));
    return marca;
}

void TDelegadoFotoAcesso::paint(QPainter* pintor, const QStyleOptionViewItem& opcao, const QModelIndex& indice) const
{
    QStyledItemDelegate::paint(pintor, opcao, indice);
    if (indice.data(TModeloEventos::PapelTemFoto).toBool())
        pintor->drawPixmap(opcao.rect.topLeft() + QPoint(3, 2), Marca());
}
