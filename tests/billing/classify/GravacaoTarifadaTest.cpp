/*
 * Stores calls through InsereChamada with classification and rating installed, reads the rows
 * back, and rates them again through RecalculaTarifacao. SetUp imports the CNL, updates the tables
 * and builds the tariff scenario. It adds a multi-pulse tariff, 130, for extension 30, and
 * requires IniciaTarifacao to show no message before it installs the call services. `Reclassifica`
 * repeats what the recalculation does for one call: rebuild the number, classify it, then price
 * it. The tests pin stored fields and costs, the repeat of the multi-pulse price, which rows count
 * as changed, paged writes, bulk restores and a table of edge dates.
 */
#include "AmbienteTarifacao.h"
#include "BancoTeste.h"
#include "DadosTarifacao.h"
#include "billing/RecalculaTarifacao.h"
#include "billing/Tarifacao.h"
#include "billing/classify/ClassificaChamada.h"
#include "calls/Chamadas.h"
#include "calls/ServicosChamada.h"
#include "core/db/Esquema.h"
#include "core/db/XQuery.h"
#include "platform/Messages.h"
#include "platform/VekError.h"

#include <gtest/gtest.h>

// A call stored through the call log with classification and rating installed,
// and recalculated later from its row.
class GravacaoTarifadaTest : public BancoParam {
protected:
    // If the base fixture skipped or failed there is no database, so nothing else is set up.
    void SetUp() override
    {
        BancoParam::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ambiente = std::make_unique<AmbienteTarifacao>();
        ImportaCnl(ambiente->pasta());
        AtualizaTabelasBanco();
        AtualizaTabelaChamadas();
        CriaCenarioTarifacao();
        // Weekday local calls from extension 30 go by multi-pulse, whose draw must repeat.
        InsereTarifa({130, 1, 0, 2, 2, "", 0, 0, {}, 30, {}, {}, {}, {}, true, false, false, 0.10, false});
        // Any message raised while the engine starts is captured here, and the ASSERT below fails
        // SetUp if there is one.
        ScriptedMessages mensagens;
        IniciaTarifacao(ambiente->pasta());
        ASSERT_TRUE(mensagens.texts().isEmpty()) << mensagens.texts().join("|").toStdString();
        // The services scope is created before InstalaServicosClassificacao runs. TearDown drops
        // it first, then the environment, then the database.
        servicos = std::make_unique<ServicosChamadaScope>(TServicosChamada{});
        InstalaServicosClassificacao();
    }
    void TearDown() override
    {
        servicos.reset();
        ambiente.reset();
        BancoParam::TearDown();
    }

    // Builds an outgoing call on trunk 1 on 2024-12-11, a Wednesday. It is already marked
    // finished, so the given duration is kept through classification.
    static TChamada Finalizada(quint16 ramal, const QString& discado, QTime hora, qint64 duracao)
    {
        TChamada c;
        c.Tipo = TipoEfetuada;
        c.Ramal = ramal;
        c.Tronco = 1;
        c.Data = QDate(2024, 12, 11);
        c.Hora = hora;
        c.Duracao = duracao;
        c.Finalizada = true;
        DefineNumeroChamada(c, discado);
        return c;
    }

    // The billing window's recalculation of one stored row.
    static TChamada Recalcula(qint32 codigo)
    {
        TXQuery q(QStringLiteral("SELECT * FROM CHAMADAS WHERE CODIGO = :c"));
        q.bind("c", codigo);
        q.open();
        TChamada c;
        c.CarregaDaConsulta(q);
        Reclassifica(c);
        return c;
    }

    // A stored call classified and rated again, as the recalculation does.
    static void Reclassifica(TChamada& c)
    {
        c.Finalizada = true;
        DefineNumeroChamada(c, c.Numero);
        AtualizaDadosChamada(c);
        TarifaLigacao(c, *ListaTarifas);
    }

    std::unique_ptr<AmbienteTarifacao> ambiente;
    std::unique_ptr<ServicosChamadaScope> servicos;
};
VEK_NOS_DOIS_MOTORES(GravacaoTarifadaTest);

