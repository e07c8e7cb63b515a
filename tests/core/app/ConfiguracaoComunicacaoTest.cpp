/*
 * Tests the communication settings. The ConfiguracaoComunicacao functions read the stored values
 * into a TValoresComunicacao, validate and store them, apply serial and network defaults and
 * listen mode, and compare two sets to tell which sockets must take new values. The TfrmConfCom
 * window built on these functions is tested alone and attached to a live TfrmComunicacao link.
 * Every test runs on AmbienteApp's fresh TVek and network settings, and scripted message boxes
 * answer questions and record texts. Tests replace the window's Reinicia hook with a counter, and
 * the lock tests go through TConfIoTFechadura, saved before the window opens and loaded after OK.
 */
#include "AmbienteApp.h"

#include "core/app/ConfiguracaoComunicacao.h"
#include "core/app/ui/FrmConfCom.h"
#include "core/link/ConfigRede.h"
#include "core/state/IoTFechadura.h"
#include "core/users/ListaUsuarios.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QUdpSocket>

namespace CC = ConfiguracaoComunicacao;

namespace {

class Comunicacao : public AmbienteApp {
protected:
    TValoresComunicacao validos()
    {
        TValoresComunicacao v = CC::Le();
        v.IPComputador = QStringLiteral("10.0.0.1");
        return v;
    }
};

TEST_F(Comunicacao, ValoresAtuaisSaoValidosEVoltamIguais)
{
    const TValoresComunicacao v = validos();
    EXPECT_EQ(CC::Valida(v), QString());
    // The fresh TVek's timeouts and UDP pause, read back through Le.
    EXPECT_EQ(v.TimeOut, 9);
    EXPECT_EQ(v.TimeOutUDP, 12);
    EXPECT_EQ(v.PausaEnvioUDP, 20);
    // Grava followed by Le gives back an equal set of values.
    CC::Grava(v);
    EXPECT_EQ(CC::Le(), v);
    // A port named on a Windows machine shows as this machine's device.
    Vek->ParSerial.Port = QStringLiteral("COM3");
    // Windows numbering starts at COM1 and device numbering at ttyS0, so COM3 maps to /dev/ttyS2.
    EXPECT_EQ(CC::Le().Porta, QStringLiteral("/dev/ttyS2"));
}

// The IoT interval becomes a timer's milliseconds: a text that is no count of
// seconds, or one the milliseconds overflow, stores nothing.
TEST_F(Comunicacao, IntervaloIoTQueNaoEhSegundosRecusado)
{
    // "30s" carries a unit, "" is empty, "0" is below 1 and "3000000" is above 86400; each one
    // gets the same message.
    for (const char* intervalo : {"30s", "", "0", "3000000"}) {
        SCOPED_TRACE(intervalo);
        TValoresComunicacao v = validos();
        v.IntervaloIoT = QString::fromLatin1(intervalo);
        EXPECT_EQ(CC::Valida(v),
                  QStringLiteral("O intervalo de comandos IoT deve ser um número de segundos entre 1 e 86400."));
    }
}

// A case name and the change it makes to valid values.
struct CasoAceito {
    const char* nome;
    std::function<void(TValoresComunicacao&)> muda;
};

class ComunicacaoAceita : public Comunicacao, public ::testing::WithParamInterface<CasoAceito> {};

// What the window stores as typed: a PBX that cannot be reached with it is
// told by the connection; the IoT service's settings, which the window does
// not show, go back as they were read, whatever a hand edit left in them.
TEST_P(ComunicacaoAceita, GravadoComoDigitado)
{
    // Each change below leaves values that Valida accepts even though they look incomplete.
    TValoresComunicacao v = validos();
    GetParam().muda(v);
    EXPECT_EQ(CC::Valida(v), QString());
    CC::Grava(v);
    EXPECT_EQ(CC::Le(), v);
}

// Accepted as typed: no serial port, TCP with no PBX address, a PBX given by name, incomplete
// broadcast or local addresses, a modem with no number, an accented modem command, letters in the
// point channel, an IoT point or lock with no channel, an http IoT server, a key containing & and
// =, and a validity of 86400.
INSTANTIATE_TEST_SUITE_P(
    Casos, ComunicacaoAceita,
    ::testing::Values(
        CasoAceito{"semPortaSerial", [](TValoresComunicacao& v) { v.Porta.clear(); }},
        CasoAceito{"tcpSemPabx", [](TValoresComunicacao& v) {
                       v.PabxIP = true;
                       v.UsarTCP = true;
                       v.IPPabx.clear();
                   }},
        CasoAceito{"pabxPorNome", [](TValoresComunicacao& v) { v.IPPabx = QStringLiteral("pabx.exemplo"); }},
        CasoAceito{"broadcastIncompleto", [](TValoresComunicacao& v) { v.IPBroadCast = QStringLiteral("255.255.255"); }},
        CasoAceito{"ipLocalIncompleto", [](TValoresComunicacao& v) { v.IPComputador = QStringLiteral("10.0.0"); }},
        CasoAceito{"modemSemNumero", [](TValoresComunicacao& v) {
                       v.ModemAtivado = true;
                       v.NumeroModem.clear();
                   }},
        CasoAceito{"comandoModemAcentuado", [](TValoresComunicacao& v) { v.ComandosModem = {QStringLiteral("AT&F ç")}; }},
        CasoAceito{"canalPontoComLetras", [](TValoresComunicacao& v) { v.CanalPonto = QStringLiteral("12a"); }},
        CasoAceito{"pontoSemCanal", [](TValoresComunicacao& v) {
                       v.IoTAtivo = true;
                       v.IoTPonto = true;
                       v.CanalPonto.clear();
                   }},
        CasoAceito{"servidorSemTls", [](TValoresComunicacao& v) { v.ServidorIoT = QStringLiteral("http://api.exemplo"); }},
        CasoAceito{"chaveComSinais", [](TValoresComunicacao& v) { v.ChaveFechadura = QStringLiteral("AB&results=9"); }},
        CasoAceito{"validadeLonga", [](TValoresComunicacao& v) { v.ValidadeIoT = 86400; }},
        CasoAceito{"fechaduraSemCanal", [](TValoresComunicacao& v) {
                       v.IoTFechadura = true;
                       v.CanalFechadura.clear();
                   }}),
    [](const auto& i) { return std::string(i.param.nome); });

TEST_F(Comunicacao, RestaurarPadraoEModoEscuta)
{
    TValoresComunicacao v = validos();
    // PadraoSerial puts back the serial defaults for the port given.
    CC::PadraoSerial(v, QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(v.Velocidade, 6);
    EXPECT_EQ(v.TimeOut, 5);
    EXPECT_EQ(v.Tentativas, 3);
    EXPECT_FALSE(v.AutoReconecta);
    EXPECT_TRUE(v.SincronizarHora);
    // PadraoRede sets the default ports and timeout and turns on the dynamic local address.
    CC::PadraoRede(v, QStringLiteral("10.1.1.1"));
    EXPECT_EQ(v.PortaUDP, 5378);
    EXPECT_EQ(v.PortaPabx, 5377);
    EXPECT_EQ(v.PortaPabxTCP, 88);
    EXPECT_EQ(v.TimeOutUDP, 10);
    EXPECT_TRUE(v.IPDinamicoLocal);
    // Listen mode makes a single attempt, reconnects by itself and stops syncing the clock.
    // Turning it off brings back 3 attempts and clock syncing.
    CC::AplicaModoEscuta(v, true);
    EXPECT_EQ(v.Tentativas, 1);
    EXPECT_TRUE(v.AutoReconecta);
    EXPECT_FALSE(v.SincronizarHora);
    CC::AplicaModoEscuta(v, false);
    EXPECT_EQ(v.Tentativas, 3);
    EXPECT_TRUE(v.SincronizarHora);
}

TEST_F(Comunicacao, MudancasPedemOQueCadaUmaPrecisa)
{
    const TValoresComunicacao antes = validos();
    TValoresComunicacao d = antes;
    // A new UDP port flags only the stations' port.
    d.PortaUDP = 6000;
    TMudancasComunicacao m = CC::Compara(antes, d);
    EXPECT_TRUE(m.PortaEstacoes);
    EXPECT_FALSE(m.EnderecoLocal);
    EXPECT_FALSE(m.EnderecoPabx);
    d = antes;
    d.IPComputador = QStringLiteral("10.0.0.9");
    EXPECT_TRUE(CC::Compara(antes, d).EnderecoLocal);
    d = antes;
    // Switching the PBX to TCP with an address flags the PBX address, not the stations' port.
    d.PabxIP = true;
    d.UsarTCP = true;
    d.IPPabx = QStringLiteral("10.9.9.9");
    m = CC::Compara(antes, d);
    EXPECT_TRUE(m.EnderecoPabx);
    EXPECT_FALSE(m.PortaEstacoes);
}

// The address is compared with what each socket has taken: the PBX's first
// (with the PBX's UDP port), and only when that one has it, the station
// network's.
TEST_F(Comunicacao, EnderecoLocalComparadoComOsSockets)
{
    const TValoresComunicacao antes = validos();   // 10.0.0.1
    TValoresComunicacao novo = antes;
    novo.IPComputador = QStringLiteral("10.0.0.9");
    TValoresComunicacao dinamico = antes;
    dinamico.IPDinamicoLocal = true;
    dinamico.IPComputador = QStringLiteral("10.0.0.77");
    TValoresComunicacao porta = antes;
    porta.PortaPabx = 6000;
    // sockets holds the PBX socket's address, then the stations socket's.
    struct Caso {
        const char* nome;
        const TValoresComunicacao& depois;
        TEnderecosSockets sockets;
        bool pabx, estacoes;
    };
    const Caso casos[] = {
        {"nada muda", antes, {"10.0.0.1", "10.0.0.1"}, false, false},
        {"endereco novo", novo, {"10.0.0.1", "10.0.0.1"}, true, false},
        {"o do PABX ja o tem", novo, {"10.0.0.9", "10.0.0.1"}, false, true},
        {"os dois ja o tem", novo, {"10.0.0.9", "10.0.0.9"}, false, false},
        {"so o das estacoes o tem", novo, {"10.0.0.1", "10.0.0.9"}, true, false},
        {"porta do PABX", porta, {"10.0.0.1", "10.0.0.5"}, true, false},
        // A dynamic address is not stored: the one in force is compared.
        {"dinamico", dinamico, {"10.0.0.1", "10.0.0.1"}, false, false},
        {"dinamico, estacoes atras", dinamico, {"10.0.0.1", "10.0.0.5"}, false, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const TMudancasComunicacao m = CC::Compara(antes, c.depois, c.sockets);
        EXPECT_EQ(m.EnderecoLocal, c.pabx);
        EXPECT_EQ(m.EnderecoEstacoes, c.estacoes);
    }
}

TEST_F(Comunicacao, DeteccaoRecusaComTextos)
{
    TValoresComunicacao v = validos();
    QString aviso;
    // The refusals come in order: the PBX over IP is off, then TCP mode, then a local address that
    // is none of the machine's.
    EXPECT_EQ(CC::VerificaDeteccao(v, {QStringLiteral("10.0.0.1")}, aviso),
              QStringLiteral("Para detectar o PABX na rede é necessário ativar a opção \"Comunicar com PABX usando IP\""));
    v.PabxIP = true;
    v.UsarTCP = true;
    EXPECT_TRUE(CC::VerificaDeteccao(v, {QStringLiteral("10.0.0.1")}, aviso).startsWith(
        QStringLiteral("A função de detectar o PABX só opera em modo UDP.")));
    v.UsarTCP = false;
    EXPECT_TRUE(CC::VerificaDeteccao(v, {QStringLiteral("10.0.0.5"), QStringLiteral("10.0.0.6")}, aviso)
                    .startsWith(QStringLiteral("O IP Local esta configurado incorretamente")));
    EXPECT_FALSE(aviso.isEmpty());
    // A matching address gives no refusal and clears the earlier notice.
    EXPECT_EQ(CC::VerificaDeteccao(v, {QStringLiteral("10.0.0.1")}, aviso), QString());
    EXPECT_TRUE(aviso.isEmpty());
}

// Connecting over IP from an address that is none of the computer's goes on
// after a notice (its text ends with a double quote).
TEST_F(Comunicacao, AvisoDoIPLocalAoConectar)
{
    const QStringList maquina = {QStringLiteral("10.0.0.1"), QStringLiteral("10.0.0.2")};
    EXPECT_EQ(CC::AvisoIPLocal(true, QStringLiteral("10.0.0.9"), maquina),
              QStringLiteral("O IP Local parece estar configurado incorretamente, verifique a configuração ou utilize "
                             "IP Dinâmico\""));
    EXPECT_EQ(CC::AvisoIPLocal(true, QStringLiteral(" 10.0.0.2"), maquina), QString());
    // Without IP, the local address is never questioned.
    EXPECT_EQ(CC::AvisoIPLocal(false, QStringLiteral("10.0.0.9"), maquina), QString());
}

TEST_F(Comunicacao, JanelaNaoGravaNadaComIntervaloQueNaoEhNumero)
{
    const TRParSerial serial = (*vek)->ParSerial;
    const int intervalo = (*vek)->IoT.IntervaloTempo;
    TfrmConfCom janela;
    janela.show();
    // Tentativas is changed too, to show that a refused OK stores nothing at all, serial values
    // included.
    janela.spnTentativas->setValue(12);
    janela.eIoTIntervalo->setText(QStringLiteral("30s"));
    EXPECT_FALSE(janela.bbtnOKClick());
    EXPECT_EQ(msgs->last(), QStringLiteral("O intervalo de comandos IoT deve ser um número de segundos entre 1 e 86400."));
    EXPECT_EQ((*vek)->ParSerial, serial);
    EXPECT_EQ((*vek)->IoT.IntervaloTempo, intervalo);
    // A refused OK leaves the window open.
    EXPECT_TRUE(janela.isVisible());
}

// A serial port or a PBX address left empty is stored as it is; connecting
// with it then says what failed, in the link's own box, and the link stops.
TEST_F(Comunicacao, SemPortaOuSemPabxGravadoEAConexaoDizOQueFalta)
{
    // A throwaway socket is bound to port 0 to find a free port. It is closed at the end of the
    // block, so the link can bind that port.
    ConfigRede().EscutaUDP = QHostAddress(QHostAddress::LocalHost);
    {
        QUdpSocket livre;
        ASSERT_TRUE(livre.bind(QHostAddress::LocalHost, 0));
        ConfigRede().PortaUDP = livre.localPort();
    }
    const struct {
        const char* caso;
        bool tcp;
        QString erro;
    } casos[] = {
        {"serial sem porta", false,
         QStringLiteral("Erro na inicialização da comunicação.Verifique suas configurações.\r\nErro: Nenhuma porta serial "
                        "foi configurada.")},
        {"TCP sem endereco do PABX", true, QStringLiteral("Erro de comunicação serial/rede!\r\nErro: ")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        (*vek)->PabxIP = c.tcp;
        (*vek)->UsarTCP = c.tcp;
        (*vek)->ParSerial.Port = QStringLiteral("/dev/ttyS0");
        // The window is attached to a link, so its OK acts on that link.
        TfrmComunicacao link;
        TfrmConfCom janela(&link);
        janela.show();
        janela.cmbPorta->setCurrentText(QString());
        janela.cmbIPPabx->setCurrentText(QString());
        // Empty port and PBX address are accepted and stored empty.
        ASSERT_TRUE(janela.bbtnOKClick()) << msgs->last().toStdString();
        EXPECT_EQ((*vek)->ParSerial.Port, QString());
        EXPECT_EQ((*vek)->IPPabx, QString());
        msgs->clear();
        link.IniciaComunicacao();
        // The link reports its error asynchronously, so the test waits up to 10 s for a message.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !msgs->texts().isEmpty(); }, 10000));
        EXPECT_TRUE(msgs->last().startsWith(c.erro)) << msgs->last().toStdString();
        EXPECT_EQ(msgs->shown().back().kind, MsgKind::Error);
        // The link is stopped before the next case starts a new one.
        link.FinalizaComunicacao();
    }
}

TEST_F(Comunicacao, JanelaModoEscutaEGravacao)
{
    TfrmConfCom janela;
    bool reiniciou = false;
    janela.Reinicia = [&] {
        reiniciou = true;
        return true;
    };
    janela.show();
    // The click changes the attempts box at once, before OK.
    janela.ckbModoEscuta->click();
    EXPECT_TRUE(janela.ckbModoEscuta->isChecked());
    EXPECT_EQ(janela.spnTentativas->value(), 1);
    janela.eIoTIntervalo->setText(QStringLiteral("45"));
    ASSERT_TRUE(janela.bbtnOKClick());
    const TRParSerial& s = (*vek)->ParSerial;
    EXPECT_TRUE(s.ModoEscuta);
    EXPECT_EQ(s.Tentativas, 1u);
    EXPECT_TRUE(s.AutoReconecta);
    EXPECT_FALSE(s.SincronizarHora);
    // 45 seconds are stored as 45000, the seconds times 1000.
    EXPECT_EQ((*vek)->IoT.IntervaloTempo, 45000);
    // Reinicia was not called and no question was shown.
    EXPECT_FALSE(reiniciou);
    EXPECT_TRUE(msgs->texts().isEmpty());
}

// "&Cancelar" puts the stored serial and modem values back and leaves the
// window open; what was typed on the other pages stays, and "&OK" stores it.
TEST_F(Comunicacao, CancelarVoltaSerialEModem)
{
    TfrmConfCom janela;
    janela.Reinicia = [] { return true; };
    janela.show();
    const int tentativas = janela.spnTentativas->value();
    const QString numero = janela.eNumero->text();
    // Picks a value that differs from the current one: 5, or 6 if it already is 5.
    janela.spnTentativas->setValue(tentativas == 5 ? 6 : 5);
    janela.eNumero->setText(QStringLiteral("0800123"));
    janela.eIPBroadCast->setText(QStringLiteral("10.1.1.255"));
    janela.eCanalPonto->setText(QStringLiteral("777"));
    janela.eIoTIntervalo->setText(QStringLiteral("45"));
    // Cancel restores only the serial and modem fields from storage; the broadcast, channel and
    // interval typed on other pages stay.
    janela.bbtnCancelar->click();
    EXPECT_TRUE(janela.isVisible());
    EXPECT_EQ(janela.spnTentativas->value(), tentativas);
    EXPECT_EQ(janela.eNumero->text(), numero);
    EXPECT_EQ(janela.eIPBroadCast->text(), QStringLiteral("10.1.1.255"));
    EXPECT_EQ(janela.eCanalPonto->text(), QStringLiteral("777"));
    ASSERT_TRUE(janela.bbtnOKClick());
    EXPECT_EQ(ConfigRede().IPBroadCast, QStringLiteral("10.1.1.255"));
    EXPECT_EQ((*vek)->IoT.CanalPonto, QStringLiteral("777"));
    EXPECT_EQ(int((*vek)->ParSerial.Tentativas), tentativas);
    EXPECT_EQ((*vek)->Modem.Numero, numero);
}

// The lock feed's box and channel are disabled for every user, the
// administrator too: OK keeps the stored feed as it is. The IoT service's
// address, its read keys and the lock entries' freshness are settings of the
// poller with no row in this window: OK keeps them too.
TEST_F(Comunicacao, FechaduraIoTNaoSeLigaNaJanela)
{
    // The lock feed is saved with monitoring on, channel 11, position 500 and the IoT service's
    // settings, before any window reads it.
    TConfIoTFechadura antes;
    antes.Carrega();
    EXPECT_FALSE(antes.MonitorarFechadura);
    antes.MonitorarFechadura = true;
    antes.CanalFechadura = QStringLiteral("11");
    antes.UltimaFechadura = 500;
    antes.FechaduraIniciada = true;
    antes.Servidor = QStringLiteral("https://iot.exemplo");
    antes.ChavePonto = QStringLiteral("PONTO9");
    antes.ChaveFechadura = QStringLiteral("CHAVE123");
    antes.ValidadeSegundos = 30;
    antes.Salva();
    int recargas = 0;
    // Counts the IoT settings reloads that OK sets off.
    Servicos().Registros.RecarregaConfIoT = [&] { ++recargas; };

    TUsuario operador;
    // A category 3 operator with every permission, to compare with the administrator.
    operador.Categoria = 3;
    operador.Permissoes.fill({1, 1, 1, 1});
    TUsuario administrador;
    administrador.Categoria = CategoriaAdministrador;
    administrador.Permissoes.fill({1, 1, 1, 1});
    for (TUsuario* u : {&operador, &administrador}) {
        SCOPED_TRACE(u->Categoria);
        // UsuarioAtual points at each local user in turn, and is set back to null after the loop.
        UsuarioAtual = u;
        TfrmConfCom janela;
        janela.show();
        EXPECT_FALSE(janela.ckbIoTFecho->isEnabled());
        EXPECT_FALSE(janela.eCanalFecho->isEnabled());
        EXPECT_TRUE(janela.ckbIoTFecho->isChecked());
        EXPECT_EQ(janela.eCanalFecho->text(), QStringLiteral("11"));
        EXPECT_TRUE(janela.ckbIoTPonto->isEnabled());
        EXPECT_TRUE(janela.eCanalPonto->isEnabled());
        // A click on the disabled box leaves it checked.
        QTest::mouseClick(janela.ckbIoTFecho, Qt::LeftButton);
        EXPECT_TRUE(janela.ckbIoTFecho->isChecked());
        QStringList legendas;
        // No label and no text field of the window shows the service's address or its keys.
        for (const QLabel* l : janela.findChildren<QLabel*>())
            legendas << l->text();
        for (const char* linha : {"Chave de leitura do ponto:", "Chave de leitura da fechadura:",
                                  "Validade dos comandos de fechadura:", "Servidor IoT:"})
            EXPECT_FALSE(legendas.contains(QString::fromUtf8(linha))) << linha;
        QStringList textos;
        for (const QLineEdit* e : janela.findChildren<QLineEdit*>())
            textos << e->text();
        for (const char* valor : {"https://iot.exemplo", "PONTO9", "CHAVE123"})
            EXPECT_FALSE(textos.contains(QString::fromLatin1(valor))) << valor;
        ASSERT_TRUE(janela.bbtnOKClick()) << msgs->last().toStdString();
    }
    TConfIoTFechadura depois;
    depois.Carrega();
    EXPECT_TRUE(depois.MonitorarFechadura);
    EXPECT_EQ(depois.CanalFechadura, QStringLiteral("11"));
    EXPECT_EQ(depois.Servidor, QStringLiteral("https://iot.exemplo"));
    EXPECT_EQ(depois.ChavePonto, QStringLiteral("PONTO9"));
    EXPECT_EQ(depois.ChaveFechadura, QStringLiteral("CHAVE123"));
    EXPECT_EQ(depois.ValidadeSegundos, 30);
    EXPECT_EQ(depois.UltimaFechadura, 500) << "the same channel keeps its position";
    EXPECT_TRUE(depois.FechaduraIniciada);
    // One reload per OK, two users: 2.
    EXPECT_EQ(recargas, 2);
    UsuarioAtual = nullptr;

    // A channel changed in the stored settings starts over from its newest
    // entry, taken as seen, not acted on.
    TValoresComunicacao v = CC::Le();
    v.IPComputador = QStringLiteral("10.0.0.1");
    v.CanalFechadura = QStringLiteral("12");
    ASSERT_EQ(CC::Valida(v), QString());
    CC::Grava(v);
    TConfIoTFechadura outroCanal;
    outroCanal.Carrega();
    EXPECT_EQ(outroCanal.CanalFechadura, QStringLiteral("12"));
    EXPECT_EQ(outroCanal.UltimaFechadura, 0);
    EXPECT_FALSE(outroCanal.FechaduraIniciada);
}

// The IoT service's settings have no field here: whatever a hand edit left in
// them, OK and the activation box go on and keep them as they are.
TEST_F(Comunicacao, ServicoIoTEditadoAMaoNaoImpedeAJanela)
{
    TConfIoTFechadura editada;
    editada.Carrega();
    // Hand-edited values: an http server, a key containing &, and the longest validity.
    editada.Servidor = QStringLiteral("http://iot.exemplo");
    editada.ChavePonto = QStringLiteral("PONTO&9");
    editada.ValidadeSegundos = 86400;
    editada.Salva();
    TfrmConfCom janela;
    janela.show();
    // The activation box takes effect on the TVek at once, before OK.
    janela.ckbAtivarIOT->click();
    EXPECT_TRUE((*vek)->IoT.Ativo);
    ASSERT_TRUE(janela.bbtnOKClick()) << msgs->last().toStdString();
    // The hand-edited values give no complaint at OK.
    EXPECT_TRUE(msgs->texts().isEmpty());
    TConfIoTFechadura depois;
    depois.Carrega();
    EXPECT_EQ(depois.Servidor, editada.Servidor);
    EXPECT_EQ(depois.ChavePonto, editada.ChavePonto);
    EXPECT_EQ(depois.ValidadeSegundos, 86400);
}

// A new "IP Local": the PBX socket takes it and the restart is asked with
// "IP Local/Portas"; answered No, the next OK finds the station socket behind,
// rebinds it (the link stays up) and asks with "IP Local/Porta"; then nothing
// more is asked.
TEST_F(Comunicacao, EnderecoLocalNovoChegaAoSocketDoPabxEDepoisAoDasEstacoes)
{
    // Finds a free UDP port for the link, as in the earlier test.
    ConfigRede().EscutaUDP = QHostAddress(QHostAddress::LocalHost);
    {
        QUdpSocket livre;
        ASSERT_TRUE(livre.bind(QHostAddress::LocalHost, 0));
        ConfigRede().PortaUDP = livre.localPort();
    }
    TfrmComunicacao link;
    // Both sockets start on 10.0.0.1.
    ASSERT_NO_THROW(link.ComunicacaoRede.Ativar(true));
    ASSERT_EQ(link.ComunicacaoRede.EnderecoLocal, QStringLiteral("10.0.0.1"));
    ASSERT_EQ(link.ComunicacaoPabxIP.EnderecoLocal, QStringLiteral("10.0.0.1"));
    int reinicios = 0;
    TfrmConfCom janela(&link);
    janela.Reinicia = [&] {
        ++reinicios;
        return true;
    };
    janela.show();
    janela.ckbIPDinamicoLocal->setChecked(false);
    janela.cmbIPMaquina->setCurrentText(QStringLiteral("10.0.0.42"));
    // No to the restart question, so Reinicia is never called.
    msgs->answer(MsgButton::No);
    ASSERT_TRUE(janela.bbtnOKClick());
    ASSERT_EQ(msgs->texts(), QStringList{CC::PerguntaLocal});
    // The PBX socket has taken the new address; the stations socket still holds the old one.
    EXPECT_EQ(link.ComunicacaoPabxIP.EnderecoLocal, QStringLiteral("10.0.0.42"));
    EXPECT_EQ(link.ComunicacaoRede.EnderecoLocal, QStringLiteral("10.0.0.1"));

    // A second window with nothing typed: Compara finds the stations socket behind and asks the
    // other question.
    TfrmConfCom outra(&link);
    outra.Reinicia = janela.Reinicia;
    outra.show();
    msgs->answer(MsgButton::No);
    ASSERT_TRUE(outra.bbtnOKClick());
    ASSERT_EQ(msgs->texts(), (QStringList{CC::PerguntaLocal, CC::PerguntaLocalEstacoes}));
    EXPECT_EQ(link.ComunicacaoRede.EnderecoLocal, QStringLiteral("10.0.0.42"));
    // Rebinding the stations socket keeps the link active on the same UDP port.
    EXPECT_TRUE(link.ComunicacaoRede.Ativo);
    EXPECT_EQ(link.UDPSocket.state(), QAbstractSocket::BoundState);
    EXPECT_EQ(link.UDPSocket.localPort(), ConfigRede().PortaUDP);
    EXPECT_EQ(reinicios, 0);

    TfrmConfCom terceira(&link);
    terceira.Reinicia = janela.Reinicia;
    terceira.show();
    ASSERT_TRUE(terceira.bbtnOKClick());
    EXPECT_EQ(msgs->texts().size(), 2) << msgs->last().toStdString();
    // The link is turned off before the sockets are destroyed.
    link.ComunicacaoRede.Ativar(false);
}

TEST_F(Comunicacao, EnderecoLocalAlteradoPerguntaReinicio)
{
    // The window is not attached to a link here, so the change is only compared against the stored
    // settings.
    TfrmConfCom janela;
    int reinicios = 0;
    janela.Reinicia = [&] {
        ++reinicios;
        return true;
    };
    janela.show();
    janela.cmbIPMaquina->setCurrentText(QStringLiteral("10.0.0.42"));
    msgs->answer(MsgButton::No);
    ASSERT_TRUE(janela.bbtnOKClick());
    EXPECT_EQ(msgs->last(), CC::PerguntaLocal);
    EXPECT_EQ(reinicios, 0);
    // Answering No keeps the new address.
    EXPECT_EQ(ConfigRede().IPComputador, QStringLiteral("10.0.0.42"));
}

} // namespace
