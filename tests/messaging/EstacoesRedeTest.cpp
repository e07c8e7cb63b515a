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
#include "messaging/RecepcaoEstacoes.h"
#include "messaging/ui/FrmKiv.h"
#include "messaging/ui/RegistroMensagens.h"
#include "platform/Clock.h"
#include "Espera.h"
#include "EstacoesNoLoopback.h"
#include "QuadroTextoEstacao.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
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
        Clock::setSource({});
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
        return QuadroTextoEstacao(t, origem, canal).Quadro();
    }
    void envia(QUdpSocket& s, const QByteArray& q)
    {
        ASSERT_EQ(s.writeDatagram(q, QHostAddress::LocalHost, porta), q.size());
        ++enviados;
    }
    // A burst of a flood, under the sanitizers on a busy core, may take
    // several seconds to handle.
    static constexpr int EsperaRajadaMs = 30000;
    // The program has read every datagram sent to it and handled what it
    // kept: the next burst finds the system's buffer and the reading's queue
    // empty, however slowly the machine runs.
    bool tratados() const
    {
        const TRecepcaoEstacoes* r = RecepcaoMensagens();
        return r && r->Lidos() >= enviados && r->NaFila() == 0;
    }
    // The program's clock stands still: what it tells once a minute (the
    // channel's notice of lines given up) is told once, however long a slow
    // machine takes over a flood.
    static void paraRelogio()
    {
        const QDateTime agora = QDateTime::currentDateTime();
        Clock::setSource([agora] { return agora; });
    }
    qint64 descartadosNoSistema() const { return DescartadosNoSistema(comunicacao->UDPSocket.socketDescriptor()); }
    // Of Quantos datagrams of stations not known, all read within Ms, what
    // the program must have dropped: all but their shared share of each
    // second the reading may have spanned (the one already begun, and one
    // for each that began meanwhile). Nothing, on a machine slow enough.
    static qint64 descartadosAoMenos(qint64 Quantos, qint64 Ms)
    {
        return Quantos - TCotaRecepcao::PorSegundo * (Ms / 1000 + 2);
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
    quint64 enviados = 0;   // datagrams sent to this station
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
    constexpr int PorRajada = 150;
    QElapsedTimer relogio;
    relogio.start();
    for (int t = 0; t < Textos; ++t) {
        for (int i = 0; i < PorRajada; ++i)
            envia(*outras[size_t(i % 100)], pedidos[size_t(i % 100)]);
        envia(ana, texto(CanalPrincipal, QStringLiteral("aviso %1").arg(t), enderecoAna));
        // The next burst once this one is handled: the system's buffer holds
        // a burst, not the whole flood.
        ESPERA_QUE(tratados(), EsperaRajadaMs) << "; descartados pelo sistema: " << descartadosNoSistema();
    }
    const qint64 passou = relogio.elapsed();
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
    // What went beyond the others' share in the seconds the flood lasted was dropped.
    EXPECT_GE(RecepcaoMensagens()->TotalDescartados(), descartadosAoMenos(Textos * PorRajada, passou)) << passou << " ms";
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

// An idle station's presence exchange: its own request and its answer to
// Ana's, which come back to it as broadcasts, Ana's request and her
// presence. The communication trace, which keeps what the PBX link
// carries, is left as it was.
TEST_F(RedeKiv, TrocaDePresencasNaoEscreveNoRastro)
{
    const QString enderecoAna = QStringLiteral("127.0.0.2");
    ConfigRede().IPBroadCast = QStringLiteral("127.255.255.255");
    const QStringList rastro = comunicacao->LogComunicacao;
    QMetaObject::invokeMethod(TimerPresencaEstacoes(), "timeout");
    envia(ana, quadro(TipoMensagemRede::PedidoAnuncio, {}, enderecoAna));
    envia(ana, quadro(TipoMensagemRede::Anuncio, RegistroEstacao(QStringLiteral("Ana"), enderecoAna, 1), enderecoAna));
    // Ana's two and this station's own two, read and handled.
    ESPERA_QUE(RecepcaoMensagens()->Lidos() >= enviados + 2 && RecepcaoMensagens()->NaFila() == 0, 10000);
    ASSERT_NE(m->Clientes.ProcuraEndereco(enderecoAna), nullptr);
    EXPECT_EQ(comunicacao->LogComunicacao, rastro);
}

// A flood of stations beside Ana, known from before: a hundred and twenty
// that announce themselves and write to "Principal" far past what a
// channel keeps, forty that never announce themselves, channel records with
// names that are not text, and a station number no computer runs. Every
// text of Ana's stays in "Principal" and on screen; the texts of the
// stations that never announced themselves stay within the ceiling they
// share (the first to go when the channel is full), the reader is told
// once that lines went, and their channels open nothing.
TEST_F(RedeKiv, InundacaoDeEstacoesNaoEscondeUmaEstacaoConhecida)
{
    paraRelogio();
    const QString enderecoAna = QStringLiteral("127.0.0.2");
    envia(ana, quadro(TipoMensagemRede::Anuncio, RegistroEstacao(QStringLiteral("Ana"), enderecoAna, 1), enderecoAna));
    ESPERA_QUE(m->Clientes.ProcuraEndereco(enderecoAna) != nullptr, 5000);

    struct Remetente {
        std::unique_ptr<QUdpSocket> socket;
        QString endereco;
    };
    const auto abre = [](const QString& endereco) {
        Remetente r{std::make_unique<QUdpSocket>(), endereco};
        EXPECT_TRUE(r.socket->bind(QHostAddress(endereco), 0)) << endereco.toStdString();
        return r;
    };
    std::vector<Remetente> anunciadas, caladas;
    for (int i = 1; i <= 120; ++i)
        anunciadas.push_back(abre(QStringLiteral("127.0.1.%1").arg(i)));
    for (int i = 1; i <= 40; ++i)
        caladas.push_back(abre(QStringLiteral("127.0.2.%1").arg(i)));
    // The next burst once this one is handled: the system's buffer holds a
    // burst, not the whole flood, and the program has no more to do with it.
    const auto tratado = [&] {
        ESPERA_QUE(tratados(), EsperaRajadaMs) << "; descartados pelo sistema: " << descartadosNoSistema();
    };
    for (const Remetente& r : anunciadas)
        envia(*r.socket, quadro(TipoMensagemRede::Anuncio, RegistroEstacao(QStringLiteral("bot"), r.endereco, 0), r.endereco));
    tratado();
    ASSERT_EQ(m->Clientes.Count(), 2 + int(anunciadas.size()));

    // A channel whose name holds control characters, and one named blank.
    QByteArray binario(TCanal::TamanhoRegistro, '\0');
    const QByteArray nomeBinario("\x01\x02\x7f\x1b[2J", 7);
    binario[0] = char(nomeBinario.size());
    binario.replace(1, nomeBinario.size(), nomeBinario);
    binario[33] = char(TCanal::Publico);
    QByteArray branco(TCanal::TamanhoRegistro, '\0');
    branco[0] = 3;
    branco.replace(1, 3, "   ");
    branco[33] = char(TCanal::Publico);
    TCanal publico(QStringLiteral("Promoção"), TCanal::Publico);

    constexpr int Rodadas = 20;
    int textosAna = 0;
    for (int rodada = 0; rodada < Rodadas; ++rodada) {
        if (rodada % 2 == 0)
            envia(ana, texto(CanalPrincipal, QStringLiteral("aviso %1").arg(textosAna++), enderecoAna));
        for (const Remetente& r : anunciadas)
            envia(*r.socket, texto(CanalPrincipal, QStringLiteral("spam %1").arg(rodada), r.endereco));
        for (const Remetente& r : caladas) {
            envia(*r.socket, texto(CanalPrincipal, QStringLiteral("sem anúncio %1").arg(rodada), r.endereco));
            envia(*r.socket, quadro(TipoMensagemRede::InfoCanal, publico.MontaRegistro() + r.endereco.toLatin1() + '\0', r.endereco));
        }
        const Remetente& bot = anunciadas[size_t(rodada)];
        envia(*bot.socket, quadro(TipoMensagemRede::InfoCanal, binario + bot.endereco.toLatin1() + '\0', bot.endereco));
        envia(*bot.socket, quadro(TipoMensagemRede::InfoCanal, branco + bot.endereco.toLatin1() + '\0', bot.endereco));
        // A station number no computer runs (the 16-bit value of the frame).
        TBuffer b(true, 0xA0);
        b.AdicionaByte(TipoMensagemRede::Anuncio);
        b.AdicionaWord(quint16(100 + rodada));
        const QByteArray registro = RegistroEstacao(QStringLiteral("bot"), bot.endereco, 0);
        b.AdicionaBloco(registro.constData(), quint16(registro.size()));
        b.Finaliza();
        envia(*bot.socket, b.Quadro());
        tratado();
    }
    ASSERT_EQ(textosAna, 10);
    // Far more lines came than "Principal" keeps.
    ASSERT_GT(Rodadas * int(anunciadas.size()), TFiltroEstacoes::MaximoMensagensCanal);

    const TCanal* principal = m->Canais.PegaCanalPrincipal();
    const auto textosDe = [&](const QString& endereco) {
        QStringList t;
        for (const TMensagem& msg : principal->Mensagens)
            if (msg.Endereco == endereco && !msg.Sistema)
                t << msg.Texto;
        return t;
    };
    // All handled: what was kept is in.
    EXPECT_EQ(textosDe(enderecoAna).size(), textosAna);
    frmKiv->DescarregaPainel();
    const QString painel = frmKiv->reMensagem->toPlainText();
    // Each line of the pane: "[hh:mm:ss] " and the line.
    QStringList linhasAna;
    for (const QString& linha : painel.split(QLatin1Char('\n')))
        if (linha.mid(11).startsWith(QStringLiteral("<Ana> ")))
            linhasAna << linha.mid(17);
    for (int t = 0; t < textosAna; ++t) {
        EXPECT_EQ(textosDe(enderecoAna).value(t), QStringLiteral("aviso %1").arg(t));
        EXPECT_EQ(linhasAna.value(t), QStringLiteral("aviso %1").arg(t));
    }
    EXPECT_LE(principal->Mensagens.size(), size_t(TFiltroEstacoes::MaximoMensagensCanal));
    int semAnuncio = 0;
    for (const Remetente& r : caladas) {
        semAnuncio += int(textosDe(r.endereco).size());
        EXPECT_EQ(m->Clientes.ProcuraEndereco(r.endereco), nullptr);
    }
    EXPECT_LE(semAnuncio, TFiltroEstacoes::MaximoMensagensSemAnuncio);
    EXPECT_EQ(painel.count(QStringLiteral("Excesso de mensagens: algumas mensagens deste canal foram descartadas.")), 1);
    // No channel but "Principal": not the unannounced stations' one, not the unreadable names.
    EXPECT_EQ(m->Canais.Count(), 1);
    // Only the stations that announced themselves, each once.
    EXPECT_EQ(m->Clientes.Count(), 2 + int(anunciadas.size()));
    for (int i = 0; i < m->Clientes.Count(); ++i)
        EXPECT_FALSE(m->Clientes.Item(i)->Endereco.contains(QLatin1Char('#'))) << m->Clientes.Item(i)->Endereco.toStdString();
    // The window still lists Ana among the stations of "Principal".
    ESPERA_QUE(!frmKiv->lvwClientes->findItems(QStringLiteral("Ana"), Qt::MatchExactly).isEmpty(), 5000);
}

// A thousand stations that never announced themselves flood the link in
// bursts larger than a socket of the system's default buffer holds, each
// burst ending with a text of Ana's (known). The system drops none of it
// (the program drops what goes beyond the others' share), and Ana's ten
// texts all show, in order. What the others wrote and the channel keeps
// shows too, by address, within the ceiling they share, and the reader is
// told once that lines went.
TEST_F(RedeKiv, MilEstacoesSemAnuncioNaoAfogamAConhecidaNoSistema)
{
    paraRelogio();
    const QString enderecoAna = QStringLiteral("127.0.0.2");
    envia(ana, quadro(TipoMensagemRede::Anuncio, RegistroEstacao(QStringLiteral("Ana"), enderecoAna, 1), enderecoAna));
    ESPERA_QUE(m->Clientes.ProcuraEndereco(enderecoAna) != nullptr, 5000);
    EstacoesNoLoopback estacoes;
    const auto de = [](int n) { return QStringLiteral("127.0.%1.%2").arg(10 + n % 1000 / 250).arg(1 + n % 250); };
    const auto propaganda = [&](int n) { return texto(CanalPrincipal, QStringLiteral("propaganda %1").arg(n, 5, 10, QLatin1Char('0')), de(n)); };

    const int cabem = CabemNoBufferPadrao(estacoes, propaganda, de);
    ASSERT_GT(cabem, 0);
    ASSERT_LT(cabem, 4096);
    const int rajada = cabem + cabem / 2;

    const TCanal* principal = m->Canais.PegaCanalPrincipal();
    const auto textosAna = [&] {
        QStringList t;
        for (const TMensagem& msg : principal->Mensagens)
            if (msg.Endereco == enderecoAna && !msg.Sistema)
                t << msg.Texto;
        return t;
    };
    constexpr int Textos = 10;
    int enviados = 0;
    QElapsedTimer relogio;
    relogio.start();
    for (int t = 0; t < Textos; ++t) {
        for (int i = 0; i < rajada; ++i, ++enviados)
            ASSERT_TRUE(estacoes.Envia(propaganda(enviados), de(enviados), porta));
        envia(ana, texto(CanalPrincipal, QStringLiteral("aviso %1").arg(t), enderecoAna));
        // The next burst once Ana's text, the last of this one, is in.
        ESPERA_IGUAL(textosAna().size(), t + 1, EsperaRajadaMs);
    }
    // Ana's text came last in each burst: all the others were read, and
    // those kept handled, before it.
    const qint64 passou = relogio.elapsed();
    EXPECT_EQ(DescartadosNoSistema(comunicacao->UDPSocket.socketDescriptor()), 0);
    frmKiv->DescarregaPainel();
    QStringList linhasAna;
    const QString painel = frmKiv->reMensagem->toPlainText();
    for (const QString& linha : painel.split(QLatin1Char('\n')))
        if (linha.mid(11).startsWith(QStringLiteral("<Ana> ")))
            linhasAna << linha.mid(17);
    for (int t = 0; t < Textos; ++t) {
        EXPECT_EQ(textosAna().value(t), QStringLiteral("aviso %1").arg(t));
        EXPECT_EQ(linhasAna.value(t), QStringLiteral("aviso %1").arg(t));
    }
    // The pane is drawn again from the channel once it holds too many
    // lines: what the channel gave up may be gone from it, what it keeps
    // is there.
    int semAnuncio = 0;
    QStringList foraDoPainel;
    for (const TMensagem& msg : principal->Mensagens) {
        if (msg.Sistema || !msg.Texto.startsWith(QStringLiteral("propaganda")))
            continue;
        ++semAnuncio;
        const QString linha = QStringLiteral(" <%1> %2").arg(msg.Endereco, msg.Texto);
        if (!painel.contains(linha))
            foraDoPainel << linha;
    }
    EXPECT_TRUE(foraDoPainel.isEmpty()) << foraDoPainel.join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(semAnuncio, 0);
    EXPECT_LE(semAnuncio, TFiltroEstacoes::MaximoMensagensSemAnuncio);
    EXPECT_EQ(painel.count(QStringLiteral("Excesso de mensagens: algumas mensagens deste canal foram descartadas.")), 1);
    EXPECT_GE(RecepcaoMensagens()->TotalDescartados(), descartadosAoMenos(enviados, passou)) << passou << " ms";
}

} // namespace
