#include "records/timeclock/Ponto.h"
#include "core/db/XQuery.h"
#include "platform/VekError.h"

#include <QVariant>

QString NomeSlotPonto(int Slot)
{
    static const char* const nomes[] = {"ENTRADA1", "SAIDA1", "ENTRADA2", "SAIDA2", "EXTRA1", "EXTRA2"};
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
    if (DIA_SEMANA >= 1 && DIA_SEMANA <= 7)
        return DIA_SEMANA;
    const int d = DiaSemanaPonto(DATA);
    return d ? d : 1;
}

TPontoConf TPontoConf::Padrao()
{
    TPontoConf c;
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
    try {
        const TXField f = q.field(nome);
        if (!f.isNull())
            usa(f);
    } catch (const VekError&) {
    }
}

QTime horaCampo(const TXQuery& q, const QString& nome)
{
    QTime h;
    seHa(q, nome, [&](const TXField& f) {
        const QTime t = f.asTime();
        if (t.isValid())
            h = QTime(t.hour(), t.minute(), t.second());
    });
    return h;
}

int segundosCampo(const TXQuery& q, const QString& nome)
{
    return SegundosHora(horaCampo(q, nome));
}

} // namespace

TPonto LePonto(const TXQuery& q)
{
    TPonto p;
    seHa(q, QStringLiteral("CODIGO"), [&](const TXField& f) { p.CODIGO = f.asInteger(); });
    seHa(q, QStringLiteral("COD_USUARIO"), [&](const TXField& f) { p.COD_USUARIO = f.asInteger(); });
    seHa(q, QStringLiteral("DATA"), [&](const TXField& f) { p.DATA = f.asDate(); });
    seHa(q, QStringLiteral("DIA_SEMANA"), [&](const TXField& f) {
        const int d = f.asInteger();
        p.DIA_SEMANA = quint8(d >= 1 && d <= 7 ? d : 0);
    });
    seHa(q, QStringLiteral("ATRASADO"), [&](const TXField& f) { p.ATRASADO = f.asBoolean(); });
    seHa(q, QStringLiteral("ADIANTADO"), [&](const TXField& f) { p.ADIANTADO = f.asBoolean(); });
    seHa(q, QStringLiteral("TURNO"), [&](const TXField& f) { p.TURNO = f.asInteger(); });
    for (int s = 0; s < NumSlotsPonto; ++s)
        p.Slots[size_t(s)] = horaCampo(q, NomeSlotPonto(s));
    p.TOTAL_DIA = segundosCampo(q, QStringLiteral("TOTAL_DIA"));
    p.CREDITO = segundosCampo(q, QStringLiteral("CREDITO"));
    p.DEBITO = segundosCampo(q, QStringLiteral("DEBITO"));
    return p;
}

TPontoConf LePontoConf(const TXQuery& q)
{
    TPontoConf c;
    for (int d = 0; d < 7; ++d) {
        const QString dia = PalavraDiaPontoConf(d);
        for (int h = 0; h < 4; ++h)
            c.HORA[size_t(h)][size_t(d)] = segundosCampo(q, QStringLiteral("HORA%1_%2").arg(h + 1).arg(dia));
        c.TOTAL[size_t(d)] = segundosCampo(q, QStringLiteral("TOTAL_") + dia);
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
    return HoraSegundos(Segundos);
}
