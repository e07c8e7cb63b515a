/*
 * Call records go from raw counts and sums to labelled chart points, then through database queries
 * to chart reports. The point builders are tested alone first, with names from nomesGrafico. The
 * fixture then writes six calls for both database engines, and the Grafico* functions query them.
 * Last, each Rel* report is exported to a one-page letter PDF and read back as text.
 */
#include "BancoTeste.h"
#include "ChamadasTeste.h"
#include "reports/ExportaRelatorio.h"
#include "reports/GraficosChamadas.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

namespace {

// Only extension 5 has a description, and any extension below 744 shows 200 plus its number, so 6
// reads "206". Every expected label in this file rests on these two rules.
TNomesRelatorio nomesGrafico(TModoNomes modo = TModoNomes::Marcado)
{
    TNomesRelatorio n;
    n.Modo = modo;
    n.DescricaoRamal = [](quint16 i) { return i == 5 ? QStringLiteral("Recepção") : QString(); };
    n.RamalFlexivel = [](quint16 i) { return i < 744 ? QString::number(200 + i) : QString(); };
    return n;
}

QStringList rotulos(const QList<TPontoGrafico>& p)
{
    QStringList r;
    for (const TPontoGrafico& x : p)
        r << x.Rotulo;
    return r;
}

QList<double> valores(const QList<TPontoGrafico>& p)
{
    QList<double> r;
    for (const TPontoGrafico& x : p)
        r << x.Valor;
    return r;
}

// The condition is true for every row, so the queries see all six calls written in SetUp.
TSqlRelChamadas todasAsChamadas()
{
    TSqlRelChamadas s;
    s.Condicao = QStringLiteral(" (1 = 1)");
    return s;
}

} // namespace

TEST(PontosGraficosChamadas, RotuloDoRamalSegueMostrarNomes)
{
    // Marked mode shows the description where there is one and the number otherwise; unmarked mode
    // shows the number even where a description exists.
    EXPECT_EQ(RegrasRelChamadas::NomeRamal(nomesGrafico(), 5), QStringLiteral("Recepção"));
    EXPECT_EQ(RegrasRelChamadas::NomeRamal(nomesGrafico(), 6), QStringLiteral("206"));
    EXPECT_EQ(RegrasRelChamadas::NomeRamal(nomesGrafico(TModoNomes::Desmarcado), 5), QStringLiteral("205"));
    // Never opened: names.
    EXPECT_EQ(RegrasRelChamadas::NomeRamal(nomesGrafico(TModoNomes::SemDialogo), 5), QStringLiteral("Recepção"));
}

TEST(PontosGraficosChamadas, TiposSoOsMarcadosMesmoComZero)
{
    // The first list chooses which of the five types appear, the second holds their counts. The
    // third type stays with a count of 0, while the second and fifth go despite 9 and 7.
    const auto p = PontosTiposChamadas({true, false, true, true, false}, {4, 9, 0, 2, 7});
    EXPECT_EQ(rotulos(p), (QStringList{"Internas", "Recebidas", "Não Atendidas"}));
    EXPECT_EQ(valores(p), (QList<double>{4, 0, 2}));
    EXPECT_TRUE(PontosTiposChamadas({}, {1, 1, 1, 1, 1}).isEmpty());
}

TEST(PontosGraficosChamadas, TrafegoRotulaAsHorasPares)
{
    // Only hour 23 has calls, and only even hours carry a label, so slot 23 keeps its value with
    // an empty label.
    std::array<qint64, 24> c{};
    c[23] = 3;
    const auto p = PontosTrafego(c);
    ASSERT_EQ(p.size(), 24);
    EXPECT_EQ(p[0].Rotulo, QStringLiteral("00:00"));
    EXPECT_EQ(p[1].Rotulo, QString());
    EXPECT_EQ(p[22].Rotulo, QStringLiteral("22:00"));
    EXPECT_EQ(p[23].Rotulo, QString());
    EXPECT_EQ(p[23].Valor, 3);
}

