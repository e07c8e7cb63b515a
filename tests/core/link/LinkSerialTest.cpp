// The serial link against the simulated PBX on a pseudo-terminal.
#include "FixtureLink.h"

#include "core/link/RespostaConexao.h"
#include "platform/Clock.h"
#include "pbx/Pacote.h"

#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QSerialPort>

namespace {

// Each serial test starts from the base fixture's SetUp, then UsaPty, so the serial link talks to
// the simulated PBX over a pseudo-terminal.
class LinkSerial : public FixtureLink {
protected:
    void SetUp() override
    {
        FixtureLink::SetUp();
        UsaPty();
    }

    // Connected and idle: the connection's own frames are through.
    void ConectaEAguarda()
    {
        // Waits for the first 0xAD and for the PBX queue to drain, then clears Sim().Recebidos so
        // it holds only frames the test itself causes.
        Conecta();
        ESPERA_IGUAL(Contagem(0xAD), 1, 10000);
        ESPERA_QUE(Form().ComunicacaoPabx().Fila.empty(), 5000);
        Sim().Recebidos.clear();
    }
};

TEST_F(LinkSerial, ConnectsAndTakesThePbxIdentity)
{
    // The simulator's identity comes back through the connection answer. Model, build and install
    // flag are read as sent, and the version numbers 5 and 15 become "V5.15". With SincronizarHora
    // on, ContadorDataHora is expected at 60, and the success message ends with the version.
    Sim().Identidade = {0x23, 5, 15, 0x0203, 1, true};
    Vek->ParSerial.SincronizarHora = true;
    Conecta();
    // Connect request, installation check, post-installation, first ticket poll.
    ESPERA_IGUAL(Contagem(0xAD), 1, 10000);
    EXPECT_EQ(OpcodesRecebidos(), (std::vector<int>{0xA8, 0x9F, 0x9D, 0xAD}));
    EXPECT_EQ(Sim().Recebidos[0], Hex("fa08a8000102f858"));
    EXPECT_EQ(Sim().Recebidos[1], Hex("fa089f070102f85a"));

    const TRespostaConexao& c = UltimaConexao();
    EXPECT_EQ(c.Modelo, 0x23);
    EXPECT_EQ(c.VersaoSoftware, QStringLiteral("V5.15"));
    EXPECT_EQ(c.Build, 0x0203);
    EXPECT_EQ(c.Instalado, 1);
    EXPECT_EQ(Form().ContadorDataHora, 60);
    ESPERA_QUE(
        mensagens_.last().startsWith(QStringLiteral("VEK Conectado ao PABX com Sucesso !\r\n\r\nPABX ")), 5000);
    EXPECT_TRUE(mensagens_.last().endsWith(QStringLiteral(" - V5.15")));
    ESPERA_IGUAL(Form().EstadoLink(), quint8(2), 5000);
    // PRODUTO lines trace frames from the PBX and VEK lines trace frames sent, each followed by
    // its bytes in spaced hex.
    EXPECT_FALSE(Linhas(QStringLiteral(": PRODUTO -> FA 0F 81 ")).isEmpty());
    EXPECT_FALSE(Linhas(QStringLiteral(": VEK  -> FA 08 A8 00 01 02 F8 58 ")).isEmpty());
}

// Each case reconnects with a different identity. The version text is built differently per case:
// 5 and 16 give V5.1.6, 2 and 7 give V2.07. When the identity's last field is false, neither 0x9F
// nor 0x9D is sent.
TEST_F(LinkSerial, ConnectionAnswerVariants)
{
    struct Caso {
        TIdentidadePabx identidade;
        const char* versao;
        int modelo;
        bool verificaInstalacao;
    } casos[] = {
        {{0x21, 5, 16, 0, 1, true}, "V5.1.6", 0x21, true},
        {{0x22, 2, 7, 0, 4, true}, "V2.07", 0x22, true},   // model from byte 12
        {{0x23, 5, 15, 0, 1, false}, "V5.15", 0x23, false},
    };
    for (const Caso& c : casos) {
        Sim().Identidade = c.identidade;
        Sim().Recebidos.clear();
        Conecta();
        ESPERA_IGUAL(Contagem(0xAD), 1, 10000);
        EXPECT_EQ(UltimaConexao().VersaoSoftware, QString::fromLatin1(c.versao));
        EXPECT_EQ(UltimaConexao().Modelo, c.modelo);
        EXPECT_EQ(Contagem(0x9F) == 1, c.verificaInstalacao) << c.versao;
        EXPECT_EQ(Contagem(0x9D) == 1, c.verificaInstalacao) << c.versao;
        // Stopping between cases lets the next Conecta start a fresh connection.
        Form().FinalizaComunicacao();
    }
    // Byte 12 carries the model when byte 4 is 2 or more: a PBX that sends a
    // different model there is taken by it.
    Sim().Registra(0xA8, [this](const TBuffer& p, TCanalSimulador& canal) {
        // This replaces the simulator's own answer to 0xA8 with a fixed payload, sized from the
        // request's Tamanho.
        Sim().Responde(canal, 0x81, Hex("10020700000000000124"), p.Tamanho);
    });
    Sim().Recebidos.clear();
    Conecta();
    ESPERA_IGUAL(Contagem(0xAD), 1, 10000);
    // The model comes from the substituted answer, not from Sim().Identidade, whose model was last
    // set to 0x23 by the loop.
    EXPECT_EQ(UltimaConexao().Modelo, 0x24);
}

// After the connection, an unsolicited 0x81 and 0x83 are only traced. The stored connection keeps
// its model, no installation warning appears, and the 0x81 trace has two lines: the connection's
// and this one.
TEST_F(LinkSerial, AnswersNobodyWaitsForAreIgnored)
{
    ConectaEAguarda();
    const TRespostaConexao antes = UltimaConexao();
    Sim().Empurra(0x81, Hex("26090900000000000126"));
    Sim().Empurra(0x83, Hex("00"));
    // The 0x83 was pushed after the 0x81, so waiting for its trace line means both have been read
    // before the checks.
    ESPERA_IGUAL(Linhas(QStringLiteral(": PRODUTO -> FA 06 83 00 ")).size(), 1, 5000);
    EXPECT_EQ(UltimaConexao().Modelo, antes.Modelo);
    EXPECT_EQ(mensagens_.texts().filter(QStringLiteral("não esta corretamente instalado")).size(), 0);
    EXPECT_EQ(Linhas(QStringLiteral(": PRODUTO -> FA 0F 81 ")).size(), 2);
}

// The PBX acknowledges the answer to every caller number (0x9B), which no
// request follows: normal, so the trace gets it the first time and then at
// most once a minute, with how many came, not a line for each.
QStringList* linhasLink = nullptr;
// Keeps only "vek.link" messages about acknowledgements nothing waits for. While linhasLink is
// null, it records nothing.
void guardaLinhaLink(QtMsgType, const QMessageLogContext& contexto, const QString& texto)
{
    if (linhasLink && contexto.category && QByteArray(contexto.category) == "vek.link"
        && texto.contains(QStringLiteral("nothing waits for")))
        linhasLink->append(texto);
}

// Clock's monotonic source is real elapsed time plus adiante, so half-minutes can be skipped
// without waiting. Acknowledgement 1 is traced at once. Acks 2 to 4 fall within the minute, even
// with 30 s added before the 4th, so they are only counted. With 60 s added, ack 5 brings a line
// counting 4 (acks 2 to 5), and ack 6 starts a new silent count.
TEST_F(LinkSerial, AcknowledgementsNothingWaitsForAreTracedOnceAMinuteWithTheirCount)
{
    ConectaEAguarda();
    Form().Rotas.Registra(0x93, QStringLiteral("teste"), [this](TBuffer& b) { RespondeIdentificacao(b, Form()); });
    QStringList linhas;
    linhasLink = &linhas;
    const QtMessageHandler anterior = qInstallMessageHandler(guardaLinhaLink);
    QElapsedTimer decorrido;
    decorrido.start();
    qint64 adiante = 0;
    Clock::setMonotonicSource([&] { return decorrido.elapsed() + adiante; });
    // identifica pushes a caller-number frame, then waits for the nth 0x9B at the simulator and
    // for an empty queue with no pending answers, so each acknowledgement is through before the
    // next.
    const auto identifica = [&](int n) {
        Sim().Empurra(0x93, Hex("002122212345ff"));
        ESPERA_IGUAL(Contagem(0x9B), n, 10000);
        ESPERA_QUE(Form().ComunicacaoPabx().Fila.empty() && Form().RespostasPendentes() == 0, 10000);
    };
    // The guard restores the clock source and the message handler and clears linhasLink, even when
    // an ASSERT ends the test early.
    const auto fim = qScopeGuard([&] {
        Clock::setMonotonicSource({});
        qInstallMessageHandler(anterior);
        linhasLink = nullptr;
    });

    identifica(1);
    ASSERT_EQ(linhas.size(), 1);
    EXPECT_TRUE(linhas[0].startsWith(QStringLiteral("1 acknowledgement(s) of frame 0x9B "))) << linhas[0].toStdString();
    identifica(2);
    identifica(3);
    adiante += 30000;
    identifica(4);
    EXPECT_EQ(linhas.size(), 1) << linhas.join(u'\n').toStdString();
    adiante += 30000;
    identifica(5);
    ASSERT_EQ(linhas.size(), 2) << linhas.join(u'\n').toStdString();
    EXPECT_TRUE(linhas[1].startsWith(QStringLiteral("4 acknowledgement(s) of frame 0x9B "))) << linhas[1].toStdString();
    identifica(6);
    EXPECT_EQ(linhas.size(), 2);
}

TEST_F(LinkSerial, EveryBuilderSendsItsExactBytes)
{
    Form().IniciaComunicacao();
    // A fixed wall clock makes EnviaDataHora's bytes fixed. Each builder's queued buffer is
    // checked for its expected answer opcode, try count and ask flag, and then its bytes in the
    // order the simulator received them.
    Clock::setSource([] { return QDateTime(QDate(2033, 12, 31), QTime(23, 59, 58)); });
    struct Caso {
        std::function<bool()> monta;
        const char* bytes;
        int resposta;
        int tentativas;
        bool perguntar;
    } casos[] = {
        {SolicitaConexao, "fa08a8000102f858", 0x81, 10, true},
        {SolicitaProgramacoes, "fa069000fa73", 255, 10, true},
        {EnviaPosInstalacao, "fa069d00fa66", 255, 10, true},
        {VerificaInstalacao, "fa089f070102f85a", 0x83, 10, true},
        {CancelaProgramacao, "fa0792fecff7a4", 0x83, 10, true},
        {EnviaDataHora, "fa0c821f0c2107173b3af3a2", 255, 1, true},
        {[] { return EnviaProgramacao(QByteArray::fromHex("085cff"), 0x92); }, "fa0a92085cff0000f50e", 0x83, 10, true},
        {[] { return EnviaProgramacao(QByteArray::fromHex("a0000507cfff7777"), 0x9C); }, "fa0d9ca0000507cfff0000f0ed",
         0x83, 10, true},
        // Extension index 255: the 0xFF inside the packet is not its end.
        {[] { return EnviaProgramacao(QByteArray::fromHex("a300ff31cfff"), 0x9C); }, "fa0d9ca300ff31cfff0000efc6",
         0x83, 10, true},
        {ReiniciaPabx, "fa0a92001cff0000f556", 255, 10, true},
        {[] { return AtendeVoiceMail(true); }, "fa08a1010201f85e", 0x83, 10, true},
        {[] { return DerrubaChamada(0x0203); }, "fa08a2020300f85c", 0x83, 10, true},
        {[] { return LeVariavelPabx(0x1234, 2, 1); }, "fa0aab0012340201f60f", 255, 10, true},
        {SolicitaBilhetes, "fa06ad00fa56", 255, 10, true},
        {[] { return EnviaAgendaPabx(3, QStringLiteral("123#")); }, "fa11ae03ffff123cff000000000000ec07", 0x83, 10,
         true},
    };
    TComunicacao& link = Form().ComunicacaoPabx();
    for (const Caso& c : casos) {
        ASSERT_TRUE(c.monta());
        // Fila.back() is the buffer this builder just queued, read before the next builder adds
        // another.
        const TBuffer& b = *link.Fila.back();
        EXPECT_EQ(b.Resposta, c.resposta) << c.bytes;
        EXPECT_EQ(b.Tentativas, c.tentativas) << c.bytes;
        EXPECT_EQ(b.Perguntar, c.perguntar) << c.bytes;
    }
    // The connection answer adds frames of its own behind these.
    ESPERA_QUE(Sim().Recebidos.size() >= qsizetype(std::size(casos)), 15000);
    for (size_t i = 0; i < std::size(casos); ++i)
        EXPECT_EQ(Sim().Recebidos[qsizetype(i)].toHex(), QByteArray(casos[i].bytes)) << i;
    // The simulator's clock was set from EnviaDataHora's frame, so it equals the fixed source
    // time.
    EXPECT_EQ(Sim().Relogio, QDateTime(QDate(2033, 12, 31), QTime(23, 59, 58)));
    Clock::setSource({});
}

// EnviaProgramacao throws VekError and queues nothing for packets of 249 and 1101 bytes (248 or
// 1100 plus the end marker).
TEST_F(LinkSerial, AProgrammingPacketTooBigForAFrameIsRefused)
{
    Form().IniciaComunicacao();
    // Too long for a short frame; too long even for the frame's store (it
    // must not go as an empty packet).
    for (int tamanho : {248, 1100}) {
        QByteArray pacote(tamanho, '\x11');
        pacote.append(char(Pacote::FimPacote));
        EXPECT_THROW(EnviaProgramacao(pacote, 0x92), VekError) << tamanho;
    }
    EXPECT_TRUE(Form().ComunicacaoPabx().Fila.empty());
    // The longest that fits: 3 header bytes, 248 of packet, 2 spare, 2 checksum.
    QByteArray maior(247, '\x11');
    maior.append(char(Pacote::FimPacote));
    EXPECT_TRUE(EnviaProgramacao(maior, 0x92));
    EXPECT_EQ(Form().ComunicacaoPabx().Fila.back()->Tamanho, 255);
}

// Each of the three ignored requests times out and is traced as ERRO_TMOUT, and the fourth is
// answered: 0xA8 counts 4. No retry question is asked, since the ten tries were not used up.
TEST_F(LinkSerial, RetriesUntilThePbxAnswers)
{
    Sim().IgnorarProximos = 3;
    Conecta();
    ESPERA_IGUAL(Contagem(0xAD), 1, 15000);
    EXPECT_EQ(Contagem(0xA8), 4);
    EXPECT_TRUE(mensagens_.texts().filter(QStringLiteral("nova tentativa")).isEmpty());
    EXPECT_EQ(Linhas(QStringLiteral(": ERRO_TMOUT -> FA 08 A8 ")).size(), 3);
}

TEST_F(LinkSerial, NeverAnsweringPbxAsksAndNoStopsTheLink)
{
    // The answers are queued Yes for the first question and No for the second. That gives 10
    // tries, Yes, 10 more tries, then No: 20 requests, link state 0 and the port closed.
    Sim().Silencioso = true;
    mensagens_.answer(MsgButton::Yes);
    mensagens_.answer(MsgButton::No);
    Conecta();
    // Ten tries, the question, ten more, the question again.
    ESPERA_IGUAL(Form().EstadoLink(), quint8(0), 30000);
    EXPECT_EQ(Contagem(0xA8), 20);
    const QStringList perguntas = mensagens_.texts().filter(QStringLiteral("Deseja efetuar uma nova tentativa?"));
    EXPECT_EQ(perguntas.size(), 2);
    EXPECT_TRUE(perguntas[0].startsWith(QStringLiteral("Erro de comunicação serial/rede!\r\nErro: Não foi possível estabeler")));
    EXPECT_FALSE(Form().Serial.isOpen());
    // Stopping saved the trace.
    QFile log(TfrmComunicacao::ArquivoLog());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains(": ERRO_TMOUT -> FA 08 A8 00 01 02 F8 58 \r\n"));
    // It holds programmed passwords: its owner's only.
    EXPECT_EQ(log.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST_F(LinkSerial, AutoReconnectDropsAnUnansweredCommandWithoutAsking)
{
    // With AutoReconecta on, the unanswered 0xA2 uses its 10 tries and is dropped without a
    // question. The queued 0xAD still goes out, and the link stays at state 2.
    Vek->ParSerial.AutoReconecta = true;
    ConectaEAguarda();
    Sim().Silencioso = true;
    ASSERT_TRUE(DerrubaChamada(5));
    ASSERT_TRUE(SolicitaBilhetes());
    ESPERA_IGUAL(Contagem(0xAD), 1, 20000);
    EXPECT_EQ(Contagem(0xA2), 10);
    EXPECT_TRUE(mensagens_.texts().filter(QStringLiteral("nova tentativa")).isEmpty());
    EXPECT_EQ(Form().EstadoLink(), 2);
}

// A run of programming packets goes one per acknowledgement: the next packet
// must be on the line when the acknowledgement has been read, not wait for
// another turn of the event loop (a fixed delay on every packet of a send).
TEST_F(LinkSerial, NextPacketLeavesAsTheAcknowledgementIsRead)
{
    ConectaEAguarda();
    const QByteArray pacote = MontaProgramacao(QStringLiteral("1234567890"), 40, 0xFFFF, false);
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(EnviaProgramacao(pacote, 0x92));
    // Connected after the link's own handler: runs once the frames just read were handled.
    int lidas = 0;
    int retidos = 0;
    // A read after which packets are still queued while the port still holds unwritten bytes
    // counts as held back; none may occur.
    const auto conexao = QObject::connect(&Form().Serial, &QSerialPort::readyRead, [&] {
        ++lidas;
        if (!Form().ComunicacaoPabx().Fila.empty() && Form().Serial.bytesToWrite() > 0)
            ++retidos;
    });
    ESPERA_QUE(Form().ComunicacaoPabx().Fila.empty(), 10000);
    QObject::disconnect(conexao);
    EXPECT_EQ(Contagem(0x92), 5);
    // At least four reads show the check ran across the run of acknowledgements, not just once.
    EXPECT_GE(lidas, 4);
    EXPECT_EQ(retidos, 0);
}

TEST_F(LinkSerial, PushedStatesDoNotHoldBackTheTimeOut)
{
    // The simulator ignores requests, but a state frame arrives every 100 ms, well inside the 600
    // ms time-out. 0x9F must still be resent until it has gone out three times, so incoming frames
    // that answer nothing must not restart the timer.
    ConectaEAguarda();
    Vek->ParSerial.TimeOut = 600;
    Sim().Silencioso = true;
    QTimer estados;
    QObject::connect(&estados, &QTimer::timeout, [this] { Sim().Empurra(0x10, Hex("00")); });
    estados.start(100);
    ASSERT_TRUE(VerificaInstalacao());
    ESPERA_QUE(Contagem(0x9F) >= 3, 20000);
}

TEST_F(LinkSerial, CorruptedFramesAreTracedAndTheLinkGoesOn)
{
    // One corrupted answer is traced as ERRO_CHE and the request is resent, giving two 0xA8. The
    // simulator found no bad checksum in anything the link sent.
    Sim().CorromperProximos = 1;
    Conecta();
    ESPERA_IGUAL(Contagem(0xAD), 1, 15000);
    EXPECT_EQ(Contagem(0xA8), 2);
    const QStringList erros = Linhas(QStringLiteral(": ERRO_CHE -> FA 0F 81 "));
    ASSERT_EQ(erros.size(), 1);
    EXPECT_EQ(Sim().ErrosChecksum, 0);

    // Garbage and a frame with an impossible length before a good one.
    int estados = 0;
    Form().Rotas.Registra(0x96, QStringLiteral("teste"), [&](TBuffer& b) {
        b.Exige(3, 2);
        ++estados;
    });
    // The garbage and the impossible lengths are skipped, each counted in ErrosTamanho, and the
    // 0x96 frame right after them must still reach its handler.
    Sim().EmpurraBruto(Hex("001122fa02fa03"));
    Sim().Empurra(0x96, Hex("0102"));
    ESPERA_IGUAL(estados, 1, 5000);
    EXPECT_GE(Form().ComunicacaoSerial.Recepcao.Estatisticas().ErrosTamanho, 2u);
}

TEST_F(LinkSerial, ShortFramesAreTracedAndDropped)
{
    // The handler is registered after a first connection, so the link is stopped and connected
    // again. The first 0xA8 gets an answer too short to read, which is traced as ERRO_REC; the
    // full second answer completes the connection.
    Conecta();
    // An answer 0x81 too short to read: it does not complete the request.
    Sim().Registra(0xA8, [this](const TBuffer& p, TCanalSimulador& canal) {
        if (Contagem(0xA8) == 1)
            Sim().Responde(canal, 0x81, Hex("2305"), p.Tamanho);
        else
            Sim().Responde(canal, 0x81, Hex("23050f00000000000123"), p.Tamanho);
    });
    Form().FinalizaComunicacao();
    Sim().Recebidos.clear();
    Conecta();
    ESPERA_IGUAL(Contagem(0xAD), 1, 15000);
    EXPECT_EQ(Contagem(0xA8), 2);
    EXPECT_EQ(Linhas(QStringLiteral(": ERRO_REC -> FA 07 81 23 05 ")).size(), 1);

    // Handlers of other parts read only what arrived.
    Form().Rotas.Registra(0x9A, QStringLiteral("teste"), [](TBuffer& b) { b.Exige(3, 12); });
    Sim().Empurra(0x9A, Hex("01"));
    ESPERA_IGUAL(Linhas(QStringLiteral(": ERRO_REC -> FA 06 9A 01 ")).size(), 1, 5000);
}

TEST_F(LinkSerial, FramesWithoutAnOwnerAreOnlyTraced)
{
    // 0x91, 0x84 and a 0x9F coming from the PBX have no handler: they are traced and cause nothing
    // to be sent. The 0x9F was pushed last, so waiting for its line covers the other two.
    ConectaEAguarda();
    Sim().Empurra(0x91, Hex("0001"));
    Sim().Empurra(0x84, Hex("00"));
    Sim().Empurra(0x9F, Hex("00"));
    ESPERA_IGUAL(Linhas(QStringLiteral(": PRODUTO -> FA 06 9F 00 ")).size(), 1, 5000);
    EXPECT_EQ(Linhas(QStringLiteral(": PRODUTO -> FA 07 91 00 01 ")).size(), 1);
    EXPECT_TRUE(Sim().Recebidos.isEmpty());
}

TEST_F(LinkSerial, CallerNumberIsAnsweredWithItsForwarding)
{
    // Only the first caller-number frame is answered. Its number reaches the hook without the
    // leading 0, and the hook's 0x0010 goes into the single 0x9B. bina ends as "3", showing the
    // last frame was still routed although it got no answer.
    ConectaEAguarda();
    QString perguntado;
    Form().Ganchos.PegaEncaminhamento = [&](const QString& n) {
        perguntado = n;
        return quint16(0x0010);
    };
    QString bina;
    Form().Rotas.Registra(0x93, QStringLiteral("teste"), [&](TBuffer& b) {
        bina = QString::number(b.LeByte(3));
        RespondeIdentificacao(b, Form());
    });
    Sim().Empurra(0x93, Hex("02") + CompactaDigitos(QStringLiteral("033445566")));
    Sim().Empurra(0x93, Hex("10") + CompactaDigitos(QStringLiteral("1234")));   // trunk 16: no answer
    Sim().Empurra(0x93, Hex("03ff"));                                           // no number: no answer
    ESPERA_IGUAL(Contagem(0x9B), 1, 5000);
    QTest::qWait(500);
    EXPECT_EQ(Contagem(0x9B), 1);
    EXPECT_EQ(perguntado, QStringLiteral("33445566"));
    EXPECT_EQ(bina, QStringLiteral("3"));
    EXPECT_EQ(Sim().Recebidos.last().left(6), Hex("fa089b020010"));
}

TEST_F(LinkSerial, ListenOnlyWritesNothingAndStillHears)
{
    // In listen mode the connection buttons show as connected, and builders report success but
    // queue nothing. Frames from the PBX still reach a handler registered for the range 0x00 to
    // 0x7F, and nothing is written.
    Vek->ParSerial.ModoEscuta = true;
    bool botoes = false;
    Form().Ganchos.AtualizaBotoesConexao = [&](bool desconectado, bool) { botoes = !desconectado; };
    Conecta();
    EXPECT_TRUE(botoes);
    EXPECT_TRUE(SolicitaBilhetes());
    EXPECT_TRUE(Form().ComunicacaoPabx().Fila.empty());
    int estados = 0;
    Form().Rotas.Registra(0x00, 0x7F, QStringLiteral("teste"), [&](TBuffer&) { ++estados; });
    Sim().Empurra(0x21, Hex("0000"));
    ESPERA_IGUAL(estados, 1, 5000);
    QTest::qWait(300);
    EXPECT_TRUE(Sim().Recebidos.isEmpty());
}

TEST_F(LinkSerial, StopWithFramesQueuedLeavesNothingBehind)
{
    // The simulator is silent and three frames are pending. Stopping empties the queue and sets
    // state 0, and a builder then returns false.
    ConectaEAguarda();
    Sim().Silencioso = true;
    ASSERT_TRUE(VerificaInstalacao());
    ASSERT_TRUE(DerrubaChamada(1));
    ASSERT_TRUE(DerrubaChamada(2));
    ESPERA_IGUAL(Contagem(0x9F), 1, 5000);
    Form().FinalizaComunicacao();
    EXPECT_TRUE(Form().ComunicacaoPabx().Fila.empty());
    EXPECT_EQ(Form().EstadoLink(), 0);
    // A builder while stopped queues nothing.
    EXPECT_FALSE(SolicitaBilhetes());
    // Two serial time-outs would allow a retry, yet only the 0x9F already on the line was ever
    // received.
    QTest::qWait(2 * Vek->ParSerial.TimeOut);
    EXPECT_EQ(Sim().Recebidos.size(), 1);

    // The next connection starts with an empty queue and goes straight out.
    Sim().Silencioso = false;
    Sim().Recebidos.clear();
    // The reconnection starts with 0xA8 and never sends the dropped 0xA2 frames.
    Conecta();
    ESPERA_IGUAL(Contagem(0xAD), 1, 10000);
    EXPECT_EQ(OpcodesRecebidos().front(), 0xA8);
    EXPECT_EQ(Contagem(0xA2), 0);
}

TEST_F(LinkSerial, PortThatDoesNotOpenIsReported)
{
    // A path inside the test folder that does not exist makes the port fail to open. The user gets
    // the initialisation error, the link stays inactive and SolicitaConexao returns false.
    Vek->ParSerial.Port = pasta_.filePath(QStringLiteral("nao-existe"));
    Form().IniciaComunicacao();
    ASSERT_FALSE(mensagens_.texts().isEmpty());
    EXPECT_TRUE(mensagens_.last().startsWith(
        QStringLiteral("Erro na inicialização da comunicação.Verifique suas configurações.\r\nErro: ")));
    EXPECT_FALSE(Form().ComunicacaoSerial.Ativo);
    EXPECT_FALSE(SolicitaConexao());
}

TEST_F(LinkSerial, TicketsAreHandedOutOnePerPoll)
{
    // With Tarifar on and two stored tickets, each poll returns one ticket. The handler records
    // byte 3 and copies it into Vek->BilhetesPendentes, giving 1 and then 0.
    Vek->ConfChamadas.Tarifar = true;
    Sim().BilhetesGuardados = {Hex("aa"), Hex("bb")};
    std::vector<int> restantes;
    Form().Rotas.Registra(0xA5, QStringLiteral("teste"), [&](TBuffer& b) {
        b.Exige(3, 2);
        restantes.push_back(b.LeByte(3));
        Vek->BilhetesPendentes = b.LeByte(3);
    });
    ConectaEAguarda();
    ESPERA_IGUAL(restantes.size(), size_t(1), 5000);
    // One ticket a request: the next only when asked again.
    QTest::qWait(200);
    EXPECT_EQ(restantes.size(), size_t(1));
    ASSERT_TRUE(SolicitaBilhetes());
    ESPERA_IGUAL(restantes.size(), size_t(2), 5000);
    EXPECT_EQ(restantes, (std::vector<int>{1, 0}));
}

} // namespace
