#pragma once
// Before Inicia (inside PreparaBanco, the users table made): the time clock's
// tables, one shift of the standard hours (number 1) and a user on it.
#include "core/db/XQuery.h"
#include "records/timeclock/Ponto.h"
#include "records/timeclock/TabelasPonto.h"
#include "records/timeclock/TurnosPontoConf.h"

inline void CriaUsuarioComTurno(int Codigo, const QString& Nome, int Categoria, int Tipo)
{
    AtualizaTabelasPonto();
    TPontoConf turno = TPontoConf::Padrao();
    turno.TURNO = 0;
    GravaTurnoPontoConf(turno);
    TXQuery q(QStringLiteral("INSERT INTO USUARIOS (CODIGO, NOME, CATEGORIA, TIPO, RAMAL, TURNO) "
                             "VALUES (:codigo, :nome, :categoria, :tipo, 65535, :turno)"));
    q.bind(QStringLiteral("codigo"), Codigo).bind(QStringLiteral("nome"), Nome);
    q.bind(QStringLiteral("categoria"), Categoria).bind(QStringLiteral("tipo"), Tipo);
    q.bind(QStringLiteral("turno"), turno.TURNO);
    q.exec();
}
