#pragma once
#include "programming/commands/ContextoComandos.h"

#include <QAbstractTableModel>

// The extensions of the working copy as a table: one row per extension in
// use, read straight from the record (no copy per cell).
class TModeloRamais : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Coluna { Fixo, Flexivel, Descricao, Usuario, Colunas };

    explicit TModeloRamais(TContextoComandos& C, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The extension count may have changed: the rows are taken again.
    void Recarrega();
    // One extension changed.
    void AtualizaRamal(int Indice);

private:
    TContextoComandos& c_;
    int linhas_ = 0;
};
