#include "core/link/Buffer.h"
#include "core/link/PedidosPabx.h"
#include "Espera.h"

#include <gtest/gtest.h>
#include <set>
#include <stdexcept>
#include <vector>

namespace {

// A registry of its own over a queue played by the test.
class PedidosPabxTest : public ::testing::Test {
protected:
    PedidosPabxTest() { pedidos.NaFila = [this](quint64 n) { return fila.count(n) > 0; }; }

    // Follows frame n, queued; what happens to it is written to the log.
    void Segue(quint64 n)
    {
        fila.insert(n);
        pedidos.Acompanha(n, {[this, n](const TBuffer& r) { log.push_back(QStringLiteral("%1 respondido %2").arg(n).arg(r.LeByte(3))); },
                              [this, n] { log.push_back(QStringLiteral("%1 abandonado").arg(n)); }});
    }
    static TBuffer Resposta(quint8 valor)
    {
        TBuffer b(false, 0x83);
        b.AdicionaByte(valor);
        b.Finaliza();
        return b;
    }

    TPedidosPabx pedidos;
    std::set<quint64> fila;
    QStringList log;
};

TEST_F(PedidosPabxTest, AnAnswerReachesOnlyTheRequestOfItsFrameAndOnlyOnce)
{
    Segue(7);
    Segue(8);
    EXPECT_FALSE(pedidos.Responde(9, Resposta(1)));   // a frame nobody follows
    EXPECT_TRUE(pedidos.Responde(8, Resposta(0)));
    EXPECT_FALSE(pedidos.Responde(8, Resposta(1)));   // a repeated answer
    EXPECT_TRUE(pedidos.Aguarda(7));
    EXPECT_FALSE(pedidos.Aguarda(8));
    EXPECT_EQ(log, QStringList{QStringLiteral("8 respondido 0")});
}

TEST_F(PedidosPabxTest, OnlyWhatTheLinkDroppedIsGivenUpAndItMayBeSentAgainFromThere)
{
    Segue(1);
    Segue(2);
    Segue(3);
    fila.erase(2);
    fila.erase(3);
    // The owner of 2 sends it again as 4 when it hears of the loss.
    pedidos.Acompanha(2, {{}, [this] { Segue(4); }});
    pedidos.Verifica();
    EXPECT_EQ(log, QStringList{QStringLiteral("3 abandonado")});
    EXPECT_TRUE(pedidos.Aguarda(1));
    EXPECT_TRUE(pedidos.Aguarda(4));
    EXPECT_EQ(pedidos.Pendentes(), 2);
    pedidos.Verifica();
    EXPECT_EQ(log.size(), 1);
    // A request answered after it was given up is nobody's.
    EXPECT_FALSE(pedidos.Responde(3, Resposta(1)));
}

TEST_F(PedidosPabxTest, AnAnswerThatFailsLeavesTheRequestForTheRepeat)
{
    int tentativas = 0;
    fila.insert(5);
    pedidos.Acompanha(5, {[&](const TBuffer& r) {
                              ++tentativas;
                              r.Exige(3, 2);   // this answer is one byte short
                          },
                          {}});
    EXPECT_THROW(pedidos.Responde(5, Resposta(1)), QuadroInvalido);
    EXPECT_TRUE(pedidos.Aguarda(5));
    pedidos.Acompanha(5, {[&](const TBuffer&) { ++tentativas; }, {}});
    EXPECT_TRUE(pedidos.Responde(5, Resposta(1)));
    EXPECT_EQ(tentativas, 2);
    EXPECT_EQ(pedidos.Pendentes(), 0);
}

// Each write of a followed frame reaches its request, until it is answered;
// a write of a frame nobody follows reaches nobody.
TEST_F(PedidosPabxTest, EachWriteReachesTheRequestOfItsFrame)
{
    int escritas7 = 0, escritas8 = 0;
    fila.insert(7);
    fila.insert(8);
    pedidos.Acompanha(7, {{}, {}, [&] { ++escritas7; }});
    pedidos.Acompanha(8, {{}, {}, [&] { ++escritas8; }});
    for (const quint64 n : {7, 7, 8, 9, 7})
        pedidos.Escreveu(n);
    EXPECT_EQ(escritas7, 3);
    EXPECT_EQ(escritas8, 1);
    EXPECT_TRUE(pedidos.Responde(7, Resposta(0)));
    pedidos.Escreveu(7);
    EXPECT_EQ(escritas7, 3);
}

TEST_F(PedidosPabxTest, AFrameTheLinkDropsIsGivenUpWithoutAnyoneAsking)
{
    Segue(11);
    fila.clear();
    ESPERA_IGUAL(log, QStringList{QStringLiteral("11 abandonado")}, 5 * TPedidosPabx::IntervaloVerificacao + 2000);
    EXPECT_EQ(pedidos.Pendentes(), 0);
}

} // namespace
