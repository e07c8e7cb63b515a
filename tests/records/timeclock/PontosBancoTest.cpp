// The time clock against both engines: punches into day rows, the table
// upgrade, the hourly absence check, the recalculation, the filter and the
// totals, and the shift rows.
#include "PontoTeste.h"
#include "core/db/Esquema.h"
#include "core/db/XQuery.h"
#include "core/users/Permissoes.h"
#include "platform/VekError.h"
#include "records/events/Evento.h"
#include "records/timeclock/FiltroPontos.h"
#include "records/timeclock/Pontos.h"
#include "records/timeclock/RecalculaPontos.h"
#include "records/timeclock/TabelasPonto.h"
#include "records/timeclock/TurnosPonto.h"
#include "records/timeclock/TurnosPontoConf.h"

namespace {

// Seconds since midnight, the unit of shift hours and day totals: hm(8, 17) = 29820.
int hm(int h, int m)
{
    return h * 3600 + m * 60;
}

// Its DIA_SEMANA is 2, so the stored weekday counts Sunday as 1.
const QDate Seg(2026, 12, 7);   // a Monday

QDateTime em(const QDate& d, int h, int m)
{
    return QDateTime(d, QTime(h, m));
}

QList<QDate> datas(const std::vector<TPonto>& dias)
{
    QList<QDate> r;
    for (const TPonto& p : dias)
        r << p.DATA;
    return r;
}

using PontosBanco = PontoBanco;

TEST_P(PontosBanco, PunchesFillOneRowPerUserAndDay)
{
    // Shift 1 on defaults, with 10 minutes of tolerance above and 5 below; user 5 punches on it,
    // while user 6 (type 4) stays on shift 0.
    turno(1, false, false, 10, 5);
    usuario(5, 2, 1);
    usuario(6, 4, 0);
    for (const auto& [tipo, h, m] : std::vector<std::tuple<quint8, int, int>>{{0, 7, 54}, {1, 12, 0}, {0, 14, 0}, {1, 18, 11}})
        SalvaPontoEvento(punch(tipo, 5, em(Seg, h, m)));
    // The repeated exit must not move on to EXTRA1, which the test below checks stays empty.
    SalvaPontoEvento(punch(1, 5, em(Seg, 18, 11)));   // the same second again
    SalvaPontoEvento(punch(0, 6, em(Seg, 9, 0)));
    SalvaPontoEvento(punch(3, 6, em(Seg, 10, 0)));    // an access, not a punch

    std::vector<TPonto> d = dias(5);
    ASSERT_EQ(d.size(), 1u);
    const TPonto& p = d[0];
    EXPECT_EQ(p.Slots[ENTRADA1], QTime(7, 54));
    EXPECT_EQ(p.Slots[SAIDA2], QTime(18, 11));
    EXPECT_FALSE(p.Slots[EXTRA1].isValid());
    EXPECT_EQ(p.TURNO, 1);
    EXPECT_EQ(p.DIA_SEMANA, 2);
    // 12:00 − 7:54 = 4:06 plus 18:11 − 14:00 = 4:11, giving 8:17.
    EXPECT_EQ(p.TOTAL_DIA, hm(8, 17));
    EXPECT_EQ(p.CREDITO, 0);
    EXPECT_EQ(p.DEBITO, 0);
    EXPECT_TRUE(p.ATRASADO);
    EXPECT_TRUE(p.ADIANTADO);

    d = dias(6);
    ASSERT_EQ(d.size(), 1u);
    // User 6's single entry sits alone in its row and is flagged late on shift 0.
    EXPECT_EQ(d[0].Slots[ENTRADA1], QTime(9, 0));
    EXPECT_FALSE(d[0].Slots[ENTRADA2].isValid());
    EXPECT_TRUE(d[0].ATRASADO);

    // Without a user an exit is kept under -1 with shift 0, an entry is not.
    SalvaPontoEvento(punch(0, -1, em(Seg, 8, 0)));
    // Checked before the exit, so this proves the entry alone left no -1 row.
    EXPECT_TRUE(dias(-1).empty());
    SalvaPontoEvento(punch(1, -1, em(Seg, 12, 0)));
    d = dias(-1);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].TURNO, 0);
    EXPECT_EQ(d[0].Slots[SAIDA1], QTime(12, 0));
    // Neither the duplicate, the access event nor the punches without a user show any message.
    EXPECT_TRUE(mensagens->shown().empty());
}

