/*
 * Drives the rating engine against tables built by CriaCenarioTarifacao. SetUp creates an
 * AmbienteTarifacao and imports the CNL data from its folder, and Inicia loads settings, tariffs,
 * carriers and holidays through IniciaTarifacao. TarifaLigacao then rates calls built from the
 * Cenarios table against the global ListaTarifas. Other tests change tariffs and carriers with
 * plain SQL, reread single codes, and check that carrier lists follow. They also check that rating
 * switched off or a missing file rates nothing, and that the settings-table upgrade can run twice.
 */
#include "AmbienteTarifacao.h"
#include "BancoTeste.h"
#include "DadosTarifacao.h"
#include "billing/Tarifacao.h"
#include "calls/Chamada.h"
#include "core/db/XQuery.h"
#include "platform/Messages.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// One call with the tariff code and cost that rating must give it; tarifa -1 with cost 0 means no
// tariff applies.
struct Cenario {
    const char* nome;
    const char* numero;
    quint8 tipo;
    quint8 categoria;
    quint8 degrau;
    quint8 operadora;
    quint8 ddd;
    quint8 tronco;
    quint16 ramal;
    QDate data;
    QTime hora;
    qint64 duracao;
    quint8 subSistema;
    qint32 tarifa;
    double custo;
};

// Settings of the scenario: grace 3 s, tax 17.5 %, profit 10 %, fixed 0.05.
// A unit at rate v costs v x 1.175 x 1.10 = v x 1.2925, then + 0.05.
constexpr double K = 1.175 * 1.10;
// 25/12/2024 is a Wednesday and the scenario's one holiday; Sabado and Domingo are 14 and 15/12.
const QDate Quarta(2024, 12, 11), Sabado(2024, 12, 14), Domingo(2024, 12, 15), Natal(2024, 12, 25);
// 08/01/2025, after the end date of extension 20's tariff 111.
const QDate QuartaJaneiro(2025, 1, 8);

// Expected cost is units x rate x K + 0.05, where K = 1.175 x 1.10 = 1.2925. For example, 65 s
// local on a weekday bills one unit of 0.20: 0.2585 + 0.05 = 0.3085. The same 65 s at Saturday
// noon bills two units of 0.12. A duration of 3 equals the 3 s grace, so tariff 102 is still found
// but costs 0. 90003 s bills 1500 units, with no cap for a call over a day.
const Cenario Cenarios[] = {
    // Carrier 1's list, most specific first by the exchange order:
    // 111, 102, 103, 106, 101, 107, 108, 109, 105, 100, 110, 104.
    {"local weekday: weekday tariff", "33335555", 1, 0, 2, 0, 0, 0, 10, Quarta, QTime(10, 0), 65, 2,
     102, 0.20 * K + 0.05},
    {"local weekday night: the weekday tariff comes first", "33335555", 1, 0, 2, 0, 0, 0, 10, Quarta,
     QTime(23, 30), 65, 2, 102, 0.20 * K + 0.05},
    {"Saturday 23:30: night window", "33335555", 1, 0, 2, 0, 0, 0, 10, Sabado, QTime(23, 30), 65, 2,
     101, 2 * 0.05 * K + 0.05},
    {"Saturday 03:00: night window past midnight", "33335555", 1, 0, 2, 0, 0, 0, 10, Sabado, QTime(3, 0), 65, 2,
     101, 2 * 0.05 * K + 0.05},
    {"Saturday noon: only the carrier-wide tariff is left", "33335555", 1, 0, 2, 0, 0, 0, 10, Sabado,
     QTime(12, 0), 65, 2, 100, 2 * 0.12 * K + 0.05},
    {"holiday on a Wednesday counts as Sunday", "33335555", 1, 0, 2, 0, 0, 0, 10, Natal, QTime(10, 0), 65, 2,
     103, 0.30 * K + 0.05},
    {"Sunday", "33335555", 1, 0, 2, 0, 0, 0, 10, Domingo, QTime(10, 0), 65, 2, 103, 0.30 * K + 0.05},
    {"extension 20 inside the dates", "33335555", 1, 0, 2, 0, 0, 0, 20, Quarta, QTime(10, 0), 65, 2,
     111, 0.01 * K + 0.05},
    {"extension 20 after the end date", "33335555", 1, 0, 2, 0, 0, 0, 20, QuartaJaneiro, QTime(10, 0), 65, 2,
     102, 0.20 * K + 0.05},
    {"long distance, subscriber 9: prefix after the first 5", "015219888777", 1, 1, 5, 15, 21, 0, 10, Quarta,
     QTime(10, 0), 125, 2, 105, 2.1 * 0.40 * K + 0.05},
    {"long distance: switched-off tariff skipped", "015213888777", 1, 1, 5, 15, 21, 0, 10, Quarta,
     QTime(10, 0), 125, 2, 104, 2.1 * 0.50 * K + 0.05},
    {"carrier of another state: the default carrier", "041213888777", 1, 1, 5, 41, 21, 0, 10, Quarta,
     QTime(10, 0), 125, 2, 104, 2.1 * 0.50 * K + 0.05},
    {"carrier of the own state", "021213888777", 1, 1, 5, 21, 21, 0, 10, Quarta, QTime(10, 0), 125, 2,
     300, 3 * 0.70 * K + 0.05},
    {"international by prefix; a country code never fits", "0015351123456", 1, 2, 11, 15, 0, 0, 10, Quarta,
     QTime(10, 0), 63, 2, 108, 1 * 1.50 * K + 0.05},
    {"mobile on trunk 3", "99998888", 1, 3, 8, 0, 0, 3, 10, Quarta, QTime(10, 0), 40, 2,
     109, 0.7 * 0.80 * K + 0.05},
    {"mobile on trunk 4", "99998888", 1, 3, 8, 0, 0, 4, 10, Quarta, QTime(10, 0), 40, 2,
     110, 0.7 * 0.90 * K + 0.05},
    {"within the grace: tariff found, nothing to pay", "33335555", 1, 0, 2, 0, 0, 0, 10, Quarta, QTime(10, 0), 3,
     2, 102, 0},
    {"a day and more billed in full", "33335555", 1, 0, 2, 0, 0, 0, 10, Sabado, QTime(12, 0), 90003, 2,
     100, 1500 * 0.12 * K + 0.05},
    {"two digits", "19", 1, 0, 2, 0, 0, 0, 10, Quarta, QTime(10, 0), 65, 2, -1, 0},
    {"incoming", "33335555", 2, 0, 2, 0, 0, 0, 10, Quarta, QTime(10, 0), 65, 2, -1, 0},
    {"inside the sub-system", "33335555", 1, 0, 2, 0, 0, 0, 10, Quarta, QTime(10, 0), 65, 1, -1, 0},
    {"no tariff for collect calls", "9033335555", 1, 4, 0, 0, 0, 0, 10, Quarta, QTime(10, 0), 65, 2, -1, 0},
    {"step the tariffs do not carry", "015213888777", 1, 1, 6, 15, 21, 0, 10, Quarta, QTime(10, 0), 125, 2,
     -1, 0},
};

