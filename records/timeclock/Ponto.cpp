/*
 * Holds the PONTOS row and shift-configuration types with their helpers: slot and weekday names,
 * the Sunday-first weekday numbering, and conversion between seconds and times of day. One
 * montaPonto template fills a TPonto either from a query by column name or from a typed query by
 * column position. Both use ColunasPonto as the shared order, so LePontoColunas is valid only for
 * queries whose select list starts with ColunasPonto. Missing, NULL or unreadable columns leave a
 * field at its default. LePontoConf reads a shift from columns named after each weekday.
 */
#include "records/timeclock/Ponto.h"
#include "core/db/ConsultaTipada.h"
#include "core/db/XQuery.h"
#include "platform/VekError.h"

#include <QVariant>

QString NomeSlotPonto(int Slot)
{
    static const char* const nomes[] = {"ENTRADA1", "SAIDA1", "ENTRADA2", "SAIDA2", "EXTRA1", "EXTRA2"};
    // Slots outside 0 to NumSlotsPonto-1 give an empty name.
    return Slot >= 0 && Slot < NumSlotsPonto ? QLatin1String(nomes[Slot]) : QString();
}

int DiaSemanaPonto(const QDate& Data)
{
    // Qt: Monday 1 ... Sunday 7; here Sunday 1 ... Saturday 7.
    return Data.isValid() ? Data.dayOfWeek() % 7 + 1 : 0;
}

QString NomeDiaSemana(int Dia)
{
    static const QString nomes[] = {QStringLiteral("Domingo"), QStringLiteral("Segunda"), QStringLiteral("Terça"),
                                    QStringLiteral("Quarta"),  QStringLiteral("Quinta"),  QStringLiteral("Sexta"),
                                    QStringLiteral("Sábado")};
    return Dia >= 1 && Dia <= 7 ? nomes[Dia - 1] : QString();
}

QTime HoraSegundos(int Segundos)
{
    constexpr int umDia = 24 * 60 * 60;
    // Any second count is wrapped into one day. -3600 becomes 82800, which is 23:00:00, and 90000
    // becomes 01:00:00.
    return QTime(0, 0).addSecs(((Segundos % umDia) + umDia) % umDia);
}

QString TextoHoraPonto(const QTime& Hora)
{
    return Hora.isValid() ? Hora.toString(QStringLiteral("HH:mm:ss")) : QString();
}

QString TextoSegundosPonto(int Segundos)
{
    return HoraSegundos(Segundos).toString(QStringLiteral("HH:mm:ss"));
}

QString TextoFlagPonto(bool Valor)
{
    return Valor ? QStringLiteral("Sim") : QStringLiteral("Não");
}

int TPonto::Dia() const
{
    // A stored weekday outside 1–7 falls back to the one computed from DATA. If the date is
    // invalid too, Sunday (1) is used.
    if (DIA_SEMANA >= 1 && DIA_SEMANA <= 7)
        return DIA_SEMANA;
    const int d = DiaSemanaPonto(DATA);
    return d ? d : 1;
}

TPontoConf TPontoConf::Padrao()
{
    TPontoConf c;
    // The default shift for all seven days: 8:00–12:00 and 14:00–18:00, 8 h expected, and every
    // day a working day.
    for (int d = 0; d < 7; ++d) {
        c.HORA[0][size_t(d)] = 8 * 3600;
        c.HORA[1][size_t(d)] = 12 * 3600;
        c.HORA[2][size_t(d)] = 14 * 3600;
        c.HORA[3][size_t(d)] = 18 * 3600;
        c.TOTAL[size_t(d)] = 8 * 3600;
        c.Trabalha[size_t(d)] = true;
    }
    return c;
}

QString PalavraDiaPontoConf(int Indice)
{
    static const char* const dias[] = {"DOMINGO", "SEGUNDA", "TERCA", "QUARTA", "QUINTA", "SEXTA", "SABADO"};
    return Indice >= 0 && Indice < 7 ? QLatin1String(dias[Indice]) : QString();
}

