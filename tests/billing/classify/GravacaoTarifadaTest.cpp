#include "AmbienteTarifacao.h"
#include "BancoTeste.h"
#include "DadosTarifacao.h"
#include "billing/RecalculaTarifacao.h"
#include "billing/Tarifacao.h"
#include "core/db/Esquema.h"
#include "core/db/XQuery.h"
#include "platform/Messages.h"
#include "platform/VekError.h"
#include "terminal/Chamadas.h"
#include "terminal/ServicosChamada.h"
#include "terminal/classify/ClassificaChamada.h"

#include <gtest/gtest.h>

// A call stored through the call log with classification and rating installed,
// and recalculated later from its row.
class GravacaoTarifadaTest : public BancoParam {
protected:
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
        ScriptedMessages mensagens;
        IniciaTarifacao(ambiente->pasta());
        ASSERT_TRUE(mensagens.texts().isEmpty()) << mensagens.texts().join("|").toStdString();
        servicos = std::make_unique<ServicosChamadaScope>(TServicosChamada{});
        InstalaServicosClassificacao();
    }
    void TearDown() override
    {
        servicos.reset();
        ambiente.reset();
        BancoParam::TearDown();
    }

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
        c.Finalizada = true;
        DefineNumeroChamada(c, c.Numero);
        AtualizaDadosChamada(c);
        TarifaLigacao(c, *ListaTarifas);
        return c;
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
    EXPECT_NEAR(q.field("CUSTO").asFloat(), 2.1 * 0.50 * 1.175 * 1.10 + 0.05, 1e-9);
}

TEST_P(GravacaoTarifadaTest, RecalculoRepeteOPrecoDoPulsoMulti)
{
    // Several calls so that the draw differs between them at least once.
    QList<qint32> codigos;
    for (int i = 0; i < 6; ++i) {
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
    for (const auto& [ramal, numero] : {std::pair<quint16, const char*>{10, "33334444"}, {10, "0152122212345"},
                                        {11, "33335555"}, {12, "0152122212345"}}) {
        TChamada c = Finalizada(ramal, numero, QTime(10, 0), 125);
        qint32 codigo = -1;
        ASSERT_TRUE(InsereChamada(codigo, c, true));
        codigos << codigo;
    }
    const auto classifica = [](TChamada& c) {
        c.Finalizada = true;
        DefineNumeroChamada(c, c.Numero);
        AtualizaDadosChamada(c);
        TarifaLigacao(c, *ListaTarifas);
    };
    const auto custo = [](qint32 codigo) {
        TXQuery q(QStringLiteral("SELECT CUSTO FROM CHAMADAS WHERE CODIGO = :c"));
        q.bind("c", codigo);
        q.open();
        return q.field(0).asFloat();
    };

    // Nothing changed: nothing written, whatever the page size.
    for (int pagina : {1, 3, 5000}) {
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
    EXPECT_NEAR(custo(codigos[1]), 2.1 * 0.60 * 1.175 * 1.10 + 0.05, 1e-9);
    EXPECT_NEAR(custo(codigos[3]), 2.1 * 0.60 * 1.175 * 1.10 + 0.05, 1e-9);
    EXPECT_DOUBLE_EQ(custo(codigos[0]), antes);

    // Under a condition, and with a row that cannot be priced: counted, left as it was.
    TXQuery(QStringLiteral("UPDATE TARIFASOPE SET VALOR = 0.70 WHERE CODIGO = 104")).exec();
    ListaTarifas->AtualizaTarifa(104);
    ListaTarifas->OrdenaTarifas();
    const qint32 falha = codigos[3];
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