TEST(PontosGraficosChamadas, DezesseisRamaisEOutrosComOQueSobra)
{
    struct Caso {
        const char* nome;
        int ramais;          // extensions with calls, 2 calls each but the last with `ultimo`
        qint64 ultimo;
        int fatias;
        double outros;       // -1: no "Outros" slice
    };
    // Traced: 17 extensions, the last with 2, give 16 slices plus an "Outros" of 2. With a last of
    // 1 the leftover is dropped. With no calls there is still one "Outros" of 0.
    const Caso casos[] = {
        {"nenhuma chamada", 0, 0, 1, 0},
        {"dezesseis cabem", 16, 2, 16, -1},
        {"dezessete: duas sobram", 17, 2, 17, 2},
        {"dezessete: uma só sobra e some", 17, 1, 16, -1},
    };
    for (const Caso& c : casos) {
        QList<TSomaRamal> linhas;
        qint64 total = 0;
        for (int i = 0; i < c.ramais; ++i) {
            // Every extension but the last has 3 calls, and the last has `ultimo`. The leftover
            // beyond sixteen slices is therefore the last extension's count.
            const qint64 n = i == c.ramais - 1 ? c.ultimo : 3;
            linhas << TSomaRamal{quint16(i), n};
            total += n;
        }
        const auto p = PontosChamadasRamal(linhas, total, nomesGrafico());
        EXPECT_EQ(p.size(), c.fatias) << c.nome;
        // An "Outros" slice is recognised only as the last point with that label.
        const bool temOutros = !p.isEmpty() && p.last().Rotulo == QStringLiteral("Outros");
        EXPECT_EQ(temOutros, c.outros >= 0) << c.nome;
        if (temOutros)
            EXPECT_EQ(p.last().Valor, c.outros) << c.nome;
    }
    // The legend puts the count before the label.
    EXPECT_EQ(PontosChamadasRamal({{5, 1234}}, 1234, nomesGrafico())[0].Legenda, QStringLiteral("1.234 - Recepção"));
}

TEST(PontosGraficosChamadas, CustoPorRamalComSomasExatas)
{
    using RegrasRelChamadas::FracoesPorReal;
    QList<TSomaRamal> linhas;
    for (int i = 0; i < 16; ++i)
        linhas << TSomaRamal{quint16(i), 10 * FracoesPorReal};
    // R$ 1,00 left over is not enough for "Outros"; R$ 1,0001 is.
    EXPECT_EQ(PontosCustoRamal(linhas, 160 * FracoesPorReal + FracoesPorReal, nomesGrafico()).size(), 16);
    // Sixteen extensions of 10 reais plus 1 real left give 16 slices; one fraction more gives
    // "Outros". The expected 1.0001 shows one fraction is a ten-thousandth of a real.
    const auto p = PontosCustoRamal(linhas, 160 * FracoesPorReal + FracoesPorReal + 1, nomesGrafico());
    ASSERT_EQ(p.size(), 17);
    EXPECT_EQ(p.last().Rotulo, QStringLiteral("Outros"));
    EXPECT_DOUBLE_EQ(p.last().Valor, 1.0001);
    // A cost of nothing ends the slices with an empty "Outros".
    const auto z = PontosCustoRamal({{5, 12345678900}, {6, 0}, {7, 0}}, 12345678900, nomesGrafico());
    // Zero-cost extensions get no slice and the list ends with "Outros". 12345678900 fractions
    // become 1234567.89 reais.
    EXPECT_EQ(rotulos(z), (QStringList{"Recepção", "Outros"}));
    EXPECT_DOUBLE_EQ(z[0].Valor, 1234567.89);
    EXPECT_EQ(z[0].Legenda.simplified(), QString::fromUtf8("R$ 1.234.567,89 - Recepção").simplified());
}

TEST(PontosGraficosChamadas, DuracaoSoAcimaDeTresSegundosESeisDecimos)
{
    // Durations are in milliseconds: 3000 (3 s) is dropped, 4000 is about 0.0011 h, and 5400000 is
    // 1.5 h. The cut lies between 3 and 4 seconds.
    const auto p = PontosDuracaoRamal({{5, 3000}, {6, 4000}, {7, 5400000}}, nomesGrafico());
    EXPECT_EQ(rotulos(p), (QStringList{"206", "207"}));
    EXPECT_NEAR(p[0].Valor, 0.0011, 0.0001);
    EXPECT_DOUBLE_EQ(p[1].Valor, 1.5);
}