// Copies a scenario into a call. Callers rate a fresh copy each time because rating writes Tarifa
// and Custo.
TChamada Chamada(const Cenario& c)
{
    TChamada ch;
    ch.Numero = QString::fromLatin1(c.numero);
    ch.Tipo = c.tipo;
    ch.Categoria = c.categoria;
    ch.Degrau = c.degrau;
    ch.Operadora = c.operadora;
    ch.DDD = c.ddd;
    ch.Tronco = c.tronco;
    ch.Ramal = c.ramal;
    ch.Data = c.data;
    ch.Hora = c.hora;
    ch.Duracao = c.duracao;
    ch.SubSistema = c.subSistema;
    ch.Tarifa = 12345;   // overwritten by every rating
    // Like Tarifa, a cost of 99 shows that scenarios without a tariff reset the cost to 0.
    ch.Custo = 99;
    return ch;
}

void ConfereCenarios(const char* quando)
{
    for (const Cenario& c : Cenarios) {
        TChamada ch = Chamada(c);
        // The returned code and the code written into the call must agree. Costs compare within
        // 1e-9 because the K products are inexact.
        EXPECT_EQ(TarifaLigacao(ch, *ListaTarifas), c.tarifa) << quando << ": " << c.nome;
        EXPECT_EQ(ch.Tarifa, c.tarifa) << quando << ": " << c.nome;
        EXPECT_NEAR(ch.Custo, c.custo, 1e-9) << quando << ": " << c.nome;
    }
}

} // namespace

class TarifacaoBancoTest : public BancoParam {
protected:
    void SetUp() override
    {
        BancoParam::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // pasta comes from the environment, which stays alive until TearDown resets it ahead of
        // the base teardown.
        ambiente = std::make_unique<AmbienteTarifacao>();
        pasta = ambiente->pasta();
        ImportaCnl(pasta);
    }
    void TearDown() override
    {
        ambiente.reset();
        BancoParam::TearDown();
    }
    void Inicia()
    {
        // Starting must raise no message.
        ScriptedMessages mensagens;
        IniciaTarifacao(pasta);
        EXPECT_TRUE(mensagens.texts().isEmpty()) << mensagens.texts().join("|").toStdString();
    }

