/*
 * Recomputes the stored PONTOS rows of a period and fills missing working days with absence rows,
 * all in one transaction. Holiday cleanup comes first. Then the users with rows are listed, and
 * each user's rows under the filter are recomputed by RecalculaPontoGravado; only rows that
 * changed are rewritten. Gaps between rows, up to the period's end, are collected as absences.
 * Those absences are inserted last in one block, so their codes follow user order and then date
 * order. Progress and closing are reported through the optional callbacks of JanelaProgresso.
 */
#include "records/timeclock/RecalculaPontos.h"
#include "core/db/ConsultaTipada.h"
#include "core/db/Esquema.h"
#include "core/db/Transaction.h"
#include "core/db/XQuery.h"
#include "platform/ErrorGuard.h"
#include "platform/Messages.h"
#include "records/timeclock/FiltroPontos.h"
#include "records/timeclock/Pontos.h"
#include "records/timeclock/RegrasPonto.h"
#include "records/timeclock/TurnosPonto.h"

#include <QHash>
#include <QSet>

namespace {

// Absence and empty rows on the holidays of shifts whose holidays are days
// off; with them the exits kept without a user (the event log holds them).
void limpaFeriados()
{
    // Without a FERIADOS table nothing is deleted.
    if (!TabelaExiste(QStringLiteral("FERIADOS")))
        return;
    std::vector<int> turnos;
    {
        // NULL shifts are skipped, since they cannot be looked up.
        TXQuery q(QStringLiteral("SELECT DISTINCT TURNO FROM PONTOS ORDER BY TURNO"));
        for (q.open(); !q.eof(); q.next())
            if (!q.field(0).isNull())
                turnos.push_back(q.field(0).asInteger());
    }
    // An absence row may be stored with both first slots at 00:00:00 or with both NULL, so both
    // forms match. The COD_USUARIO = -1 part does not depend on the shift: it removes those rows
    // on the first execution, and only when some shift has FERIADOS on.
    TXQuery d(QStringLiteral("DELETE FROM PONTOS WHERE (((ENTRADA1 = :zero AND SAIDA1 = :zero)"
                             " OR (ENTRADA1 IS NULL AND SAIDA1 IS NULL))"
                             " AND TURNO = :turno AND DATA IN (SELECT DATA FROM FERIADOS)) OR COD_USUARIO = -1"));
    for (const int turno : turnos) {
        if (!TurnosDoPonto().Turno(turno).FERIADOS)
            continue;
        // Rebound for each shift; zero is bound again each time with the shift.
        d.bind(QStringLiteral("zero"), QTime(0, 0)).bind(QStringLiteral("turno"), turno);
        d.exec();
    }
}

bool preenchivel(int turno, const QDate& d)
{
    // A day is fillable only when the shift works it and it is not one of the shift's holidays
    // off.
    return !EhFolgaTurno(TurnosDoPonto().Turno(turno), d, DiaSemanaPonto(d));
}

QSet<QDate> diasComLinha(TConsultaTipada& q, qint32 usuario, const QDate& de, const QDate& ate)
{
    QSet<QDate> dias;
    // Shared by every user; it is closed after reading so it can be reopened with the next user's
    // values.
    q.bind(QStringLiteral("usuario"), usuario).bind(QStringLiteral("de"), QVariant(de)).bind(QStringLiteral("ate"), QVariant(ate));
    for (q.open(); !q.eof(); q.next())
        dias.insert(q.asDate(0));
    q.close();
    return dias;
}

// Every user's rows under the filter, read in one pass (one statement rather
// than one per user), each user's in the filter's order.
QHash<qint32, std::vector<TPonto>> pontosPorUsuario(TRConfPontos filtro, const QDate& hoje)
{
    // The filter is a copy, so setting every user here leaves the caller's filter alone; each
    // user's vector keeps the order LePontosFiltro returned.
    filtro.Usuario = -1;
    QHash<qint32, std::vector<TPonto>> r;
    for (TPonto& p : LePontosFiltro(filtro, hoje))
        r[p.COD_USUARIO].push_back(std::move(p));
    return r;
}

} // namespace