TEST_P(GravacaoTarifadaTest, ChamadaGravadaComTarifaECusto)
{
    TChamada c = Finalizada(10, "0152122212345", QTime(10, 0), 125);
    qint32 codigo = -1;
    ASSERT_TRUE(InsereChamada(codigo, c, true));

    TXQuery q(QStringLiteral("SELECT * FROM CHAMADAS WHERE CODIGO = :c"));
    q.bind("c", codigo);
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.field("NUMERO").asString(), "0152122212345");
    EXPECT_EQ(q.field("CATEGORIA").asInteger(), CategoriaDDD);
    EXPECT_EQ(q.field("OPERADORA").asInteger(), 15);
    EXPECT_EQ(q.field("DDD").asInteger(), 21);
    EXPECT_EQ(q.field("DESTINO").asString().trimmed(), "Rio De Janeiro - RJ");
    EXPECT_EQ(q.field("SUB_SISTEMA").asInteger(), 2);
    // Rio is D2 from Sao Paulo: tariff 104, 60s/6s, 122 s billable = 2.1 units.
    EXPECT_EQ(q.field("TARIFA").asInteger(), 104);
    // Tracing the cost: 2.1 × 0.50 = 1.05, then × 1.175 = 1.23375, then × 1.10 = 1.357125, then +
    // 0.05 = 1.407125, the same value the table test pins.
    EXPECT_NEAR(q.field("CUSTO").asFloat(), 2.1 * 0.50 * 1.175 * 1.10 + 0.05, 1e-9);
}

TEST_P(GravacaoTarifadaTest, RecalculoRepeteOPrecoDoPulsoMulti)
{
    // Several calls so that the draw differs between them at least once.
    QList<qint32> codigos;
    for (int i = 0; i < 6; ++i) {
        // The start times and durations (603, 663, …, 903 s) differ for each call. Each row is
        // recalculated twice below, so the price must come from the call's own data and not from
        // anything left behind by an earlier pass.
        TChamada c = Finalizada(30, "33334444", QTime(9, i * 7, i), 603 + 60 * i);
        qint32 codigo = -1;
        ASSERT_TRUE(InsereChamada(codigo, c, true));
        EXPECT_EQ(c.Tarifa, 130);
        codigos << codigo;
    }
    for (qint32 codigo : codigos) {
        TXQuery q(QStringLiteral("SELECT CUSTO FROM CHAMADAS WHERE CODIGO = :c"));
        q.bind("c", codigo);
        q.open();
        const double gravado = q.field(0).asFloat();
        const TChamada recalculada = Recalcula(codigo);
        EXPECT_EQ(recalculada.Tarifa, 130);
        EXPECT_NEAR(recalculada.Custo, gravado, 1e-12) << "call " << codigo;
        EXPECT_NEAR(Recalcula(codigo).Custo, gravado, 1e-12) << "call " << codigo;
    }
}

TEST_P(GravacaoTarifadaTest, ChamadaNoSubSistemaGravadaSemTarifa)
{
    Tarifador->SubSistema = true;
    // With the external code "0", the number 33334444 stays inside the sub-system. It is stored
    // with tariff -1, cost 0, mark 1 and no destination.
    Tarifador->ExternasSub = {"0"};
    TChamada c = Finalizada(10, "33334444", QTime(10, 0), 65);
    qint32 codigo = -1;
    ASSERT_TRUE(InsereChamada(codigo, c, true));
    TXQuery q(QStringLiteral("SELECT TARIFA, CUSTO, SUB_SISTEMA, DESTINO FROM CHAMADAS WHERE CODIGO = :c"));
    q.bind("c", codigo);
    q.open();
    EXPECT_EQ(q.field("TARIFA").asInteger(), -1);
    EXPECT_EQ(q.field("CUSTO").asFloat(), 0);
    EXPECT_EQ(q.field("SUB_SISTEMA").asInteger(), 1);
    EXPECT_EQ(q.field("DESTINO").asString().trimmed(), "");
}

