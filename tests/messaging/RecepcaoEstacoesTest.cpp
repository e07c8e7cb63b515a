// The reading of the station link's socket over real loopback datagrams:
// this station at 127.0.0.1, the others at 127.0.x.y. The frames read are
// recorded by a route of the test's own.
#include "AmbienteMensagens.h"

#include "core/link/Buffer.h"
#include "core/link/ConfigRede.h"
#include "core/link/FormComunicacao.h"
#include "messaging/Cliente.h"
#include "messaging/ModeloKiv.h"
#include "messaging/RecepcaoEstacoes.h"
#include "Espera.h"
#include "EstacoesNoLoopback.h"

#include <QUdpSocket>

namespace {

class RecepcaoEstacoes : public AmbienteMensagens {
protected:
    void SetUp() override
    {
        AmbienteMensagens::SetUp();
        QUdpSocket livre;
        ASSERT_TRUE(livre.bind(QHostAddress::LocalHost, 0));
        ConfigRede().PortaUDP = livre.localPort();
        livre.close();
        ConfigRede().IPComputador = QStringLiteral("127.0.0.1");
        ConfigRede().IPBroadCast = QStringLiteral("127.255.255.255");
        ConfigRede().EscutaUDP = QHostAddress(QHostAddress::LocalHost);
        comunicacao = std::make_unique<TfrmComunicacao>();
        recepcao = new TRecepcaoEstacoes(comunicacao->UDPSocket, comunicacao->ComunicacaoRede,
                                         comunicacao->LogComunicacao, comunicacao.get());
        comunicacao->Rotas.Registra(0xA0, QStringLiteral("teste"), [this](TBuffer& b) {
            origens.push_back(b.Origem);
            tipos.push_back(b.LeByte(4));
        });
        comunicacao->Rotas.Registra(0x94, QStringLiteral("teste"), [this](TBuffer&) { ++instalacoes; });
        comunicacao->ComunicacaoRede.Ativar(true);
    }
    void TearDown() override
    {
        comunicacao.reset();
        AmbienteMensagens::TearDown();
    }
    static QByteArray quadro(quint8 opcode, quint8 tipo, const QString& origem, const QString& destino = {})
    {
        TBuffer b(true, opcode);
        b.Origem = origem;
        b.AdicionaByte(tipo);
        b.AdicionaWord(0);
        b.Destino = destino;
        b.Finaliza();
        return b.Quadro();
    }
    // A datagram from the address De (any of 127/8), to this station.
    void envia(const QByteArray& q, const QString& de) { ASSERT_TRUE(estacoes.Envia(q, de, quint16(ConfigRede().PortaUDP))); }
    QStringList linhas(const QString& trecho) const { return comunicacao->LogComunicacao.filter(trecho); }

