#pragma once
#include <QPixmap>
#include <QStyledItemDelegate>

// The "Foto" column of the access list: a row with a photo gets the mark
// picture, 3 pixels right of and 2 below the cell's corner; the others an
// empty cell.
class TDelegadoFotoAcesso : public QStyledItemDelegate {
public:
    explicit TDelegadoFotoAcesso(QObject* parent = nullptr);
    void paint(QPainter* Pintor, const QStyleOptionViewItem& Opcao, const QModelIndex& Indice) const override;
    static QPixmap Marca();
};
