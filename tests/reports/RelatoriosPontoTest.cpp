// The time sheets rendered to PDF from a seeded PONTOS table, on both engines:
// the groups of every user with their own totals, the late filter, the one-user
// sheet with its netted totals, a user who is gone, and a sheet over pages.
#include "ChamadasTeste.h"
#include "PontoTeste.h"
#include "records/events/Evento.h"
#include "records/timeclock/FiltroPontos.h"
#include "records/timeclock/Pontos.h"
#include "reports/ExportaRelatorio.h"
#include "reports/RelatoriosPonto.h"

#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Wednesday 9 December 2026: the seeded rows sit at offsets from it (Monday -2, Tuesday -1,
// Thursday +1), and it and the print time are fixed so that no dated text depends on the clock.
const QDate Quarta(2026, 12, 9);
const QDateTime Impressao(Quarta, QTime(17, 45));

QTime h(const char* t)
{
    return QTime::fromString(QLatin1String(t), QStringLiteral("HH:mm"));
}

// Whole seconds since midnight of an "HH:mm" text, the unit of the row's totals: "02:00" gives
// 7200000 ms, so 7200.
int segundos(const char* t)
{
    return h(t).msecsSinceStartOfDay() / 1000;
}

// The text from the first occurrence of De up to Ate (or the end).
QString trecho(const QString& t, const QString& De, const QString& Ate = {})
{
    // Ate is looked for only after the end of De, so the slice runs from De's header up to the
    // next header. If Ate is not found, mid with -1 gives the rest of the text. If De is not
    // found, the empty result is what the tests assert against.
    const qsizetype i = t.indexOf(De);
    if (i < 0)
        return {};
    const qsizetype j = Ate.isEmpty() ? -1 : t.indexOf(Ate, i + De.size());
    return t.mid(i, j < 0 ? -1 : j - i);
}

// Filter for the current week; the default -1 is what the report of every user is called with.
TRConfPontos semana(qint32 usuario = -1)
{
    TRConfPontos f;
    f.SemanaAtual = true;
    f.Usuario = usuario;
    return f;
}


} // namespace

class RelatoriosPonto : public PontoBanco {
protected:
    void SetUp() override
    {
        PontoBanco::SetUp();
        // Nothing is seeded when the base fixture skipped this engine or failed, so no test writes
        // into a table that is not there.
        if (IsSkipped() || HasFatalFailure())
            return;
        turno(1);
        usuario(5, 2, 1, QStringLiteral("ANA"));
        usuario(6, 4, 1, QStringLiteral("BETO"));
        // Monday: two hours over; Tuesday: half an hour short and late.
        dia(5, Quarta.addDays(-2), {"08:00", "12:00", "14:00", "20:00"}, "10:00", "02:00", "00:00");
        // ANA's week: Monday 10:00 with 02:00 credit, Tuesday 07:30 with 00:30 debit and marked
        // late; the tests net these totals.
        dia(5, Quarta.addDays(-1), {"08:30", "12:00", "14:00", "18:00"}, "07:30", "00:00", "00:30", true);
        dia(6, Quarta, {"08:00", "12:00", "14:00", "18:00"}, "08:00", "00:00", "00:00");
        // A user deleted since: his rows stay.
        dia(9, Quarta.addDays(1), {"10:00", "12:00"}, "02:00", "00:00", "06:00", true);
        // Outside the week.
        dia(5, Quarta.addDays(-10), {"08:00", "12:00"}, "04:00", "00:00", "04:00");
    }

    // Writes one PONTOS row with its totals given, not computed from punches. Times fill Slots
    // from the first slot in the order given, and the weekday is derived from the date so the
    // printed day name matches it.
    static void dia(qint32 usuario, const QDate& data, std::initializer_list<const char*> horas, const char* total,
                    const char* credito, const char* debito, bool atrasado = false)
    {
        TPonto p;
        p.COD_USUARIO = usuario;
        p.TURNO = 1;
        p.DATA = data;
        p.DIA_SEMANA = quint8(DiaSemanaPonto(data));
        int s = 0;
        for (const char* t : horas)
            p.Slots[size_t(s++)] = h(t);
        p.TOTAL_DIA = segundos(total);
        p.CREDITO = segundos(credito);
        p.DEBITO = segundos(debito);
        p.ATRASADO = atrasado;
        GravaPonto(p);
    }

