/*
 * Tests the serial and network transports and their helpers without a real PBX. It checks the
 * trace lines written for sent, received and failed frames, which frames the station link takes,
 * how stored serial settings map to QSerialPort values and port names, opening a port that fails,
 * and the local address helpers. The clock is fixed and the network config is saved and restored
 * around each test, so trace lines carry a known time.
 */
#include "LinkFalso.h"
#include "Hex.h"

#include "core/link/ComunicacaoRede.h"
#include "core/link/ComunicacaoSerial.h"
#include "core/link/ConfigRede.h"
#include "core/link/EnderecosLocais.h"
#include "core/link/ParametrosSerial.h"
#include "core/state/ParSerial.h"
#include "platform/Clock.h"
#include "platform/VekError.h"

#include <QSerialPort>
#include <gtest/gtest.h>

namespace {


// Builds a received frame from raw bytes. The first byte picks the extended form, Decodifica reads
// the fields, and the origin is set only on short frames.
TBuffer Recebido(const QByteArray& bytes, const QString& origem = {})
{
    TBuffer b(bytes[0] == char(0xFB), 0);
    std::copy(bytes.begin(), bytes.end(), b.Bytes.begin());
    b.Decodifica();
    if (!b.Estendido)
        b.Origem = origem;
    return b;
}

class Transportes : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The global network configuration is copied here and put back in TearDown, since these
        // tests change IPComputador.
        salvo_ = ConfigRede();
        ConfigRede().IPComputador = QStringLiteral("10.0.0.5");
        // A fixed clock makes every trace line start with 10:15:02:347, that is, hours through
        // milliseconds.
        Clock::setSource([] { return QDateTime(QDate(2020, 1, 1), QTime(10, 15, 2, 347)); });
    }
    void TearDown() override
    {
        Clock::setSource({});
        ConfigRede() = salvo_;
    }
    TConfigRede salvo_;
    ControleFalso controle;
    QStringList log;
};

TEST_F(Transportes, SerialTraceLines)
{
    QSerialPort porta;
    QTimer timer;
    TComunicacaoSerial serial(controle, porta, timer);
    serial.LogComunicacao = &log;
    const TBuffer b = Recebido(Hex("fa069000fa73"));
    // The index into this table is the trace type given to RegistraLog: 0 sent, 1 received, then
    // checksum, length, timeout and reception errors.
    const char* prefixos[] = {": VEK  -> ", ": PRODUTO -> ", ": ERRO_CHE -> ", ": ERRO_TAM -> ", ": ERRO_TMOUT -> ",
                              ": ERRO_REC -> "};
    for (quint8 tipo = 0; tipo < 6; ++tipo) {
        serial.RegistraLog(&b, tipo);
        EXPECT_EQ(log.last(), QStringLiteral("10:15:02:347") + QLatin1String(prefixos[tipo])
                                  + QStringLiteral("FA 06 90 00 FA 73 "));
    }
    // With no frame, only the prefix is written.
    serial.RegistraLog(nullptr, 4);
    EXPECT_EQ(log.last(), QStringLiteral("10:15:02:347: ERRO_TMOUT -> "));
}

TEST_F(Transportes, NetworkTraceLines)
{
    // The second argument picks the link: 2 here gives the trace with addresses, and 1 in the
    // tests below is the station link.
    TComunicacaoRede rede(controle, 2, {});
    rede.LogComunicacao = &log;
    TBuffer recebido = Recebido(Hex("fa069000fa73"), QStringLiteral("10.0.0.9"));
    // A received frame shows its origin followed by <-.
    rede.RegistraLog(&recebido, 1);
    EXPECT_EQ(log.last(), QStringLiteral("10:15:02:347: 10.0.0.9 <- FA 06 90 00 FA 73 "));

    TBuffer enviado = Recebido(Hex("fa069000fa73"));
    rede.RegistraLog(&enviado, 0);
    // A sent frame with no destination shows VEK->PABX; once Destino is set, the address takes its
    // place.
    EXPECT_EQ(log.last(), QStringLiteral("10:15:02:347: VEK->PABX    -> FA 06 90 00 FA 73 "));
    enviado.Destino = QStringLiteral("10.0.0.9");
    rede.RegistraLog(&enviado, 0);
    EXPECT_EQ(log.last(), QStringLiteral("10:15:02:347: 10.0.0.9 -> FA 06 90 00 FA 73 "));

}

// The trace keeps what the PBX link carries: the station link's frames,
// sent to all or to one station and received, leave no line; one it could
// not take (a wrong checksum, a handler's error) does.
TEST_F(Transportes, StationLinkTracesOnlyFramesItCouldNotTake)
{
    TComunicacaoRede estacoes(controle, 1, {});
    estacoes.LogComunicacao = &log;
    TBuffer b(true, 0xA0);
    b.AdicionaByte(2);
    b.Finaliza();
    b.Origem = QStringLiteral("10.0.0.9");
    // An empty destination, the broadcast address and one station each leave no line, whether the
    // frame is sent or received.
    for (const QString& destino : {QString(), ConfigRede().IPBroadCast, QStringLiteral("10.0.0.9")}) {
        b.Destino = destino;
        estacoes.RegistraLog(&b, TComunicacao::TipoEnviado);
        estacoes.RegistraLog(&b, TComunicacao::TipoRecebido);
    }
    EXPECT_TRUE(log.isEmpty());
    // Only the checksum and reception error types add lines, two in all, each shown with the
    // origin and <-.
    estacoes.RegistraLog(&b, TComunicacao::TipoErroChecksum);
    estacoes.RegistraLog(&b, TComunicacao::TipoErroRecepcao);
    EXPECT_EQ(log.size(), 2);
    EXPECT_TRUE(log.last().startsWith(QStringLiteral("10:15:02:347: 10.0.0.9 <- FB ")));
}

