#include "TerminalAoVivoTeste.h"
#include "core/db/BancoDados.h"
#include "terminal/Chamada.h"
#include "terminal/ListaChamadas.h"
#include "terminal/live/ChamadasPendentes.h"
#include "terminal/live/Ligacoes.h"

namespace {

using Ligacoes = TerminalAoVivoParam;


TEST_P(Ligacoes, EntranteTocaEAtendidaEEncerrada)
{
    bina(0, QStringLiteral("33445566"));
    estado(10, 9, 0, 0);
    troncos({4, 0, 0, 0});
    EXPECT_EQ(RamalDoTronco(0), 10);
    EXPECT_EQ(ListaChamadas->Count(), 0);
    avanca(4);
    const QDateTime atendida = agora;
    estado(10, 3, 252, 0);
    troncos({2, 0, 0, 0});
    ASSERT_EQ(ListaChamadas->Count(), 1);
    EXPECT_EQ(ListaChamadas->PegaChamada(0)->Tipo, TipoRecebida);
    EXPECT_EQ(ListaChamadas->PegaChamada(0)->Numero, QStringLiteral("33445566"));
    // The same frame again changes nothing.
    estado(10, 3, 252, 0);
    EXPECT_EQ(ListaChamadas->Count(), 1);
    avanca(65);
    estado(10, 0, 255);
    estado(10, 0, 255);
    troncos({0, 0, 0, 0});
    EXPECT_EQ(ListaChamadas->Count(), 0);
    const auto c = chamadas();
    ASSERT_EQ(c.size(), 1);
    EXPECT_EQ(c[0].tipo, TipoRecebida);
    EXPECT_EQ(c[0].ramal, 10);
    EXPECT_EQ(c[0].tronco, 0);
    EXPECT_EQ(c[0].numero, QStringLiteral("33445566"));
    EXPECT_EQ(c[0].inicio, atendida);
    EXPECT_EQ(c[0].duracao, 65);
}

TEST_P(Ligacoes, TroncoQueTocaEFicaLivreENaoAtendida)
{
    bina(1, QStringLiteral("4133334444"));
    estado(10, 9, 0, 1);
    troncos({0, 7, 0, 0});
    EXPECT_EQ(NumeroDoTronco(1), QStringLiteral("4133334444"));
    avanca(20);
    troncos({0, 0, 0, 0});
    EXPECT_EQ(ListaChamadas->Count(), 0);
    const auto c = chamadas();
    ASSERT_EQ(c.size(), 1);
    EXPECT_EQ(c[0].tipo, TipoNaoAtendida);
    EXPECT_EQ(c[0].tronco, 1);
    EXPECT_EQ(c[0].numero, QStringLiteral("4133334444"));
    EXPECT_EQ(RamalDoTronco(1), 255);
}

TEST_P(Ligacoes, InternaAtendidaFazUmaSoChamadaENaoAtendidaFicaRegistrada)
{
    estado(10, 5, 0, 255, 11);
    EXPECT_EQ(ChamadorInterno(10), 10);
    EXPECT_EQ(ChamadoInterno(10), 11);
    estado(11, 6, 0, 255, 10);
    estado(10, 6, 0, 255, 11);
    EXPECT_EQ(ListaChamadas->Count(), 1);
    EXPECT_EQ(ChamadorInterno(10), -1);
    EXPECT_EQ(ChamadoInterno(10), -1);
    avanca(30);
    estado(10, 0, 255);
    estado(11, 0, 255);
    auto c = chamadas();
    ASSERT_EQ(c.size(), 1);
    EXPECT_EQ(c[0].tipo, TipoInterna);
    EXPECT_EQ(c[0].duracao, 30);

    // Extension 12 calls 13 and gives up.
    estado(12, 5, 0, 255, 13);
    avanca(8);
    estado(12, 0, 255);
    c = chamadas();
    ASSERT_EQ(c.size(), 2);
    EXPECT_EQ(c[1].tipo, TipoNaoAtendida);
    EXPECT_EQ(c[1].ramal, 12);
    EXPECT_EQ(ChamadoInterno(12), -1);
}

TEST_P(Ligacoes, NumeroDiscadoQueCresceReiniciaOInicio)
{
    bina(2, QStringLiteral("33"));
    estado(20, 3, 0, 2);
    ASSERT_EQ(ListaChamadas->Count(), 1);
    TChamada* c = ListaChamadas->PegaChamada(0);
    EXPECT_EQ(c->Tipo, TipoEfetuada);
    avanca(3);
    bina(2, QStringLiteral("33445566"));
    estado(20, 3, 0, 2);
    EXPECT_EQ(c->Numero, QStringLiteral("33445566"));
    const QTime reiniciada = agora.time();
    EXPECT_EQ(c->Hora, reiniciada);
    avanca(3);
    bina(2, QStringLiteral("3344"));   // shorter: kept as it was
    estado(20, 3, 0, 2);
    EXPECT_EQ(c->Numero, QStringLiteral("33445566"));
    EXPECT_EQ(c->Hora, reiniciada);
    EXPECT_EQ(ListaChamadas->Count(), 1);
}

TEST_P(Ligacoes, ChamadaQuePassaDaMeiaNoiteGuardaADuracaoInteira)
{
    agora = QDateTime(QDate(2024, 3, 31), QTime(23, 59, 50));
    bina(0, QStringLiteral("33445566"));
    estado(10, 3, 0, 0);
    agora = QDateTime(QDate(2024, 4, 1), QTime(0, 0, 10));
    estado(10, 0, 255);
    const auto c = chamadas();
    ASSERT_EQ(c.size(), 1);
    EXPECT_EQ(c[0].duracao, 20);
    EXPECT_EQ(c[0].inicio, QDateTime(QDate(2024, 3, 31), QTime(23, 59, 50)));
}

TEST_P(Ligacoes, ChamadaTransferidaFicaEmTresRegistros)
{
    bina(0, QStringLiteral("33445566"));
    estado(10, 9, 0, 0);
    troncos({4, 0, 0, 0});
    estado(10, 3, 252, 0);
    troncos({2, 0, 0, 0});
    avanca(10);
    estado(10, 13, 5, 0, 12);          // consults 12
    ASSERT_EQ(ListaChamadas->Count(), 2);
    avanca(5);
    estado(10, 0, 255);                // hands over and hangs up
    estado(12, 3, 252, 0);
    ASSERT_EQ(ListaChamadas->Count(), 1);
    EXPECT_EQ(ListaChamadas->PegaChamada(0)->Ramal, 12);
    avanca(40);
    estado(12, 0, 255);
    troncos({0, 0, 0, 0});
    const auto c = chamadas();
    ASSERT_EQ(c.size(), 3);
    EXPECT_EQ(c[0].tipo, TipoRecebida);
    EXPECT_EQ(c[0].ramal, 10);
    EXPECT_EQ(c[0].duracao, 15);
    EXPECT_EQ(c[1].tipo, TipoConsulta);
    EXPECT_EQ(c[1].duracao, 5);
    EXPECT_EQ(c[2].tipo, TipoRecebida);
    EXPECT_EQ(c[2].ramal, 12);
    EXPECT_EQ(c[2].numero, QStringLiteral("33445566"));
    EXPECT_EQ(c[2].duracao, 40);
}

TEST_P(Ligacoes, TroncoQueCaiCongelaADuracao)
{
    bina(3, QStringLiteral("33445566"));
    estado(10, 3, 0, 3);
    progresso(3, 0);
    TChamada* c = ListaChamadas->PegaChamada(0);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Fase, 1);
    EXPECT_EQ(c->Inicio(), agora.addSecs(-2));
    avanca(10);
    progresso(3, 3);
    EXPECT_EQ(c->Fase, 3);
    avanca(30);
    progresso(3, 5);                   // the trunk ended the call
    EXPECT_TRUE(c->Finalizada);
    avanca(20);
    estado(10, 0, 255);
    const auto r = chamadas();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].duracao, 30);
}

