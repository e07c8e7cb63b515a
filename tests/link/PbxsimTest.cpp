// The simulator program itself, driven through its command lines as a
// developer (or ./scripts/run) drives it.
#include "FixtureLink.h"

#include "core/link/RespostaConexao.h"
#include "programming/model/Pacote.h"

#include <QProcess>

namespace {

// Runs the built pbxsim program as a child process and talks to it through its standard input and
// output, one trimmed line at a time. Inicia has to come first in each test, since Comando writes
// to the process it started.
class Pbxsim : public FixtureLink {
protected:
    void TearDown() override
    {
        // A test that fails, or ends without "sair", leaves the simulator running. It is killed
        // and given up to 5 s to finish before the base fixture tears down.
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
        // Keeps every line up to and including the first that starts with OK or ERRO. On a timeout
        // it returns what came, so a comparison with the expected answer fails rather than hangs.
        while (Linha(linhas)) {
            if (linhas.last().startsWith(QLatin1String("OK")) || linhas.last().startsWith(QLatin1String("ERRO")))
                break;
        }
        return linhas;
    }
    bool Linha(QStringList& linhas)
    {
        // canReadLine turns true only once a whole line is buffered, and qWaitFor keeps the event
        // loop running while it waits.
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
    // Serial link to the simulator's terminal: mid(4) drops the "PTY " prefix, so "PTY /dev/pts/3"
    // gives "/dev/pts/3".
    Vek->PabxIP = false;
    Vek->ParSerial.Port = inicio[0].mid(4);
    EXPECT_EQ(Comando(QStringLiteral("modelo 21")), QStringList{QStringLiteral("OK")});

    Conecta();
    ESPERA_QUE(Comando(QStringLiteral("recebidos")).contains(QStringLiteral("RX FA06AD00FA56")), 15000);
    const QStringList recebidos = Comando(QStringLiteral("recebidos"));
    EXPECT_EQ(recebidos.first(), QStringLiteral("RX FA08A8000102F858"));
    // The "modelo 21" sent above comes back as 0x21, so the command's number is hexadecimal.
    EXPECT_EQ(UltimaConexao().Modelo, 0x21);

    // Pushed frames reach their handler.
    int eventos = 0;
    // Adds byte 3 of each pushed event frame, so "evento 05" brings the count to 5.
    Form().Manipuladores.RecebeEventoTerminal = [&](TBuffer& b) { eventos += b.LeByte(3); };
    EXPECT_EQ(Comando(QStringLiteral("evento 05")), QStringList{QStringLiteral("OK")});
    ESPERA_IGUAL(eventos, 5, 10000);
    EXPECT_TRUE(Comando(QStringLiteral("quadro 9z 00")).last().startsWith(QLatin1String("ERRO ")));
    EXPECT_TRUE(Comando(QStringLiteral("voar")).last().startsWith(QLatin1String("ERRO ")));

    Comando(QStringLiteral("sair"));
    EXPECT_TRUE(processo_.waitForFinished(10000));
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

    // Frames go out without waiting for an answer, and Finaliza runs before EnviaPabx takes
    // ownership of the buffer.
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
    // The simulator prints the two-byte field 0102 as 258, 46 as 70 and an FF field as "-", then
    // ends with the count of keyed commands.
    ESPERA_QUE(Comando(QStringLiteral("teclas")) == teclas, 15000);
    EXPECT_EQ(Comando(QStringLiteral("gravacao")), QStringList{QStringLiteral("OK gravando 7")});
    ASSERT_TRUE(envia(0xB1, Hex("FF")));
    ESPERA_QUE(Comando(QStringLiteral("gravacao")) == QStringList{QStringLiteral("OK parado")}, 15000);

    QByteArray lido;
    Form().Manipuladores.RecebeVariavelDepuracao = [&](TBuffer& b) { lido = b.Quadro().mid(3, b.Tamanho - 5); };
    EXPECT_EQ(Comando(QStringLiteral("memoria 4097 DE AD BE EF")), QStringList{QStringLiteral("OK")});
    ASSERT_TRUE(LeVariavelPabx(4096, 3, 1));
    // The bytes written at 4097 are read from 4096. The answer carries 0x1000 (4096), the count
    // 0003 and 01 before the data, and EF lies past the count.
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
    // UDP gets a free port chosen beforehand. TCP asks for port 0, so the system picks one and
    // only its prefix can be checked.
    const quint16 udp = PortaLivre();
    const QStringList inicio =
        Inicia({QStringLiteral("--udp"), QStringLiteral("127.0.0.2:%1").arg(udp), QStringLiteral("--tcp"),
                QStringLiteral("127.0.0.1:0")});
    ASSERT_GE(inicio.size(), 3);
    EXPECT_EQ(inicio[0], QStringLiteral("UDP 127.0.0.2:%1").arg(udp));
    EXPECT_TRUE(inicio[1].startsWith(QLatin1String("TCP 127.0.0.1:")));
    EXPECT_EQ(inicio.last(), QStringLiteral("PRONTO"));
    EXPECT_TRUE(Comando(QStringLiteral("info")).last().startsWith(QLatin1String("OK modelo=23 versao=5.15")));
}

} // namespace
