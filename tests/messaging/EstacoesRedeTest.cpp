// The messaging over real datagrams: this station's station link on loopback
// (127.0.0.1), another station at 127.0.0.2 and a third host at 127.0.0.3
// that tries to speak for the second one.
#include "AmbienteMensagens.h"

#include "core/link/Buffer.h"
#include "core/link/ConfigRede.h"
#include "core/link/FormComunicacao.h"
#include "messaging/Canal.h"
#include "messaging/Cliente.h"
#include "messaging/ConfiguracoesKiv.h"
#include "messaging/ControleKiv.h"
#include "messaging/LigacaoMensagens.h"
#include "messaging/MensagensRede.h"
#include "messaging/ModeloKiv.h"
#include "messaging/ui/FrmKiv.h"
#include "messaging/ui/RegistroMensagens.h"
#include "Espera.h"

#include <QLineEdit>
#include <QNetworkDatagram>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QUdpSocket>

namespace {

class RedeKiv : public AmbienteMensagens {
protected:
    void SetUp() override
    {
        AmbienteMensagens::SetUp();
        QUdpSocket livre;
        ASSERT_TRUE(livre.bind(QHostAddress::AnyIPv4, 0));
        porta = livre.localPort();
        livre.close();
        ConfigRede().IPComputador = QStringLiteral("127.0.0.1");
        ConfigRede().IPBroadCast = QStringLiteral("127.0.0.2");  // "every station": the only other one
        ConfigRede().PortaUDP = porta;
        ConfigRede().PausaEnvioUDP = 0;
        Kiv().ApelidoCliente = QStringLiteral("Eu");
        CriaModeloKiv();
        m = ModeloKiv();
        comunicacao = std::make_unique<TfrmComunicacao>();
        // As the connect button does: the station link comes up even with no PBX.
        comunicacao->IniciaComunicacao();
        // Wired after the start: no presence goes out until a test asks for it.
        LigaMensagensComunicacao(*comunicacao);
        RegistraJanelasMensagens();
        Servicos().Mensagens.CriaJanela();
        ASSERT_TRUE(frmKiv);
        ASSERT_TRUE(ana.bind(QHostAddress(QStringLiteral("127.0.0.2")), porta,
                             QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint));
        ASSERT_TRUE(intruso.bind(QHostAddress(QStringLiteral("127.0.0.3")), 0));
    }
    void TearDown() override
    {
        delete frmKiv.data();
        comunicacao.reset();
        AmbienteMensagens::TearDown();
    }

    // A station message as the other station builds it.
    static QByteArray quadro(quint8 tipo, const QByteArray& dados, const QString& origem)
    {
        TBuffer b(true, 0xA0);
        b.Origem = origem;
        b.AdicionaByte(tipo);
        b.AdicionaWord(0);
        b.AdicionaBloco(dados.constData(), quint16(dados.size()));
        b.Finaliza();
        return b.Quadro();
    }
    static QByteArray texto(const QString& canal, const QString& t, const QString& origem)
    {
        TBuffer b(true, 0xA0);
        b.Origem = origem;
        b.AdicionaByte(TipoMensagemRede::Texto);
        b.AdicionaWord(0);
        b.AdicionaTexto(QString(), 16);
        b.AdicionaTexto(canal, 33);
        b.AdicionaTexto(t, -1);
        b.Finaliza();
        return b.Quadro();
    }
    void envia(QUdpSocket& s, const QByteArray& q)
    {
        ASSERT_EQ(s.writeDatagram(q, QHostAddress::LocalHost, porta), q.size());
    }
    // What the other station has received so far, decoded.
    std::vector<TBuffer>& recebidosAna()
    {
        while (ana.hasPendingDatagrams()) {
            const QByteArray dados = ana.receiveDatagram(TBuffer::TamanhoMaximo).data();
            TBuffer b(true, 0);
            std::copy(dados.begin(), dados.end(), b.Bytes.begin());
            b.Decodifica();
            paraAna.push_back(b);
        }
        return paraAna;
    }
    QString ultimaLinha() const { return frmKiv->reMensagem->document()->lastBlock().text().mid(11); }

