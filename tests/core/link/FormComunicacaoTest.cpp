// The communication object's own steps: modem, clock, link state,
// connection answers.
#include "FixtureLink.h"
#include "PtyBruto.h"

#include "core/link/PedidosPabx.h"
#include "core/state/AvisoRelogioPabx.h"

#include <QSignalSpy>

namespace {

// Each test uses the simulated PBX on a pseudo-terminal as Vek's serial port. TearDown empties the
// PBX request tracker before the base tears down the form.
class FormComunicacao : public FixtureLink {
protected:
    void SetUp() override
    {
        FixtureLink::SetUp();
        pty_ = &UsaPty();
    }
    void TearDown() override
    {
        PedidosPabx().Limpa();
        FixtureLink::TearDown();
    }
    // Connects and waits for one 0xAD, the frame taken as the sign that the link is up. It then
    // waits for the queue to drain and clears the simulator's record, so each test counts only its
    // own frames.
    void ConectaEAguarda()
    {
        Conecta();
        ESPERA_IGUAL(Contagem(0xAD), 1, 10000);
        ESPERA_QUE(Form().ComunicacaoPabx().Fila.empty(), 5000);
        Sim().Recebidos.clear();
    }
    TCanalPty* pty_ = nullptr;
};

// The modem on the pty receives each configured command, then ATD followed by the number. During
// the dial the link state is 1. Modem.Estado reaches 4 after CONNECT, and the first PBX frame is
// 0xA8.
TEST_F(FormComunicacao, DialsThroughAModemThenConnects)
{
    pty_->Modem = true;
    Vek->Modem.Ativado = true;
    Vek->Modem.Numero = QStringLiteral("0800123");
    Vek->Modem.Comandos = {QStringLiteral("ATZ"), QStringLiteral("ATE0")};
    QSignalSpy estados(&Form(), &TfrmComunicacao::EstadoAlterado);
    Form().IniciaComunicacao();
    EXPECT_EQ(Form().EstadoLink(), 1);
    EXPECT_EQ(estados.last()[1].toString(), QStringLiteral("Conectando via Modem..."));
    ESPERA_IGUAL(Contagem(0xAD), 1, 15000);
    EXPECT_EQ(pty_->LinhasModem, (QStringList{QStringLiteral("ATZ"), QStringLiteral("ATE0"), QStringLiteral("ATD0800123")}));
    EXPECT_EQ(Form().Modem.Estado, 4);
    EXPECT_TRUE(Form().Modem.Log.contains(QStringLiteral("CONNECT")));
    EXPECT_EQ(OpcodesRecebidos().front(), 0xA8);
    // Waits for the modem timer to stop by itself before finishing, after which Modem.Estado is
    // back at 0.
    ESPERA_QUE(!Form().tmModem.isActive(), 5000);
    Form().FinalizaComunicacao();
    EXPECT_EQ(Form().Modem.Estado, 0);
}

// A serial port left empty in the settings (the PBX's, or the answering
// modem's) says that no port is set and where to choose one, not what the
// system answers for the device folder.
TEST_F(FormComunicacao, APortNotSetIsToldAsSuch)
{
    // A blank PBX port, and a modem port holding only a space, must each give exactly this one
    // message.
    const QString semPorta = QStringLiteral(
        "Erro na inicialização da comunicação.Verifique suas configurações.\r\nErro: Nenhuma porta serial foi "
        "configurada.\r\nPara escolher a porta vá até o menu Configuração e clique em Comunicação.");
    for (const bool modem : {false, true}) {
        SCOPED_TRACE(modem ? "answering modem" : "PBX");
        mensagens_.clear();
        if (modem) {
            Form().Modem.Monitorar = true;
            Form().Modem.Porta = QStringLiteral(" ");
        } else {
            Vek->ParSerial.Port = QString();
        }
        Form().IniciaComunicacao();
        EXPECT_EQ(mensagens_.texts(), QStringList{semPorta});
        EXPECT_FALSE(Form().Serial.isOpen() && !modem);
        EXPECT_FALSE(Form().SerialM.isOpen());
        Form().FinalizaComunicacao();
        Form().Modem.Monitorar = false;
        // Puts the pty path back so the next round, or the modem case, finds a valid PBX port.
        Vek->ParSerial.Port = pty_->Caminho();
    }
}

// A raw pty plays the calling modem. At state 2 nothing has been written to it yet. A RING makes
// this station write ATD, and CONNECT moves to state 4 and traces one session start.
TEST_F(FormComunicacao, AnsweringModemRelaysACallerAndTracesTheSession)
{
    PtyBruto remoto;
    Form().Modem.Monitorar = true;
    Form().Modem.Porta = remoto.Caminho();
    Form().IniciaComunicacao();
    ASSERT_TRUE(Form().SerialM.isOpen());
    ESPERA_IGUAL(Form().Modem.Estado, quint8(2), 5000);
    EXPECT_TRUE(remoto.Lido().isEmpty());
    remoto.Escreve("\r\nRING\r\n");
    ESPERA_QUE(remoto.Lido().contains("ATD\r"), 5000);
    remoto.Escreve("\r\nCONNECT 9600\r\n");
    ESPERA_IGUAL(Form().Modem.Estado, quint8(4), 5000);
    EXPECT_EQ(Linhas(QStringLiteral("Sessão remota iniciada")).size(), 1);

    // The caller speaks to the PBX through this station, and hears it back.
    const QByteArray pedido = TSimuladorPabx::MontaQuadro(0x9F, Hex("070102"));
    // Only bytes read after this point count, so the 0x83 found has to be the PBX's answer relayed
    // for this request.
    const qsizetype antes = remoto.Lido().size();
    remoto.Escreve(pedido);
    ESPERA_QUE(Sim().Recebidos.contains(pedido), 5000);
    ESPERA_QUE(remoto.Lido().mid(antes).contains(TSimuladorPabx::MontaQuadro(0x83, Hex("01"))), 5000);

    Form().FinalizaComunicacao();
    EXPECT_EQ(Linhas(QStringLiteral("Sessão remota encerrada")).size(), 1);
    EXPECT_FALSE(Form().SerialM.isOpen());
}

// Steps TSequenciaModem by hand, with no timers. The first Passo leaves state 0, and the next five
// write the three commands and then the dial, ending in state 3.
TEST_F(FormComunicacao, ModemSequenceSteps)
{
    TModem config;
    config.Ativado = true;
    config.Numero = QStringLiteral("55");
    config.Comandos = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    TSequenciaModem m(config);
    QStringList escritos;
    int conectou = 0, falhou = 0;
    m.EscreveSerial = [&](const QByteArray& b) { escritos << QString::fromLatin1(b); };
    m.AoConectar = [&] { ++conectou; };
    m.AoFalhar = [&] { ++falhou; };
    m.Passo();   // state 0 -> 1
    for (int tick = 1; tick <= 5; ++tick)
        m.Passo();
    EXPECT_EQ(escritos, (QStringList{QStringLiteral("A\r"), QStringLiteral("B\r"), QStringLiteral("C\r"),
                                     QStringLiteral("ATD55\r")}));
    EXPECT_EQ(m.Estado, 3);
    // CONNECT anywhere in the log, even after other text, moves state 3 to 4 and calls AoConectar
    // once.
    m.AdicionaLog(QStringLiteral("RING\r\n...CONNECT 2400"));
    m.Passo();
    EXPECT_EQ(m.Estado, 4);
    EXPECT_EQ(conectou, 1);

    // With no reply in the log, state 3 gives up within 400 steps, ending in 5 with AoFalhar
    // called once.
    TSequenciaModem semResposta(config);
    semResposta.AoFalhar = [&] { ++falhou; };
    while (semResposta.Estado != 3)
        semResposta.Passo();
    for (int i = 0; i < 400 && semResposta.Estado == 3; ++i)
        semResposta.Passo();
    EXPECT_EQ(semResposta.Estado, 5);
    EXPECT_EQ(falhou, 1);

    // The log keeps its tail.
    semResposta.AdicionaLog(QString(TSequenciaModem::MaximoLog, QLatin1Char('x')) + QStringLiteral("CONNECT"));
    EXPECT_EQ(semResposta.Log.size(), TSequenciaModem::MaximoLog);
    EXPECT_TRUE(semResposta.Log.endsWith(QStringLiteral("CONNECT")));
}

TEST_F(FormComunicacao, LinkStatesAndLamps)
{
    QSignalSpy estados(&Form(), &TfrmComunicacao::EstadoAlterado);
    QSignalSpy tx(&Form(), &TfrmComunicacao::LampadaTX);
    const char* textos[] = {"Desconectado", "Conectando via Modem...", "Conectado", "Enviando ...",
                            "Recebendo ...", "Esperando ...", "Erro!!"};
    for (quint8 e = 0; e < 7; ++e) {
        Form().AtualizaEstado(e);
        EXPECT_EQ(estados.last()[1].toString(), QString::fromUtf8(textos[e]));
    }
    // "Recebendo ..." falls back to "Conectado" a second later, unless the
    // state moved on meanwhile.
    ESPERA_QUE(!Form().tmRecebendo.isActive(), 5000);
    // The loop set 6 after 4, so when tmRecebendo expired it did not bring the state back. Erro!!
    // stays.
    EXPECT_EQ(Form().EstadoLink(), 6);
    Form().AtualizaEstado(4);
    EXPECT_TRUE(Form().tmRecebendo.isActive());
    ESPERA_IGUAL(Form().EstadoLink(), quint8(2), 5000);

    // Two TX signals in a row emit a single lamp-on. The second emission, when it comes, is the
    // lamp going off.
    Form().SinalizaTX();
    Form().SinalizaTX();
    ASSERT_EQ(tx.size(), 1);
    ESPERA_IGUAL(tx.size(), qsizetype(2), 5000);
    EXPECT_FALSE(tx.last()[0].toBool());

    QSignalSpy icone(&Form(), &TfrmComunicacao::EstadoIconeAlterado);
    Form().SetaEstadoIcone(0);
    EXPECT_EQ(icone.last()[0].toInt(), 5);
}

// With ContadorDataHora set to 60, the test checks each branch in turn. An open send window, or
// calls in progress, only set a 10 s interval. With sync off, the interval goes back to 60 s and
// nothing is sent. With sync on, 0x82 is sent, the counter resets and the hook is told once.
TEST_F(FormComunicacao, ClockSynchronisation)
{
    Vek->ParSerial.SincronizarHora = true;
    ConectaEAguarda();
    bool janela = false;
    int chamadas = 0;
    Form().Ganchos.JanelaEnvioAberta = [&] { return janela; };
    Form().Ganchos.ChamadasEmAndamento = [&] { return chamadas; };

    Form().ContadorDataHora = 60;
    janela = true;
    Form().tmDataHoraTimer();
    EXPECT_EQ(Form().tmDataHora.interval(), 10000);
    janela = false;
    chamadas = 2;
    Form().tmDataHoraTimer();
    EXPECT_EQ(Form().tmDataHora.interval(), 10000);
    chamadas = 0;
    // Who keeps the PBX's clock beyond the run is told of each setting.
    int avisos = 0;
    DefineAvisoRelogioPabx([&] { ++avisos; });
    Vek->ParSerial.SincronizarHora = false;
    Form().tmDataHoraTimer();
    EXPECT_EQ(Form().tmDataHora.interval(), 60000);
    QTest::qWait(200);
    EXPECT_EQ(Contagem(0x82), 0);
    EXPECT_EQ(avisos, 0);

    Vek->ParSerial.SincronizarHora = true;
    Form().tmDataHoraTimer();
    EXPECT_EQ(Form().ContadorDataHora, 0);
    EXPECT_EQ(avisos, 1);
    DefineAvisoRelogioPabx({});
    ESPERA_IGUAL(Contagem(0x82), 1, 5000);
    Form().tmDataHoraTimer();   // counter 1: nothing
    QTest::qWait(200);
    EXPECT_EQ(Contagem(0x82), 1);
}

// Each tracked request gets exactly one callback, either its answer or its giving up. The
// untracked 0xA1 between the two cuts must not have its acknowledgement taken for cut 2's.
TEST_F(FormComunicacao, EachAcknowledgementReachesItsOwnRequestOrItsGivingUp)
{
    ConectaEAguarda();
    std::vector<int> respondidos;
    int abandonados = 0;
    // Sends a numbered frame and registers both of its outcomes with the tracker. quem tags which
    // request answered.
    const auto segue = [&](std::unique_ptr<TBuffer> quadro, int quem) {
        const std::optional<quint64> numero = EnviaPabxNumerado(std::move(quadro));
        ASSERT_TRUE(numero);
        PedidosPabx().Acompanha(*numero, {[&, quem](const TBuffer&) { respondidos.push_back(quem); },
                                          [&] { ++abandonados; }});
    };
    // Two cuts around a command that nobody follows: its answer is nobody's.
    segue(QuadroDerrubaChamada(3), 1);
    ASSERT_TRUE(AtendeVoiceMail(true));
    segue(QuadroDerrubaChamada(4), 2);
    ESPERA_IGUAL(respondidos.size(), 2u, 5000);
    EXPECT_EQ(respondidos, (std::vector<int>{1, 2}));
    EXPECT_EQ(Contagem(0xA1), 1);

    // A cut the PBX leaves unanswered is given up once the link drops it.
    Sim().RecusaCortes = true;
    auto mudo = QuadroDerrubaChamada(5);
    mudo->Tentativas = 1;
    mudo->Perguntar = false;
    segue(std::move(mudo), 3);
    ESPERA_IGUAL(abandonados, 1, 5000);
    EXPECT_EQ(respondidos.size(), 2u);
    EXPECT_EQ(PedidosPabx().Pendentes(), 0);
}

// Notes, for each box, whether the installation check still waited at the
// head of the link: a box shown there would hold the receive path.
class CaixasDuranteRecepcao : public ScriptedMessages {
public:
    explicit CaixasDuranteRecepcao(TfrmComunicacao& f) : f_(f) {}
    MsgButton ask(const QString& texto, MsgKind tipo, MsgButtons botoes, const QString& titulo) override
    {
        const TBuffer* cabeca = f_.ComunicacaoPabx().PrimeiroBuffer();
        naRecepcao.push_back(cabeca && cabeca->Opcode == 0x9F);
        return ScriptedMessages::ask(texto, tipo, botoes, titulo);
    }
    std::vector<bool> naRecepcao;

private:
    TfrmComunicacao& f_;
};

// While the station is not installed, the check brings one warning, and 0x9F is no longer at the
// head when the warning shows. A second check, answered as installed, brings no new box.
TEST_F(FormComunicacao, TheInstallWarningComesAfterTheAnswerIsDealtWith)
{
    Sim().Identidade.Instalado = false;   // the check 0x9F is answered with 0
    ConectaEAguarda();
    {
        CaixasDuranteRecepcao caixas(Form());
        ASSERT_TRUE(VerificaInstalacao());
        ESPERA_IGUAL(caixas.texts().size(), 1, 5000);
        EXPECT_TRUE(caixas.texts()[0].startsWith(QStringLiteral("O VEK não esta corretamente instalado no PABX !")));
        EXPECT_EQ(caixas.naRecepcao, std::vector<bool>{false});

        // An installed station is not warned.
        Sim().Identidade.Instalado = true;
        ASSERT_TRUE(VerificaInstalacao());
        ESPERA_IGUAL(Contagem(0x9F), 2, 5000);
        ESPERA_QUE(Form().ComunicacaoPabx().Fila.empty(), 5000);
        // A short grace wait, so that a box arriving late would still be counted.
        QTest::qWait(100);
        EXPECT_EQ(caixas.texts().size(), 1);
    }
    // With caixas out of scope, the fixture's own scripted answers are made the message service
    // again.
    setMessageService(&mensagens_);
}

// With Conectar set to 1, creating the form alone connects: 0xA8 goes first and 0xAD follows.
TEST_F(FormComunicacao, ConnectAtStartWhenTheSettingSaysSo)
{
    Vek->Conectar = 1;
    Form();
    ESPERA_IGUAL(Contagem(0xAD), 1, 10000);
    EXPECT_EQ(OpcodesRecebidos().front(), 0xA8);
}

} // namespace
