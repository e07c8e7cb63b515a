/*
 * Keeps a mark row in RECALCULOSTARIFACAO around each recalculation of prices, so that a run cut
 * short can be found again. RecalculaComMarca fixes the filter's periods as dates, commits a mark
 * holding the start time and the filter text, runs RecalculaTarifacao, then deletes its own mark
 * and every mark with the same filter text. RecalculoInterrompido reads back the mark with the
 * lowest CODIGO, and DescartaRecalculoInterrompido deletes one mark by code.
 */
#include "billing/RecalculoMarcado.h"
#include "billing/FiltroTarifacao.h"
#include "core/db/NovoCodigo.h"
#include "core/db/Transaction.h"
#include "core/db/XQuery.h"
#include "platform/Clock.h"

std::optional<TRecalculoInterrompido> RecalculoInterrompido()
{
    // Only the first row by CODIGO is read; any other marks stay for later calls.
    TXQuery q(QStringLiteral("SELECT CODIGO, DATA, HORA, FILTRO FROM RECALCULOSTARIFACAO ORDER BY CODIGO"));
    q.open();
    if (q.eof())
        return std::nullopt;
    TRecalculoInterrompido r;
    r.Codigo = q.field(0).asInteger();
    r.Inicio = QDateTime(q.field(1).asDate(), q.field(2).asTime());
    r.Filtro = FiltroTarifacaoDoTexto(q.field(3).asString());
    return r;
}

void DescartaRecalculoInterrompido(qint32 codigo)
{
    TXQuery q(QStringLiteral("DELETE FROM RECALCULOSTARIFACAO WHERE CODIGO = :c"));
    q.bind(QStringLiteral("c"), codigo);
    q.exec();
}

TResultadoRecalculo RecalculaComMarca(const TRConfTarifacao& filtro, const ConversorRamal& ramalFisico,
                                      const std::function<void(TChamada&)>& classifica,
                                      const JanelaProgresso& progresso, qint32 interrompido)
{
    // Fixed once: a run that passes midnight, or is repeated another day,
    // prices the same calls.
    const TRConfTarifacao fixo = FiltroComDatas(filtro, Clock::today());
    const TSqlTarifacao s = MontaSqlTarifacao(fixo, ramalFisico);
    const QString texto = TextoFiltroTarifacao(fixo);
    // Below zero starts a new mark; a repeated run reuses the old mark and inserts nothing.
    qint32 marca = interrompido;
    if (marca < 0) {
        // Committed on its own, before the first price is written.
        Transaction t;
        marca = NovoCodigo(QStringLiteral("RECALCULOSTARIFACAO"));
        const QDateTime agora = Clock::now();
        TXQuery q(QStringLiteral("INSERT INTO RECALCULOSTARIFACAO (CODIGO, DATA, HORA, FILTRO) VALUES (:c, :d, :h, :f)"));
        q.bind(QStringLiteral("c"), marca).bind(QStringLiteral("d"), agora.date());
        q.bind(QStringLiteral("h"), QTime(agora.time().hour(), agora.time().minute(), agora.time().second()));
        q.bind(QStringLiteral("f"), texto);
        q.exec();
        t.commit();
    }
    // A throw here skips the delete below, so the mark stays.
    const TResultadoRecalculo r = RecalculaTarifacao(s.Where, s.Valores, classifica, progresso);
    // FILTRO = :f also clears older marks of the same calls, which this run has now priced.
    TXQuery fim(QStringLiteral("DELETE FROM RECALCULOSTARIFACAO WHERE CODIGO = :c OR FILTRO = :f"));
    fim.bind(QStringLiteral("c"), marca).bind(QStringLiteral("f"), texto);
    fim.exec();
    return r;
}
