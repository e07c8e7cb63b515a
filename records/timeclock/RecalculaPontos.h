#pragma once
#include "core/state/ConfPontos.h"
#include "core/users/JanelaProgresso.h"

#include <QDate>

// Recomputes the stored days of the filter's period and fills the missing
// working days with absence rows, for user Usuario (-1: every user with
// rows). The period: today; this week's Monday or this month's first day up
// to today; or the typed range (from DataDe, to DataAte when given). Each
// user's period starts at its own first row when a range was asked without a
// valid start. Empty rows on holidays of shifts with holidays off are
// deleted first. One transaction: a failure leaves every row as it was and is
// shown as "Erro ao recalcular ponto.\r\nErro: " + cause. Filtro.Usuario ends
// as the last user processed, as the window's filter expects. False on failure.
bool RecalculaPontos(qint32 Usuario, TRConfPontos& Filtro, const QDate& Hoje, const JanelaProgresso& Progresso = {});