// A night shift, 22:00 to 02:00, punched on the dates the punches carry: each
// day's row pairs the morning's exit with the evening's entry, so every day
// after the first counts the night's four hours against its shift.
TEST_P(PontosBanco, NightShiftCountsItsHoursOnTheDayOfEachExitAndNextEntry)
{
    // Built by hand rather than with turno(), because every weekday gets one night period and a
    // 4-hour total.
    TPontoConf noite = TPontoConf::Padrao();
    noite.TURNO = 0;
    for (size_t d = 0; d < 7; ++d) {
        noite.HORA[0][d] = hm(22, 0);
        noite.HORA[1][d] = hm(2, 0);
        noite.HORA[2][d] = noite.HORA[3][d] = 0;
        noite.TOTAL[d] = hm(4, 0);
    }
    GravaTurnoPontoConf(noite);
    // The table starts empty, so this first stored shift is numbered 1.
    ASSERT_EQ(noite.TURNO, 1);
    CarregaPontoConf();
    usuario(5, 2, 1);
    // Two nights give punches on Monday 22:00, Tuesday 02:00, Tuesday 22:00 and Wednesday 02:00,
    // which makes three day rows.
    for (int dia = 0; dia < 2; ++dia) {
        SalvaPontoEvento(punch(0, 5, em(Seg.addDays(dia), 22, 0)));
        SalvaPontoEvento(punch(1, 5, em(Seg.addDays(dia + 1), 2, 0)));
    }
    const std::vector<TPonto> d = dias(5);
    ASSERT_EQ(datas(d), QList<QDate>({Seg, Seg.addDays(1), Seg.addDays(2)}));
    struct Esperado {
        QTime entrada, saida;
        int total, debito;
    };
    const Esperado esperados[] = {
        {QTime(22, 0), QTime(), 0, hm(4, 0)},               // only the first night's start
        {QTime(22, 0), QTime(2, 0), hm(4, 0), 0},           // a whole night
        {QTime(), QTime(2, 0), 0, hm(4, 0)},                // only the last night's end
    };
    for (size_t i = 0; i < d.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(d[i].Slots[ENTRADA1], esperados[i].entrada);
        EXPECT_EQ(d[i].Slots[SAIDA1], esperados[i].saida);
        EXPECT_FALSE(d[i].Slots[ENTRADA2].isValid());
        EXPECT_EQ(d[i].TOTAL_DIA, esperados[i].total);
        EXPECT_EQ(d[i].CREDITO, 0);
        EXPECT_EQ(d[i].DEBITO, esperados[i].debito);
        EXPECT_FALSE(d[i].ATRASADO || d[i].ADIANTADO);
    }
}

TEST_P(PontosBanco, AFailedPunchIsANoticeAndWritesNothing)
{
    usuario(5, 2, 0);
    // With PONTOS gone, the write has nowhere to go.
    TXQuery(QStringLiteral("DROP TABLE PONTOS")).exec();
    SalvaPontoEvento(punch(0, 5, em(Seg, 8, 0)));   // must neither throw nor ask
    // The failure shows no message to the user.
    EXPECT_TRUE(mensagens->shown().empty());
}

