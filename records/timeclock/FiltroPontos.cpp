/*
 * Turns the time-clock filter settings into a WHERE fragment with named date parameters and reads
 * the matching PONTOS rows. It also sums worked time, credit and debit over those rows.
 * MontaFiltroPontos builds the text and values, Aplica binds them, and LePontosFiltro runs the
 * query. TotaisPonto recomputes credit and debit against each day's shift, while TotaisFolhaPonto
 * only nets the stored sums. All sums are kept in milliseconds and formatted as decimal hours.
 */
#include "records/timeclock/FiltroPontos.h"
#include "core/db/ConsultaTipada.h"
#include "platform/ErrorGuard.h"
#include "records/timeclock/RegrasPonto.h"
#include "records/timeclock/TurnosPonto.h"

#include <algorithm>

void TFiltroPontos::Aplica(TConsultaTipada& q) const
{
    for (auto it = Valores.cbegin(); it != Valores.cend(); ++it)
        q.bind(it.key(), it.value());
}

QDate LeDataFiltro(const QString& Texto)
{
    const QString t = Texto.trimmed();
    // The strict format is tried first. "5/3/2024" fails it and is parsed by "d/M/yyyy". Any other
    // text gives an invalid date.
    for (const char* formato : {"dd/MM/yyyy", "d/M/yyyy"}) {
        const QDate d = QDate::fromString(t, QLatin1String(formato));
        if (d.isValid())
            return d;
    }
    return {};
}

TFiltroPontos MontaFiltroPontos(const TRConfPontos& f, const QDate& hoje)
{
    TFiltroPontos r;
    // A user of -1 means all users. " (1 = 1)" lets every later clause begin with AND.
    r.Texto = f.Usuario == -1 ? QStringLiteral(" (1 = 1)") : QStringLiteral(" COD_USUARIO = %1").arg(f.Usuario);
    if (f.Atrasado)
        r.Texto += QStringLiteral(" AND ATRASADO = TRUE");
    if (f.Adiantado)
        r.Texto += QStringLiteral(" AND ADIANTADO = TRUE");
    const auto periodo = [&](const QString& nome, const QString& op, const QDate& d) {
        r.Texto += QStringLiteral(" AND DATA %1 :%2").arg(op, nome);
        r.Valores.insert(nome, d);
    };
    if (f.DiaAtual)
        periodo(QStringLiteral("dia"), QStringLiteral("="), hoje);
    if (f.SemanaAtual) {
        // Monday of this week: on a Wednesday (dayOfWeek 3) this adds -2 days. Sunday (7) goes
        // back 6 days.
        const QDate segunda = hoje.addDays(1 - hoje.dayOfWeek());
        periodo(QStringLiteral("semana1"), QStringLiteral(">="), segunda);
        periodo(QStringLiteral("semana2"), QStringLiteral("<="), segunda.addDays(6));
    }
    if (f.MesAtual) {
        const QDate primeiro(hoje.year(), hoje.month(), 1);
        periodo(QStringLiteral("mes1"), QStringLiteral(">="), primeiro);
        // Last day of the month: for a February 2024 date, 1 March minus one day gives 29
        // February.
        periodo(QStringLiteral("mes2"), QStringLiteral("<="), primeiro.addMonths(1).addDays(-1));
    }
    if (f.Periodo) {
        // The text is cut to 20 characters before parsing. A side that does not parse adds no
        // bound, so the range can stay open on either end.
        if (const QDate de = LeDataFiltro(f.DataDe.left(20)); de.isValid())
            periodo(QStringLiteral("de"), QStringLiteral(">="), de);
        if (const QDate ate = LeDataFiltro(f.DataAte.left(20)); ate.isValid())
            periodo(QStringLiteral("ate"), QStringLiteral("<="), ate);
    }
    return r;
}

namespace {

// The stored worked time, credit and debit of the days, summed.
TTotaisPonto somaPontos(const std::vector<TPonto>& dias)
{
    TTotaisPonto t;
    for (const TPonto& p : dias) {
        ++t.Dias;
        // The stored values are seconds and are turned into milliseconds here.
        t.Total += qint64(p.TOTAL_DIA) * 1000;
        t.Credito += qint64(p.CREDITO) * 1000;
        t.Debito += qint64(p.DEBITO) * 1000;
    }
    return t;
}

} // namespace