bool RecalculaPontos(qint32 Usuario, TRConfPontos& Filtro, const QDate& Hoje, const JanelaProgresso& Progresso)
{
    QDate inicio = Hoje;
    QDate fim = Hoje;
    // Qt numbers Monday as 1, so a Thursday (4) goes back 3 days to Monday.
    if (Filtro.SemanaAtual)
        inicio = Hoje.addDays(1 - Hoje.dayOfWeek());
    else if (Filtro.MesAtual)
        inicio = QDate(Hoje.year(), Hoje.month(), 1);
    else if (Filtro.Periodo) {
        // An empty start shows an error but the recalculation still runs; like an unreadable
        // start, it leaves the start at Hoje, which lets each user start at its own first row
        // further down.
        if (Filtro.DataDe.trimmed().isEmpty())
            Mensagens().error(QStringLiteral("Espeficique uma data inicio!"));
        else if (const QDate de = LeDataFiltro(Filtro.DataDe); de.isValid())
            inicio = de;
        // An unreadable or empty end keeps Hoje.
        if (const QDate ate = LeDataFiltro(Filtro.DataAte); ate.isValid())
            fim = ate;
    }
    Filtro.Usuario = Usuario;
    const bool ok = guard(QStringLiteral("Erro ao recalcular ponto.\r\nErro: "), [&] {
        Transaction t;
        limpaFeriados();
        std::vector<qint32> usuarios;
        {
            TXQuery q(Usuario == -1
                          // Exits without a user are nobody's absences.
                          ? QStringLiteral("SELECT DISTINCT COD_USUARIO FROM PONTOS WHERE COD_USUARIO <> -1 ORDER BY COD_USUARIO")
                          : QStringLiteral("SELECT DISTINCT COD_USUARIO FROM PONTOS WHERE COD_USUARIO = :usuario"));
            if (Usuario != -1)
                q.bind(QStringLiteral("usuario"), Usuario);
            for (q.open(); !q.eof(); q.next())
                usuarios.push_back(q.field(0).asInteger());
        }
        // Typed statements, prepared once for every user.
        TConsultaTipada atualiza(QStringLiteral("UPDATE PONTOS SET TOTAL_DIA = :total, CREDITO = :credito, DEBITO = :debito,"
                                                " ATRASADO = :atrasado, ADIANTADO = :adiantado WHERE CODIGO = :codigo"));
        TConsultaTipada ocupadosUsuario(
            QStringLiteral("SELECT DATA FROM PONTOS WHERE COD_USUARIO = :usuario AND DATA >= :de AND DATA <= :ate"));
        // Written after the pass, their codes taken as one block in the same
        // order as one at a time: user after user, day after day.
        std::vector<TFaltaPonto> faltas;
        // take also drops each user's entry, and a user with rows outside the filter gets an empty
        // list.
        QHash<qint32, std::vector<TPonto>> todos;
        if (Usuario == -1)
            todos = pontosPorUsuario(Filtro, Hoje);
        for (const qint32 c : usuarios) {
            Filtro.Usuario = c;
            const std::vector<TPonto> dias = Usuario == -1 ? todos.take(c) : LePontosFiltro(Filtro, Hoje);
            // Each user from its own first row (not the previous user's).
            QDate de = inicio;
            // Also taken when a valid typed start equals Hoje.
            if (Filtro.Periodo && de == Hoje && !dias.empty() && dias.front().DATA.isValid())
                de = dias.front().DATA;
            // Kept at least 1 so the percentage never divides by zero when the start is after the
            // end. Example: 1 to 10 March gives 10; day 3 March shows 30.
            const qint64 total = std::max<qint64>(de.daysTo(fim) + 1, 1);
            // Any row of the user in the range blocks an absence, including rows the filter left
            // out.
            const QSet<QDate> ocupados = de <= fim ? diasComLinha(ocupadosUsuario, c, de, fim) : QSet<QDate>{};
            QSet<QDate> preenchidos;
            // Progress is reported for every examined day, including days that get no absence.
            const auto preenche = [&](int turno, const QDate& d) {
                if (Progresso.Mostra)
                    Progresso.Mostra(QStringLiteral("Aguarde. Calculando..."), int(100 * (de.daysTo(d) + 1) / total));
                if (!preenchivel(turno, d) || ocupados.contains(d) || preenchidos.contains(d))
                    return;
                faltas.push_back({turno, c, d});
                preenchidos.insert(d);
            };
            int turno = 0;
            // With no rows under the filter, the trailing days use the shift of the user's
            // earliest row by DATA and CODIGO, or 0.
            if (dias.empty()) {
                TXQuery q(QStringLiteral("SELECT TURNO FROM PONTOS WHERE COD_USUARIO = :usuario ORDER BY DATA, CODIGO"));
                q.bind(QStringLiteral("usuario"), c);
                q.open();
                turno = q.eof() || q.field(0).isNull() ? 0 : q.field(0).asInteger();
            }
            QDate cursor = de;
            // The cursor only moves forward through the rows in the filter's order.
            for (const TPonto& gravado : dias) {
                TPonto p = gravado;
                RecalculaPontoGravado(p);
                // Only rows the recompute changed are written, and only the computed columns.
                if (!(p == gravado)) {
                    atualiza.bind(QStringLiteral("total"), ValorSegundos(p.TOTAL_DIA))
                        .bind(QStringLiteral("credito"), ValorSegundos(p.CREDITO))
                        .bind(QStringLiteral("debito"), ValorSegundos(p.DEBITO))
                        .bind(QStringLiteral("atrasado"), QVariant(p.ATRASADO))
                        .bind(QStringLiteral("adiantado"), QVariant(p.ADIANTADO))
                        .bind(QStringLiteral("codigo"), p.CODIGO);
                    atualiza.exec();
                }
                // The last row's shift carries over to the days after it.
                turno = p.TURNO;
                // Rows without a valid date are still recomputed but leave the cursor where it is.
                if (!p.DATA.isValid())
                    continue;
                for (; cursor < p.DATA && cursor <= fim; cursor = cursor.addDays(1))
                    preenche(p.TURNO, cursor);
                // Two rows of one day move the cursor once.
                if (cursor <= p.DATA)
                    cursor = p.DATA.addDays(1);
            }
            // Trailing days up to the end of the period.
            for (; cursor <= fim; cursor = cursor.addDays(1))
                preenche(turno, cursor);
        }
        InsereFaltasPonto(faltas);
        t.commit();
    });
    // Called whether or not the recalculation succeeded.
    if (Progresso.Fecha)
        Progresso.Fecha();
    return ok;
}
