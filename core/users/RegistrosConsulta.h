#pragma once
#include <QAbstractTableModel>
#include <QList>
#include <QStringList>
#include <QVariant>

// The rows a statement of the SQL console read, for its grid: column names and
// values, kept in memory, so the grid keeps them whatever happens to the
// connection that read them.
class TRegistrosConsulta : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // The columns and rows of a result; each row has as many values as there
    // are columns (a NULL is an invalid QVariant).
    void Define(QStringList colunas, QList<QVariantList> linhas);
    // No columns and no rows.
    void Limpa();

    int rowCount(const QModelIndex& pai = {}) const override;
    int columnCount(const QModelIndex& pai = {}) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;

private:
    QStringList colunas_;
    QList<QVariantList> linhas_;
};
