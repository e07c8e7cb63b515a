#pragma once
#include "records/timeclock/Ponto.h"

#include <QDateTime>
#include <functional>
#include <optional>
#include <vector>

struct TEvento;
class TUsuario;

// The days of table PONTOS: punches, absence rows and the rows the windows edit.

// What the time clock calls in its windows; empty entries are skipped.
struct TGanchosPonto {
    // The time-clock window, when visible, lists its days again.
    std::function<void()> AtualizaJanela;
};
TGanchosPonto& GanchosPonto();

// Records a punch: an exit (kind 1) of any user, an entry (kind 0) of a user
// other than -1; other events are ignored. Creates or updates the user's row
// of the event's date. Runs inside frame handlers and timers: a failure goes
// to the terminal's notices as "Erro ao salvar ponto do evento.\r\nErro: " +
// cause and nothing is written.
void SalvaPontoEvento(const TEvento& Evento);

// The shift of a user of the user list; 0 for an unknown user.
int TurnoUsuarioPonto(qint32 Codigo);

// An absence row: ENTRADA1 and SAIDA1 00:00:00, the other slots empty, worked
// time, credit and debit computed. Throws VekError.
void InsereFaltaPonto(int Turno, qint32 Usuario, const QDate& Data);
// Absence rows in one go, their codes taken as one block in the list's order.
struct TFaltaPonto {
    int Turno = 0;
    qint32 Usuario = 0;
    QDate Data;
};
void InsereFaltasPonto(const std::vector<TFaltaPonto>& Faltas);
// The same, unless the user already has a row that day. True when written.
bool RegistraFaltaPonto(const QDate& Data, const TUsuario& Usuario);

// The hourly absence check at Agora: every time-clock user (types 1, 2, 4)
// whose shift works today, after the shift's first scheduled exit (HORA2),
// gets an absence row unless it has a row today. Throws VekError "Erro ao
// verificar falta de usuario ponto\r\nErro: " + cause.
void VerificaFaltas(const QDateTime& Agora);

// One row by its code; none when there is none. Throws VekError.
std::optional<TPonto> LePontoCodigo(qint32 Codigo);
// Stores the row: a new code (in Ponto.CODIGO) when it has none, else every
// column of that row. Throws VekError.
void GravaPonto(TPonto& Ponto);
// Needs right 1, action 1 (else the refusal is raised), then deletes the row.
// Throws VekError.
void ApagaPonto(qint32 Codigo);