    std::unique_ptr<TfrmComunicacao> comunicacao;
    TRecepcaoEstacoes* recepcao = nullptr;
    EstacoesNoLoopback estacoes;
    std::vector<QString> origens;
    std::vector<int> tipos;
    int instalacoes = 0;
};

// One turn reads every datagram waiting (the system's buffer is free for
// what comes next) and hands on a bounded share of them: the window thread
// comes back between turns, and the rest goes in the turns that follow, in
// the order it came, none lost.
TEST_F(RecepcaoEstacoes, UmTurnoEsvaziaOSocketEEntregaUmaParteLimitada)
{
    constexpr int Quadros = 300;
    // From a few senders, each well within its share a second.
    for (int i = 0; i < Quadros; ++i)
        envia(quadro(0xA0, quint8(i % 8), {}), QStringLiteral("127.0.0.%1").arg(3 + i % 10));
    ESPERA_QUE(comunicacao->UDPSocket.hasPendingDatagrams(), 5000);
    recepcao->Turno();
    EXPECT_FALSE(comunicacao->UDPSocket.hasPendingDatagrams());
    // How many go in the turn depends on its time too: on a busy machine,
    // none may.
    EXPECT_LE(origens.size(), size_t(TCotaRecepcao::PorVez));
    EXPECT_EQ(recepcao->NaFila() + qsizetype(origens.size()), Quadros);
    ESPERA_IGUAL(origens.size(), size_t(Quadros), 5000);
    for (int i = 0; i < Quadros; ++i)
        ASSERT_EQ(tipos[size_t(i)], i % 8) << i;
    EXPECT_TRUE(linhas(QStringLiteral("descartadas")).isEmpty());
}

// The system gives the socket a larger receive buffer than its default:
// a burst the default one would overflow is held.
TEST_F(RecepcaoEstacoes, SocketTemBufferMaiorQueOPadrao)
{
    QUdpSocket padrao;
    ASSERT_TRUE(padrao.bind(QHostAddress::LocalHost, 0));
    const int buffer = comunicacao->UDPSocket.socketOption(QAbstractSocket::ReceiveBufferSizeSocketOption).toInt();
    EXPECT_GT(buffer, padrao.socketOption(QAbstractSocket::ReceiveBufferSizeSocketOption).toInt());
    // And again each time the link binds it.
    comunicacao->ComunicacaoRede.Ativar(false);
    comunicacao->ComunicacaoRede.Ativar(true);
    EXPECT_EQ(comunicacao->UDPSocket.socketOption(QAbstractSocket::ReceiveBufferSizeSocketOption).toInt(), buffer);
}

// Senders not known beyond their share a second are read and dropped here,
// counted in the trace; what is kept waits in a bounded queue. A station
// known keeps its own share.
TEST_F(RecepcaoEstacoes, AlemDaCotaDescartaNoProgramaEContaNoRastro)
{
    const int outros = TCotaRecepcao::PorSegundo + 300;
    for (int i = 0; i < outros; ++i)
        envia(quadro(0xA0, 2, {}), QStringLiteral("127.0.%1.%2").arg(1 + i / 250).arg(1 + i % 250));
    ESPERA_QUE(comunicacao->UDPSocket.hasPendingDatagrams(), 5000);
    recepcao->Turno();
    EXPECT_FALSE(comunicacao->UDPSocket.hasPendingDatagrams());
    EXPECT_EQ(recepcao->TotalDescartados(), outros - TCotaRecepcao::PorSegundo);
    EXPECT_LE(recepcao->NaFila(), TRecepcaoEstacoes::MaximoFila / 2);
    EXPECT_EQ(linhas(QStringLiteral("Mensagens de estação descartadas por excesso: %1").arg(outros - TCotaRecepcao::PorSegundo)).size(), 1);
    ESPERA_IGUAL(origens.size(), size_t(TCotaRecepcao::PorSegundo), 5000);
}

// Datagrams of two hundred and fifty listed stations come faster than they are handed
// on (a slow machine) until the queue is full: Ana's one text still goes in,
// in the place of the newest of a station that holds the most, and is
// handed on.
TEST_F(RecepcaoEstacoes, FilaCheiaCedeDeQuemMaisTemNaoDaEstacaoQueMandaPouco)
{
    CriaModeloKiv();
    const auto lista = [](const QString& endereco) {
        auto c = std::make_unique<TCliente>();
        c->Apelido = endereco;
        c->Endereco = endereco;
        ModeloKiv()->Clientes.Adiciona(std::move(c));
    };
    const QString ana = QStringLiteral("127.0.0.2");
    constexpr int Outras = 250;
    const auto outra = [](int i) { return QStringLiteral("127.0.1.%1").arg(1 + i % Outras); };
    for (int i = 0; i < Outras; ++i)
        lista(outra(i));
    lista(ana);
    // Each batch is held by the system's buffer, read whole by one turn that
    // hands on only part of it, until the queue is full. Every station stays
    // well within its share a second.
    int enviados = 0;
    const auto lote = [&] {
        for (int i = 0; i < 2 * TCotaRecepcao::PorVez; ++i, ++enviados)
            envia(quadro(0xA0, 2, outra(enviados)), outra(enviados));
    };
    for (int n = 0; n < 100 && recepcao->TotalDescartados() == 0; ++n) {
        lote();
        recepcao->Turno();
    }
    ASSERT_GT(recepcao->TotalDescartados(), 0);
    // Full again before Ana's text is read.
    lote();
    envia(quadro(0xA0, 1, ana), ana);
    recepcao->Turno();
    EXPECT_EQ(recepcao->Lidos(), quint64(enviados + 1));
    ESPERA_QUE(std::find(origens.begin(), origens.end(), ana) != origens.end(), 10000);
}

// PBX frames carried on the station network and a message for another
// station are dropped; one from this computer's own address is taken (it
// may come from another instance of the program: the station messages tell
// their own by its instance number).
TEST_F(RecepcaoEstacoes, SoMensagensDeEstacaoParaEstaEstacao)
{
    const QString outra = QStringLiteral("127.0.0.2");
    const QString aqui = QStringLiteral("127.0.0.1");
    envia(quadro(0x94, 7, outra), outra);
    envia(quadro(0xA0, 2, outra, QStringLiteral("10.1.1.1")), outra);
    envia(quadro(0xA0, 3, aqui, aqui), aqui);
    envia(quadro(0xA0, 4, outra, aqui), outra);
    ESPERA_IGUAL(origens.size(), size_t(2), 5000);
    EXPECT_EQ(origens, (std::vector<QString>{QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.2")}));
    EXPECT_EQ(tipos, (std::vector<int>{3, 4}));
    EXPECT_EQ(instalacoes, 0);
    EXPECT_EQ(comunicacao->ComunicacaoRede.QuadrosRecusados(), 2u);
}

// The socket tells of new datagrams only after the last one told of was
// read; should it stop telling, what waits is still read within a moment.
TEST_F(RecepcaoEstacoes, DatagramasEsperandoSaoLidosSemAvisoDoSocket)
{
    QObject::disconnect(&comunicacao->UDPSocket, &QUdpSocket::readyRead, recepcao, nullptr);
    for (int i = 0; i < 3; ++i)
        envia(quadro(0xA0, 2, {}), QStringLiteral("127.0.0.3"));
    ESPERA_IGUAL(origens.size(), size_t(3), 5000);
}

// What waits when the link stops is not handed on afterwards.
TEST_F(RecepcaoEstacoes, LinkParadoNaoEntregaOQueEsperava)
{
    for (int i = 0; i < 200; ++i)
        envia(quadro(0xA0, 2, {}), QStringLiteral("127.0.0.3"));
    ESPERA_QUE(comunicacao->UDPSocket.hasPendingDatagrams(), 5000);
    recepcao->Turno();
    ASSERT_GT(recepcao->NaFila(), 0);
    const size_t entregues = origens.size();
    comunicacao->ComunicacaoRede.Ativar(false);
    EXPECT_EQ(recepcao->NaFila(), 0);
    EXPECT_FALSE(EsperaQue([&] { return origens.size() != entregues; }, 200));
}

// The station socket bound again (a new address of this computer, a new
// port) hands on first, in the order they came, the texts the reading held
// and those still waiting on the old socket, read by no turn yet.
TEST_F(RecepcaoEstacoes, SocketReabertoEntregaAntesOQueEsperava)
{
    constexpr int Lidos = 200;       // read by a turn, most still queued
    constexpr int NoSocket = 50;     // sent after it, not read before the new bind
    for (int i = 0; i < Lidos; ++i)
        envia(quadro(0xA0, quint8(i), {}), QStringLiteral("127.0.0.%1").arg(3 + i % 10));
    ESPERA_QUE(comunicacao->UDPSocket.hasPendingDatagrams(), 5000);
    recepcao->Turno();
    ASSERT_GT(recepcao->NaFila(), 0);
    for (int i = Lidos; i < Lidos + NoSocket; ++i)
        envia(quadro(0xA0, quint8(i), {}), QStringLiteral("127.0.0.%1").arg(3 + i % 10));
    comunicacao->ComunicacaoRede.TomaEndereco(QStringLiteral("127.0.0.1"));
    ASSERT_EQ(comunicacao->UDPSocket.state(), QAbstractSocket::BoundState);
    ESPERA_IGUAL(origens.size(), size_t(Lidos + NoSocket), 5000);
    for (int i = 0; i < Lidos + NoSocket; ++i)
        ASSERT_EQ(tipos[size_t(i)], i) << i;
    EXPECT_TRUE(linhas(QStringLiteral("descartadas")).isEmpty());
}

} // namespace