    // Each call writes the same file, so a later report overwrites the earlier one. The page count
    // that export returns must equal the pages found in the file before the text is extracted.
    QString pdf(const TRelatorio& r, int* paginas = nullptr)
    {
        const QString arquivo = dir.filePath(QStringLiteral("pontos.pdf"));
        const int n = ExportaRelatorio(r, TFormatoExportacao::Pdf, arquivo, Impressao);
        EXPECT_EQ(PaginasPdf(arquivo), n);
        if (paginas)
            *paginas = n;
        return TextoPdfSimples(arquivo);
    }

    // A fresh directory for each test, removed with the fixture.
    QTemporaryDir dir;
};
// Instantiates the TEST_P cases of this fixture, as the other report fixtures are.
VEK_NOS_DOIS_MOTORES(RelatoriosPonto);

TEST_P(RelatoriosPonto, TodosOsUsuariosAgrupadosCadaUmComSeusTotais)
{
    int paginas = 0;
    // Three groups (ANA, BETO and the missing user 9) still fit on one page.
    const QString t = pdf(RelPontosUsuarios(semana(), Quarta), &paginas);
    EXPECT_EQ(paginas, 1);
    EXPECT_TRUE(t.contains("Relatório de Pontos"));
    EXPECT_TRUE(t.contains("Data Semana Entrada1 Saída1 Entrada2 Saída2 Extra1 Extra2 Adiantado Atrasado Credito "
                           "Debito Total"))
        << t.toStdString();

    // Each slice ends at the next group's header, so its checks see only that user's rows and
    // totals. User 9 has no USUARIOS row, so its header uses the code in place of the name.
    const QString ana = trecho(t, "Nome: ANA Código: 5", "Nome: BETO");
    const QString beto = trecho(t, "Nome: BETO Código: 6", "Nome: 9");
    const QString apagado = trecho(t, "Nome: 9 Código: 9");
    ASSERT_FALSE(ana.isEmpty()) << t.toStdString();
    ASSERT_FALSE(beto.isEmpty()) << t.toStdString();
    ASSERT_FALSE(apagado.isEmpty()) << "a user who is gone prints the code";

    EXPECT_TRUE(ana.contains("07/12/2026 Segunda 08:00:00 12:00:00 14:00:00 20:00:00 Não Não 02:00:00 00:00:00 "
                             "10:00:00"))
        << ana.toStdString();
    EXPECT_TRUE(ana.contains("08/12/2026 Terça 08:30:00 12:00:00 14:00:00 18:00:00 Não Sim 00:00:00 00:30:00 "
                             "07:30:00"));
    EXPECT_FALSE(t.contains("27/11/2026")) << "the day outside the week";
    EXPECT_TRUE(ana.contains("Total dias: 2 dias"));
    EXPECT_TRUE(ana.contains("Periodo: 07/12/2026 à 08/12/2026"));
    // Netting ANA's credit and debit: 02:00 - 00:30 = 01:30 of credit, printed 1,50, with debit
    // 0,00. Service is 10:00 + 07:30 = 17:30, printed 17,50.
    EXPECT_TRUE(ana.contains("Total creditos: 1,50 horas"));
    EXPECT_TRUE(ana.contains("Total debitos: 0,00 horas"));
    EXPECT_TRUE(ana.contains("Total serviço: 17,50 horas"));
    EXPECT_TRUE(ana.contains("Data: 09/12/2026"));
    EXPECT_TRUE(ana.contains("Confirmo as informações acima."));
    EXPECT_TRUE(ana.contains("___________________________________"));
    EXPECT_TRUE(ana.contains("Assinatura"));
    // User 9's lone Thursday row carries 06:00 of debit, printed 6,00.
    EXPECT_TRUE(apagado.contains("Total debitos: 6,00 horas"));

    // Each group holds what the time clock's totals give for that user alone.
    for (const auto& [codigo, grupo] : {std::pair{5, ana}, std::pair{6, beto}, std::pair{9, apagado}}) {
        SCOPED_TRACE(codigo);
        QString total, debito, credito;
        // Each group's total, debit and credit must equal the strings from CalculaTotaisPonto on
        // the same week narrowed to that code.
        CalculaTotaisPonto(semana(codigo), Quarta, total, debito, credito);
        EXPECT_TRUE(grupo.contains("Total creditos: " + credito + " horas"));
        EXPECT_TRUE(grupo.contains("Total debitos: " + debito + " horas"));
        EXPECT_TRUE(grupo.contains("Total serviço: " + total + " horas"));
    }
}

