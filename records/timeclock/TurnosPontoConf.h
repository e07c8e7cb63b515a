#pragma once
#include "records/timeclock/Ponto.h"

#include <QDate>
#include <QString>
#include <vector>

// The rows of PONTOCONF as the shift editor changes them.

// Every stored shift in TURNO order. Throws VekError.
std::vector<TPontoConf> LeTurnosPontoConf();
// Stores the shift; a new one (TURNO 0) gets the next number in Conf.TURNO.
// Throws VekError.
void GravaTurnoPontoConf(TPontoConf& Conf);
// Deletes the shift, refused (VekError with the editor's message) while a
// time-clock user (types 1, 2, 4) has it.
void ApagaTurnoPontoConf(int Turno);
inline const QString MsgTurnoEmUso = QStringLiteral(
    "O turno não pode ser apagado. Existem usuários cadastrados para esse turno.\r\n"
    "Atualize os usuários com outro turno existente antes de realizar a operação.");

// "Preencher todos igual ao primeiro": every weekday takes Monday's four
// times, and Monday's total computed from them.
void CopiaSegundaTurno(TPontoConf& Conf);

