/*
 * Presents the 1000 access tags of C.Edicao as an editable grid whose cell texts come from
 * TagsRFID::CelulasGrade. An edit rebuilds the row's Tag, Apto and Nome texts and replaces the
 * edited one. TagsRFID::LeLinha then parses all three back into the record. A successful edit
 * compares every tag with the live record and emits Modificadas. Recarrega hides the Status column
 * until that comparison runs again.
 */
#include "programming/ui/ModeloTagsRFID.h"

#include "platform/ErrorGuard.h"
#include "programming/extcommands/TagsRFID.h"
#include "programming/ui/SomenteConsulta.h"

TModeloTagsRFID::TModeloTagsRFID(TContextoComandos& C, QObject* parent) : QAbstractTableModel(parent), c_(C) {}

int TModeloTagsRFID::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Linhas; }

int TModeloTagsRFID::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Colunas; }

QVariant TModeloTagsRFID::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= Linhas || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const TRProgsTagRFID& t = c_.Edicao.Tags[size_t(index.row())];
    if (index.column() == Status)
        return mostraStatus_ ? t.Status : QString();
    return TagsRFID::CelulasGrade(t, index.row()).value(index.column());
}

bool TModeloTagsRFID::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.column() < Tag || index.column() > Nome)
        return false;
    TRProgsTagRFID& t = c_.Edicao.Tags[size_t(index.row())];
    // These are the three editable cells, indexed from Tag: editing Apto (column 2) changes
    // celulas[1].
    QStringList celulas = TagsRFID::CelulasGrade(t, index.row()).mid(Tag, 3);
    const QString novo = value.toString();
    // Unchanged text counts as success, with no permission check and no parse.
    if (novo == celulas[index.column() - Tag])
        return true;
    if (!PodeAlterarProgramacao())
        return RecusaAlteracao();
    celulas[index.column() - Tag] = novo;
    // A name alone keeps its row until a tag is typed.
    if (index.column() != Tag && celulas[0].isEmpty() && !t.Ativa)
        return false;
    const bool lido = guard(QStringLiteral("Erro ao atualizar lista programação usuarios acesso.\r\nErro: "),
                            [&] { TagsRFID::LeLinha(t, celulas[0], celulas[1], celulas[2]); });
    // Emitted even when parsing failed, so the view redraws the three cells from the record.
    emit dataChanged(this->index(index.row(), Tag), this->index(index.row(), Nome));
    if (lido)
        AnalisaTagsModificadas();
    return lido;
}

Qt::ItemFlags TModeloTagsRFID::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.column() >= Tag && index.column() <= Nome)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant TModeloTagsRFID::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal)
        return TagsRFID::TitulosGrade().value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

void TModeloTagsRFID::Recarrega()
{
    beginResetModel();
    mostraStatus_ = false;
    endResetModel();
}

bool TModeloTagsRFID::AnalisaTagsModificadas()
{
    const bool alguma = TagsRFID::AnalisaTagsModificadas(c_.Edicao.Tags, c_.Vivo().Tags);
    mostraStatus_ = true;
    // Any row's status may change, so the whole Status column is refreshed.
    emit dataChanged(index(0, Status), index(Linhas - 1, Status));
    emit Modificadas(alguma);
    return alguma;
}
