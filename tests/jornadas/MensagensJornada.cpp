// Station messaging in the assembled program: once connected the station
// tells the network it is there, and a text written in the KIV window to
// everybody goes out on the station link and shows in the pane.
#include "EstacoesNoLoopback.h"
#include "Jornada.h"
#include "PbxsimNaPty.h"

#include "core/app/ui/FrmOpcoes.h"
#include "core/link/Buffer.h"
#include "core/link/FormComunicacao.h"
#include "messaging/Cliente.h"
#include "messaging/LigacaoMensagens.h"
#include "messaging/MensagensRede.h"
#include "messaging/ui/FrmKiv.h"
#include "platform/Registry.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <algorithm>
#include <QListWidget>
#include <QNetworkDatagram>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextEdit>
#include <QTimer>
#include <QUdpSocket>

namespace {

// Not "Mensagens": in a unity build that name would hide the message service.
class MensagensEstacoes : public Jornada {
protected:
    // Before Inicia: the station link on loopback, on a port of its own (the
    // one returned), its broadcasts heard by every station of 127.x.
    quint16 EnlaceNoLoopback()
    {
        const quint16 porta = PbxsimNaPty::PortaUdpLivre();
        Ajusta(QStringLiteral("KIV\\IPComputador"), QStringLiteral("127.0.0.1"));
        Ajusta(QStringLiteral("KIV\\IPBroadCast"), QStringLiteral("127.255.255.255"));
        Ajusta(QStringLiteral("KIV\\PortaUDP"), QStringLiteral("dword:%1").arg(porta));
        return porta;
    }
};

// Another station listening on the station link's port, which hears what
// this one sends.
class OutraEstacao {
public:
    bool Escuta(quint16 Porta)
    {
        return socket_.bind(QHostAddress::AnyIPv4, Porta, QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint);
    }
    // Whether a datagram holding Trecho has come so far.
    bool Ouviu(const QByteArray& Trecho)
    {
        while (socket_.hasPendingDatagrams())
            ouvidos_ << socket_.receiveDatagram().data();
        return std::any_of(ouvidos_.begin(), ouvidos_.end(), [&](const QByteArray& d) { return d.contains(Trecho); });
    }

private:
    QUdpSocket socket_;
    QList<QByteArray> ouvidos_;
};

TEST_F(MensagensEstacoes, EstacaoSeAnunciaEATextoParaTodosSaiPeloEnlace)
{
    // The station link on loopback, on a port of its own: another station
    // listening there hears what this one sends.
    OutraEstacao outra;
    ASSERT_TRUE(outra.Escuta(EnlaceNoLoopback()));
    Ajusta(QStringLiteral("KIV\\ApelidoCliente"), QStringLiteral("Recepcao"));
    ASSERT_NO_FATAL_FAILURE(Inicia());

    // The presence goes out when the station link comes up, with the nickname.
    ESPERA_QUE(outra.Ouviu("Recepcao"), 10000);

    const QString texto = QStringLiteral("Bom dia a todos da portaria");
    Caixas.Espera(QStringLiteral("Esta mensagem será enviada para todos os usuários."), MsgButton::Yes);
    NaJanela<TfrmKiv>([&] { Menu(QStringLiteral("menuKiv")); },
                      [&](TfrmKiv& j) {
                          j.eMensagem->setText(texto);
                          j.btnEnviar->click();
                          ESPERA_QUE(outra.Ouviu(texto.toLatin1()), 10000);
                          ESPERA_QUE(j.reMensagem->toPlainText().contains(texto), 5000);
                          EXPECT_TRUE(j.eMensagem->text().isEmpty());
                          j.close();
                      });
    EXPECT_EQ(Caixas.Vistas(QStringLiteral("Esta mensagem será enviada para todos os usuários.")), 1);
}

// A station that is not connected to the PBX has no station link either
// (it comes up with Conectar): "Enviar" says why nothing went and keeps the
// text. Once connected, the same text reaches the other station.
TEST_F(MensagensEstacoes, SemConexaoEnviarDizPorQueEConectadoOTextoSai)
{
    OutraEstacao outra;
    ASSERT_TRUE(outra.Escuta(EnlaceNoLoopback()));
    Ajusta(QStringLiteral("Conectar"), QStringLiteral("dword:0"));
    ASSERT_NO_FATAL_FAILURE(Inicia({}, false));
    const QString texto = QStringLiteral("Bom dia a todos da portaria");
    const QString naoEnviada = QStringLiteral("A mensagem não foi enviada.\r\nO VEK está desconectado.");
    Caixas.Espera(QStringLiteral("Esta mensagem será enviada para todos os usuários."), MsgButton::Yes);
    Caixas.Espera(naoEnviada);
    NaJanela<TfrmKiv>([&] { Menu(QStringLiteral("menuKiv")); },
                      [&](TfrmKiv& j) {
                          j.eMensagem->setText(texto);
                          j.btnEnviar->click();
                          EXPECT_EQ(Caixas.Vistas(naoEnviada), 1);
                          EXPECT_EQ(j.eMensagem->text(), texto);
                          EXPECT_FALSE(j.reMensagem->toPlainText().contains(texto));

                          Menu(QStringLiteral("menuConectarse"));
                          ESPERA_QUE(Programa().Comunicacao()->EstadoLink() == 2, 15000);
                          j.btnEnviar->click();
                          ESPERA_QUE(outra.Ouviu(texto.toLatin1()), 10000);
                          ESPERA_QUE(j.reMensagem->toPlainText().contains(texto), 5000);
                          EXPECT_TRUE(j.eMensagem->text().isEmpty());
                          EXPECT_EQ(Caixas.Vistas(naoEnviada), 1);
                          j.close();
                      });
}

// A station message as another station builds it: kind, then its data.
QByteArray quadroEstacao(quint8 Tipo, const QString& Origem, const std::function<void(TBuffer&)>& Dados = {})
{
    TBuffer b(true, 0xA0);
    b.Origem = Origem;
    b.AdicionaByte(Tipo);
    b.AdicionaWord(0);
    if (Dados)
        Dados(b);
    b.Finaliza();
    return b.Quadro();
}

QByteArray presenca(const QString& Apelido, const QString& Endereco, quint8 Status)
{
    TCliente c;
    c.Apelido = Apelido;
    c.Endereco = Endereco;
    c.Status = Status;
    const QByteArray r = c.MontaRegistro();
    return quadroEstacao(TipoMensagemRede::Anuncio, Endereco,
                         [&](TBuffer& b) { b.AdicionaBloco(r.constData(), quint16(r.size())); });
}

QByteArray textoParaTodos(const QString& Origem, const QString& Texto)
{
    return quadroEstacao(TipoMensagemRede::Texto, Origem, [&](TBuffer& b) {
        b.AdicionaTexto(QString(), 16);
        b.AdicionaTexto(QStringLiteral("Principal"), 33);
        b.AdicionaTexto(Texto, -1);
    });
}

// Ana, a station known to this one, writes while a hundred stations not
// known flood the link: every text of hers shows. Then she goes
// "Desconectado" and keeps saying so at each presence: her departure shows
// once.
TEST_F(MensagensEstacoes, EstacaoConhecidaSobInundacaoESaidaAvisadaUmaVez)
{
    const quint16 porta = EnlaceNoLoopback();
    ASSERT_NO_FATAL_FAILURE(Inicia());
    const QString enderecoAna = QStringLiteral("127.0.0.2");
    const QString enderecoBia = QStringLiteral("127.0.0.3");
    QUdpSocket ana;
    QUdpSocket bia;
    ASSERT_TRUE(ana.bind(QHostAddress(enderecoAna), 0));
    ASSERT_TRUE(bia.bind(QHostAddress(enderecoBia), 0));
    std::vector<std::unique_ptr<QUdpSocket>> outras;
    for (int i = 1; i <= 100; ++i) {
        outras.push_back(std::make_unique<QUdpSocket>());
        ASSERT_TRUE(outras.back()->bind(QHostAddress(QStringLiteral("127.0.1.%1").arg(i)), 0));
    }
    const auto envia = [porta](QUdpSocket& s, const QByteArray& q) {
        return s.writeDatagram(q, QHostAddress::LocalHost, porta) == q.size();
    };
    NaJanela<TfrmKiv>([&] { Menu(QStringLiteral("menuKiv")); },
                      [&](TfrmKiv& j) {
                          const auto painel = [&j] { return j.reMensagem->toPlainText(); };
                          ASSERT_TRUE(envia(ana, presenca(QStringLiteral("Ana"), enderecoAna, 0)));
                          ASSERT_TRUE(envia(bia, presenca(QStringLiteral("Bia"), enderecoBia, 0)));
                          ESPERA_QUE(painel().contains(QStringLiteral("Bia entrou na Rede!")), 10000);
                          ESPERA_QUE(painel().contains(QStringLiteral("Ana entrou na Rede!")), 10000);
                          for (int t = 0; t < 30; ++t) {
                              for (int i = 0; i < 150; ++i) {
                                  const QString de = QStringLiteral("127.0.1.%1").arg(i % 100 + 1);
                                  envia(*outras[size_t(i % 100)], quadroEstacao(TipoMensagemRede::PedidoAnuncio, de));
                              }
                              const QString aviso = QStringLiteral("aviso %1 da portaria").arg(t);
                              ASSERT_TRUE(envia(ana, textoParaTodos(enderecoAna, aviso)));
                              ESPERA_QUE(painel().contains(aviso), 5000);
                          }
                          for (int i = 0; i < 4; ++i)
                              ASSERT_TRUE(envia(ana, presenca(QStringLiteral("Ana"), enderecoAna, 3)));
                          // Bia writes after them: once her text shows, so has all Ana said.
                          ASSERT_TRUE(envia(bia, textoParaTodos(enderecoBia, QStringLiteral("fim"))));
                          ESPERA_QUE(painel().contains(QStringLiteral("<Bia> fim")), 10000);
                          EXPECT_EQ(painel().count(QStringLiteral("Ana saiu da Rede!")), 1) << painel().toStdString();
                          j.close();
                      });
}

// A flood of stations beside Ana, known from before: a hundred that
// announce themselves and fill "Principal", twenty that never do, and
// channels named with control characters. The receptionist still reads
// every text of Ana's in the window, is told once that older lines went,
// and no channel of the stations that never announced themselves, nor one
// with such a name, is listed.
TEST_F(MensagensEstacoes, InundacaoDeEstacoesNaoEscondeAConhecida)
{
    const quint16 porta = EnlaceNoLoopback();
    ASSERT_NO_FATAL_FAILURE(Inicia());
    const QString enderecoAna = QStringLiteral("127.0.0.2");
    QUdpSocket ana;
    ASSERT_TRUE(ana.bind(QHostAddress(enderecoAna), 0));
    std::vector<std::pair<std::unique_ptr<QUdpSocket>, QString>> anunciadas, caladas;
    const auto abre = [](std::vector<std::pair<std::unique_ptr<QUdpSocket>, QString>>& v, const QString& endereco) {
        v.emplace_back(std::make_unique<QUdpSocket>(), endereco);
        return v.back().first->bind(QHostAddress(endereco), 0);
    };
    for (int i = 1; i <= 100; ++i)
        ASSERT_TRUE(abre(anunciadas, QStringLiteral("127.0.1.%1").arg(i)));
    for (int i = 1; i <= 20; ++i)
        ASSERT_TRUE(abre(caladas, QStringLiteral("127.0.2.%1").arg(i)));
    const auto envia = [porta](QUdpSocket& s, const QByteArray& q) {
        return s.writeDatagram(q, QHostAddress::LocalHost, porta) == q.size();
    };
    const auto canal = [](const QString& Origem, const QByteArray& Nome) {
        return quadroEstacao(TipoMensagemRede::InfoCanal, Origem, [&](TBuffer& b) {
            QByteArray registro(132, '\0');
            registro[0] = char(Nome.size());
            registro.replace(1, Nome.size(), Nome);
            registro[33] = 1;
            b.AdicionaBloco(registro.constData(), quint16(registro.size()));
            b.AdicionaTexto(Origem, -1);
        });
    };
    NaJanela<TfrmKiv>([&] { Menu(QStringLiteral("menuKiv")); },
                      [&](TfrmKiv& j) {
                          const auto painel = [&j] { return j.reMensagem->toPlainText(); };
                          QElapsedTimer relogio;
                          relogio.start();
                          ASSERT_TRUE(envia(ana, presenca(QStringLiteral("Ana"), enderecoAna, 0)));
                          ESPERA_QUE(painel().contains(QStringLiteral("Ana entrou na Rede!")), 10000);
                          for (auto& [s, endereco] : anunciadas)
                              envia(*s, presenca(QStringLiteral("robo"), endereco, 1));
                          for (int rodada = 0; rodada < 20; ++rodada) {
                              const QString aviso = QStringLiteral("aviso %1 da portaria").arg(rodada);
                              if (rodada % 2 == 0)
                                  ASSERT_TRUE(envia(ana, textoParaTodos(enderecoAna, aviso)));
                              for (auto& [s, endereco] : anunciadas)
                                  envia(*s, textoParaTodos(endereco, QStringLiteral("propaganda %1").arg(rodada)));
                              for (auto& [s, endereco] : caladas) {
                                  envia(*s, textoParaTodos(endereco, QStringLiteral("anônimo %1").arg(rodada)));
                                  envia(*s, canal(endereco, "Ofertas"));
                              }
                              auto& [robo, enderecoRobo] = anunciadas[size_t(rodada)];
                              envia(*robo, canal(enderecoRobo, QByteArray("\x1b[2J\x07", 5)));
                              // The next round once this one is on screen.
                              ESPERA_QUE(painel().contains(QStringLiteral("propaganda %1").arg(rodada)), 10000);
                          }
                          ASSERT_TRUE(envia(ana, textoParaTodos(enderecoAna, QStringLiteral("fim"))));
                          ESPERA_QUE(painel().contains(QStringLiteral("<Ana> fim")), 10000);
                          // Far more than "Principal" keeps came, and every one of Ana's shows.
                          for (int rodada = 0; rodada < 20; rodada += 2)
                              EXPECT_TRUE(painel().contains(QStringLiteral("<Ana> aviso %1 da portaria").arg(rodada))) << rodada;
                          j.MostraMensagensCanal();
                          for (int rodada = 0; rodada < 20; rodada += 2)
                              EXPECT_TRUE(painel().contains(QStringLiteral("<Ana> aviso %1 da portaria").arg(rodada))) << rodada;
                          // Told once, and again only a minute later, which a slow machine's flood may last.
                          const int avisos = painel().count(QStringLiteral("Excesso de mensagens: algumas mensagens deste canal foram descartadas."));
                          EXPECT_GE(avisos, 1);
                          EXPECT_LE(avisos, 1 + relogio.elapsed() / 60000);
                          ASSERT_EQ(j.lvwCanais->count(), 1);
                          EXPECT_EQ(j.lvwCanais->item(0)->text(), QStringLiteral("Principal"));
                          ESPERA_QUE(!j.lvwClientes->findItems(QStringLiteral("Ana"), Qt::MatchExactly).isEmpty(), 5000);
                          j.close();
                      });
}

// Stations the receptionist hears without their presence: one whose
// presence never came, and Bia after she chose "Desconectado" (she keeps
// saying so). Their texts show at once, by address; Bia's departure shows
// once.
TEST_F(MensagensEstacoes, TextoDeEstacaoSemAnuncioOuDesconectadaAparece)
{
    const quint16 porta = EnlaceNoLoopback();
    ASSERT_NO_FATAL_FAILURE(Inicia());
    const QString enderecoBia = QStringLiteral("127.0.0.3");
    const QString enderecoNova = QStringLiteral("127.0.0.4");
    QUdpSocket bia;
    QUdpSocket nova;
    ASSERT_TRUE(bia.bind(QHostAddress(enderecoBia), 0));
    ASSERT_TRUE(nova.bind(QHostAddress(enderecoNova), 0));
    const auto envia = [porta](QUdpSocket& s, const QByteArray& q) {
        return s.writeDatagram(q, QHostAddress::LocalHost, porta) == q.size();
    };
    NaJanela<TfrmKiv>([&] { Menu(QStringLiteral("menuKiv")); },
                      [&](TfrmKiv& j) {
                          const auto painel = [&j] { return j.reMensagem->toPlainText(); };
                          ASSERT_TRUE(envia(nova, textoParaTodos(enderecoNova, QStringLiteral("alguém na portaria?"))));
                          ESPERA_QUE(painel().contains(QStringLiteral(" <127.0.0.4> alguém na portaria?")), 10000);

                          ASSERT_TRUE(envia(bia, presenca(QStringLiteral("Bia"), enderecoBia, 0)));
                          ESPERA_QUE(painel().contains(QStringLiteral("Bia entrou na Rede!")), 10000);
                          ASSERT_TRUE(envia(bia, presenca(QStringLiteral("Bia"), enderecoBia, 3)));
                          ESPERA_QUE(painel().contains(QStringLiteral("Bia saiu da Rede!")), 10000);
                          ASSERT_TRUE(envia(bia, presenca(QStringLiteral("Bia"), enderecoBia, 3)));
                          ASSERT_TRUE(envia(bia, textoParaTodos(enderecoBia, QStringLiteral("volto às 14h"))));
                          ESPERA_QUE(painel().contains(QStringLiteral(" <127.0.0.3> volto às 14h")), 10000);
                          EXPECT_EQ(painel().count(QStringLiteral("Bia saiu da Rede!")), 1);
                          j.close();
                      });
}

// A thousand stations that never announced themselves send bursts larger
// than a socket of the system's default buffer holds, each ending with a
// text of Ana's: the receptionist reads all ten, and the system dropped
// nothing on the station link.
TEST_F(MensagensEstacoes, MilEstacoesEmRajadasNaoAfogamAConhecida)
{
    const quint16 porta = EnlaceNoLoopback();
    ASSERT_NO_FATAL_FAILURE(Inicia());
    const QString enderecoAna = QStringLiteral("127.0.0.2");
    QUdpSocket ana;
    ASSERT_TRUE(ana.bind(QHostAddress(enderecoAna), 0));
    EstacoesNoLoopback estacoes;
    const auto de = [](int n) { return QStringLiteral("127.0.%1.%2").arg(10 + n % 1000 / 250).arg(1 + n % 250); };
    const auto propaganda = [&](int n) { return textoParaTodos(de(n), QStringLiteral("propaganda %1").arg(n, 5, 10, QLatin1Char('0'))); };
    const int cabem = CabemNoBufferPadrao(estacoes, propaganda, de);
    ASSERT_GT(cabem, 0);
    ASSERT_LT(cabem, 4096);
    const int rajada = cabem + cabem / 2;
    NaJanela<TfrmKiv>([&] { Menu(QStringLiteral("menuKiv")); },
                      [&](TfrmKiv& j) {
                          const auto painel = [&j] { return j.reMensagem->toPlainText(); };
                          ASSERT_TRUE(ana.writeDatagram(presenca(QStringLiteral("Ana"), enderecoAna, 0), QHostAddress::LocalHost, porta) > 0);
                          ESPERA_QUE(painel().contains(QStringLiteral("Ana entrou na Rede!")), 10000);
                          int enviados = 0;
                          for (int t = 0; t < 10; ++t) {
                              for (int i = 0; i < rajada; ++i, ++enviados)
                                  ASSERT_TRUE(estacoes.Envia(propaganda(enviados), de(enviados), porta));
                              const QString aviso = QStringLiteral("aviso %1 da portaria").arg(t);
                              ASSERT_TRUE(ana.writeDatagram(textoParaTodos(enderecoAna, aviso), QHostAddress::LocalHost, porta) > 0);
                              ESPERA_QUE(painel().contains(QStringLiteral("<Ana> ") + aviso), 10000);
                          }
                          for (int t = 0; t < 10; ++t)
                              EXPECT_TRUE(painel().contains(QStringLiteral("<Ana> aviso %1 da portaria").arg(t))) << t;
                          // The others' texts show by address: the newest, which the channel keeps
                          // (the pane, drawn again from it, may have lost the first ones).
                          EXPECT_TRUE(painel().contains(QRegularExpression(QStringLiteral(" <127\\.0\\.1[0-3]\\.\\d+> propaganda \\d{5}"))));
                          EXPECT_EQ(DescartadosNoSistema(ComunicacaoMensagens()->UDPSocket.socketDescriptor()), 0);
                          j.close();
                      });
}

// The station refresh time in the file is half a second, below what the
// program takes: it runs on the default. "OK" in the options window with
// nothing changed, and the exit, leave the file's value as it was.
TEST_F(MensagensEstacoes, OpcoesSemMudarNadaNaoReescrevemOTempoDasEstacoes)
{
    EnlaceNoLoopback();
    Ajusta(QStringLiteral("KIV\\TempoAtualizacao"), QStringLiteral("dword:500"));
    ASSERT_NO_FATAL_FAILURE(Inicia());
    ESPERA_QUE(TimerPresencaEstacoes() && TimerPresencaEstacoes()->isActive(), 10000);
    EXPECT_EQ(TimerPresencaEstacoes()->interval(), 5000);
    TfrmOpcoes* opcoes = MostraOpcoes();
    ASSERT_NE(opcoes, nullptr);
    QTest::mouseClick(opcoes->btnOK, Qt::LeftButton);
    EXPECT_FALSE(opcoes->isVisible());
    EXPECT_EQ(TimerPresencaEstacoes()->interval(), 5000);
    Encerra();
    EXPECT_EQ(Registry(ArquivoIni()).readInteger(QStringLiteral("\\SOFTWARE\\Norlit\\Vek\\KIV"), QStringLiteral("TempoAtualizacao")), 500);
}

// One value of another type in the station settings (a text where a number
// is kept): the station link still comes up on the port configured, other
// stations are heard, the value stays in the file as it was, and the next
// start listens on that port again.
TEST_F(MensagensEstacoes, ValorIlegivelNaoLevaAPortaDasEstacoes)
{
    const quint16 porta = EnlaceNoLoopback();
    Ajusta(QStringLiteral("KIV\\IPDinamicoLocal"), QStringLiteral("false"));
    const QString enderecoAna = QStringLiteral("127.0.0.2");
    QUdpSocket ana;
    ASSERT_TRUE(ana.bind(QHostAddress(enderecoAna), 0));
    for (int inicio = 0; inicio < 2; ++inicio) {
        SCOPED_TRACE(inicio);
        ASSERT_NO_FATAL_FAILURE(Inicia());
        NaJanela<TfrmKiv>([&] { Menu(QStringLiteral("menuKiv")); },
                          [&](TfrmKiv& j) {
                              ana.writeDatagram(presenca(QStringLiteral("Ana"), enderecoAna, 0), QHostAddress::LocalHost, porta);
                              ESPERA_QUE(j.reMensagem->toPlainText().contains(QStringLiteral("Ana entrou na Rede!")), 10000);
                              j.close();
                          });
        Encerra();
        const Registry r(ArquivoIni());
        const QString chave = QStringLiteral("\\SOFTWARE\\Norlit\\Vek\\KIV");
        EXPECT_EQ(r.readInteger(chave, QStringLiteral("PortaUDP")), porta);
        EXPECT_EQ(r.readString(chave, QStringLiteral("IPComputador")), QStringLiteral("127.0.0.1"));
        EXPECT_EQ(r.readString(chave, QStringLiteral("IPDinamicoLocal")), QStringLiteral("false"));
    }
}

} // namespace
