// The simulator program itself, driven through its command lines as a
// developer (or ./scripts/run) drives it.
#include "FixtureLink.h"

#include "core/link/RespostaConexao.h"

#include <QProcess>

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
    Form().Manipuladores.RecebeEventoTerminal = [&](TBuffer& b) { eventos += b.LeByte(3); };
    EXPECT_EQ(Comando(QStringLiteral("evento 05")), QStringList{QStringLiteral("OK")});
    ESPERA_IGUAL(eventos, 5, 10000);
    EXPECT_TRUE(Comando(QStringLiteral("quadro 9z 00")).last().startsWith(QLatin1String("ERRO ")));
    EXPECT_TRUE(Comando(QStringLiteral("voar")).last().startsWith(QLatin1String("ERRO ")));

    Comando(QStringLiteral("sair"));
    EXPECT_TRUE(processo_.waitForFinished(10000));
    EXPECT_EQ(processo_.exitCode(), 0);
}

TEST_F(Pbxsim, TellsWhereItListens)
{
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