    std::unique_ptr<AmbienteTarifacao> ambiente;
    QString pasta;
};
VEK_NOS_DOIS_MOTORES(TarifacaoBancoTest);

TEST_P(TarifacaoBancoTest, CenariosDeTarifacao)
{
    // The settings row has rating on, a grace of 3 s and tax of 17.5 %, from which K and the
    // expected costs follow.
    CriaCenarioTarifacao();
    Inicia();

    ASSERT_TRUE(Tarifador);
    EXPECT_TRUE(Tarifador->Ativo);
    EXPECT_EQ(Tarifador->Retardo, 3);
    EXPECT_DOUBLE_EQ(Tarifador->Impostos, 17.5);
    ASSERT_TRUE(Tarifador->Localidade);
    EXPECT_EQ(Tarifador->Localidade->Estado, "SP");
    // 14 tariffs in all; carrier 1 holds 12 of them, most specific first.
    EXPECT_EQ(ListaTarifas->Count(), 14);
    ASSERT_EQ(ListaOperadoras->Count(), 3);
    EXPECT_EQ(CodigosDasTarifas(ListaOperadoras->LocalizaOperadora(1)->Tarifas),
              (QList<qint32>{111, 102, 103, 106, 101, 107, 108, 109, 105, 100, 110, 104}));
    EXPECT_EQ(ListaFeriados.Count(), 1);
    EXPECT_EQ(PrefixosEspeciais, (QStringList{"0800", "0300", "190"}));

    ConfereCenarios("first rating");
    // A rebuild reads the same tables and rates the same.
    Inicia();
    ConfereCenarios("after a rebuild");
}

TEST_P(TarifacaoBancoTest, TarifacaoDesligadaNaoTarifaNada)
{
    // false creates the scenario with rating off, so every call, even one with a matching tariff,
    // gets -1 and cost 0.
    CriaCenarioTarifacao(false);
    Inicia();
    ASSERT_TRUE(Tarifador);
    EXPECT_FALSE(Tarifador->Ativo);
    for (const Cenario& c : Cenarios) {
        TChamada ch = Chamada(c);
        EXPECT_EQ(TarifaLigacao(ch, *ListaTarifas), -1) << c.nome;
        EXPECT_EQ(ch.Custo, 0) << c.nome;
    }
}

TEST_P(TarifacaoBancoTest, AtualizacaoDeTarifaMantemAsOperadorasCoerentes)
{
    CriaCenarioTarifacao();
    Inicia();
    // Kept across the updates below; the later checks rely on AtualizaTarifa changing this
    // carrier's list in place.
    TOperadora* padrao = ListaOperadoras->LocalizaOperadora(1);

    // A tariff deleted at another station: gone from the global and carrier lists.
    TXQuery(QStringLiteral("DELETE FROM TARIFASOPE WHERE CODIGO = 102")).exec();
    // AtualizaTarifa rereads one code; a code missing from the table is removed from both the
    // global list and the carrier list.
    ListaTarifas->AtualizaTarifa(102);
    EXPECT_FALSE(ListaTarifas->LocalizaTarifa(102));
    EXPECT_FALSE(padrao->Tarifas.LocalizaTarifa(102));
    TChamada ch = Chamada(Cenarios[0]);
    EXPECT_EQ(TarifaLigacao(ch, *ListaTarifas), 100) << "weekday local now falls to the carrier-wide tariff";

    // A tariff moved to another carrier follows it.
    TXQuery(QStringLiteral("UPDATE TARIFASOPE SET OPERADORA = 3 WHERE CODIGO = 104")).exec();
    // The row now names carrier 3, so the tariff leaves carrier 1's list and joins carrier 3's.
    ListaTarifas->AtualizaTarifa(104);
    EXPECT_FALSE(padrao->Tarifas.LocalizaTarifa(104));
    EXPECT_TRUE(ListaOperadoras->LocalizaOperadora(3)->Tarifas.LocalizaTarifa(104));

    // A new tariff is read and sorted in.
    InsereTarifa({120, 1, 0, 2, 1, "", 0, 0, {}, {}, {}, {}, {}, {}, true, false, false, 0.25, false});
    // Tariff 120 gets specificity 3 and now wins the weekday local call over 100, costing 0.25 x
    // 1.2925 + 0.05 = 0.373125.
    ListaTarifas->AtualizaTarifa(120);
    EXPECT_EQ(ListaTarifas->LocalizaTarifa(120)->Prioridade, 3);
    ch = Chamada(Cenarios[0]);
    EXPECT_EQ(TarifaLigacao(ch, *ListaTarifas), 120);
    EXPECT_NEAR(ch.Custo, 0.25 * K + 0.05, 1e-9);

    // A whole reload replaces every list; the carriers never keep a stale tariff.
    CarregaTarifas();
    // After a full reload, each carrier tariff must be the very object the global list holds under
    // that code, not a copy.
    for (int i = 0; i < ListaOperadoras->Count(); ++i) {
        const TOperadora* o = ListaOperadoras->PegaOperadora(i);
        for (int j = 0; j < o->Tarifas.Count(); ++j)
            EXPECT_EQ(ListaTarifas->LocalizaTarifa(o->Tarifas.PegaTarifa(j)->CODIGO), o->Tarifas.PegaTarifa(j));
    }
}