TEST_P(PontosBanco, OldLayoutsAreBroughtUpKeepingTheirRows)
{
    TXQuery(QStringLiteral("DROP TABLE PONTOS")).exec();
    TXQuery(QStringLiteral("DROP TABLE PONTOCONF")).exec();
    {
        QString conf;
        // Builds the old layout of one TIME column per hour and weekday, for example
        // "HORA1_SEGUNDA TIME, HORA2_SEGUNDA TIME, …", with 35 in all.
        for (const char* dia : {"SEGUNDA", "TERCA", "QUARTA", "QUINTA", "SEXTA", "SABADO", "DOMINGO"})
            for (const char* h : {"HORA1", "HORA2", "HORA3", "HORA4", "TOTAL"})
                conf += QStringLiteral("%1%2_%3 TIME").arg(conf.isEmpty() ? "" : ", ", h, dia);
        TAtualizaEsquema e(QStringLiteral("TESTE_PONTO_ANTIGO"));
        e.criaTabela(QStringLiteral("PONTOCONF"), conf + QStringLiteral(", TOLERA_ACIMA TIME, TOLERA_ABAIXO TIME"));
        e.criaTabela(QStringLiteral("PONTOS"), QStringLiteral("CODIGO INTEGER PRIMARY KEY, COD_USUARIO INTEGER, DATA DATE,"
                                                              " DIA_SEMANA INTEGER, ENTRADA1 TIME, SAIDA1 TIME, ENTRADA2 TIME,"
                                                              " SAIDA2 TIME, EXTRA1 TIME, EXTRA2 TIME, TOTAL_DIA TIME,"
                                                              " CREDITO TIME, DEBITO TIME, ATRASADO BOOLEAN, ADIANTADO BOOLEAN"));
        e.conclui();
    }
    // One old shift row: Monday hours, totals for Monday, Tuesday and Saturday, a zero Sunday
    // total and a 10-minute upper tolerance.
    TXQuery c(QStringLiteral("INSERT INTO PONTOCONF (HORA1_SEGUNDA, HORA2_SEGUNDA, TOTAL_SEGUNDA, TOTAL_TERCA, TOTAL_SABADO,"
                             " TOTAL_DOMINGO, TOLERA_ACIMA) VALUES (:h1, :h2, :t, :t, :sab, :zero, :tol)"));
    c.bind("h1", QTime(7, 30)).bind("h2", QTime(11, 30)).bind("t", QTime(8, 0)).bind("sab", QTime(4, 0));
    c.bind("zero", QTime(0, 0)).bind("tol", QTime(0, 10));
    c.exec();
    // Two old day rows for user 5, on Tuesday with entry 08:01 and on Wednesday with entry 08:02.
    for (int i = 1; i <= 2; ++i) {
        TXQuery p(QStringLiteral("INSERT INTO PONTOS (CODIGO, COD_USUARIO, DATA, ENTRADA1) VALUES (:c, 5, :d, :e)"));
        p.bind("c", i).bind("d", Seg.addDays(i)).bind("e", QTime(8, i));
        p.exec();
    }

    AtualizaTabelasPonto();
    EXPECT_EQ(mensagens->last(), QString::fromUtf8("Atualização Concluída!"));
    const std::vector<TPontoConf> turnos = LeTurnosPontoConf();
    ASSERT_EQ(turnos.size(), 1u);
    const TPontoConf& t = turnos[0];
    EXPECT_EQ(t.TURNO, 1);
    // Index 1 is Monday, since index 0 is Sunday, as in turno().
    EXPECT_EQ(t.HORA[0][1], hm(7, 30));
    EXPECT_EQ(t.HORA[1][1], hm(11, 30));
    EXPECT_EQ(t.TOTAL[1], hm(8, 0));
    EXPECT_EQ(t.TOLERA_ACIMA, hm(0, 10));
    // Days with a total work: Monday, Tuesday, Saturday.
    EXPECT_EQ(t.Trabalha, (std::array<bool, 7>{false, true, true, false, false, false, true}));
    EXPECT_TRUE(t.FERIADOS);
    const std::vector<TPonto> d = dias(5);
    ASSERT_EQ(d.size(), 2u);
    // Old rows without a shift are assigned the copied shift 1.
    EXPECT_EQ(d[0].TURNO, 1);
    EXPECT_EQ(d[1].Slots[ENTRADA1], QTime(8, 2));

    // Twice in a row changes nothing.
    mensagens->clear();
    AtualizaTabelasPonto();
    EXPECT_TRUE(mensagens->shown().empty());
    EXPECT_EQ(LeTurnosPontoConf().size(), 1u);
    // New shifts number on from the copied one.
    TPontoConf novo = TPontoConf::Padrao();
    GravaTurnoPontoConf(novo);
    EXPECT_EQ(novo.TURNO, 2);
}

