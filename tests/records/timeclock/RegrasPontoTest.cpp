// The day rules of the time clock without a database: punches into slots,
// worked time, credit and debit, late and early flags, days off, the
// weekday numbering, the day editor's fill and the totals of many days.
#include "billing/Feriados.h"
#include "records/timeclock/FiltroPontos.h"
#include "records/timeclock/RegrasPonto.h"
#include "records/timeclock/TurnosPonto.h"
#include "records/timeclock/TurnosPontoConf.h"

#include <gtest/gtest.h>

namespace {

// Seconds since midnight, the unit the day rules store every duration in: hms(8, 5) is 8·3600 +
// 5·60 = 29100.
int hms(int h, int m, int s = 0)
{
    return h * 3600 + m * 60 + s;
}

// Parses only the fixed "HH:mm:ss" form, so "08:02:00" gives QTime(8, 2); any other text gives an
// invalid QTime.
QTime t(const char* texto)
{
    return QTime::fromString(QLatin1String(texto), QStringLiteral("HH:mm:ss"));
}

// The shift registry and the holiday list are shared by every test, so both are emptied before and
// after each one; a shift or holiday left behind would change the next test's schedule.
class RegrasPonto : public ::testing::Test {
protected:
    void SetUp() override
    {
        TurnosDoPonto().Limpa();
        ListaFeriados.Limpa();
    }
    void TearDown() override
    {
        TurnosDoPonto().Limpa();
        ListaFeriados.Limpa();
    }
    // A working copy of an empty day.
    static TPonto dia(const QDate& data, int turno = 0)
    {
        TPonto p;
        p.DATA = data;
        // The weekday comes from DiaSemanaPonto, the same numbering the rules read, and the row
        // stays on shift 0 unless a test passes another.
        p.DIA_SEMANA = quint8(DiaSemanaPonto(data));
        p.TURNO = turno;
        return p;
    }
};

// Monday and the Sunday of the same week, six days later; the tests use them as a working day and
// as a day off.
const QDate Segunda(2026, 12, 7);
const QDate Domingo(2026, 12, 13);

// The rules number days 1 for Sunday to 7 for Saturday, while QDate::dayOfWeek counts 1 for Monday
// to 7 for Sunday. The loop walks Monday to Sunday so each name checks that mapping, and numbers
// outside 1..7 name nothing.
TEST_F(RegrasPonto, WeekdaysCountFromSundayWhateverQtCounts)
{
    // 7 December 2026 is a Monday.
    const char* nomes[] = {"Segunda", "Terça", "Quarta", "Quinta", "Sexta", "Sábado", "Domingo"};
    for (int i = 0; i < 7; ++i) {
        const QDate d = Segunda.addDays(i);
        EXPECT_EQ(NomeDiaSemana(DiaSemanaPonto(d)), QString::fromUtf8(nomes[i])) << d.toString().toStdString();
    }
    EXPECT_EQ(DiaSemanaPonto(Domingo), 1);
    EXPECT_EQ(NomeDiaSemana(1), "Domingo");
    EXPECT_EQ(NomeDiaSemana(7), QString::fromUtf8("Sábado"));
    EXPECT_EQ(NomeDiaSemana(0), QString());
    EXPECT_EQ(NomeDiaSemana(8), QString());
}

struct Marcacao {
    quint8 tipo;   // 0 entry, 1 exit
    const char* hora;
};

// One row of the table below: the shift set-up, the punches in the order they are made, and the
// slots, totals and flags expected after the last punch. marcados lists the six slots in order,
// with "" for an empty one: first entry and exit, second entry and exit, then the extra pair.
struct CasoDia {
    const char* nome;
    int acima, abaixo;          // tolerances of shift 1 (minutes); -1: default shift 0
    bool feriado;               // the day is a holiday of a shift with FERIADOS on
    QDate data;
    std::vector<Marcacao> marcacoes;
    std::vector<int> ignoradas;  // indices of punches that choose no slot
    std::array<const char*, 6> marcados;
    int total, credito, debito;  // seconds
    bool atrasado, adiantado;
};

TEST_F(RegrasPonto, PunchesMakeTheDay)
{
    // Worked first case on shift 0: 08:02–12:00 is 3:58 and 13:58–18:05 is 4:07, 8:05 in all, so
    // the 5 minutes over the 8:00 schedule are credit, and with no tolerance the times off
    // schedule set both flags. For "in, in, out, out": 2:24 + 3:39 = 6:03, debit 8:00 − 6:03. The
    // cases from "out 02:00, in 22:00" on pair an exit typed before its entry only when the span
    // forward from entry to exit is at most 12:00:00: 4 h and exactly 12 h pair, 12:00:01 and 23 h
    // do not.
    const std::vector<CasoDia> casos = {
        {"on time with five minutes over: credit, no margin", -1, 0, false, Segunda,
         {{0, "08:02:00"}, {1, "12:00:00"}, {0, "13:58:00"}, {1, "18:05:00"}}, {},
         {"08:02:00", "12:00:00", "13:58:00", "18:05:00", "", ""}, hms(8, 5), hms(0, 5), 0, true, true},
        {"inside the margin of 00:30: neither credit nor debit", 10, 5, false, Segunda,
         {{0, "08:00:00"}, {1, "12:00:00"}, {0, "14:00:00"}, {1, "18:20:00"}}, {},
         {"08:00:00", "12:00:00", "14:00:00", "18:20:00", "", ""}, hms(8, 20), 0, 0, true, false},
        {"over the margin: the whole difference is credit", 10, 5, false, Segunda,
         {{0, "08:00:00"}, {1, "12:00:00"}, {0, "14:00:00"}, {1, "18:31:00"}}, {},
         {"08:00:00", "12:00:00", "14:00:00", "18:31:00", "", ""}, hms(8, 31), hms(0, 31), 0, true, false},
        {"early entry and late exit both stay set", 10, 5, false, Segunda,
         {{0, "07:54:00"}, {1, "12:00:00"}, {0, "14:00:00"}, {1, "18:11:00"}}, {},
         {"07:54:00", "12:00:00", "14:00:00", "18:11:00", "", ""}, hms(8, 17), 0, 0, true, true},
        {"short day: debit", -1, 0, false, Segunda,
         {{0, "08:00:00"}, {1, "12:00:00"}, {0, "14:00:00"}, {1, "17:00:00"}}, {},
         {"08:00:00", "12:00:00", "14:00:00", "17:00:00", "", ""}, hms(7, 0), 0, hms(1, 0), false, true},
        {"a period across midnight counts forward", -1, 0, false, Segunda,
         {{0, "22:00:00"}, {1, "02:00:00"}}, {},
         {"22:00:00", "02:00:00", "", "", "", ""}, hms(4, 0), 0, hms(4, 0), true, true},
        {"exit first: no time until the entry", -1, 0, false, Segunda,
         {{1, "12:00:00"}}, {}, {"", "12:00:00", "", "", "", ""}, 0, 0, hms(8, 0), false, false},
        {"exit first, entry later: the period counts", -1, 0, false, Segunda,
         {{1, "12:00:00"}, {0, "08:00:00"}}, {}, {"08:00:00", "12:00:00", "", "", "", ""}, hms(4, 0), 0, hms(4, 0),
         false, false},
        {"a fourth entry and a repeated time are ignored; midnight too", -1, 0, false, Segunda,
         {{0, "08:00:00"}, {0, "08:00:00"}, {0, "09:00:00"}, {0, "10:00:00"}, {0, "11:00:00"}, {0, "00:00:00"}},
         {1, 4, 5}, {"08:00:00", "", "09:00:00", "", "10:00:00", ""}, 0, 0, hms(8, 0), false, true},
        {"in, in, out: the exit closes the first entry, the forgotten lunch exit costs nothing", -1, 0, false,
         Segunda, {{0, "08:00:00"}, {0, "13:00:00"}, {1, "18:00:00"}}, {},
         {"08:00:00", "18:00:00", "13:00:00", "", "", ""}, hms(10, 0), hms(2, 0), 0, true, true},
        {"in, in, out, out: each exit closes the entry of its rank", -1, 0, false, Segunda,
         {{0, "11:14:00"}, {0, "11:16:21"}, {1, "11:16:24"}, {1, "11:20:00"}}, {},
         {"11:14:00", "11:16:24", "11:16:21", "11:20:00", "", ""}, hms(0, 2, 24) + hms(0, 3, 39), 0,
         hms(8, 0) - hms(0, 6, 3), true, true},
        {"out, in: an entry one hour after an exit is no 23-hour period; it opens the second", -1, 0, false,
         Segunda, {{1, "08:00:00"}, {0, "09:00:00"}}, {}, {"", "08:00:00", "09:00:00", "", "", ""}, 0, 0,
         hms(8, 0), false, true},
        {"out, in, out: the second period counts", -1, 0, false, Segunda,
         {{1, "12:00:00"}, {0, "13:00:00"}, {1, "18:00:00"}}, {},
         {"", "12:00:00", "13:00:00", "18:00:00", "", ""}, hms(5, 0), 0, hms(3, 0), false, true},
        {"an exit that reaches the row after a later entry does not close it round midnight", -1, 0, false,
         Segunda, {{0, "09:00:00"}, {1, "08:00:00"}}, {}, {"09:00:00", "", "", "08:00:00", "", ""}, 0, 0,
         hms(8, 0), true, true},
        {"out 02:00, in 22:00: the night's period, 20 hours away beside it", -1, 0, false, Segunda,
         {{1, "02:00:00"}, {0, "22:00:00"}}, {}, {"22:00:00", "02:00:00", "", "", "", ""}, hms(4, 0), 0, hms(4, 0),
         true, true},
        {"out 07:00, in 19:00: twelve hours each way still pair", -1, 0, false, Segunda,
         {{1, "07:00:00"}, {0, "19:00:00"}}, {}, {"19:00:00", "07:00:00", "", "", "", ""}, hms(12, 0), hms(4, 0), 0,
         true, true},
        {"out 07:00, in 18:59:59: a second less away does not", -1, 0, false, Segunda,
         {{1, "07:00:00"}, {0, "18:59:59"}}, {}, {"", "07:00:00", "18:59:59", "", "", ""}, 0, 0, hms(8, 0), true,
         true},
        {"three exits before any entry: no entry slot is left to pair", -1, 0, false, Segunda,
         {{1, "07:00:00"}, {1, "07:30:00"}, {1, "08:00:00"}, {0, "09:00:00"}}, {3},
         {"", "07:00:00", "", "07:30:00", "", "08:00:00"}, 0, 0, hms(8, 0), false, true},
        {"extras count in the day", -1, 0, false, Segunda,
         {{0, "08:00:00"}, {1, "12:00:00"}, {0, "14:00:00"}, {1, "18:00:00"}, {0, "19:00:00"}, {1, "20:30:00"}}, {},
         {"08:00:00", "12:00:00", "14:00:00", "18:00:00", "19:00:00", "20:30:00"}, hms(9, 30), hms(1, 30), 0, false,
         false},
        {"Sunday off for shift 1: no flags, all credit", 0, 0, false, Domingo,
         {{0, "09:00:00"}, {1, "11:00:00"}}, {}, {"09:00:00", "11:00:00", "", "", "", ""}, hms(2, 0), hms(2, 0), 0,
         false, false},
        {"a holiday of a shift with holidays off: all credit", 0, 0, true, Segunda,
         {{0, "07:00:00"}, {1, "13:00:00"}}, {}, {"07:00:00", "13:00:00", "", "", "", ""}, hms(6, 0), hms(6, 0), 0,
         false, false},
    };
    // Each case rebuilds its set-up from scratch. With acima of -1 the row stays on shift 0;
    // otherwise shift 1 is defined from the default with the case's tolerances, Sundays off and
    // holidays on, so a Sunday or a listed holiday has no schedule and all its worked time is
    // credit.
    for (const CasoDia& c : casos) {
        SCOPED_TRACE(c.nome);
        TurnosDoPonto().Limpa();
        ListaFeriados.Limpa();
        int turno = 0;
        if (c.acima >= 0) {
            TPontoConf s = TPontoConf::Padrao();
            s.TURNO = turno = 1;
            // Tolerances are stored in seconds: 10 minutes becomes 600.
            s.TOLERA_ACIMA = c.acima * 60;
            s.TOLERA_ABAIXO = c.abaixo * 60;
            s.Trabalha[0] = false;   // no Sundays
            s.FERIADOS = true;
            TurnosDoPonto().Define(s);
        }
        if (c.feriado)
            ListaFeriados.Adiciona(c.data);
        TPonto p = dia(c.data, turno);
        for (size_t i = 0; i < c.marcacoes.size(); ++i) {
            // A negative slot means the punch was dropped; each punch is checked against the
            // case's ignored indices. No separate recalculation follows, so the totals and flags
            // checked below are the ones the punch calls leave on the row.
            const int slot = DefineMarcacaoPonto(c.marcacoes[i].tipo, t(c.marcacoes[i].hora), p);
            const bool ignorada = std::find(c.ignoradas.begin(), c.ignoradas.end(), int(i)) != c.ignoradas.end();
            EXPECT_EQ(slot < 0, ignorada) << "punch " << i;
        }
        // An empty slot reads as a null QString, which compares equal to the table's "".
        for (int s = 0; s < NumSlotsPonto; ++s)
            EXPECT_EQ(p.Slots[size_t(s)].isValid() ? p.Slots[size_t(s)].toString("HH:mm:ss") : QString(),
                      QLatin1String(c.marcados[size_t(s)]))
                << NomeSlotPonto(s).toStdString();
        EXPECT_EQ(p.TOTAL_DIA, c.total);
        EXPECT_EQ(p.CREDITO, c.credito);
        EXPECT_EQ(p.DEBITO, c.debito);
        EXPECT_EQ(p.ATRASADO, c.atrasado);
        EXPECT_EQ(p.ADIANTADO, c.adiantado);
    }
}

// Shift 42 is never defined, so the row follows shift 0: an exact 8:00 day gives no credit, no
// debit and no flags.
TEST_F(RegrasPonto, ARowWhoseShiftIsGoneUsesShiftZero)
{
    TPonto p = dia(Segunda, 42);
    for (const auto& [tipo, hora] : std::vector<std::pair<quint8, QTime>>{{0, QTime(8, 0)}, {1, QTime(12, 0)}, {0, QTime(14, 0)}, {1, QTime(18, 0)}})
        DefineMarcacaoPonto(tipo, hora, p);
    EXPECT_EQ(p.TOTAL_DIA, hms(8, 0));
    EXPECT_EQ(p.CREDITO, 0);
    EXPECT_EQ(p.DEBITO, 0);
    EXPECT_FALSE(p.ATRASADO || p.ADIANTADO);

    // A damaged weekday number falls back to the date's.
    p.DIA_SEMANA = 0;
    RecalculaDiaPonto(p);
    EXPECT_EQ(p.TOTAL_DIA, hms(8, 0));
    // With neither a weekday nor a date the day still totals 8:00.
    p.DATA = QDate();
    RecalculaDiaPonto(p);   // no date, no weekday: still computes
    EXPECT_EQ(p.TOTAL_DIA, hms(8, 0));
}

// RecalculaDiaPonto sets both flags afresh from the slots, so correcting the exit to 12:00 clears
// ATRASADO along with the credit. RecalculaPontoGravado, run on the stored copy, leaves a flag
// that is already set in place.
TEST_F(RegrasPonto, DayEditorRecomputeStartsFlagsAfreshWhileRecalculationKeepsThem)
{
    TPonto p = dia(Segunda);
    p.Slots = {QTime(8, 0), QTime(12, 30), QTime(14, 0), QTime(18, 0), {}, {}};
    p.ATRASADO = true;   // from an earlier late exit, since corrected
    TPonto gravado = p;
    RecalculaDiaPonto(p);
    // 08:00–12:30 is 4:30, plus 14:00–18:00, which makes 8:30 against the 8:00 of shift 0: 30
    // minutes of credit.
    EXPECT_EQ(p.TOTAL_DIA, hms(8, 30));
    EXPECT_EQ(p.CREDITO, hms(0, 30));
    EXPECT_TRUE(p.ATRASADO) << "12:30 is after 12:00";
    p.Slots[SAIDA1] = QTime(12, 0);
    RecalculaDiaPonto(p);
    EXPECT_FALSE(p.ATRASADO);
    EXPECT_EQ(p.CREDITO, 0);

    gravado.Slots[SAIDA1] = QTime(12, 0);
    RecalculaPontoGravado(gravado);
    EXPECT_TRUE(gravado.ATRASADO) << "the recalculation only adds flags";
    // An empty scheduled period counts as 00:00:00: early.
    TPonto vazio = dia(Segunda);
    // Two 00:00:00 times are valid QTime values, unlike empty slots, so the first period exists
    // with zero length: nothing is worked and the whole 8:00 is debit.
    vazio.Slots[ENTRADA1] = QTime(0, 0);
    vazio.Slots[SAIDA1] = QTime(0, 0);
    RecalculaPontoGravado(vazio);
    EXPECT_TRUE(vazio.ADIANTADO);
    EXPECT_EQ(vazio.DEBITO, hms(8, 0));
}

// PreenchePontoPadrao copies the shift's times into empty slots only, then recomputes the day. The
// typed 08:05 entry stays, so 08:05–12:00 gives 3:55, and the 18:00 exit, having no second entry,
// adds nothing. On Sunday, which shift 2 does not work, it returns false and the row compares
// equal to its earlier copy.
TEST_F(RegrasPonto, FillTakesTheScheduleOnlyWhereEmptyAndNeverOnADayOff)
{
    TPontoConf s = TPontoConf::Padrao();
    s.TURNO = 2;
    s.Trabalha[0] = false;
    s.HORA[2][1] = 0;   // Monday: no scheduled second entry
    TurnosDoPonto().Define(s);
    TPonto p = dia(Segunda, 2);
    p.Slots[ENTRADA1] = QTime(8, 5);
    ASSERT_TRUE(PreenchePontoPadrao(p));
    EXPECT_EQ(p.Slots[ENTRADA1], QTime(8, 5));
    EXPECT_EQ(p.Slots[SAIDA1], QTime(12, 0));
    EXPECT_FALSE(p.Slots[ENTRADA2].isValid()) << "a scheduled 00:00:00 leaves it empty";
    EXPECT_EQ(p.Slots[SAIDA2], QTime(18, 0));
    EXPECT_FALSE(p.Slots[EXTRA1].isValid());
    EXPECT_EQ(p.TOTAL_DIA, hms(3, 55));

    TPonto domingo = dia(Domingo, 2);
    const TPonto antes = domingo;
    EXPECT_FALSE(PreenchePontoPadrao(domingo));
    EXPECT_EQ(domingo, antes);
}

// TotalDiaTurno adds the two scheduled periods, counting an overnight one forward (22:00–02:00 is
// 4:00) and an invalid pair as nothing. CopiaSegundaTurno copies Monday's column to all seven days
// and recomputes each TOTAL.
TEST_F(RegrasPonto, ShiftEditorTotalsAndCopyOfMonday)
{
    EXPECT_EQ(TotalDiaTurno(QTime(8, 0), QTime(12, 0), QTime(13, 0), QTime(17, 30)), hms(8, 30));
    EXPECT_EQ(TotalDiaTurno(QTime(8, 0), QTime(12, 0), QTime(), QTime()), hms(4, 0));
    EXPECT_EQ(TotalDiaTurno(QTime(22, 0), QTime(2, 0), QTime(), QTime()), hms(4, 0));

    TPontoConf c;
    c.HORA[0][1] = hms(7, 0);
    c.HORA[1][1] = hms(11, 0);
    c.HORA[3][1] = hms(16, 0);   // no second entry: counts from 00:00
    c.Trabalha[1] = true;
    CopiaSegundaTurno(c);
    for (size_t d = 0; d < 7; ++d) {
        EXPECT_EQ(c.HORA[0][d], hms(7, 0));
        EXPECT_EQ(c.HORA[2][d], 0);
        EXPECT_EQ(c.HORA[3][d], hms(16, 0));
        // 07:00–11:00 is 4:00 and 00:00–16:00 is 16:00, so every day totals 20:00.
        EXPECT_EQ(c.TOTAL[d], hms(20, 0));
    }
}

// TotaisPonto measures each row against its own shift's schedule instead of summing the stored
// CREDITO, which is 0 here: 41:00 worked over 40:00 scheduled gives 1:00 of credit.
// FormataHorasPonto writes decimal hours with a comma.
TEST_F(RegrasPonto, TotalsAgainstEachRowsOwnShift)
{
    // Five working days of shift 0 totalling 41:00 against 40:00.
    std::vector<TPonto> dias;
    for (int i = 0; i < 5; ++i) {
        TPonto p = dia(Segunda.addDays(i));
        p.TOTAL_DIA = i == 0 ? hms(9, 0) : hms(8, 0);
        p.CREDITO = 0;
        dias.push_back(p);
    }
    TTotaisPonto t = TotaisPonto(dias);
    EXPECT_EQ(FormataHorasPonto(t.Total), "41,00");
    EXPECT_EQ(FormataHorasPonto(t.Credito), "1,00");
    EXPECT_EQ(FormataHorasPonto(t.Debito), "0,00");

    // Shift 0 has holidays on: a holiday still counts as a working day.
    ListaFeriados.Adiciona(Segunda);
    // Previsto is in milliseconds, hence the factor of 1000.
    EXPECT_EQ(TotaisPonto(dias).Previsto, qint64(hms(40, 0)) * 1000);

    // A shift of 4 hours a day on the last two days: scheduled 8+8+8+4+4.
    TPontoConf meio = TPontoConf::Padrao();
    meio.TURNO = 3;
    meio.TOTAL.fill(hms(4, 0));
    TurnosDoPonto().Define(meio);
    dias[3].TURNO = dias[4].TURNO = 3;
    // Three days of 8:00 and two of 4:00 schedule 32:00, and 41:00 worked leaves 9:00 of credit.
    t = TotaisPonto(dias);
    EXPECT_EQ(t.Previsto, qint64(hms(32, 0)) * 1000);
    EXPECT_EQ(FormataHorasPonto(t.Credito), "9,00");

    // No schedule (only days off): the stored sums stand.
    TPonto folga = dia(Domingo, 4);
    TPontoConf semDomingo = TPontoConf::Padrao();
    semDomingo.TURNO = 4;
    semDomingo.Trabalha[0] = false;
    TurnosDoPonto().Define(semDomingo);
    folga.TOTAL_DIA = folga.CREDITO = hms(2, 30);
    // Shift 4 has nothing scheduled on Sunday, so the stored 2:30 credit is carried over and
    // prints as "2,50", two and a half hours.
    t = TotaisPonto({folga});
    EXPECT_EQ(FormataHorasPonto(t.Credito), "2,50");
    EXPECT_EQ(FormataHorasPonto(0), "0,00");
}

} // namespace
