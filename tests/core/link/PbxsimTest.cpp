// The simulator program itself, driven through its command lines as a
// developer (or ./scripts/run) drives it.
#include "FixtureLink.h"

#include "core/link/RespostaConexao.h"
#include "pbx/Pacote.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>
#include <csignal>

namespace {

class Pbxsim : public FixtureLink {
protected:
    void TearDown() override
    {
        if (processo_.state() != QProcess::NotRunning) {
            processo_.kill();
            processo_.waitForFinished(5000);
        }
        FixtureLink::TearDown();
    }

    // Starts it and reads what it says up to "PRONTO".
    QStringList Inicia(const QStringList& argumentos)
    {
        processo_.setProgram(QStringLiteral(VEK_BIN_DIR "/pbxsim"));
        processo_.setArguments(argumentos);
        processo_.start();
        EXPECT_TRUE(processo_.waitForStarted(10000));
        QStringList linhas;
        while (!linhas.contains(QStringLiteral("PRONTO")) && Linha(linhas))
            ;
        return linhas;
    }
    // One command and its answer, up to the "OK"/"ERRO" line.
    QStringList Comando(const QString& c)
    {
        processo_.write((c + QLatin1Char('\n')).toLocal8Bit());
        QStringList linhas;
        while (Linha(linhas)) {
            if (linhas.last().startsWith(QLatin1String("OK")) || linhas.last().startsWith(QLatin1String("ERRO")))
                break;
        }
        return linhas;
    }
    bool Linha(QStringList& linhas)
    {
        if (!QTest::qWaitFor([this] { return processo_.canReadLine(); }, 20000))
            return false;
        linhas << QString::fromLocal8Bit(processo_.readLine()).trimmed();
        return true;
    }

