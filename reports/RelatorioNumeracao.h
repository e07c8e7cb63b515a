#pragma once
#include "reports/Relatorio.h"
#include <QList>
#include <QStringList>

// "Relatório Numeração Lógica Central": the rows of the logical-numbering
// table as read back from NUMERACAOLOGICA. Its first row holds the four
// titles, which head the columns; the extensions follow on alternate white
// and sky-blue rows.
TRelatorio RelNumeracaoLogica(const QList<QStringList>& Linhas);