TEST_P(GravacaoTarifadaTest, RecalculoGravaSoAsLinhasQueMudaram)
{
    QList<qint32> codigos;
    // Rows 1 and 3 use the long-distance tariff 104. Rows 0 and 2 are local.
    for (const auto& [ramal, numero] : {std::pair<quint16, const char*>{10, "33334444"}, {10, "0152122212345"},
                                        {11, "33335555"}, {12, "0152122212345"}}) {
        TChamada c = Finalizada(ramal, numero, QTime(10, 0), 125);
        qint32 codigo = -1;
        ASSERT_TRUE(InsereChamada(codigo, c, true));
        codigos << codigo;
    }
    // The helper is passed as the per-row classification callback to RecalculaTarifacao.
    const auto classifica = Reclassifica;
    const auto custo = [](qint32 codigo) {
        TXQuery q(QStringLiteral("SELECT CUSTO FROM CHAMADAS WHERE CODIGO = :c"));
        q.bind("c", codigo);
        q.open();
        return q.field(0).asFloat();
    };

    // Nothing changed: nothing written, whatever the page size.
    for (int pagina : {1, 3, 5000}) {
        // The arguments are an empty condition, no parameters, the callback, and the page size
        // last. The counts are the same whether the page holds 1, 3 or 5000 rows.
        const TResultadoRecalculo r = RecalculaTarifacao({}, {}, classifica, {}, pagina);
        EXPECT_EQ(r.Lidas, 4) << pagina;
        EXPECT_EQ(r.Alteradas, 0) << pagina;
    }

    // The long-distance tariff's price changes: its two calls are written again.
    TXQuery(QStringLiteral("UPDATE TARIFASOPE SET VALOR = 0.60 WHERE CODIGO = 104")).exec();
    ListaTarifas->AtualizaTarifa(104);
    ListaTarifas->OrdenaTarifas();
    const double antes = custo(codigos[0]);
    TResultadoRecalculo r = RecalculaTarifacao({}, {}, classifica, {}, 3);
    EXPECT_EQ(r.Lidas, 4);
    EXPECT_EQ(r.Alteradas, 2);
    // The new cost is 2.1 × 0.60 × 1.175 × 1.10 + 0.05 = 1.67855. Row 0 is local, so its cost does
    // not change.
    EXPECT_NEAR(custo(codigos[1]), 2.1 * 0.60 * 1.175 * 1.10 + 0.05, 1e-9);
    EXPECT_NEAR(custo(codigos[3]), 2.1 * 0.60 * 1.175 * 1.10 + 0.05, 1e-9);
    EXPECT_DOUBLE_EQ(custo(codigos[0]), antes);

    // Under a condition, and with a row that cannot be priced: counted, left as it was.
    TXQuery(QStringLiteral("UPDATE TARIFASOPE SET VALOR = 0.70 WHERE CODIGO = 104")).exec();
    ListaTarifas->AtualizaTarifa(104);
    ListaTarifas->OrdenaTarifas();
    const qint32 falha = codigos[3];
    // RAMAL >= 11 selects only rows 2 and 3, so 2 rows are read. Row 3 throws and counts as a
    // failure, and its stored cost stays at the 0.60 price. Row 2 is local, so it does not change.
    r = RecalculaTarifacao(QStringLiteral("RAMAL >= :ramal"), {{":ramal", 11}},
                           [&](TChamada& c) {
                               if (c.Codigo == falha)
                                   throw VekError("sem tarifa");
                               classifica(c);
                           });
    EXPECT_EQ(r.Lidas, 2);
    EXPECT_EQ(r.Falhas, 1);
    EXPECT_EQ(r.Alteradas, 0);
    EXPECT_NEAR(custo(falha), 2.1 * 0.60 * 1.175 * 1.10 + 0.05, 1e-9);
}

// More changed rows than a transaction takes: each transaction is committed
// while the rows after it are still being read, and every row is written once.
TEST_P(GravacaoTarifadaTest, RecalculoGravaEmVariasTransacoes)
{
    QList<qint32> codigos;
    for (int i = 0; i < 7; ++i) {
        // Seven changed rows with a page size of 2, alternating between extensions 12 and 10.
        // Every row must come back in CODIGO order with the new cost, and a second pass must
        // change nothing.
        TChamada c = Finalizada(quint16(i % 2 ? 10 : 12), "0152122212345", QTime(11, i), 125);
        qint32 codigo = -1;
        ASSERT_TRUE(InsereChamada(codigo, c, true));
        codigos << codigo;
    }
    TXQuery(QStringLiteral("UPDATE TARIFASOPE SET VALOR = 0.60 WHERE CODIGO = 104")).exec();
    ListaTarifas->AtualizaTarifa(104);
    ListaTarifas->OrdenaTarifas();
    const auto classifica = Reclassifica;
    const TResultadoRecalculo r = RecalculaTarifacao({}, {}, classifica, {}, 2);
    EXPECT_EQ(r.Lidas, 7);
    EXPECT_EQ(r.Alteradas, 7);
    TXQuery q(QStringLiteral("SELECT CODIGO, CUSTO FROM CHAMADAS ORDER BY CODIGO"));
    int lidas = 0;
    for (q.open(); !q.eof(); q.next(), ++lidas) {
        EXPECT_EQ(q.field(0).asInteger(), codigos[lidas]);
        EXPECT_NEAR(q.field(1).asFloat(), 2.1 * 0.60 * 1.175 * 1.10 + 0.05, 1e-9);
    }
    EXPECT_EQ(lidas, 7);
    EXPECT_EQ(RecalculaTarifacao({}, {}, classifica, {}, 2).Alteradas, 0);
}

