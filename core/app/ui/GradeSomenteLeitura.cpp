/*
 * Builds an empty table widget with one column per caption, whole-row single selection, no editing
 * and no row header.
 */
#include "core/app/ui/GradeSomenteLeitura.h"

#include <QHeaderView>
#include <QTableWidget>

QTableWidget* GradeSomenteLeitura(QWidget* pai, const QStringList& colunas)
{
    // Starts with zero rows; callers insert the rows themselves.
    auto* g = new QTableWidget(0, int(colunas.size()), pai);
    g->setHorizontalHeaderLabels(colunas);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    return g;
}
