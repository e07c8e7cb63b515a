#pragma once
#include "programming/commands/ContextoComandos.h"

#include <QAbstractTableModel>

// The building's access tags of the working copy (records 0-999), edited
// in place: "Tag", "Apto" and the holder's name; "Status" says how a row
// differs from the live record.
class TModeloTagsRFID : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Coluna { Pos, Tag, Apto, Nome, Status, Colunas };
    static constexpr int Linhas = 1000;

    explicit TModeloTagsRFID(TContextoComandos& C, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The grid filled again: the statuses stay empty until the next edit.
    void Recarrega();
    // Statuses recomputed against the live record; true when any row differs.
    bool AnalisaTagsModificadas();

signals:
    // Whether any row differs from the live record ("&Atualizar").
    void Modificadas(bool Alguma);

private:
    TContextoComandos& c_;
    bool mostraStatus_ = false;
};
