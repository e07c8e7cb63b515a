/*
 * Reads, stores and deletes the PONTOCONF rows for the shift editor, and fills a shift's week from
 * Monday in memory. GravaTurnoPontoConf runs inside one Transaction. A new shift first gets a bare
 * row under the next TURNO, then one UPDATE writes every column, so new and existing shifts share
 * the same write path.
 */
#include "records/timeclock/TurnosPontoConf.h"
#include "core/db/NovoCodigo.h"
#include "core/db/Transaction.h"
#include "core/db/XQuery.h"
#include "core/users/TabelaUsuarios.h"
#include "platform/VekError.h"
#include "records/timeclock/RegrasPonto.h"

std::vector<TPontoConf> LeTurnosPontoConf()
{
    std::vector<TPontoConf> turnos;
    TXQuery q(QStringLiteral("SELECT * FROM PONTOCONF ORDER BY TURNO"));
    for (q.open(); !q.eof(); q.next())
        turnos.push_back(LePontoConf(q));
    return turnos;
}

void GravaTurnoPontoConf(TPontoConf& c)
{
    Transaction t;
    if (c.TURNO <= 0) {
        c.TURNO = NovoCodigo(QStringLiteral("PONTOCONF"), QStringLiteral("TURNO"));
        TXQuery i(QStringLiteral("INSERT INTO PONTOCONF (TURNO) VALUES (:turno)"));
        i.bind(QStringLiteral("turno"), c.TURNO);
        i.exec();
    }
    QString sql = QStringLiteral("UPDATE PONTOCONF SET TOLERA_ACIMA = :acima, TOLERA_ABAIXO = :abaixo, FERIADOS = :feriados");
    for (int d = 0; d < 7; ++d) {
        const QString dia = PalavraDiaPontoConf(d);
        // Each placeholder name carries the day index: HORA2 of day 3 binds to :h2_3, that day's
        // flag to :t3 and its total to :total3.
        sql += QStringLiteral(", %1 = :t%2").arg(dia).arg(d);
        for (int h = 1; h <= 4; ++h)
            sql += QStringLiteral(", HORA%1_%2 = :h%1_%3").arg(h).arg(dia).arg(d);
        sql += QStringLiteral(", TOTAL_%1 = :total%2").arg(dia).arg(d);
    }
    TXQuery u(sql + QStringLiteral(" WHERE TURNO = :turno"));
    u.bind(QStringLiteral("acima"), ValorSegundos(c.TOLERA_ACIMA))
        .bind(QStringLiteral("abaixo"), ValorSegundos(c.TOLERA_ABAIXO))
        .bind(QStringLiteral("feriados"), c.FERIADOS)
        .bind(QStringLiteral("turno"), c.TURNO);
    for (int d = 0; d < 7; ++d) {
        u.bind(QStringLiteral("t%1").arg(d), c.Trabalha[size_t(d)]);
        for (int h = 1; h <= 4; ++h) {
            const int v = c.HORA[size_t(h - 1)][size_t(d)];
            // A value of zero seconds is stored as a null TIME rather than 00:00:00.
            u.bind(QStringLiteral("h%1_%2").arg(h).arg(d), v ? ValorSegundos(v) : QVariant(QMetaType(QMetaType::QTime)));
        }
        const int total = c.TOTAL[size_t(d)];
        u.bind(QStringLiteral("total%1").arg(d), total ? ValorSegundos(total) : QVariant(QMetaType(QMetaType::QTime)));
    }
    u.exec();
    // This is reached only when the insert and the update did not throw.
    t.commit();
}

void ApagaTurnoPontoConf(int Turno)
{
    // The check runs before the delete, so a shift still in use keeps its row.
    if (TurnoEmUso(Turno))
        throw VekError(MsgTurnoEmUso);
    TXQuery q(QStringLiteral("DELETE FROM PONTOCONF WHERE TURNO = :turno"));
    q.bind(QStringLiteral("turno"), Turno);
    q.exec();
}

void CopiaSegundaTurno(TPontoConf& c)
{
    constexpr size_t segunda = 1;
    // An empty Monday time counts as 00:00 when the total is computed.
    const auto hora = [&](int h) { return c.HORA[size_t(h)][segunda] ? HoraSegundos(c.HORA[size_t(h)][segunda]) : QTime(0, 0); };
    const int total = TotalDiaTurno(hora(0), hora(1), hora(2), hora(3));
    for (size_t d = 0; d < 7; ++d) {
        // The day flags in Trabalha are left as they are; only the times and totals change.
        for (size_t h = 0; h < 4; ++h)
            c.HORA[h][d] = c.HORA[h][segunda];
        c.TOTAL[d] = total;
    }
}