    QProcess processo_;
};

TEST_F(Pbxsim, VekConnectsToTheProgramOnItsPseudoTerminal)
{
    const QStringList inicio = Inicia({QStringLiteral("--pty")});
    ASSERT_FALSE(inicio.isEmpty());
    ASSERT_TRUE(inicio[0].startsWith(QLatin1String("PTY /dev/"))) << inicio.join(QLatin1Char('|')).toStdString();
    Vek->PabxIP = false;
    Vek->ParSerial.Port = inicio[0].mid(4);
    EXPECT_EQ(Comando(QStringLiteral("modelo 21")), QStringList{QStringLiteral("OK")});

    Conecta();
    ESPERA_QUE(Comando(QStringLiteral("recebidos")).contains(QStringLiteral("RX FA06AD00FA56")), 15000);
    const QStringList recebidos = Comando(QStringLiteral("recebidos"));
    EXPECT_EQ(recebidos.first(), QStringLiteral("RX FA08A8000102F858"));
    EXPECT_EQ(UltimaConexao().Modelo, 0x21);

    // Pushed frames reach their handler.
    int eventos = 0;
    Form().Rotas.Registra(0x9A, QStringLiteral("teste"), [&](TBuffer& b) { eventos += b.LeByte(3); });
    EXPECT_EQ(Comando(QStringLiteral("evento 05")), QStringList{QStringLiteral("OK")});
    ESPERA_IGUAL(eventos, 5, 10000);
    EXPECT_TRUE(Comando(QStringLiteral("quadro 9z 00")).last().startsWith(QLatin1String("ERRO ")));
    EXPECT_TRUE(Comando(QStringLiteral("voar")).last().startsWith(QLatin1String("ERRO ")));

    Comando(QStringLiteral("sair"));
    // Reading its "OK" runs the event loop, which may already have seen it end.
    EXPECT_TRUE(processo_.state() == QProcess::NotRunning || processo_.waitForFinished(10000));
    EXPECT_EQ(processo_.exitCode(), 0);
}

// What Vek keys, records and reads, seen and set through the command lines.
TEST_F(Pbxsim, ShowsKeyedCommandsRecordingAndMemory)
{
    const QStringList inicio = Inicia({QStringLiteral("--pty")});
    ASSERT_FALSE(inicio.isEmpty());
    Vek->PabxIP = false;
    Vek->ParSerial.Port = inicio[0].mid(4);
    Conecta();
    ESPERA_QUE(Comando(QStringLiteral("recebidos")).contains(QStringLiteral("RX FA06AD00FA56")), 15000);

    auto envia = [](quint8 opcode, const QByteArray& dados) {
        auto b = std::make_unique<TBuffer>(false, opcode);
        b->AdicionaBloco(dados.constData(), quint16(dados.size()));
        b->Resposta = TBuffer::SemResposta;
        b->Finaliza();
        return EnviaPabx(std::move(b));
    };
    ASSERT_TRUE(envia(0x97, Hex("010246") + CompactaDigitos(QStringLiteral("53101*12343#"))));
    ASSERT_TRUE(envia(0x97, Hex("010201FF")));
    ASSERT_TRUE(envia(0xB1, Hex("07")));
    const QStringList teclas{QStringLiteral("TC 258 70 53101*12343#"), QStringLiteral("TC 258 1 -"),
                             QStringLiteral("OK 2")};
    ESPERA_QUE(Comando(QStringLiteral("teclas")) == teclas, 15000);
    EXPECT_EQ(Comando(QStringLiteral("gravacao")), QStringList{QStringLiteral("OK gravando 7")});
    ASSERT_TRUE(envia(0xB1, Hex("FF")));
    ESPERA_QUE(Comando(QStringLiteral("gravacao")) == QStringList{QStringLiteral("OK parado")}, 15000);

    QByteArray lido;
    Form().Rotas.Registra(0xAB, QStringLiteral("teste"), [&](TBuffer& b) { lido = b.Quadro().mid(3, b.Tamanho - 5); });
    EXPECT_EQ(Comando(QStringLiteral("memoria 4097 DE AD BE EF")), QStringList{QStringLiteral("OK")});
    ASSERT_TRUE(LeVariavelPabx(4096, 3, 1));
    ESPERA_IGUAL(lido, Hex("00100003" "01" "DEADBE"), 15000);
    EXPECT_TRUE(Comando(QStringLiteral("memoria 65536 00")).last().startsWith(QLatin1String("ERRO ")));
    EXPECT_TRUE(Comando(QStringLiteral("memoria 10 0")).last().startsWith(QLatin1String("ERRO ")));

    // A refused request is counted; "limpa" forgets it with the rest.
    ASSERT_TRUE(envia(0xB1, Hex("40")));
    ESPERA_QUE(Comando(QStringLiteral("info")).last().endsWith(QLatin1String(" rejeitados=1")), 15000);
    EXPECT_EQ(Comando(QStringLiteral("limpa")), QStringList{QStringLiteral("OK")});
    EXPECT_EQ(Comando(QStringLiteral("teclas")), QStringList{QStringLiteral("OK 0")});
    EXPECT_TRUE(Comando(QStringLiteral("info")).last().endsWith(QLatin1String(" rejeitados=0")));
}

TEST_F(Pbxsim, TellsWhereItListens)
{
    const quint16 udp = PbxsimNaPty::PortaUdpLivre();
    const QStringList inicio =
        Inicia({QStringLiteral("--udp"), QStringLiteral("127.0.0.2:%1").arg(udp), QStringLiteral("--tcp"),
                QStringLiteral("127.0.0.1:0")});
    ASSERT_GE(inicio.size(), 3);
    EXPECT_EQ(inicio[0], QStringLiteral("UDP 127.0.0.2:%1").arg(udp));
    EXPECT_TRUE(inicio[1].startsWith(QLatin1String("TCP 127.0.0.1:")));
    EXPECT_EQ(inicio.last(), QStringLiteral("PRONTO"));
    EXPECT_TRUE(Comando(QStringLiteral("info")).last().startsWith(QLatin1String("OK modelo=23 versao=5.15")));
}

// The PBX goes away under a connected link (the simulator killed: its
// pseudo-terminal or its TCP connection closes) and comes back: Vek notices,
// stops the link and drops what waited on it, and with "Auto Reconectar" opens
// the link again by itself once the PBX is there.
class PbxsimReconexao : public Pbxsim {
protected:
    // The steady interval of the tries, with room for a loaded machine.
    static constexpr int Intervalo = 5000;

