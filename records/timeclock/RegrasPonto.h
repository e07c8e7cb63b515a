#pragma once
#include "records/timeclock/Ponto.h"

// The day rules of the time clock, on a working copy of a PONTOS row. They
// read the row's shift from the shift array (shift 0 when it has none) and
// the holiday list.

// Whether the row's day is a day off of its shift: the shift does not work
// that weekday, or the date is a holiday and the shift has FERIADOS on.
bool EhFolgaPonto(const TPonto& Ponto);
bool EhFolgaTurno(const TPontoConf& Turno, const QDate& Data, int DiaSemana);

// The late/early test of slot ENTRADA1..SAIDA2 (0-3) against HORA1..HORA4 of
// the weekday; an empty slot counts as 00:00:00. Only ever sets a flag.
void VerificaHorarioPonto(int Slot, TPonto& Ponto);

// TOTAL_DIA for the slot just set (-1: all three periods), then the day-off
// rule (all worked time is credit).
void CalculaTotalDia(TPonto& Ponto, int Slot);

// CREDITO and DEBITO against the weekday's scheduled total, unless the day is
// a day off. Margin: twice the sum of the tolerances; once over it the whole
// difference counts.
void CalculaCreditoDebito(TPonto& Ponto);

// Puts a punch of kind Tipo (1 exit, else entry) at Hora into the first free
// slot of its kind (SAIDA1, SAIDA2, EXTRA2 or ENTRADA1, ENTRADA2, EXTRA1) and
// runs the day computations. A slot is passed over when its partner of the
// same rank holds a punch that would pair with this one the long way round
// midnight (an entry after an exit of the same day with less time between
// them than the period would count). Answers the slot, or -1 when none was
// chosen (the time equals a slot's value, empty ones included, or no slot of
// its kind is free).
int DefineMarcacaoPonto(quint8 Tipo, const QTime& Hora, TPonto& Ponto);

// The day editor's recompute: flags from scratch, all three periods,
// credit and debit.
void RecalculaDiaPonto(TPonto& Ponto);
// The recalculation's recompute: the stored flags stay and can be added to.
void RecalculaPontoGravado(TPonto& Ponto);

// "Preencher": the empty ENTRADA1..SAIDA2 get the shift's HORA1..HORA4 of the
// weekday of DATA (a scheduled 00:00:00 leaves the slot empty), then the day
// editor's recompute. False, with the row untouched, on a day off.
bool PreenchePontoPadrao(TPonto& Ponto);

// A weekday's scheduled total from its four times (empty = 00:00:00), in
// seconds: first entry to first exit plus second entry to second exit.
int TotalDiaTurno(const QTime& Entrada1, const QTime& Saida1, const QTime& Entrada2, const QTime& Saida2);
