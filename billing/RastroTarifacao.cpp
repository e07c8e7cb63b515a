/*
 * Defines the two logging categories the header declares, under the names vek.controles and
 * vek.tarifacao.
 */
#include "billing/RastroTarifacao.h"

Q_LOGGING_CATEGORY(lcControles, "vek.controles")
Q_LOGGING_CATEGORY(lcTarifacao, "vek.tarifacao")
