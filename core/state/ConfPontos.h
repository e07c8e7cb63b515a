#pragma once
#include <QString>
#include <QtGlobal>

// Time-clock filter shared by the time-clock window and its report; not stored.
struct TRConfPontos {
    bool DiaAtual = false;
    bool SemanaAtual = false;
    bool MesAtual = false;
    bool Periodo = false;
    QString DataDe;   // as typed, at most 20 characters
    QString DataAte;
    bool Atrasado = false;
    bool Adiantado = false;
    qint32 Usuario = 0;  // -1: all users

    bool operator==(const TRConfPontos&) const = default;
};
