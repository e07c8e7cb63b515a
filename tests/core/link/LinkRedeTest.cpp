// The IP links against the simulated PBX and a simulated station on loopback.
#include "FixtureLink.h"

#include "core/link/RespostaConexao.h"

#include <QNetworkDatagram>
#include <algorithm>
#include <QSignalSpy>

namespace {

// Each UDP test starts from the base fixture's SetUp and then calls UsaUdp, keeping the channel it
// returns in udp_.
class LinkUdp : public FixtureLink {
protected:
    void SetUp() override
    {
        FixtureLink::SetUp();
        udp_ = &UsaUdp();
    }
    TCanalUdp* udp_ = nullptr;
};

// Checks the whole connection over UDP: the four opcodes the simulated PBX receives, in that
// order, the exact bytes of the first request, the version read from the answer, and a trace line
// for each direction.
TEST_F(LinkUdp, ConnectsOverUdp)
{
    Conecta();
    ESPERA_IGUAL(Contagem(0xAD), 1, 10000);
    EXPECT_EQ(OpcodesRecebidos(), (std::vector<int>{0xA8, 0x9F, 0x9D, 0xAD}));
    EXPECT_EQ(Sim().Recebidos[0], Hex("fa08a8000102f858"));
    EXPECT_EQ(UltimaConexao().VersaoSoftware, QStringLiteral("V5.15"));
    // Sent frames are traced with the PBX's address once it is known.
    EXPECT_FALSE(Linhas(QStringLiteral(": VEK->PABX    -> FA 08 A8 00 01 02 F8 58 ")).isEmpty());
    EXPECT_FALSE(Linhas(QStringLiteral(": 127.0.0.2 <- FA 0F 81 ")).isEmpty());
}

// The simulator ignores the first two requests, so the connect request goes out three times: the
// original plus one retry for each ignored copy. Unlike the serial link, these IP time-outs leave
// no ERRO_TMOUT line in the trace.
TEST_F(LinkUdp, RetriesOnTheIpTimeOut)
{
    Sim().IgnorarProximos = 2;
    Conecta();
    ESPERA_IGUAL(Contagem(0xAD), 1, 15000);
    EXPECT_EQ(Contagem(0xA8), 3);
    EXPECT_TRUE(Linhas(QStringLiteral("ERRO_TMOUT")).isEmpty()) << "IP time-outs are not traced";
}

// A frame is routed only when it comes from the configured PBX host and port. Both stray datagrams
// leave the 0x9A handler uncalled, while the same frame pushed by the simulator reaches it.
TEST_F(LinkUdp, OnlyTheConfiguredPbxIsHeard)
{
    Conecta();
    ESPERA_IGUAL(Contagem(0xAD), 1, 10000);
    int eventos = 0;
    Form().Rotas.Registra(0x9A, QStringLiteral("teste"), [&](TBuffer&) { ++eventos; });

    // Another host on the PBX's port, and the PBX's host on another port.
    QUdpSocket intruso;
    ASSERT_TRUE(intruso.bind(QHostAddress(QStringLiteral("127.0.0.3")), 0));
    QUdpSocket outraPorta;
    ASSERT_TRUE(outraPorta.bind(QHostAddress(QStringLiteral("127.0.0.2")), 0));
    const QByteArray evento = TSimuladorPabx::MontaQuadro(0x9A, Hex("0102"));
    intruso.writeDatagram(evento, QHostAddress::LocalHost, quint16(Vek->PortaPabx));
    outraPorta.writeDatagram(evento, QHostAddress::LocalHost, quint16(Vek->PortaPabx));
    // The wait gives the stray datagrams time to arrive, so a count still at zero shows they were
    // dropped rather than merely late.
    QTest::qWait(300);
    EXPECT_EQ(eventos, 0);
    Sim().Empurra(0x9A, Hex("0102"));
    ESPERA_IGUAL(eventos, 1, 5000);

    // While the settings window looks for PBXes, every answer counts.
    QSignalSpy encontrados(&Form(), &TfrmComunicacao::PabxEncontrado);
    // With DetectandoPabx set, the intruder's frame is routed too: eventos goes from 1 to 2, and
    // exactly one PabxEncontrado signal carries 127.0.0.3.
    Form().DetectandoPabx = true;
    intruso.writeDatagram(evento, QHostAddress::LocalHost, quint16(Vek->PortaPabx));
    ESPERA_IGUAL(eventos, 2, 5000);
    ASSERT_EQ(encontrados.size(), 1);
    EXPECT_EQ(encontrados[0][0].toString(), QStringLiteral("127.0.0.3"));
}

// Of the five datagrams, only the two that each hold a whole frame are counted. The datagram that
// ends inside a frame is dropped on its own, and so is each half of the split frame.
TEST_F(LinkUdp, EachDatagramIsAssembledOnItsOwn)
{
    Conecta();
    ESPERA_IGUAL(Contagem(0xAD), 1, 10000);
    int estados = 0;
    Form().Rotas.Registra(0x96, QStringLiteral("teste"), [&](TBuffer&) { ++estados; });
    // A datagram that ends inside a frame does not swallow the next one.
    const QByteArray quadro = TSimuladorPabx::MontaQuadro(0x96, Hex("0102"));
    Sim().EmpurraBruto(Hex("fa40960000"));
    Sim().EmpurraBruto(quadro);
    Sim().EmpurraBruto(quadro.left(4));
    Sim().EmpurraBruto(quadro.mid(4));
    Sim().EmpurraBruto(quadro);
    ESPERA_IGUAL(estados, 2, 5000);
    // After the count reaches 2, this wait shows that no late frame, assembled from leftover
    // bytes, pushes it to 3.
    QTest::qWait(200);
    EXPECT_EQ(estados, 2);
}

// With the simulator silent, the first 0xA2 stays unanswered and the second waits behind it.
// Stopping must empty the queue and close the UDP socket.
TEST_F(LinkUdp, StopClosesTheSocketAndEmptiesTheQueue)
{
    Conecta();
    ESPERA_IGUAL(Contagem(0xAD), 1, 10000);
    Sim().Silencioso = true;
    ASSERT_TRUE(DerrubaChamada(1));
    ASSERT_TRUE(DerrubaChamada(2));
    ESPERA_IGUAL(Contagem(0xA2), 1, 5000);
    Form().FinalizaComunicacao();
    EXPECT_TRUE(Form().ComunicacaoPabxIP.Fila.empty());
    EXPECT_EQ(Form().sockPabxUDP.state(), QAbstractSocket::UnconnectedState);
    // Two UDP time-out periods leave room for at least one retry of the pending 0xA2 if the link
    // were still running; a count still at 1 shows nothing was resent after the stop.
    QTest::qWait(2 * ConfigRede().TimeOutUDP);
    EXPECT_EQ(Contagem(0xA2), 1);
}

// The same fixture shape as LinkUdp, but UsaTcp supplies the channel, kept in tcp_.
class LinkTcp : public FixtureLink {
protected:
    void SetUp() override
    {
        FixtureLink::SetUp();
        tcp_ = &UsaTcp();
    }
    TCanalTcp* tcp_ = nullptr;
};

// Over TCP the connect request goes out once per connection. "Conectado via TCP/IP" is logged
// exactly once, and FalhaConexaoTCP stays clear.
TEST_F(LinkTcp, ConnectsWhenTheSocketDoes)
{
    Conecta();
    ESPERA_IGUAL(Contagem(0xAD), 1, 10000);
    EXPECT_EQ(Sim().Recebidos[0], Hex("fa08a8000102f858"));
    EXPECT_EQ(Form().LogComunicacao.filter(QStringLiteral("Conectado via TCP/IP")).size(), 1);
    EXPECT_FALSE(Form().FalhaConexaoTCP);
    EXPECT_EQ(Contagem(0xA8), 1) << "one connect request per connection";
}

// Once the link has reached state 2, a close from the PBX side brings it back to 0 and logs the
// disconnection once.
TEST_F(LinkTcp, PbxClosingTheConnectionStopsTheLink)
{
    Conecta();
    ESPERA_IGUAL(Contagem(0xAD), 1, 10000);
    ESPERA_IGUAL(Form().EstadoLink(), quint8(2), 5000);
    tcp_->Desconecta();
    ESPERA_IGUAL(Form().EstadoLink(), quint8(0), 5000);
    EXPECT_EQ(Form().LogComunicacao.filter(QStringLiteral("Desconectado via TCP/IP")).size(), 1);
}

// When the simulated PBX refuses the socket, FalhaConexaoTCP is set, the link falls to state 0 and
// the user gets the communication error text. No frame reaches the simulator because no connection
// was made.
TEST_F(LinkTcp, RefusedConnectionIsReportedAndStopsTheLink)
{
    tcp_->Recusa(true);
    Conecta();
    ESPERA_QUE(Form().FalhaConexaoTCP, 10000);
    ESPERA_IGUAL(Form().EstadoLink(), quint8(0), 5000);
    EXPECT_TRUE(mensagens_.last().startsWith(QStringLiteral("Erro de comunicação serial/rede!\r\nErro: ")));
    EXPECT_TRUE(mensagens_.last().endsWith(
        QStringLiteral("\r\nVerifique suas configurações de comunicação e tente novamente.")));
    EXPECT_TRUE(Sim().Recebidos.isEmpty());
}

// TCP delivers a stream, so frames must be put together across reads. The first 7 bytes of a long
// 0xA5 frame arrive alone; the rest of it then comes in one write together with a whole second
// copy. Both frames must come out, and the first must match the original byte for byte.
TEST_F(LinkTcp, StreamSplitAnywhereIsAssembled)
{
    Conecta();
    ESPERA_IGUAL(Contagem(0xAD), 1, 10000);
    std::vector<QByteArray> bilhetes;
    Form().Rotas.Registra(0xA5, QStringLiteral("teste"), [&](TBuffer& b) { bilhetes.push_back(b.Quadro()); });
    const QByteArray quadro = TSimuladorPabx::MontaQuadro(0xA5, QByteArray(200, '\x11'));
    Sim().EmpurraBruto(quadro.left(7));
    // The pause lets the 7 leading bytes be read on their own before the rest arrives.
    QTest::qWait(50);
    Sim().EmpurraBruto(quadro.mid(7) + quadro);
    ESPERA_IGUAL(bilhetes.size(), size_t(2), 5000);
    EXPECT_EQ(bilhetes[0], quadro);
}

// The station network: Vek and one other station on loopback. What comes in
// on it is read by the station messaging (tests/messaging).
class RedeEstacoes : public FixtureLink {
protected:
    void SetUp() override
    {
        FixtureLink::SetUp();
        UsaPty();
        Form();   // takes a free station port
        estacao_ = std::make_unique<TCanalUdp>(Sim(), QHostAddress(QStringLiteral("127.0.0.2")),
                                               quint16(ConfigRede().PortaUDP), 0xFB);
        estacao_->DefinePar(QHostAddress::LocalHost, quint16(ConfigRede().PortaUDP));
        Form().IniciaComunicacao();
    }
    void TearDown() override
    {
        estacao_.reset();
        FixtureLink::TearDown();
    }
    std::unique_ptr<TCanalUdp> estacao_;
};

TEST_F(RedeEstacoes, StationMessagesGoToTheirStation)
{
    auto b = std::make_unique<TBuffer>(true, 0xA0);
    b->Destino = QStringLiteral("127.0.0.2");
    b->AdicionaTexto(QStringLiteral("olá"), -1);
    b->Finaliza();
    const QByteArray enviado = b->Quadro();
    ASSERT_TRUE(Form().ComunicacaoRede.AdicionarBuffer(std::move(b)));
    ESPERA_IGUAL(Sim().Recebidos.size(), qsizetype(1), 5000);
    EXPECT_EQ(Sim().Recebidos[0], enviado);
    // The received bytes are copied into a fresh buffer and decoded, as the receiving station
    // would read them.
    TBuffer lido(true, 0);
    std::copy(enviado.begin(), enviado.end(), lido.Bytes.begin());
    lido.Decodifica();
    EXPECT_EQ(lido.Origem, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(lido.Destino, QStringLiteral("127.0.0.2"));
    EXPECT_EQ(lido.LeTexto(4), QStringLiteral("olá"));
    ESPERA_QUE(Form().ComunicacaoRede.Fila.empty(), 5000);
    // The trace keeps what the PBX link carries.
    EXPECT_TRUE(Linhas(QStringLiteral("127.0.0.2")).isEmpty());
}

// A new address for this computer binds the station socket again: the texts
// waiting to go still go, in order, through the new socket.
TEST_F(RedeEstacoes, TextosNaFilaSeguemAposNovoEndereco)
{
    std::vector<QByteArray> enviados;
    for (int i = 0; i < 5; ++i) {
        auto b = std::make_unique<TBuffer>(true, 0xA0);
        b->Destino = QStringLiteral("127.0.0.2");
        b->AdicionaTexto(QStringLiteral("texto %1").arg(i), -1);
        b->Finaliza();
        enviados.push_back(b->Quadro());
        ASSERT_TRUE(Form().ComunicacaoRede.AdicionarBuffer(std::move(b)));
    }
    // TomaEndereco is called while five texts are still queued. The link must stay active, take
    // the new local address and still send all five.
    Form().ComunicacaoRede.TomaEndereco(QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(Form().ComunicacaoRede.Ativo);
    EXPECT_EQ(Form().ComunicacaoRede.EnderecoLocal, QStringLiteral("127.0.0.1"));
    ESPERA_IGUAL(Sim().Recebidos.size(), qsizetype(enviados.size()), 10000);
    // Frames are compared position by position, so any reordering across the rebind fails here.
    for (size_t i = 0; i < enviados.size(); ++i)
        EXPECT_EQ(Sim().Recebidos[qsizetype(i)], enviados[i]) << i;
    ESPERA_QUE(Form().ComunicacaoRede.Fila.empty(), 5000);
}

} // namespace
