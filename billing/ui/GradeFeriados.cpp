/*
 * Keeps a two-column grid of holiday dates and descriptions in step with the stored holidays,
 * storing a row as soon as one of its cells changes. Lista refills the grid and the vector
 * linhas_, which pairs each grid row, at the same index, with the date it was stored under; Novo,
 * Apaga and SalvaLinha keep the two aligned. The preenchendo_ flag is raised around each change
 * the grid makes to its own cells, so cellChanged saves only what the user typed. After each
 * successful store or delete, CarregaFeriados is called.
 */
#include "billing/ui/GradeFeriados.h"
#include "billing/Feriados.h"
#include "billing/ui/CamposEdicao.h"
#include "core/db/BancoDados.h"
#include "platform/ErrorGuard.h"

#include <QHeaderView>
#include <QPointer>
#include <QStyledItemDelegate>

namespace {
// Remembers the editor it opened, so that the grid can put its text in place
// before the window closes under it.
class DelegadoFeriados : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The editor is kept in a QPointer, which Qt sets back to null when it deletes the editor, so
    // ConfirmaEdicao can tell whether one is still open; the member is mutable because
    // createEditor is const.
    QWidget* createEditor(QWidget* pai, const QStyleOptionViewItem& opcao, const QModelIndex& indice) const override
    {
        editor = QStyledItemDelegate::createEditor(pai, opcao, indice);
        return editor;
    }
    mutable QPointer<QWidget> editor;
};
} // namespace

TGradeFeriados::TGradeFeriados(QWidget* parent) : QTableWidget(0, 2, parent)
{
    setObjectName(QStringLiteral("dbgFeriados"));
    setHorizontalHeaderLabels({QStringLiteral("Data"), QStringLiteral("Descrição")});
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    setColumnWidth(0, 100);
    setItemDelegate(new DelegadoFeriados(this));
    // The lambda takes only the row from the (row, column) signal: a change to either column saves
    // the whole row.
    connect(this, &QTableWidget::cellChanged, this, [this](int linha) {
        if (!preenchendo_)
            SalvaLinha(linha);
    });
}

void TGradeFeriados::Lista()
{
    std::vector<Linha> lidas;
    if (BancoAberto())
        guard(QStringLiteral("Erro ao listar feriados.\r\nErro: "), [&] {
            // Each row starts with Original equal to its own date, so a later edit of that row
            // replaces the holiday stored under that date.
            for (const TFeriado& f : LeFeriados())
                lidas.push_back({f, f.first});
        });
    // The vector is replaced as a whole, so a row that was added but not stored yet is dropped
    // here.
    linhas_ = std::move(lidas);
    preenchendo_ = true;
    setRowCount(int(linhas_.size()));
    for (int i = 0; i < int(linhas_.size()); ++i) {
        setItem(i, 0, new QTableWidgetItem(TextoData(linhas_[size_t(i)].Feriado.first)));
        setItem(i, 1, new QTableWidgetItem(linhas_[size_t(i)].Feriado.second));
    }
    preenchendo_ = false;
}

void TGradeFeriados::Novo()
{
    // A default Linha has an invalid Original, which SalvaLinha and Apaga take as a row that has
    // not been stored yet.
    linhas_.push_back({});
    preenchendo_ = true;
    const int linha = rowCount();
    insertRow(linha);
    setItem(linha, 0, new QTableWidgetItem);
    setItem(linha, 1, new QTableWidgetItem);
    preenchendo_ = false;
    // The items are created before editing starts, so editItem has an item to open; preenchendo_
    // is already false, so what the user types will save the row.
    setCurrentCell(linha, 0);
    editItem(item(linha, 0));
}

bool TGradeFeriados::SalvaLinha(int linha)
{
    if (linha < 0 || linha >= int(linhas_.size()))
        return false;
    Linha& l = linhas_[size_t(linha)];
    const QString data = item(linha, 0) ? item(linha, 0)->text() : QString();
    const QString descricao = item(linha, 1) ? item(linha, 1)->text().trimmed() : QString();
    // A row without a date returns false, shows no message and is not stored, even when it has a
    // description.
    if (data.trimmed().isEmpty())
        return false;
    return guard(QStringLiteral("Erro ao salvar feriado.\r\nErro: "), [&] {
        // If LeData or GravaFeriado fails, the rest of the lambda is skipped, so the row keeps its
        // previous Original.
        const TFeriado f{LeData(QStringLiteral("Data"), data), descricao};
        // GravaFeriado receives the date this row was stored under (invalid for a new row),
        // together with the new values.
        GravaFeriado(l.Original, f);
        l.Feriado = f;
        // Original now follows the new date, so the next edit of this row targets the record that
        // was just stored.
        l.Original = f.first;
        preenchendo_ = true;
        // Rewriting the date cell in TextoData's format fires cellChanged again; preenchendo_
        // stops that second save.
        item(linha, 0)->setText(TextoData(f.first));
        preenchendo_ = false;
        CarregaFeriados();
    });
}

void TGradeFeriados::Apaga()
{
    const int linha = currentRow();
    if (linha < 0 || linha >= int(linhas_.size()))
        return;
    const QDate original = linhas_[size_t(linha)].Original;
    // Only a row that was stored goes to the database; if that delete fails, the row stays in both
    // the grid and linhas_.
    if (original.isValid()
        && !guard(QStringLiteral("Erro ao apagar feriado.\r\nErro: "), [&] { ApagaFeriado(original); }))
        return;
    // The vector entry and the grid row are removed at the same index so that the two stay
    // aligned.
    linhas_.erase(linhas_.begin() + linha);
    preenchendo_ = true;
    removeRow(linha);
    preenchendo_ = false;
    if (original.isValid())
        CarregaFeriados();
}

void TGradeFeriados::ConfirmaEdicao()
{
    // The cast holds because the constructor installed a DelegadoFeriados as this grid's item
    // delegate.
    auto* delegado = static_cast<DelegadoFeriados*>(itemDelegate());
    if (state() != QAbstractItemView::EditingState || !delegado->editor)
        return;
    QWidget* editor = delegado->editor;
    // commitData writes the editor's text into the item, which fires cellChanged and so saves the
    // row; closeEditor then takes the editor down.
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}
