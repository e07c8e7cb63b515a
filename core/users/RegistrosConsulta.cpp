/*
 * Holds a statement's result in memory as a flat table model: Define swaps both columns and rows
 * inside a single model reset, and the view reads them back through the four overridden methods.
 */
#include "core/users/RegistrosConsulta.h"

// All at once: the grid lays out a large result once, not once a row.
void TRegistrosConsulta::Define(QStringList colunas, QList<QVariantList> linhas)
{
    beginResetModel();
    colunas_ = std::move(colunas);
    linhas_ = std::move(linhas);
    endResetModel();
}

void TRegistrosConsulta::Limpa()
{
    Define({}, {});
}

int TRegistrosConsulta::rowCount(const QModelIndex& pai) const
{
    // A flat table: any valid parent has no children.
    return pai.isValid() ? 0 : int(linhas_.size());
}

int TRegistrosConsulta::columnCount(const QModelIndex& pai) const
{
    return pai.isValid() ? 0 : int(colunas_.size());
}

QVariant TRegistrosConsulta::data(const QModelIndex& indice, int papel) const
{
    // Only the display role is served; a row shorter than the column list yields an invalid
    // QVariant through value().
    if (papel != Qt::DisplayRole || !indice.isValid() || indice.row() >= linhas_.size()
        || indice.column() >= colunas_.size()) {
        return {};
    }
    return linhas_[indice.row()].value(indice.column());
}

QVariant TRegistrosConsulta::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    if (papel == Qt::DisplayRole && orientacao == Qt::Horizontal && secao >= 0 && secao < colunas_.size()) {
        return colunas_[secao];
    }
    // Vertical headers and other roles fall back to the base class.
    return QAbstractTableModel::headerData(secao, orientacao, papel);
}