    // The connect request of this station, as the simulator echoes it.
    static QString PedidoConexao() { return QStringLiteral("RX FA08A8000102F858"); }

    bool Conectado() { return Comando(QStringLiteral("recebidos")).contains(PedidoConexao()); }

    // A frame that waits for an answer the silent PBX never gives.
    void DeixaQuadroEsperando()
    {
        ASSERT_EQ(Comando(QStringLiteral("silencio on")), QStringList{QStringLiteral("OK")});
        auto b = std::make_unique<TBuffer>(false, 0xB1);
        b->AdicionaBloco("\x07", 1);
        b->Resposta = 0xB2;
        b->Perguntar = false;
        b->Tentativas = 100;
        b->Finaliza();
        ASSERT_TRUE(EnviaPabx(std::move(b)));
        ASSERT_FALSE(Form().ComunicacaoPabx().Fila.empty());
    }

    void Mata()
    {
        ASSERT_EQ(::kill(pid_t(processo_.processId()), SIGKILL), 0);
        ASSERT_TRUE(processo_.waitForFinished(10000));
    }

    // After the loss: stopped, nothing waiting, "Desconectado", and trying again.
    void EsperaPerda(QSignalSpy& estados)
    {
        ESPERA_IGUAL(Form().EstadoLink(), 0, 20000);
        EXPECT_TRUE(Form().ComunicacaoPabx().Fila.empty());
        EXPECT_FALSE(Form().ComunicacaoPabx().Ativo);
        EXPECT_FALSE(Form().Serial.isOpen());
        ASSERT_FALSE(estados.isEmpty());
        EXPECT_EQ(estados.last().at(1).toString(), QStringLiteral("Desconectado"));
        EXPECT_FALSE(Linhas(QStringLiteral("Conexão perdida")).isEmpty()) << Form().LogComunicacao.join('\n').toStdString();
        // Frames for a stopped link are refused, not queued for the next one.
        EXPECT_FALSE(SolicitaConexao());
    }
};

TEST_F(PbxsimReconexao, PseudoTerminalDoSimuladorMortoEReiniciado)
{
    Vek->ParSerial.AutoReconecta = true;
    // The device the settings name stays the same; what it leads to changes,
    // as a USB adapter that comes back under the same name.
    const QString dispositivo = pasta_.filePath(QStringLiteral("ttyPABX"));
    auto inicia = [&] {
        const QStringList inicio = Inicia({QStringLiteral("--pty")});
        ASSERT_FALSE(inicio.isEmpty());
        ASSERT_TRUE(inicio[0].startsWith(QLatin1String("PTY /dev/")));
        QFile::remove(dispositivo);
        ASSERT_TRUE(QFile::link(inicio[0].mid(4), dispositivo));
    };
    ASSERT_NO_FATAL_FAILURE(inicia());
    Vek->PabxIP = false;
    Vek->ParSerial.Port = dispositivo;
    Conecta();
    ESPERA_QUE(Conectado(), 15000);
    ASSERT_NO_FATAL_FAILURE(DeixaQuadroEsperando());

    QSignalSpy estados(&Form(), &TfrmComunicacao::EstadoAlterado);
    ASSERT_NO_FATAL_FAILURE(Mata());
    QFile::remove(dispositivo);
    ASSERT_NO_FATAL_FAILURE(EsperaPerda(estados));

    // It keeps trying while the device is missing, without a box each time.
    const int tentativas = Linhas(QStringLiteral("Reconectando")).size();
    QTest::qWait(Intervalo + 500);
    EXPECT_EQ(Linhas(QStringLiteral("Reconectando")).size(), tentativas);
    EXPECT_EQ(Form().EstadoLink(), 0);

    ASSERT_NO_FATAL_FAILURE(inicia());
    ESPERA_QUE(Conectado(), 4 * Intervalo + 15000);
    EXPECT_TRUE(Form().Serial.isOpen());
    EXPECT_NE(Form().EstadoLink(), 0);
    EXPECT_FALSE(Linhas(QStringLiteral("Reconectado")).isEmpty());
    // Only the greeting of each connection: no error box on the way.
    for (const QString& texto : mensagens_.texts())
        EXPECT_TRUE(texto.startsWith(QStringLiteral("VEK Conectado ao PABX com Sucesso !"))) << texto.toStdString();
}

TEST_F(PbxsimReconexao, ConexaoTcpDoSimuladorMortoEReiniciado)
{
    Vek->ParSerial.AutoReconecta = true;
    QTcpServer livre;
    ASSERT_TRUE(livre.listen(QHostAddress::LocalHost));
    const quint16 porta = livre.serverPort();
    livre.close();
    const QStringList argumentos{QStringLiteral("--tcp"), QStringLiteral("127.0.0.1:%1").arg(porta)};
    ASSERT_FALSE(Inicia(argumentos).isEmpty());
    Vek->PabxIP = true;
    Vek->UsarTCP = true;
    Vek->IPPabx = QStringLiteral("127.0.0.1");
    Vek->PortaPabxTCP = porta;
    ConfigRede().IPComputador = QStringLiteral("127.0.0.9");
    Conecta();
    ESPERA_QUE(Conectado(), 15000);
    ASSERT_NO_FATAL_FAILURE(DeixaQuadroEsperando());

    QSignalSpy estados(&Form(), &TfrmComunicacao::EstadoAlterado);
    ASSERT_NO_FATAL_FAILURE(Mata());
    ASSERT_NO_FATAL_FAILURE(EsperaPerda(estados));

    // A try while nobody listens fails quietly and the link stays down.
    ESPERA_QUE(!Linhas(QStringLiteral("Reconexão falhou")).isEmpty(), 4 * Intervalo);
    EXPECT_EQ(Form().EstadoLink(), 0);

    ASSERT_FALSE(Inicia(argumentos).isEmpty());
    ESPERA_QUE(Conectado(), 4 * Intervalo + 15000);
    EXPECT_NE(Form().EstadoLink(), 0);
    // Only the greeting of each connection: no error box on the way.
    for (const QString& texto : mensagens_.texts())
        EXPECT_TRUE(texto.startsWith(QStringLiteral("VEK Conectado ao PABX com Sucesso !"))) << texto.toStdString();
}

// Without "Auto Reconectar" the link stays down until the user connects.
TEST_F(PbxsimReconexao, SemReconexaoAutomaticaFicaDesconectado)
{
    Vek->ParSerial.AutoReconecta = false;
    const QString dispositivo = pasta_.filePath(QStringLiteral("ttyPABX"));
    auto inicia = [&] {
        const QStringList inicio = Inicia({QStringLiteral("--pty")});
        ASSERT_FALSE(inicio.isEmpty());
        QFile::remove(dispositivo);
        ASSERT_TRUE(QFile::link(inicio[0].mid(4), dispositivo));
    };
    ASSERT_NO_FATAL_FAILURE(inicia());
    Vek->PabxIP = false;
    Vek->ParSerial.Port = dispositivo;
    Conecta();
    ESPERA_QUE(Conectado(), 15000);
    ASSERT_NO_FATAL_FAILURE(Mata());
    ESPERA_IGUAL(Form().EstadoLink(), 0, 20000);
    EXPECT_FALSE(Linhas(QStringLiteral("Conexão perdida")).isEmpty());
    // A PBX back on the same device is not taken without the user.
    ASSERT_NO_FATAL_FAILURE(inicia());
    QTest::qWait(Intervalo + 1000);
    EXPECT_EQ(Form().EstadoLink(), 0);
    EXPECT_FALSE(Form().Serial.isOpen());
}

} // namespace