// Hundreds of rows whose rating was lost, rated again in one pass: each row
// gets back exactly what was stored with it (tariff, cost, category,
// destination, sub-system mark), whatever the engine groups per statement.
TEST_P(GravacaoTarifadaTest, RecalculoDeCentenasDeLinhasDevolveCadaTarifacao)
{
    const char* numeros[] = {"33335555", "0152122212345", "0015351123456", "0152198877766"};
    // There are 613 calls across four numbers and extensions 10–12. Each starts 37 s after the
    // previous one from 08:00, and the durations run 30–429 s.
    for (int i = 0; i < 613; ++i) {
        TChamada c = Finalizada(quint16(10 + i % 3), QString::fromLatin1(numeros[i % 4]),
                                QTime(8, 0).addSecs(i * 37), 30 + i % 400);
        qint32 codigo = -1;
        ASSERT_TRUE(InsereChamada(codigo, c, true));
    }
    const auto tarifacoes = [] {
        QStringList linhas;
        TXQuery q(QStringLiteral("SELECT CODIGO, TARIFA, CUSTO, CATEGORIA, DESTINO, SUB_SISTEMA FROM CHAMADAS ORDER BY CODIGO"));
        // Cost is formatted to 9 decimals, so the snapshot comparison catches any difference
        // larger than that.
        for (q.open(); !q.eof(); q.next())
            linhas << QStringLiteral("%1 %2 %3 %4 [%5] %6")
                          .arg(q.field(0).asInteger())
                          .arg(q.field(1).asInteger())
                          .arg(q.field(2).asFloat(), 0, 'f', 9)
                          .arg(q.field(3).asInteger())
                          .arg(q.field(4).asString().trimmed())
                          .arg(q.field(5).asInteger());
        return linhas;
    };
    const QStringList gravadas = tarifacoes();
    ASSERT_EQ(gravadas.size(), 613);
    // Every rating column is overwritten, so all 613 rows differ from their snapshot and must
    // count as changed.
    TXQuery(QStringLiteral("UPDATE CHAMADAS SET TARIFA = 77, CUSTO = 9.5, CATEGORIA = 6, DESTINO = 'x', SUB_SISTEMA = 1"))
        .exec();
    const auto classifica = Reclassifica;
    const TResultadoRecalculo r = RecalculaTarifacao({}, {}, classifica, {}, 1000);
    EXPECT_EQ(r.Lidas, 613);
    EXPECT_EQ(r.Alteradas, 613);
    EXPECT_EQ(r.Falhas, 0);
    EXPECT_EQ(tarifacoes(), gravadas);
}