TTotaisPonto TotaisPonto(const std::vector<TPonto>& dias)
{
    TTotaisPonto t = somaPontos(dias);
    for (const TPonto& p : dias) {
        const TPontoConf& s = TurnosDoPonto().Turno(p.TURNO);
        const int dia = DiaSemanaPonto(p.DATA);
        // An invalid date (day 0) and a day off in the shift add nothing to Previsto. The shift's
        // TOTAL is indexed from Sunday, which is 0.
        if (dia && !EhFolgaTurno(s, p.DATA, dia))
            t.Previsto += qint64(s.TOTAL[size_t(dia - 1)]) * 1000;
    }
    // For example, 30 h worked against 32 h scheduled gives credit 0 and debit 2 h. If either sum
    // is zero, the stored credit and debit are kept.
    if (t.Total != 0 && t.Previsto != 0) {
        t.Credito = std::max<qint64>(t.Total - t.Previsto, 0);
        t.Debito = std::max<qint64>(t.Previsto - t.Total, 0);
    }
    return t;
}

TTotaisPonto TotaisFolhaPonto(const std::vector<TPonto>& dias)
{
    TTotaisPonto t = somaPontos(dias);
    // For example, credit 3 h and debit 1 h become credit 2 h and debit 0.
    const qint64 menor = std::min(t.Credito, t.Debito);
    t.Credito -= menor;
    t.Debito -= menor;
    return t;
}

QString FormataHorasPonto(qint64 ms)
{
    // For example, 30600000 ms is 8.5 hours, which gives "8,50".
    return QString::asprintf("%2.2f", double(ms) / 3600000.0).replace(u'.', u',');
}

std::vector<TPonto> LePontosFiltro(const TRConfPontos& Filtro, const QDate& Hoje)
{
    const TFiltroPontos f = MontaFiltroPontos(Filtro, Hoje);
    // Typed: a recalculation reads every user's month through here.
    TConsultaTipada q(QStringLiteral("SELECT ") + ColunasPonto + QStringLiteral(" FROM PONTOS WHERE") + f.Texto
                      + QStringLiteral(" ORDER BY DATA, CODIGO"));
    f.Aplica(q);
    std::vector<TPonto> dias;
    for (q.open(); !q.eof(); q.next())
        dias.push_back(LePontoColunas(q));
    return dias;
}

QString TotalHorasPonto(const QString& Campo, const TRConfPontos& Filtro, const QDate& Hoje)
{
    try {
        const std::vector<TPonto> dias = LePontosFiltro(Filtro, Hoje);
        if (dias.empty())
            return {};
        qint64 soma = 0;
        for (const TPonto& p : dias) {
            // The field name is checked per row, so an unknown name throws on the first row. With
            // no rows the method returns empty before any check.
            if (Campo == QLatin1String("TOTAL_DIA"))
                soma += p.TOTAL_DIA;
            else if (Campo == QLatin1String("CREDITO"))
                soma += p.CREDITO;
            else if (Campo == QLatin1String("DEBITO"))
                soma += p.DEBITO;
            else
                throw VekError(QStringLiteral("Campo desconhecido: ") + Campo);
        }
        // The seconds are turned into milliseconds for formatting.
        return FormataHorasPonto(soma * 1000);
    } catch (...) {
        rethrowWith(QStringLiteral("Erro ao calcular total horas dos pontos\r\nErro: "));
    }
}

void CalculaTotaisPonto(const TRConfPontos& Filtro, const QDate& Hoje, QString& Total, QString& Debito,
                        QString& Credito)
{
    try {
        const TTotaisPonto t = TotaisPonto(LePontosFiltro(Filtro, Hoje));
        // With no rows the three texts keep whatever the caller passed in.
        if (t.Dias == 0)
            return;
        Total = FormataHorasPonto(t.Total);
        Debito = FormataHorasPonto(t.Debito);
        Credito = FormataHorasPonto(t.Credito);
    } catch (...) {
        rethrowWith(QStringLiteral("Erro ao calcular debito credito total horas ponto\r\nErro: "));
    }
}
