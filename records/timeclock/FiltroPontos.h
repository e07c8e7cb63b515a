#pragma once
#include "core/state/ConfPontos.h"
#include "records/timeclock/Ponto.h"

#include <QDate>
#include <QString>
#include <QVariantMap>
#include <vector>

class TConsultaTipada;

// The WHERE condition of the time-clock filter (without the word WHERE), with
// its dates as bound values: starts " (1 = 1)" or " COD_USUARIO = n", then
// late only, early only, today, this week (Monday to Sunday), this month and
// the typed range, whose dates count only when they are valid dates.
struct TFiltroPontos {
    QString Texto;
    QVariantMap Valores;
    // Binds the values into a query whose text holds Texto.
    void Aplica(TConsultaTipada& Consulta) const;
};
TFiltroPontos MontaFiltroPontos(const TRConfPontos& Filtro, const QDate& Hoje);

// A date as typed in the filter (dd/mm/yyyy); invalid when it is none.
QDate LeDataFiltro(const QString& Texto);

// Sums of a set of days in milliseconds, as the totals give them.
struct TTotaisPonto {
    qint64 Total = 0;
    qint64 Credito = 0;
    qint64 Debito = 0;
    qint64 Previsto = 0;   // scheduled time of the working days
    int Dias = 0;
};
// Worked time, credit and debit of the days against the schedule, each day
// against its own shift: when worked and scheduled time are both non-zero,
// credit and debit become their difference; otherwise the stored sums stand.
TTotaisPonto TotaisPonto(const std::vector<TPonto>& Dias);
// The totals of one user's time sheet: the days' own worked time, credit and
// debit summed, then credit and debit netted (the smaller is taken from the
// larger and becomes 0); no schedule is read.
TTotaisPonto TotaisFolhaPonto(const std::vector<TPonto>& Dias);

// Hours as the time clock shows them: "%2.2f" with a decimal comma ("8,50").
QString FormataHorasPonto(qint64 Milissegundos);

// The rows of PONTOS under the filter, in date order. Throws VekError.
std::vector<TPonto> LePontosFiltro(const TRConfPontos& Filtro, const QDate& Hoje);

// The sum of TOTAL_DIA, CREDITO or DEBITO over the filter's rows, as hours;
// empty when there is no row. VekError "Erro ao calcular total horas dos
// pontos\r\nErro: " + cause.
QString TotalHorasPonto(const QString& Campo, const TRConfPontos& Filtro, const QDate& Hoje);

// Worked time, debit and credit over the filter's rows as hours; with no row
// the texts are left as they were. VekError "Erro ao calcular debito credito
// total horas ponto\r\nErro: " + cause.
void CalculaTotaisPonto(const TRConfPontos& Filtro, const QDate& Hoje, QString& Total, QString& Debito,
                        QString& Credito);