class GraficosChamadas : public BancoParam {
protected:
    void SetUp() override
    {
        BancoParam::SetUp();
        // Returning here keeps GravaChamadas from running when the base fixture skipped or failed.
        if (IsSkipped() || HasFatalFailure())
            return;
        const QDate d(2024, 12, 10);
        // The call times hit bucket edges: 00:00 exactly, 22:59:59 and 23:30. Call 5 is internal,
        // from 7 to 8.
        GravaChamadas({
            // codigo tipo cat tronco ramal ramalA numero ddd senha data hora duracao tarifa custo
            {1, 1, 0, 0, 5, 65535, "33335555", 0, 255, d, QTime(9, 0), 1800, 3, 12.34},
            {2, 1, 1, 0, 5, 65535, "33335556", 0, 255, d, QTime(9, 30), 1800, 3, 0.015},
            {3, 1, 1, 0, 6, 65535, "33335557", 0, 255, d, QTime(23, 30), 4, 3, 1234.5},
            {4, 2, 0, 0, 6, 65535, "33335558", 0, 255, d, QTime(0, 0), 3, -1, 0},
            {5, 0, 0, 255, 7, 8, "208", 0, 255, d, QTime(22, 59, 59), 3, -1, 0},
            {6, 3, 0, 0, 7, 65535, "33335559", 0, 255, d, QTime(10, 0), 0, -1, 0},
        });
    }
};
VEK_NOS_DOIS_MOTORES(GraficosChamadas);

TEST_P(GraficosChamadas, ContagensDasConsultas)
{
    const TGrafico tipos = GraficoTiposChamadas(todasAsChamadas(), {true, true, true, true, false});
    // Position i counts calls of type i: one of type 0, three of type 1, one each of types 2 and
    // 3.
    EXPECT_EQ(valores(tipos.Pontos), (QList<double>{1, 3, 1, 1}));

    const TGrafico trafego = GraficoTrafego(todasAsChamadas());
    ASSERT_EQ(trafego.Pontos.size(), 24);
    EXPECT_EQ(trafego.Tipo, TGrafico::Area);
    EXPECT_EQ(trafego.Pontos[0].Valor, 1);    // 00:00 itself
    EXPECT_EQ(trafego.Pontos[9].Valor, 2);
    EXPECT_EQ(trafego.Pontos[22].Valor, 1);   // 22:59:59
    EXPECT_EQ(trafego.Pontos[23].Valor, 1);   // 23:30, the slot without a label

    const TGrafico chamadas = GraficoChamadasRamal(todasAsChamadas(), nomesGrafico());
    // Calls count by RAMAL only. The internal call's other end, 8, gets no slice.
    EXPECT_EQ(rotulos(chamadas.Pontos), (QStringList{"Recepção", "206", "207"}));
    EXPECT_EQ(valores(chamadas.Pontos), (QList<double>{2, 2, 2}));

    // Extension 5: 30 + 30 minutes; 6: 4 + 3 s; 7: 3 s, no slice.
    const TGrafico duracao = GraficoDuracaoRamal(todasAsChamadas(), nomesGrafico());
    // Extension 7's 3 s and 0 s fall under the cut shown above.
    EXPECT_EQ(rotulos(duracao.Pontos), (QStringList{"Recepção", "206"}));
    EXPECT_DOUBLE_EQ(duracao.Pontos[0].Valor, 1.0);
    EXPECT_NEAR(duracao.Pontos[1].Valor, 7000.0 / 3600000.0, 1e-9);

    // Nothing selected: one empty "Outros".
    TSqlRelChamadas nada;
    // Extension 99 has no calls, yet both charts still return one "Outros" slice.
    nada.Condicao = QStringLiteral(" RAMAL = :rc_ramal");
    nada.Valores.insert(QStringLiteral(":rc_ramal"), 99);
    EXPECT_EQ(rotulos(GraficoChamadasRamal(nada, nomesGrafico()).Pontos), QStringList{"Outros"});
    EXPECT_EQ(rotulos(GraficoCustoRamal(nada, nomesGrafico()).Pontos), QStringList{"Outros"});
}