TEST_P(PontosBanco, HourlyAbsenceCheckAfterTheFirstScheduledExit)
{
    // Default shift 1 with a working user (5), a second punching user (6) and a program user (7),
    // all on that shift.
    turno(1);
    usuario(5, 2, 1);
    usuario(6, 4, 1);
    usuario(7, 3, 1);   // a program user, not punching
    SalvaPontoEvento(punch(0, 6, em(Seg, 8, 0)));
    // Too early for the check: no absence yet.
    VerificaFaltas(em(Seg, 11, 0));
    EXPECT_TRUE(dias(5).empty());
    // Past the first scheduled exit, user 5 gets an absence row with 00:00 in ENTRADA1 and SAIDA1
    // and the full 8 hours as debit.
    VerificaFaltas(em(Seg, 12, 30));
    std::vector<TPonto> d = dias(5);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].Slots[ENTRADA1], QTime(0, 0));
    EXPECT_EQ(d[0].Slots[SAIDA1], QTime(0, 0));
    EXPECT_FALSE(d[0].Slots[ENTRADA2].isValid());
    EXPECT_EQ(d[0].DEBITO, hm(8, 0));
    EXPECT_EQ(d[0].TURNO, 1);
    // User 6 already punched, so it keeps its one row and gets no absence.
    EXPECT_EQ(dias(6).size(), 1u);
    EXPECT_TRUE(dias(7).empty());
    // A later hourly check on the same day adds no second absence row.
    VerificaFaltas(em(Seg, 13, 30));
    EXPECT_EQ(dias(5).size(), 1u);
    // Sunday is off for the shift.
    VerificaFaltas(em(Seg.addDays(6), 15, 0));
    EXPECT_EQ(dias(5).size(), 1u);
    // A later punch fills the absence row's empty slots.
    SalvaPontoEvento(punch(0, 5, em(Seg, 13, 0)));
    d = dias(5);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].Slots[ENTRADA1], QTime(13, 0));
}

TEST_P(PontosBanco, RecalculationFillsMissingWorkingDaysOnce)
{
    turno(1);
    usuario(5, 2, 1);
    // Wednesday gets a full 8:00 to 17:00 day; Thursday is made a holiday; the weekend is off.
    const QDate quarta = Seg.addDays(2), quinta = Seg.addDays(3), domingo = Seg.addDays(6);
    SalvaPontoEvento(punch(0, 5, em(quarta, 8, 0)));
    SalvaPontoEvento(punch(1, 5, em(quarta, 17, 0)));
    // Thursday is a holiday of a shift with holidays off; an absence row on it goes away.
    feriado(quinta);
    // An absence row on the holiday, which the recalculation should drop.
    InsereFaltaPonto(1, 5, quinta);
    // Exits without a user go, whatever their day: the event log holds them.
    SalvaPontoEvento(punch(1, -1, em(quinta, 12, 0)));
    SalvaPontoEvento(punch(1, -1, em(quarta, 12, 0)));
    // A non-empty row of a shift whose holidays are working days stays.
    turno(2, false, false, 0, 0, false);
    // User 8 is on shift 2, which treats holidays as working days, so its row on the holiday must
    // survive.
    InsereFaltaPonto(2, 8, quinta);

    TRConfPontos f;
    f.Periodo = true;
    f.DataDe = Seg.toString("dd/MM/yyyy");
    f.DataAte = domingo.toString("dd/MM/yyyy");
    // The call fills in f.Usuario with the user it recalculates, as the next check shows.
    ASSERT_TRUE(RecalculaPontos(5, f, domingo));
    EXPECT_EQ(f.Usuario, 5);
    const std::vector<TPonto> d = dias(5);
    // Monday, Tuesday and Friday gain absence rows, Wednesday keeps its punches, and Thursday's
    // holiday absence is gone.
    EXPECT_EQ(datas(d), (QList<QDate>{Seg, Seg.addDays(1), quarta, Seg.addDays(4)}));
    // 17:00 − 8:00 = 9 h against the shift's 8 h, which leaves 1 h of credit.
    EXPECT_EQ(d[2].TOTAL_DIA, hm(9, 0));
    EXPECT_EQ(d[2].CREDITO, hm(1, 0));
    EXPECT_EQ(d[0].DEBITO, hm(8, 0));
    EXPECT_TRUE(dias(-1).empty());
    // Recalculating user 5 alone leaves user 8 untouched.
    EXPECT_EQ(dias(8).size(), 1u);

    ASSERT_TRUE(RecalculaPontos(-1, f, domingo));
    EXPECT_EQ(dias(5).size(), 4u);
    EXPECT_TRUE(dias(-1).empty());
    // For every user, shift 2 gets Monday to Friday including the holiday, and no new rows appear
    // for user 5.
    EXPECT_EQ(dias(8).size(), 5u) << "shift 2 works its holiday";
    EXPECT_TRUE(mensagens->shown().empty());
}

