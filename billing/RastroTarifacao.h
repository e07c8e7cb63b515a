#pragma once
#include <QLoggingCategory>

// Traces of billing: call control (cuts, checks that failed) and the
// recalculation of stored calls (rows that could not be priced).
Q_DECLARE_LOGGING_CATEGORY(lcControles)
Q_DECLARE_LOGGING_CATEGORY(lcTarifacao)
