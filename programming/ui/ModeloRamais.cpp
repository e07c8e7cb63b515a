/*
 * Shows the working copy's extensions as a four-column table. Each cell is read from C.Edicao when
 * requested, so callers must call Recarrega when the extension count changes and AtualizaRamal
 * when one extension's record does.
 */
#include "programming/ui/ModeloRamais.h"

TModeloRamais::TModeloRamais(TContextoComandos& C, QObject* parent) : QAbstractTableModel(parent), c_(C)
{
    Recarrega();
}

int TModeloRamais::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : linhas_; }

int TModeloRamais::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Colunas; }

QVariant TModeloRamais::data(const QModelIndex& index, int role) const
{
    // Only display text is served; every other role gets an empty value.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= linhas_)
        return {};
    const quint16 i = static_cast<quint16>(index.row());
    const TRRamal& r = c_.Edicao.Ramais[i];
    switch (index.column()) {
    case Fixo:
        // Fixed numbers count from the PBX's start: with fwNumeracaoIni 200, row 5 shows "205".
        return QString::number(i + c_.Pabx.fwNumeracaoIni);
    case Flexivel:
        return c_.Numeracao().RamalFlexivel(i);
    case Descricao:
        return r.fsDescricao.texto();
    case Usuario:
        return r.fsNomeUsuario.texto();
    default:
        return {};
    }
}

QVariant TModeloRamais::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Fixo:
        return QStringLiteral("Fixo");
    case Flexivel:
        return QStringLiteral("Flexível");
    case Descricao:
        return QStringLiteral("Descrição");
    case Usuario:
        return QStringLiteral("Usuário");
    default:
        return {};
    }
}

void TModeloRamais::Recarrega()
{
    beginResetModel();
    // Clamped so that a count outside 0..Pabx::Ramais never yields rows past that bound.
    linhas_ = std::clamp<int>(c_.Edicao.fwNumRamais, 0, Pabx::Ramais);
    endResetModel();
}

void TModeloRamais::AtualizaRamal(int Indice)
{
    // Indexes outside the current rows are ignored.
    if (Indice >= 0 && Indice < linhas_)
        emit dataChanged(index(Indice, 0), index(Indice, Colunas - 1));
}