// Exits kept without a user (on shift 0, the default, whose holidays are
// working days) stay while no shift in the table has its holidays off; the
// recalculation of every user gives them no absence rows: -1 is nobody, and
// its made-up absences would count in every user's totals.
TEST_P(PontosBanco, RecalculationWritesNoAbsencesForExitsWithoutUser)
{
    SalvaPontoEvento(punch(1, -1, em(Seg, 12, 0)));
    ASSERT_EQ(dias(-1).size(), 1u);
    TRConfPontos f;
    f.SemanaAtual = true;
    ASSERT_TRUE(RecalculaPontos(-1, f, Seg.addDays(4)));
    // Only the stored exit remains; none of Tuesday to Friday gets an absence under -1.
    EXPECT_EQ(datas(dias(-1)), QList<QDate>{Seg});
    EXPECT_TRUE(mensagens->shown().empty());
}

// Every row after recalculating a period across a month's end: a day shift
// and a night shift over midnight, late and early punches, a worked day off,
// a holiday, a user with no row in the period, a row before the period, and
// the absence rows with their codes (one user after the other, in date order).
TEST_P(PontosBanco, RecalculatedPeriodRowByRow)
{
    turno(1, false, false, 5, 5);
    // Shift 2 is first stored with day hours and then rewritten below with night periods 22:00 to
    // 02:00 and 03:00 to 06:00, 7 hours in total.
    TPontoConf noite = turno(2, false, false, 5, 5);
    for (size_t d = 0; d < 7; ++d) {
        noite.HORA[0][d] = hm(22, 0);
        noite.HORA[1][d] = hm(2, 0);
        noite.HORA[2][d] = hm(3, 0);
        noite.HORA[3][d] = hm(6, 0);
        noite.TOTAL[d] = hm(7, 0);
    }
    // The conf already has TURNO 2, so this stores over it, and the reload brings in the night
    // hours.
    GravaTurnoPontoConf(noite);
    CarregaPontoConf();
    feriado(QDate(2026, 12, 1));
    // Writes a row straight to the table with only its punch slots set, leaving the totals to the
    // recalculation.
    const auto grava = [](qint32 usuario, int turno, const QDate& data, std::array<QTime, 4> horas) {
        TPonto p;
        p.COD_USUARIO = usuario;
        p.TURNO = turno;
        p.DATA = data;
        p.DIA_SEMANA = quint8(DiaSemanaPonto(data));
        std::copy(horas.begin(), horas.end(), p.Slots.begin());
        GravaPonto(p);
    };
    const QDate nov26(2026, 11, 26), nov27(2026, 11, 27), nov28(2026, 11, 28), nov30(2026, 11, 30),
        dez1(2026, 12, 1), dez2(2026, 12, 2);
    grava(5, 1, nov26, {QTime(9, 0), QTime(12, 0)});   // before the period: left as stored
    grava(5, 1, nov27, {QTime(8, 10), QTime(12, 0), QTime(14, 0), QTime(18, 0)});
    grava(5, 1, nov28, {QTime(9, 0), QTime(12, 0)});   // Saturday, a day off
    grava(5, 1, dez2, {QTime(7, 50), QTime(12, 0), QTime(14, 0), QTime(18, 30)});
    grava(6, 2, nov27, {QTime(22, 0), QTime(2, 0), QTime(3, 0), QTime(6, 0)});
    grava(6, 2, nov30, {QTime(22, 30), QTime(2, 0), QTime(3, 0), QTime(6, 0)});
    grava(6, 2, dez1, {QTime(22, 0), QTime(2, 0)});   // worked on the holiday
    grava(7, 1, QDate(2026, 11, 20), {QTime(8, 0), QTime(12, 0), QTime(14, 0), QTime(18, 0)});

    TRConfPontos f;
    f.Periodo = true;
    f.DataDe = "27/11/2026";
    f.DataAte = "02/12/2026";
    // Recalculates every user from 27 Nov to 2 Dec, with 2 Dec as today.
    ASSERT_TRUE(RecalculaPontos(-1, f, dez2));
    QStringList linhas;
    TXQuery q(QStringLiteral("SELECT * FROM PONTOS ORDER BY CODIGO"));
    for (q.open(); !q.eof(); q.next()) {
        const TPonto p = LePonto(q);
        QStringList c{QString::number(p.CODIGO), QString::number(p.COD_USUARIO), QString::number(p.TURNO),
                      p.DATA.toString(Qt::ISODate), QString::number(p.DIA_SEMANA)};
        for (const QTime& h : p.Slots)
            c << TextoHoraPonto(h);
        c << TextoSegundosPonto(p.TOTAL_DIA) << TextoSegundosPonto(p.CREDITO) << TextoSegundosPonto(p.DEBITO)
          << (p.ATRASADO ? "late" : "-") << (p.ADIANTADO ? "early" : "-");
        linhas << c.join(u' ');
    }
    EXPECT_EQ(linhas, (QStringList{
        "1 5 1 2026-11-26 5 09:00:00 12:00:00     00:00:00 00:00:00 00:00:00 - -",
        "2 5 1 2026-11-27 6 08:10:00 12:00:00 14:00:00 18:00:00   07:50:00 00:00:00 00:00:00 late -",
        "3 5 1 2026-11-28 7 09:00:00 12:00:00     03:00:00 03:00:00 00:00:00 - -",
        "4 5 1 2026-12-02 4 07:50:00 12:00:00 14:00:00 18:30:00   08:40:00 00:40:00 00:00:00 late early",
        "5 6 2 2026-11-27 6 22:00:00 02:00:00 03:00:00 06:00:00   07:00:00 00:00:00 00:00:00 - -",
        "6 6 2 2026-11-30 2 22:30:00 02:00:00 03:00:00 06:00:00   06:30:00 00:00:00 00:30:00 late -",
        "7 6 2 2026-12-01 3 22:00:00 02:00:00     04:00:00 04:00:00 00:00:00 - -",
        "8 7 1 2026-11-20 6 08:00:00 12:00:00 14:00:00 18:00:00   00:00:00 00:00:00 00:00:00 - -",
        "9 5 1 2026-11-30 2 00:00:00 00:00:00     00:00:00 00:00:00 08:00:00 - -",
        "10 6 2 2026-12-02 4 00:00:00 00:00:00     00:00:00 00:00:00 07:00:00 - -",
        "11 7 1 2026-11-27 6 00:00:00 00:00:00     00:00:00 00:00:00 08:00:00 - -",
        "12 7 1 2026-11-30 2 00:00:00 00:00:00     00:00:00 00:00:00 08:00:00 - -",
        "13 7 1 2026-12-02 4 00:00:00 00:00:00     00:00:00 00:00:00 08:00:00 - -",
    }));
    // The flags are written as the filter compares them.
    f.Usuario = -1;
    f.Atrasado = true;
    QList<qint32> atrasados;
    for (const TPonto& p : LePontosFiltro(f, dez2))
        atrasados << p.CODIGO;
    // The late rows come back in date order (27 Nov, 30 Nov, 2 Dec), not in code order.
    EXPECT_EQ(atrasados, (QList<qint32>{2, 6, 4}));
}