namespace {

// A column that is missing, NULL or unreadable stands for nothing.
template <class F>
void seHa(const TXQuery& q, const QString& nome, F&& usa)
{
    // VekError from a missing column is swallowed so the field keeps its default. Other exceptions
    // still propagate.
    try {
        const TXField f = q.field(nome);
        if (!f.isNull())
            usa(f);
    } catch (const VekError&) {
    }
}

// One column of a typed query, read as TXField reads it.
struct CampoTipado {
    // Gives the typed query the same reading interface as TXField, so one template serves both
    // kinds of query.
    const TConsultaTipada& q;
    int c;
    int asInteger() const { return q.asInteger(c); }
    bool asBoolean() const { return q.asBoolean(c); }
    QDate asDate() const { return q.asDate(c); }
    QTime asTime() const { return q.asTime(c); }
};

template <class F>
void seHa(const TConsultaTipada& q, int coluna, F&& usa)
{
    // Only VekError is caught, as in the named version.
    try {
        if (!q.isNull(coluna))
            usa(CampoTipado{q, coluna});
    } catch (const VekError&) {
    }
}

template <class Q, class C>
QTime horaCampo(const Q& q, const C& coluna)
{
    QTime h;
    seHa(q, coluna, [&](const auto& f) {
        const QTime t = f.asTime();
        if (t.isValid())
            h = QTime(t.hour(), t.minute(), t.second());
    });
    return h;
}

template <class Q, class C>
int segundosCampo(const Q& q, const C& coluna)
{
    return SegundosHora(horaCampo(q, coluna));
}

// The row from the column of each field, named or numbered (Coluna(i) of
// ColunasPonto's i-th name).
template <class Q, class Coluna>
TPonto montaPonto(const Q& q, Coluna&& coluna)
{
    TPonto p;
    // Positions 0–6 follow ColunasPonto. The slots take the next NumSlotsPonto positions, and the
    // three totals come after them.
    seHa(q, coluna(0), [&](const auto& f) { p.CODIGO = f.asInteger(); });
    seHa(q, coluna(1), [&](const auto& f) { p.COD_USUARIO = f.asInteger(); });
    seHa(q, coluna(2), [&](const auto& f) { p.DATA = f.asDate(); });
    seHa(q, coluna(3), [&](const auto& f) {
        const int d = f.asInteger();
        // An out-of-range stored day is kept as 0, which Dia() later replaces with the day from
        // DATA.
        p.DIA_SEMANA = quint8(d >= 1 && d <= 7 ? d : 0);
    });
    seHa(q, coluna(4), [&](const auto& f) { p.ATRASADO = f.asBoolean(); });
    seHa(q, coluna(5), [&](const auto& f) { p.ADIANTADO = f.asBoolean(); });
    seHa(q, coluna(6), [&](const auto& f) { p.TURNO = f.asInteger(); });
    for (int s = 0; s < NumSlotsPonto; ++s)
        p.Slots[size_t(s)] = horaCampo(q, coluna(7 + s));
    p.TOTAL_DIA = segundosCampo(q, coluna(7 + NumSlotsPonto));
    p.CREDITO = segundosCampo(q, coluna(8 + NumSlotsPonto));
    p.DEBITO = segundosCampo(q, coluna(9 + NumSlotsPonto));
    return p;
}

const QStringList& nomesColunasPonto()
{
    // Split only once, on the first call.
    static const QStringList nomes = ColunasPonto.split(u',');
    return nomes;
}

} // namespace

const QString ColunasPonto = QStringLiteral(
    "CODIGO,COD_USUARIO,DATA,DIA_SEMANA,ATRASADO,ADIANTADO,TURNO,ENTRADA1,SAIDA1,ENTRADA2,SAIDA2,EXTRA1,EXTRA2,"
    "TOTAL_DIA,CREDITO,DEBITO");

TPonto LePonto(const TXQuery& q)
{
    const QStringList& nomes = nomesColunasPonto();
    return montaPonto(q, [&](int i) -> const QString& { return nomes[i]; });
}

TPonto LePontoColunas(const TConsultaTipada& q)
{
    // The position is the column number in the result, which matches only because LePontosFiltro
    // selects ColunasPonto first.
    return montaPonto(q, [](int i) { return i; });
}

TPontoConf LePontoConf(const TXQuery& q)
{
    TPontoConf c;
    for (int d = 0; d < 7; ++d) {
        const QString dia = PalavraDiaPontoConf(d);
        for (int h = 0; h < 4; ++h)
            c.HORA[size_t(h)][size_t(d)] = segundosCampo(q, QStringLiteral("HORA%1_%2").arg(h + 1).arg(dia));
        c.TOTAL[size_t(d)] = segundosCampo(q, QStringLiteral("TOTAL_") + dia);
        // The working-day flag is in the column named just by the day word, such as "SEGUNDA".
        seHa(q, dia, [&](const TXField& f) { c.Trabalha[size_t(d)] = f.asBoolean(); });
    }
    c.TOLERA_ACIMA = segundosCampo(q, QStringLiteral("TOLERA_ACIMA"));
    c.TOLERA_ABAIXO = segundosCampo(q, QStringLiteral("TOLERA_ABAIXO"));
    seHa(q, QStringLiteral("FERIADOS"), [&](const TXField& f) { c.FERIADOS = f.asBoolean(); });
    seHa(q, QStringLiteral("TURNO"), [&](const TXField& f) { c.TURNO = f.asInteger(); });
    return c;
}

QVariant ValorHora(const QTime& Hora)
{
    if (!Hora.isValid())
        return QVariant(QMetaType(QMetaType::QTime));
    return QTime(Hora.hour(), Hora.minute(), Hora.second());
}

QVariant ValorSegundos(int Segundos)
{
    // Wrapped the same way as HoraSegundos, so -3600 is stored as 23:00:00.
    return HoraSegundos(Segundos);
}