TEST_P(GraficosChamadas, CustosSomadosExatos)
{
    // Outgoing only: 12,34 + 0,015 for extension 5, 1.234,50 for 6; the
    // cents only in the legend.
    const TGrafico custo = GraficoCustoRamal(todasAsChamadas(), nomesGrafico());
    // Only type 1 counts: extension 6 has 1234.5 and extension 5 has 12.34 + 0.015 = 12.355,
    // largest first. The legend rounds to 12,36, and simplified() evens out the spacing around the
    // currency sign.
    EXPECT_EQ(rotulos(custo.Pontos), (QStringList{"206", "Recepção"}));
    EXPECT_DOUBLE_EQ(custo.Pontos[0].Valor, 1234.5);
    EXPECT_DOUBLE_EQ(custo.Pontos[1].Valor, 12.355);
    EXPECT_EQ(custo.Pontos[1].Legenda.simplified(), QString::fromUtf8("R$ 12,36 - Recepção").simplified());

    // Vendas holds extension 5 and Vazio holds none.
    GravaDepartamentos({{1, QStringLiteral("Vendas")}, {2, QStringLiteral("Vazio")}}, {{5, 1}});
    // The dialog's condition may hold a department of its own.
    TSqlRelChamadas c = todasAsChamadas();
    // Only calls with extension 5 at either end are selected, through named parameters of the
    // condition's own.
    c.Condicao = QStringLiteral(" (1 = 1) AND ( (RAMAL = :fdp0) OR (RAMALA = :fdp1))");
    c.Valores = {{QStringLiteral(":fdp0"), 5}, {QStringLiteral(":fdp1"), 5}};
    const TGrafico depto = GraficoCustoDepto(c, FiltroDepartamentoDoBanco());
    ASSERT_EQ(depto.Pontos.size(), 2);
    // The points are keyed by name because their order is not asserted.
    const QMap<QString, double> porNome{{depto.Pontos[0].Rotulo, depto.Pontos[0].Valor},
                                        {depto.Pontos[1].Rotulo, depto.Pontos[1].Valor}};
    EXPECT_DOUBLE_EQ(porNome.value("Vendas"), 12.355);
    // A department without extensions costs nothing (not every call).
    EXPECT_DOUBLE_EQ(porNome.value("Vazio"), 0);
}

TEST_P(GraficosChamadas, CadaGraficoNumaPaginaComTituloEFatias)
{
    QTemporaryDir dir;
    const TNomesRelatorio n = nomesGrafico();
    struct Caso {
        TRelatorio relatorio;
        const char* titulo;
        const char* marca;
    };
    // "Efetuadas 50,0%" is 3 of 6 calls. For departments, 123600 fractions make R$ 12,36.
    const Caso casos[] = {
        {RelGraficoTiposChamadas(GraficoTiposChamadas(todasAsChamadas(), {true, true, true, true, true})),
         "Gráfico Comparativo de Chamadas por Tipo", "Efetuadas 50,0%"},
        {RelGraficoTrafego(GraficoTrafego(todasAsChamadas())), "Tráfego da Central Telefonica", "22:00"},
        {RelGraficoCustoRamal(GraficoCustoRamal(todasAsChamadas(), n)), "Gráfico Comparativo de Chamadas - Custo por Ramal",
         "R$ 1.234,50 - 206"},
        {RelGraficoChamadasRamal(GraficoChamadasRamal(todasAsChamadas(), n)), "Gráfico Comparativo de Chamadas por Ramal",
         "2 - Recepção"},
        {RelGraficoDuracaoRamal(GraficoDuracaoRamal(todasAsChamadas(), n)), "Gráfico de Duração(h) Chamadas por Ramal",
         "Recepção"},
        {RelGraficoCustoDepto(TGrafico{TGrafico::Pizza, PontosCustoDepto({{"Vendas", 123600}}), true}),
         "Gráfico Custo de Ligações de Departamentos.", "Vendas - R$ 12,36"},
    };
    for (const Caso& c : casos) {
        const QString pdf = dir.filePath("grafico.pdf");
        EXPECT_EQ(ExportaRelatorio(c.relatorio, TFormatoExportacao::Pdf, pdf, QDateTime(QDate(2024, 12, 11), QTime(9, 0))), 1);
        // Non-breaking spaces become plain ones so the marks, written with ordinary spaces, match.
        const QString t = TextoPdfSimples(pdf).replace(QChar(0xA0), QLatin1Char(' '));
        EXPECT_TRUE(t.contains(QString::fromUtf8(c.titulo))) << c.titulo << "\n" << t.toStdString();
        EXPECT_TRUE(t.contains(QString::fromUtf8(c.marca))) << c.marca << "\n" << t.toStdString();
        EXPECT_EQ(PaginasPdf(pdf), 1);
        // Letter, landscape.
        EXPECT_EQ(PapelPdf(pdf), QStringLiteral("792 x 612 pts (letter)")) << c.titulo;
    }
}