TEST_P(PontosBanco, RecalculationStartsEachUserAtItsOwnFirstRowAndUsesItsShift)
{
    turno(1);
    TPontoConf meio = TPontoConf::Padrao();
    // A second shift with 4 hours every day; it becomes shift 2, used by user 6.
    meio.TOTAL.fill(hm(4, 0));
    GravaTurnoPontoConf(meio);
    CarregaPontoConf();
    usuario(5, 2, 1);
    usuario(6, 2, 2);
    const QDate hoje = Seg.addDays(4);   // Friday
    // User 5's only punch is on the previous Monday.
    SalvaPontoEvento(punch(0, 5, em(Seg.addDays(-7), 8, 0)));
    SalvaPontoEvento(punch(0, 6, em(Seg.addDays(2), 8, 0)));
    SalvaPontoEvento(punch(1, 6, em(Seg.addDays(2), 13, 0)));

    TRConfPontos f;
    f.Periodo = true;   // no start typed: each user from its first row
    ASSERT_TRUE(RecalculaPontos(-1, f, hoje));
    // The missing start is reported, and the recalculation still runs.
    EXPECT_EQ(mensagens->last(), "Espeficique uma data inicio!");
    // From the previous Monday to this Friday there are 10 weekdays.
    EXPECT_EQ(dias(5).size(), 10u) << "two working weeks from the first row";
    const std::vector<TPonto> d = dias(6);
    EXPECT_EQ(datas(d), (QList<QDate>{Seg.addDays(2), Seg.addDays(3), hoje}));
    // 13:00 − 8:00 = 5 h against shift 2's 4 h, which leaves 1 h of credit.
    EXPECT_EQ(d[0].TOTAL_DIA, hm(5, 0));
    EXPECT_EQ(d[0].CREDITO, hm(1, 0)) << "against its own 4-hour shift";
    EXPECT_EQ(d[1].DEBITO, hm(4, 0));
}