TEST_P(TarifacaoBancoTest, AtualizacaoDeOperadora)
{
    CriaCenarioTarifacao();
    Inicia();
    // Carrier 3 gone: its selection code falls back to the default carrier.
    TXQuery(QStringLiteral("DELETE FROM OPERADORAS WHERE CODIGO = 3")).exec();
    // Carrier 3 is reread as deleted: the list drops to two, and selection code 21 falls back to
    // the default carrier's 104.
    ListaOperadoras->AtualizaOperadora(3);
    EXPECT_EQ(ListaOperadoras->Count(), 2);
    TChamada ch = Chamada(Cenarios[12]);
    EXPECT_EQ(TarifaLigacao(ch, *ListaTarifas), 104);

    // A carrier added with its state changed to the own one.
    InsereOperadora(4, QStringLiteral("Sul SP"), 21, QStringLiteral("SP"));
    // Tariff 300 moves to the new carrier 4 (selection 21, state SP) and is reread before the
    // carrier. The selection-21 call then rates 300 again.
    TXQuery(QStringLiteral("UPDATE TARIFASOPE SET OPERADORA = 4 WHERE CODIGO = 300")).exec();
    ListaTarifas->AtualizaTarifa(300);
    ListaOperadoras->AtualizaOperadora(4);
    ch = Chamada(Cenarios[12]);
    EXPECT_EQ(TarifaLigacao(ch, *ListaTarifas), 300);
}

TEST_P(TarifacaoBancoTest, FalhaNaPartidaEAvisadaEPulaOResto)
{
    CriaCenarioTarifacao();
    // Without cnlpref.dat the start fails at the register step: exactly one message is raised, and
    // the carrier and holiday loads never run.
    QFile::remove(pasta + "/cnlpref.dat");
    ScriptedMessages mensagens;
    IniciaTarifacao(pasta);
    ASSERT_EQ(mensagens.texts().size(), 1);
    EXPECT_TRUE(mensagens.last().startsWith(QString::fromUtf8("Erro ao iniciar sistema de tarifação.\r\nErro: ")))
        << mensagens.last().toStdString();
    // The steps after the register did not run: nothing to rate with.
    EXPECT_EQ(ListaOperadoras->Count(), 0);
    EXPECT_EQ(ListaFeriados.Count(), 0);
    TChamada ch = Chamada(Cenarios[0]);
    EXPECT_EQ(TarifaLigacao(ch, *ListaTarifas), -1);
}

TEST_P(TarifacaoBancoTest, TabelasCriadasUmaVezEOpeAutoAcrescentado)
{
    // An older settings table without OPEAUTO gets it, set to false.
    TXQuery(QStringLiteral("CREATE TABLE TARIFACAO (DDD VARCHAR(4), NUMERO VARCHAR(20), OPERADORA INTEGER, "
                           "RETARDO TIME, LUCRO_CHAMADA INTEGER, IMPOSTOS DOUBLE PRECISION, "
                           "CUSTO_CHAMADA DOUBLE PRECISION, ATIVADA BOOLEAN, SUB_SISTEMA BOOLEAN, "
                           "EXTERNA_SUB VARCHAR(100), OPERADORA_SUB VARCHAR(10))")).exec();
    TXQuery(QStringLiteral("INSERT INTO TARIFACAO (DDD, NUMERO, ATIVADA) VALUES ('11', '33334444', TRUE)")).exec();
    // Run twice: the first run adds OPEAUTO and fills existing rows with false rather than NULL,
    // and the second must change nothing.
    AtualizaTabelasTarifacao();
    AtualizaTabelasTarifacao();
    TXQuery q(QStringLiteral("SELECT OPEAUTO FROM TARIFACAO"));
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_FALSE(q.field(0).isNull());
    EXPECT_FALSE(q.field(0).asBoolean());
    // TARIFASOPE exists after the upgrade and starts empty.
    TXQuery t(QStringLiteral("SELECT COUNT(*) FROM TARIFASOPE"));
    t.open();
    EXPECT_EQ(t.field(0).asInteger(), 0);
}