TEST_P(Ligacoes, ChamadaQueTerminaComOBancoFechadoESalvaUmaVezQuandoEleVolta)
{
    estado(10, 5, 0, 255, 11);
    estado(11, 6, 0, 255, 10);
    estado(10, 6, 0, 255, 11);
    avanca(12);
    FechaBanco();
    estado(11, 0, 255);
    estado(10, 0, 255);
    EXPECT_EQ(ListaChamadas->Count(), 0);
    EXPECT_EQ(ChamadasPendentes().Quantidade(), 1);
    EXPECT_TRUE(mensagens->shown().empty()) << "no box inside a frame handler";
    avanca(100);
    ChamadasPendentes().TentaNovamente();      // still closed
    EXPECT_EQ(ChamadasPendentes().Quantidade(), 1);

    AbreBanco(banco->pasta(), banco->config());
    ChamadasPendentes().TentaNovamente();
    ChamadasPendentes().TentaNovamente();
    EXPECT_EQ(ChamadasPendentes().Quantidade(), 0);
    const auto c = chamadas();
    ASSERT_EQ(c.size(), 1);
    EXPECT_EQ(c[0].duracao, 12);   // fixed when it ended, not when stored
}

VEK_NOS_DOIS_MOTORES(Ligacoes);

} // namespace