    quint16 porta = 0;
    TModeloKiv* m = nullptr;
    std::unique_ptr<TfrmComunicacao> comunicacao;
    QUdpSocket ana;
    QUdpSocket intruso;
    std::vector<TBuffer> paraAna;
};

TEST_F(RedeKiv, PresencaTextosEConversaParticularEntreDuasEstacoes)
{
    const QString enderecoAna = QStringLiteral("127.0.0.2");
    // Ana asks who is there; this station answers with its presence.
    envia(ana, quadro(TipoMensagemRede::PedidoAnuncio, {}, enderecoAna));
    ESPERA_QUE(!recebidosAna().empty(), 5000);
    ASSERT_EQ(paraAna.front().LeByte(4), TipoMensagemRede::Anuncio);
    QByteArray registro(TCliente::TamanhoRegistro, '\0');
    ASSERT_TRUE(paraAna.front().LeBloco(7, registro.data(), quint16(registro.size())));
    TCliente eu;
    eu.CarregaRegistro(registro);
    EXPECT_EQ(eu.Apelido, QStringLiteral("Eu"));
    EXPECT_EQ(eu.Endereco, QStringLiteral("127.0.0.1"));

    // Ana comes in and writes to everybody.
    envia(ana, quadro(TipoMensagemRede::Anuncio, RegistroEstacao(QStringLiteral("Ana"), enderecoAna, 0), enderecoAna));
    envia(ana, texto(CanalPrincipal, QStringLiteral("olá a todos"), enderecoAna));
    ESPERA_IGUAL(ultimaLinha(), QStringLiteral("<Ana> olá a todos"), 5000);
    ASSERT_NE(m->Clientes.ProcuraEndereco(enderecoAna), nullptr);
    EXPECT_EQ(m->Canais.PegaCanalPrincipal()->Mensagens.size(), 3u);  // welcome, "entrou", the text

    // A private conversation: opened here, announced to Ana only, under this station's nickname.
    paraAna.clear();
    frmKiv->AbreConversaParticular(m->Clientes.ProcuraEndereco(enderecoAna));
    ASSERT_EQ(m->CanalAtual, QStringLiteral("Ana"));
    frmKiv->eMensagem->setText(QStringLiteral("só para você"));
    frmKiv->btnEnviar->click();
    ESPERA_IGUAL(recebidosAna().size(), size_t(2), 5000);
    EXPECT_EQ(paraAna[0].LeByte(4), TipoMensagemRede::InfoCanal);
    EXPECT_EQ(paraAna[1].LeByte(4), TipoMensagemRede::Texto);
    EXPECT_EQ(paraAna[1].LeTexto(23), QStringLiteral("Eu"));
    EXPECT_EQ(paraAna[1].LeTexto(56), QStringLiteral("só para você"));
    // Ana answers in her conversation, which she calls by her own nickname on the wire.
    envia(ana, texto(QStringLiteral("Ana"), QStringLiteral("combinado"), enderecoAna));
    ESPERA_IGUAL(ultimaLinha(), QStringLiteral("<Ana> combinado"), 5000);
    EXPECT_EQ(m->Canais.ProcuraCanal(QStringLiteral("Ana"))->Mensagens.size(), 2u);

    // A third host names Ana in its records: it neither removes her nor ends her conversation.
    QByteArray saida(49, '\0');
    saida.replace(0, 3, "Ana");
    saida.replace(33, enderecoAna.size(), enderecoAna.toLatin1());
    envia(intruso, quadro(TipoMensagemRede::Anuncio, RegistroEstacao(QStringLiteral("Ana"), enderecoAna, 3), enderecoAna));
    envia(intruso, quadro(TipoMensagemRede::SaiuCanal, saida, enderecoAna));
    envia(ana, texto(QStringLiteral("Ana"), QStringLiteral("ainda aqui"), enderecoAna));
    ESPERA_IGUAL(ultimaLinha(), QStringLiteral("<Ana> ainda aqui"), 5000);
    EXPECT_NE(m->Clientes.ProcuraEndereco(enderecoAna), nullptr);
    const TCanal* conversa = m->Canais.ProcuraCanal(QStringLiteral("Ana"));
    ASSERT_NE(conversa, nullptr);
    EXPECT_EQ(conversa->Membros.size(), 2);
    EXPECT_EQ(m->CanalAtual, QStringLiteral("Ana"));
    EXPECT_EQ(m->Canais.PegaCanalPrincipal()->Mensagens.size(), 3u);
}

// A flood of datagrams from a hundred stations not known, far beyond what is
// handled a second, while Ana (known) writes: every text of hers is shown.
TEST_F(RedeKiv, InundacaoDeOutrasNaoCalaUmaEstacaoConhecida)
{
    const QString enderecoAna = QStringLiteral("127.0.0.2");
    envia(ana, quadro(TipoMensagemRede::Anuncio, RegistroEstacao(QStringLiteral("Ana"), enderecoAna, 0), enderecoAna));
    ESPERA_QUE(m->Clientes.ProcuraEndereco(enderecoAna) != nullptr, 5000);
    std::vector<std::unique_ptr<QUdpSocket>> outras;
    std::vector<QByteArray> pedidos;
    for (int i = 1; i <= 100; ++i) {
        const QString endereco = QStringLiteral("127.0.1.%1").arg(i);
        outras.push_back(std::make_unique<QUdpSocket>());
        ASSERT_TRUE(outras.back()->bind(QHostAddress(endereco), 0)) << endereco.toStdString();
        pedidos.push_back(quadro(TipoMensagemRede::PedidoAnuncio, {}, endereco));
    }
    constexpr int Textos = 30;
    for (int t = 0; t < Textos; ++t) {
        for (int i = 0; i < 150; ++i)
            envia(*outras[size_t(i % 100)], pedidos[size_t(i % 100)]);
        envia(ana, texto(CanalPrincipal, QStringLiteral("aviso %1").arg(t), enderecoAna));
        // The next burst once this one is read: the system's buffer holds a
        // burst, not the whole flood.
        ESPERA_QUE(!comunicacao->UDPSocket.hasPendingDatagrams(), 5000);
    }
    const auto textosAna = [&] {
        QStringList t;
        for (const TMensagem& msg : m->Canais.PegaCanalPrincipal()->Mensagens)
            if (msg.Endereco == enderecoAna && !msg.Sistema)
                t << msg.Texto;
        return t;
    };
    ESPERA_IGUAL(textosAna().size(), Textos, 5000);
    for (int t = 0; t < Textos; ++t)
        EXPECT_EQ(textosAna().value(t), QStringLiteral("aviso %1").arg(t));
    ESPERA_IGUAL(ultimaLinha(), QStringLiteral("<Ana> aviso %1").arg(Textos - 1), 5000);
    // The flood was more than the others' share: some of it was dropped.
    EXPECT_GT(comunicacao->CotaEstacoes.TotalDescartados(), 0);
}

// A station coming up says it is entering and asks the others; while the link
// is up it keeps asking at the settings' rhythm, and stops with the link.
TEST_F(RedeKiv, AoLigarAnunciaEntradaEPedePresencaPeriodicamente)
{
    Kiv().TempoAtualizacao = 7000;
    comunicacao->FinalizaComunicacao();
    comunicacao->IniciaComunicacao();
    ESPERA_IGUAL(recebidosAna().size(), size_t(2), 5000);
    // The presence goes after a short random pause, so in either order.
    const bool anuncioPrimeiro = paraAna[0].LeByte(4) == TipoMensagemRede::Anuncio;
    const TBuffer& anuncio = paraAna[anuncioPrimeiro ? 0 : 1];
    ASSERT_EQ(anuncio.LeByte(4), TipoMensagemRede::Anuncio);
    ASSERT_EQ(paraAna[anuncioPrimeiro ? 1 : 0].LeByte(4), TipoMensagemRede::PedidoAnuncio);
    QByteArray registro(TCliente::TamanhoRegistro, '\0');
    ASSERT_TRUE(anuncio.LeBloco(7, registro.data(), quint16(registro.size())));
    TCliente eu;
    eu.CarregaRegistro(registro);
    EXPECT_EQ(eu.Status, 0);  // "entering": the others file that it came in
    EXPECT_EQ(m->Clientes.PegaClienteLocal()->Status, 1);
    QTimer* presenca = TimerPresencaEstacoes();
    ASSERT_NE(presenca, nullptr);
    EXPECT_TRUE(presenca->isActive());
    EXPECT_EQ(presenca->interval(), 7000);

    paraAna.clear();
    QMetaObject::invokeMethod(presenca, "timeout");
    ESPERA_IGUAL(recebidosAna().size(), size_t(1), 5000);
    EXPECT_EQ(paraAna[0].LeByte(4), TipoMensagemRede::PedidoAnuncio);
    EXPECT_TRUE(presenca->isActive());

    // Away at the next start: no "entering" is announced over it.
    m->Clientes.PegaClienteLocal()->Status = 2;
    comunicacao->FinalizaComunicacao();
    EXPECT_FALSE(presenca->isActive());
    paraAna.clear();
    comunicacao->IniciaComunicacao();
    ESPERA_IGUAL(recebidosAna().size(), size_t(1), 5000);
    EXPECT_EQ(paraAna[0].LeByte(4), TipoMensagemRede::PedidoAnuncio);
    EXPECT_EQ(m->Clientes.PegaClienteLocal()->Status, 2);
    EXPECT_TRUE(presenca->isActive());

    // The station link gone without the communication's end: the next tick
    // stops asking.
    comunicacao->ComunicacaoRede.Ativar(false);
    QMetaObject::invokeMethod(presenca, "timeout");
    EXPECT_FALSE(presenca->isActive());
}

} // namespace