TEST_P(PontosBanco, RecalculationUnderTheLateFilterWritesNoSecondRow)
{
    turno(1);
    usuario(5, 2, 1);
    SalvaPontoEvento(punch(0, 5, em(Seg, 9, 0)));                // late
    SalvaPontoEvento(punch(0, 5, em(Seg.addDays(1), 8, 0)));     // on time
    TRConfPontos f;
    f.SemanaAtual = true;
    f.Atrasado = true;
    ASSERT_TRUE(RecalculaPontos(5, f, Seg.addDays(2)));
    // Tuesday is on time and thus outside the filter, yet it is not written again; only Wednesday,
    // today, gains an absence.
    EXPECT_EQ(datas(dias(5)), (QList<QDate>{Seg, Seg.addDays(1), Seg.addDays(2)}));
}

TEST_P(PontosBanco, FilterSelectsByDateNotByText)
{
    usuario(5, 2, 0);
    const QDate hoje(2026, 12, 11);
    for (const QDate& d : {QDate(2025, 12, 15), QDate(2026, 11, 30), QDate(2026, 12, 1), QDate(2026, 12, 7),
                           QDate(2026, 12, 11), QDate(2026, 12, 31)})
        SalvaPontoEvento(punch(0, 5, em(d, 9, 0)));
    // A second entry on 1 Dec goes into the same row and makes it both early and late.
    SalvaPontoEvento(punch(0, 5, em(QDate(2026, 12, 1), 7, 0)));   // early and late both
    SalvaPontoEvento(punch(0, 6, em(hoje, 9, 0)));
    const auto linhas = [&](const TRConfPontos& f) { return datas(LePontosFiltro(f, hoje)); };
    TRConfPontos f;
    f.Usuario = 5;
    f.MesAtual = true;
    // Only this month's rows, with the 31st included though it lies after today.
    EXPECT_EQ(linhas(f), (QList<QDate>{QDate(2026, 12, 1), QDate(2026, 12, 7), hoje, QDate(2026, 12, 31)}));
    f = {};
    f.Usuario = 5;
    f.SemanaAtual = true;
    EXPECT_EQ(linhas(f), (QList<QDate>{QDate(2026, 12, 7), hoje}));
    f = {};
    f.Usuario = -1;
    f.DiaAtual = true;
    // DiaAtual with -1 counts both users' rows on the 11th.
    EXPECT_EQ(linhas(f).size(), 2);
    f = {};
    f.Usuario = 5;
    f.Periodo = true;
    f.DataDe = "32/13/2026";   // not a date: no lower bound
    f.DataAte = "07/12/2026";
    // An invalid start date leaves the upper bound alone to apply.
    EXPECT_EQ(linhas(f), (QList<QDate>{QDate(2025, 12, 15), QDate(2026, 11, 30), QDate(2026, 12, 1), QDate(2026, 12, 7)}));
    f.DataDe = "1/12/2026";
    f.DataAte = "'; DROP TABLE PONTOS; --";
    // An upper bound that is not a date is dropped, leaving 1 Dec on, which is 4 rows.
    EXPECT_EQ(linhas(f).size(), 4);
    f.DataDe = f.DataAte = QString();
    // With no dates at all, all 6 of user 5's rows are returned.
    EXPECT_EQ(linhas(f).size(), 6);
    f.Atrasado = true;
    f.Adiantado = true;
    // Both flags together select only the 1 Dec row.
    EXPECT_EQ(linhas(f), (QList<QDate>{QDate(2026, 12, 1)}));
}

