#pragma once
#include <QStringList>

class QTableWidget;
class QWidget;

// A read-only grid with the given column captions that selects whole rows,
// one at a time, without row headers.
QTableWidget* GradeSomenteLeitura(QWidget* pai, const QStringList& colunas);