TEST_P(RelatoriosPonto, SomenteAtrasadosListaOsDiasAtrasadosComOsTotaisDelesPorUsuario)
{
    TRConfPontos f = semana();
    // Keeps only the rows flagged late: ANA's Tuesday and user 9's Thursday.
    f.Atrasado = true;
    const QString t = pdf(RelPontosUsuarios(f, Quarta));
    EXPECT_FALSE(t.contains("BETO")) << "no late day, no group";
    EXPECT_FALSE(t.contains("07/12/2026"));
    // With BETO dropped, ANA's group is followed directly by user 9's header.
    const QString ana = trecho(t, "Nome: ANA Código: 5", "Nome: 9");
    EXPECT_TRUE(ana.contains("08/12/2026 Terça"));
    EXPECT_TRUE(ana.contains("Total dias: 1 dias"));
    // The late Tuesday alone against its eight scheduled hours.
    EXPECT_TRUE(ana.contains("Total debitos: 0,50 horas")) << ana.toStdString();
    EXPECT_TRUE(ana.contains("Total creditos: 0,00 horas"));
    EXPECT_TRUE(t.contains("Nome: 9 Código: 9"));
}

TEST_P(RelatoriosPonto, FolhaDeUmUsuario)
{
    struct Caso {
        const char* nome;
        TRConfPontos filtro;
        QStringList textos;
        QStringList ausentes;
    };
    // BETO's only row is not late, so this filter leaves his sheet with no days.
    TRConfPontos atrasadosBeto = semana(6);
    atrasadosBeto.Atrasado = true;
    const Caso casos[] = {
        {"credit of Monday netted with the debit of Tuesday",
         semana(5),
         {"Código: 5 Nome: ANA", "Adiant. Atrasad. Credito Debito Total", "07/12/2026 Segunda", "08/12/2026 Terça",
          "Total dias: 2 dias", "Periodo: 07/12/2026 à 08/12/2026", "Total creditos: 1,50 horas",
          "Total debitos: 0,00 horas", "Total serviço: 17,50 horas", "Data: 09/12/2026",
          "Confirmo as informações acima.", "Assinatura"},
         {"BETO", "Nome: 9"}},
        {"a user who is gone", semana(9), {"Código: 9 Nome: 9", "10/12/2026 Quinta 10:00:00 12:00:00"}, {"ANA"}},
        {"no day in the filter: still named and signed",
         atrasadosBeto,
         {"Código: 6 Nome: BETO", "Total dias: 0 dias", "Total serviço: 0,00 horas", "Assinatura"},
         {"09/12/2026 Quarta"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        int paginas = 0;
        // RelPontosUsuario is the one-user sheet; its header puts the code before the name, the
        // reverse of the grouped report.
        const QString t = pdf(RelPontosUsuario(c.filtro, Quarta), &paginas);
        EXPECT_EQ(paginas, 1);
        for (const QString& s : c.textos)
            EXPECT_TRUE(t.contains(s)) << s.toStdString() << "\n" << t.toStdString();
        for (const QString& s : c.ausentes)
            EXPECT_FALSE(t.contains(s)) << s.toStdString();
    }
}

// Tolerances of 00:10 and 00:05 make a margin of 00:30: five punched days of
// 08:20 hold neither credit nor debit, so the sheet the worker signs says
// 0,00 for both, while the report of every user weighs the week against the
// schedule (41:40 against 40:00).
TEST_P(RelatoriosPonto, FolhaDeUmUsuarioSomaOCreditoEODebitoDosDias)
{
    // The shift that CARLA is put on, with the two tolerances described above.
    turno(2, false, false, 10, 5);
    usuario(7, 2, 2, QStringLiteral("CARLA"));
    const QDate segunda(2026, 11, 30);
    for (int i = 0; i < 5; ++i)
        for (const auto& [tipo, hora] : {std::pair{0, "08:00"}, {1, "12:00"}, {0, "14:00"}, {1, "18:20"}})
            SalvaPontoEvento(punch(quint8(tipo), 7, QDateTime(segunda.addDays(i), h(hora))));
    TRConfPontos f;
    f.Periodo = true;
    f.DataDe = QStringLiteral("30/11/2026");
    f.DataAte = QStringLiteral("04/12/2026");
    f.Usuario = 7;
    const QString folha = pdf(RelPontosUsuario(f, Quarta));
    // Each day row ends with the credit, debit and total columns; it must read 0, 0 and 08:20 on
    // all five days.
    EXPECT_EQ(folha.count(QStringLiteral("00:00:00 00:00:00 08:20:00")), 5) << folha.toStdString();
    // 41:40 is 41 + 40/60 = 41,67 hours.
    for (const char* texto : {"Total dias: 5 dias", "Total creditos: 0,00 horas", "Total debitos: 0,00 horas",
                              "Total serviço: 41,67 horas"})
        EXPECT_TRUE(folha.contains(QString::fromUtf8(texto))) << texto << "\n" << folha.toStdString();

    const QString carla = trecho(pdf(RelPontosUsuarios(f, Quarta)), QStringLiteral("Nome: CARLA"));
    ASSERT_FALSE(carla.isEmpty());
    // The report of every user counts the 01:40 over 40:00 as credit: 1 + 40/60 = 1,67.
    EXPECT_TRUE(carla.contains("Total creditos: 1,67 horas")) << carla.toStdString();
    EXPECT_TRUE(carla.contains("Total debitos: 0,00 horas"));
    EXPECT_TRUE(carla.contains("Total serviço: 41,67 horas"));
}

TEST_P(RelatoriosPonto, FolhaLongaSegueEmPaginasComOsTotaisNoFim)
{
    // Day offsets 0 to 99 from 1 August end on 8 November, the filter's last day.
    const QDate inicio(2026, 8, 1);
    for (int i = 0; i < 100; ++i)
        dia(6, inicio.addDays(i), {"08:00", "12:00"}, "04:00", "00:00", "04:00");
    TRConfPontos f;
    f.Periodo = true;
    f.DataDe = QStringLiteral("01/08/2026");
    f.DataAte = QStringLiteral("08/11/2026");
    f.Usuario = 6;
    int paginas = 0;
    const QString t = pdf(RelPontosUsuario(f, Quarta), &paginas);
    EXPECT_GE(paginas, 2);
    // The footer of the last page carries the final page number.
    EXPECT_TRUE(t.contains(QStringLiteral("Pagina - %1").arg(paginas)));
    EXPECT_EQ(t.count("Código: 6 Nome: BETO"), 1) << "the user heads the sheet once";
    // Exactly 100 such rows: a page break neither repeats nor drops a day.
    EXPECT_EQ(t.count(QRegularExpression(QStringLiteral("\\d\\d/\\d\\d/2026 \\S+ 08:00:00 12:00:00"))), 100);
    EXPECT_TRUE(t.contains("Total dias: 100 dias"));
    EXPECT_TRUE(t.contains("Periodo: 01/08/2026 à 08/11/2026"));
    // The totals close the last page.
    EXPECT_GT(t.indexOf("Total dias: 100 dias"), t.indexOf(QStringLiteral("Pagina - %1").arg(paginas - 1)));
}