TEST_F(Transportes, StationLinkTakesOnlyStationMessages)
{
    TComunicacaoRede estacoes(controle, 1, {});
    estacoes.Ativar(true);
    // Of 0xA0, 0x94 and 0x9A, only 0xA0 is passed on, and the other two are counted as refused.
    for (quint8 opcode : {quint8(0xA0), quint8(0x94), quint8(0x9A)}) {
        TBuffer b(true, opcode);
        b.Origem = QStringLiteral("10.0.0.7");
        b.AdicionaByte(1);
        b.Finaliza();
        estacoes.RecebeDados(b.Quadro(), QStringLiteral("10.0.0.7"), true);
    }
    ASSERT_EQ(controle.despachados.size(), 1u);
    // Byte 3 of the dispatched extended frame holds its opcode.
    EXPECT_EQ(quint8(controle.despachados[0][3]), 0xA0);
    EXPECT_EQ(estacoes.QuadrosRecusados(), 2u);
}

TEST_F(Transportes, SerialSettingsMapToThePort)
{
    // Velocidade maps a settings index to a baud rate: 6 gives 4800 and 13 gives 115200, while 0
    // and 99 also give 4800.
    EXPECT_EQ(ParametrosSerial::Velocidade(6), 4800);
    EXPECT_EQ(ParametrosSerial::Velocidade(13), 115200);
    EXPECT_EQ(ParametrosSerial::Velocidade(0), 4800);
    EXPECT_EQ(ParametrosSerial::Velocidade(99), 4800);
    EXPECT_EQ(ParametrosSerial::DataBits(3), QSerialPort::Data8);
    EXPECT_EQ(ParametrosSerial::StopBits(2), QSerialPort::TwoStop);
    EXPECT_EQ(ParametrosSerial::Parity(2), QSerialPort::EvenParity);
    // COM names map to /dev/ttyS with the number less one, in either case, so COM1 becomes ttyS0
    // and com12 becomes ttyS11; a device path is kept as it is.
    EXPECT_EQ(ParametrosSerial::NomePorta(QStringLiteral("COM1")), QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(ParametrosSerial::NomePorta(QStringLiteral("com12")), QStringLiteral("/dev/ttyS11"));
    EXPECT_EQ(ParametrosSerial::NomePorta(QStringLiteral("/dev/ttyUSB0")), QStringLiteral("/dev/ttyUSB0"));

    QSerialPort porta;
    TRParSerial p;
    p.Port = QStringLiteral("/dev/ttyACM0");
    p.BaudRate = 9;
    p.Parity = 1;
    ParametrosSerial::Configura(porta, p);
    // QSerialPort keeps only the device name, so /dev/ttyACM0 reads back as ttyACM0; BaudRate
    // index 9 gives 19200 and Parity 1 gives odd parity.
    EXPECT_EQ(porta.portName(), QStringLiteral("ttyACM0"));
    EXPECT_EQ(porta.baudRate(), 19200);
    EXPECT_EQ(porta.parity(), QSerialPort::OddParity);
    EXPECT_EQ(porta.flowControl(), QSerialPort::NoFlowControl);
}

// The serial link does not start on a port that is not set, or that does
// not open; it says which.
TEST_F(Transportes, SerialPortThatDoesNotOpenLeavesTheLinkStopped)
{
    const struct {
        const char* porta;
        QString mensagem;
    } casos[] = {
        {"", QStringLiteral("Nenhuma porta serial foi configurada.\r\n"
                            "Para escolher a porta vá até o menu Configuração e clique em Comunicação.")},
        {"/dev/vek-sem-porta", QStringLiteral("Não foi possível abrir a porta vek-sem-porta: ")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.porta);
        QSerialPort porta;
        QTimer timer;
        TComunicacaoSerial serial(controle, porta, timer);
        TRParSerial p;
        p.Port = QString::fromLatin1(c.porta);
        // AntesAbrir applies the settings to the port before Ativar tries to open it.
        serial.AntesAbrir = [&p](QSerialPort& s) { ParametrosSerial::Configura(s, p); };
        QString erro;
        try {
            serial.Ativar(true);
        } catch (const VekError& e) {
            erro = e.message();
        }
        EXPECT_TRUE(erro.startsWith(c.mensagem)) << erro.toStdString();
        // After the failure the link is not active and the port stays closed.
        EXPECT_FALSE(serial.Ativo);
        EXPECT_FALSE(porta.isOpen());
    }
}

TEST_F(Transportes, HostAddresses)
{
    const quint8 endereco[4] = {10, 0, 0, 1};
    // Four address bytes print as dotted decimal.
    EXPECT_EQ(IPParaTexto(endereco), QStringLiteral("10.0.0.1"));
    EXPECT_LE(NomeComputador().size(), 16);
    const QStringList locais = ListaIPsLocais();
    // Loopback is not among the local addresses, and IPLocal is the last of them, or empty when
    // there are none.
    EXPECT_FALSE(locais.contains(QStringLiteral("127.0.0.1")));
    EXPECT_EQ(IPLocal(), locais.isEmpty() ? QString() : locais.last());
    for (const QString& ip : locais)
        EXPECT_TRUE(EIPLocal(ip));
    EXPECT_FALSE(EIPLocal(QStringLiteral("203.0.113.77")));
}

} // namespace