TEST_P(PontosBanco, TotalsOfTheFilteredDays)
{
    usuario(5, 2, 0);
    for (int i = 0; i < 5; ++i) {
        SalvaPontoEvento(punch(0, 5, em(Seg.addDays(i), 8, 0)));
        SalvaPontoEvento(punch(1, 5, em(Seg.addDays(i), i == 0 ? 17 : 16, 0)));
    }
    TRConfPontos f;
    f.Usuario = 5;
    f.SemanaAtual = true;
    const QDate hoje = Seg.addDays(4);
    // Monday has 9 h and the other four days 8 h each, so the total is 41 h, shown with a decimal
    // comma.
    EXPECT_EQ(TotalHorasPonto("TOTAL_DIA", f, hoje), "41,00");
    QString total = "x", debito = "x", credito = "x";
    CalculaTotaisPonto(f, hoje, total, debito, credito);
    EXPECT_EQ(total, "41,00");
    EXPECT_EQ(credito, "1,00");
    EXPECT_EQ(debito, "0,00");
    // A column name outside the accepted ones throws rather than reaching the SQL.
    EXPECT_THROW(TotalHorasPonto("NOME) FROM USUARIOS --", f, hoje), VekError);

    f.Usuario = 9;
    // A user with no rows gets an empty total, and CalculaTotaisPonto leaves its outputs as they
    // were.
    EXPECT_EQ(TotalHorasPonto("TOTAL_DIA", f, hoje), QString());
    total = "antes";
    CalculaTotaisPonto(f, hoje, total, debito, credito);
    EXPECT_EQ(total, "antes");
}

TEST_P(PontosBanco, AShiftInUseByAPunchingUserCannotBeDeleted)
{
    turno(1);
    turno(2);
    usuario(5, 2, 1);
    usuario(7, 3, 2);
    try {
        // Shift 1 is used by user 5 (type 2), so deleting it must throw.
        ApagaTurnoPontoConf(1);
        ADD_FAILURE() << "deleted";
    } catch (const VekError& e) {
        EXPECT_EQ(e.message(), MsgTurnoEmUso);
    }
    // Shift 2 is used only by user 7 (type 3), so it can be deleted.
    ApagaTurnoPontoConf(2);
    const std::vector<TPontoConf> t = LeTurnosPontoConf();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].TURNO, 1);
}

TEST_P(PontosBanco, DeletingADayNeedsTheSettingsRight)
{
    usuario(5, 1, 0);   // a logon user exists and nobody is logged on
    SalvaPontoEvento(punch(0, 5, em(Seg, 8, 0)));
    const qint32 codigo = dias(5).at(0).CODIGO;
    // With nobody logged on, the delete throws and the row stays.
    EXPECT_THROW(ApagaPonto(codigo), VekError);
    EXPECT_EQ(dias(5).size(), 1u);
    UsuarioAtual = ListaUsuarios->LocalizaCodigo(5);
    UsuarioAtual->Categoria = 1;
    // Category 1, once its permissions are applied, lets the same delete go through.
    DefinePermissoes(UsuarioAtual);
    ApagaPonto(codigo);
    EXPECT_TRUE(dias(5).empty());
}

// Runs every test of this fixture once per database engine.
VEK_NOS_DOIS_MOTORES(PontosBanco);

} // namespace