// Classification and price of a varied set of ended calls, pinned: starts on
// both sides of the tariff windows' edges, calls across midnight, weekends,
// holidays, and the days the zone's UTC offset changed (the last daylight
// saving of Sao Paulo: 2018-11-04 00:00 skipped to 01:00, 2019-02-17 00:00 went
// back to 2019-02-16 23:00).
TEST_P(GravacaoTarifadaTest, TabelaDeChamadasClassificadasETarifadas)
{
    // Every edge-date case depends on a zone that had daylight saving, so the test stops here if
    // the zone has none.
    ASSERT_NE(QDateTime(QDate(2018, 11, 3), QTime(12, 0)).offsetFromUtc(),
              QDateTime(QDate(2018, 11, 5), QTime(12, 0)).offsetFromUtc())
        << "the tests run in a zone that had daylight saving";
    // 2019-02-16 is a Saturday. Registering it as a holiday and reloading the holidays is what
    // gives the calls on that day tariff 103.
    InsereFeriado(QDate(2019, 2, 16), QStringLiteral("Feriado no fim do horário de verão"));
    CarregaFeriados();
    const struct {
        quint16 ramal;
        quint8 tronco;
        const char* discado;
        QDate data;
        QTime hora;
        qint64 duracao;
        quint8 categoria;
        const char* destino;
        quint8 degrau;
        qint32 tarifa;
        double custo;
        const char* fim;   // local, and its UTC offset in hours
        int offsetFim;
    } casos[] = {
        {10, 1, "33335555", {2024, 12, 14}, {21, 59, 59}, 65, 0, "São Paulo - SP", 2, 100, 0.3602, "2024-12-14 22:01:04", -3},
        {10, 1, "33335555", {2024, 12, 14}, {22, 0, 0}, 65, 0, "São Paulo - SP", 2, 101, 0.17925, "2024-12-14 22:01:05", -3},
        {10, 1, "33335555", {2024, 12, 14}, {6, 0, 0}, 65, 0, "São Paulo - SP", 2, 101, 0.17925, "2024-12-14 06:01:05", -3},
        {10, 1, "33335555", {2024, 12, 14}, {6, 0, 1}, 65, 0, "São Paulo - SP", 2, 100, 0.3602, "2024-12-14 06:01:06", -3},
        {10, 1, "33335555", {2024, 12, 14}, {23, 59, 30}, 120, 0, "São Paulo - SP", 2, 101, 0.17925, "2024-12-15 00:01:30", -3},
        {10, 1, "33335555", {2024, 12, 15}, {10, 0, 0}, 65, 0, "São Paulo - SP", 2, 103, 0.43775, "2024-12-15 10:01:05", -3},
        {10, 1, "33335555", {2024, 12, 25}, {10, 0, 0}, 65, 0, "São Paulo - SP", 2, 103, 0.43775, "2024-12-25 10:01:05", -3},
        {10, 1, "33335555", {2024, 12, 24}, {23, 59, 50}, 20, 0, "São Paulo - SP", 2, 101, 0.114625, "2024-12-25 00:00:10", -3},
        {20, 1, "33335555", {2024, 12, 31}, {23, 59, 59}, 65, 0, "São Paulo - SP", 2, 111, 0.062925, "2025-01-01 00:01:04", -3},
        {20, 1, "33335555", {2025, 1, 1}, {0, 0, 0}, 65, 0, "São Paulo - SP", 2, 101, 0.17925, "2025-01-01 00:01:05", -3},
        {10, 1, "0152122212345", {2024, 12, 11}, {10, 0, 0}, 125, 1, "Rio De Janeiro - RJ", 5, 104, 1.407125, "2024-12-11 10:02:05", -3},
        {10, 1, "0152198877766", {2024, 12, 11}, {10, 0, 0}, 125, 3, "", 10, -1, 0, "2024-12-11 10:02:05", -3},
        {10, 1, "0152122212345", {2024, 12, 11}, {10, 0, 0}, 3, 1, "Rio De Janeiro - RJ", 5, 104, 0, "2024-12-11 10:00:03", -3},
        {10, 3, "99998888", {2024, 12, 11}, {10, 0, 0}, 40, 3, "", 8, 109, 0.7738, "2024-12-11 10:00:40", -3},
        {10, 4, "99998888", {2024, 12, 11}, {10, 0, 0}, 40, 3, "", 8, 110, 0.864275, "2024-12-11 10:00:40", -3},
        {10, 1, "0015351123456", {2024, 12, 11}, {10, 0, 0}, 63, 2, "Portugal", 11, 108, 1.98875, "2024-12-11 10:01:03", -3},
        {10, 1, "0154133331234", {2024, 12, 11}, {10, 0, 0}, 63, 1, "Curitiba - PR", 6, -1, 0, "2024-12-11 10:01:03", -3},
        {10, 1, "0155533331234", {2024, 12, 11}, {10, 0, 0}, 63, 1, "", 6, -1, 0, "2024-12-11 10:01:03", -3},
        {10, 1, "9033334444", {2024, 12, 11}, {10, 0, 0}, 63, 4, "", 0, -1, 0, "2024-12-11 10:01:03", -3},
        {30, 1, "33334444", {2024, 12, 11}, {9, 7, 1}, 663, 0, "São Paulo - SP", 2, 130, 0.69625, "2024-12-11 09:18:04", -3},
        {30, 1, "33334444", {2024, 12, 11}, {9, 14, 2}, 723, 0, "São Paulo - SP", 2, 130, 0.69625, "2024-12-11 09:26:05", -3},
        {10, 1, "33335555", {2018, 11, 3}, {23, 59, 30}, 60, 0, "São Paulo - SP", 2, 101, 0.114625, "2018-11-04 01:00:30", -2},
        {10, 1, "33335555", {2018, 11, 3}, {23, 30, 0}, 3600, 0, "São Paulo - SP", 2, 101, 3.9275, "2018-11-04 01:30:00", -2},
        {10, 1, "33335555", {2018, 11, 4}, {0, 30, 0}, 65, 0, "São Paulo - SP", 2, 103, 0.43775, "", 0},
        {10, 1, "33335555", {2018, 11, 4}, {1, 0, 0}, 65, 0, "São Paulo - SP", 2, 103, 0.43775, "2018-11-04 01:01:05", -2},
        {10, 1, "33335555", {2018, 11, 3}, {12, 0, 0}, 90003, 0, "São Paulo - SP", 2, 100, 232.7, "2018-11-04 14:00:03", -2},
        {10, 1, "0152122212345", {2018, 11, 5}, {0, 0, 0}, 125, 1, "Rio De Janeiro - RJ", 5, 104, 1.407125, "2018-11-05 00:02:05", -2},
        {10, 1, "33335555", {2019, 2, 16}, {22, 30, 0}, 3600, 0, "São Paulo - SP", 2, 103, 0.43775, "2019-02-16 23:30:00", -2},
        {10, 1, "33335555", {2019, 2, 16}, {23, 30, 0}, 65, 0, "São Paulo - SP", 2, 103, 0.43775, "2019-02-16 23:31:05", -2},
        {10, 1, "33335555", {2019, 2, 16}, {23, 59, 59}, 2, 0, "São Paulo - SP", 2, 103, 0, "2019-02-16 23:00:01", -3},
        {10, 1, "33335555", {2019, 2, 17}, {0, 0, 0}, 65, 0, "São Paulo - SP", 2, 103, 0.43775, "2019-02-17 00:01:05", -3},
        {10, 1, "0152122212345", {2019, 2, 15}, {23, 0, 0}, 7300, 1, "Rio De Janeiro - RJ", 5, 104, 78.698625, "2019-02-16 01:01:40", -2},
    };
    // Cases 0–3 sit on either side of 22:00 and 06:00 on Saturday 2024-12-14, where the tariff
    // switches between 100 and 101. Wednesday 2024-12-25 gets 103, the same as Sunday 2024-12-15.
    // The 3 s and 2 s calls are rated but cost 0. Trunks 3 and 4 give the mobile number different
    // tariffs, 109 and 110. The start 2018-11-04 00:30 did not exist on the clock, so its end is
    // expected to be invalid, with an empty string and offset 0.
    int i = 0;
    for (const auto& e : casos) {
        TChamada c;
        c.Tipo = TipoEfetuada;
        c.Ramal = e.ramal;
        c.Tronco = e.tronco;
        c.Data = e.data;
        c.Hora = e.hora;
        c.Duracao = e.duracao;
        c.Finalizada = true;
        DefineNumeroChamada(c, QString::fromLatin1(e.discado));
        // The call is classified before it is priced. TarifaLigacao uses the classification
        // result, so the order matters.
        AtualizaDadosChamada(c);
        TarifaLigacao(c, *ListaTarifas);
        // The end includes the skipped or repeated hour. For example, 2018-11-03 12:00 plus 90003
        // s (25 h 3 s) shows as 14:00:03 on the 4th because an hour was skipped. A start of
        // 2019-02-16 23:59:59 plus 2 s shows as 23:00:01 because the clock went back.
        const QString fim = c.Fim().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        const QString caso = QStringLiteral("case %1: %2 %3 %4").arg(i++).arg(QString::fromLatin1(e.discado),
                                                                           e.data.toString(Qt::ISODate),
                                                                           e.hora.toString(Qt::ISODate));
        EXPECT_EQ(c.Categoria, e.categoria) << qPrintable(caso);
        EXPECT_EQ(c.Destino, QString::fromUtf8(e.destino)) << qPrintable(caso);
        EXPECT_EQ(c.Degrau, e.degrau) << qPrintable(caso);
        EXPECT_EQ(c.Tarifa, e.tarifa) << qPrintable(caso);
        EXPECT_NEAR(c.Custo, e.custo, 1e-9) << qPrintable(caso);
        EXPECT_EQ(fim, QString::fromLatin1(e.fim)) << qPrintable(caso);
        // The UTC offset at the end of the call must match the table, which is -3 or -2 hours.
        EXPECT_EQ(c.Fim().offsetFromUtc(), e.offsetFim * 3600) << qPrintable(caso);
    }
}
