// End to end: Vek's real link and send/receive logic against the simulated
// PBX on a pseudo-terminal, the PBX's programming played by the simulator.
#include "AuxiliaresProgramacao.h"
#include "FixtureLink.h"

#include "core/link/Buffer.h"
#include "core/link/ComandosLink.h"
#include "core/link/PedidosPabx.h"
#include "core/link/RespostaConexao.h"
#include "programming/EnvioInterrompido.h"
#include "programming/EnvioProgramacoes.h"
#include "programming/GanchosProgramacao.h"
#include "programming/ListaProgs.h"
#include "programming/NumeracaoPabx.h"
#include "programming/ProgramacaoNaComunicacao.h"
#include "programming/ProgramacoesEdicao.h"
#include "pbx/ModeloPabx.h"
#include "pbx/Pacote.h"
#include "tools/pbxsim/modelo/LigaSimulador.h"

#include <QRegularExpression>
#include <memory>

namespace {

class ProgramacaoSimulador : public FixtureLink {
protected:
    void SetUp() override
    {
        FixtureLink::SetUp();
        UsaPty();
        Sim().Identidade = {0x23, 4, 8, 100, 1, true};
        pbx = std::make_unique<TProgramacaoSimulada>(0x23, QStringLiteral("V4.08"));
        LigaProgramacaoSimulada(Sim(), *pbx);
        IniciaProgramacao(PabxVivo(), 0x21);
        ProgramacoesEdicao = PabxVivo().Programacoes;
        ListaProgramacoes.LimpaLista();
        ListaProgramacoesWeb.LimpaLista();
        RegistraProgramacao(Form());
        Conecta();
        ESPERA_IGUAL(Contagem(0xAD), 1, 10000);
        ESPERA_QUE(Form().ComunicacaoPabx().Fila.empty(), 5000);
        // The connection answer's installed flag, kept in the live record.
        PabxVivo().EstadoTerminal.Instalado = UltimaConexao().Instalado;
    }
    void TearDown() override
    {
        envio.reset();
        ListaProgramacoes.LimpaLista();
        ListaProgramacoesWeb.LimpaLista();
        FixtureLink::TearDown();
    }

    void recebe()
    {
        envio = std::make_unique<TEnvioProgramacoes>(enlace);
        envio->Inicia(TEnvioProgramacoes::ModoRecebimento);
        ESPERA_QUE(envio->Estado.RotuloRecebimento == QStringLiteral("Programações Recebidas !"), 60000);
        EXPECT_TRUE(Vek->ProgramacaoRecebida);
        envio->Fecha();
    }

    // What the desktop must hold after a dump: the PBX's record, with the
    // desktop's own clock reading and its extensions beyond the count.
    TRPabx esperado(const TRPabx& desktop)
    {
        TRPabx e = pbx->Pabx;
        e.Programacoes.fdDataPabx = desktop.Programacoes.fdDataPabx;
        e.Programacoes.fdDiferencaRelogio = desktop.Programacoes.fdDiferencaRelogio;
        e.Programacoes.fdMomentoRelogio = desktop.Programacoes.fdMomentoRelogio;
        e.EstadoTerminal = desktop.EstadoTerminal;
        e.fdDatas = desktop.fdDatas;
        // The firmware version and build come from the connection answer.
        const TIdentidadePabx& id = Sim().Identidade;
        e.fbVersao_software[0] = id.VersaoMaior;
        e.fbVersao_software[1] = id.VersaoMenor;
        e.fiBuildSoftware = id.Build;
        for (int x = e.Programacoes.fwNumRamais; x < Pabx::Ramais; ++x) {
            e.Programacoes.Ramais[x] = desktop.Programacoes.Ramais[x];
            e.Programacoes.fsNumeracao[x] = desktop.Programacoes.fsNumeracao[x];
        }
        return e;
    }

    // A change made on the web screens.
    void enfileiraWeb(const char* parametro, quint8 codigo, quint16 ramal = 0xFFFF)
    {
        ASSERT_TRUE(ArmazenaProgramacao(codigo, MontaProgramacao(QString::fromLatin1(parametro), codigo, ramal),
                                        QStringLiteral("web"), -1, true));
    }
    // The packets of the web list, in order.
    static QList<QByteArray> pacotesWeb()
    {
        QList<QByteArray> r;
        for (int i = 0; i < ListaProgramacoesWeb.Count(); ++i)
            r << ListaProgramacoesWeb.PegaProgramacao(i)->Dados();
        return r;
    }
    // The frame payloads (opcode on) of packets as the link sends them.
    static QList<QByteArray> quadros(const QList<QByteArray>& pacotes)
    {
        QList<QByteArray> r;
        for (const QByteArray& p : pacotes) {
            const bool ramal = Pacote::ComandoRamal(quint8(p[0]));
            r << QByteArray(1, char(ramal ? 0x9C : 0x92)) + p + QByteArray(2, '\0');
        }
        return r;
    }
    // Three changes on the web list, sent: the list as it then stands, the
    // end marker last.
    QList<QByteArray> enviaTresAlteracoesWeb()
    {
        enfileiraWeb("750", 9);
        enfileiraWeb("1", 163, 255);
        enfileiraWeb("2", 112);
        esperaOcioso();
        QString erro;
        EXPECT_TRUE(EnviaProgramacoesWeb(erro)) << erro.toStdString();
        return pacotesWeb();
    }
    void esperaOcioso()
    {
        ESPERA_QUE(Form().ComunicacaoPabx().Fila.empty(), 10000);
        ESPERA_IGUAL(Form().EstadoLink(), quint8(2), 10000);
    }

    // A programming request the PBX got; it is answered when the test says.
    struct Pedido {
        TCanalSimulador* canal;
        int tamanho;
        quint8 opcode;
        QByteArray dados;   // from frame byte 3 up to the checksum
    };
    // The PBX answers the first Quantos programming packets (-1: every one
    // the test releases with libera) and then stays silent.
    void guardaPedidos(int Quantos)
    {
        for (quint8 op : {quint8(0x92), quint8(0x9C)})
            Sim().Registra(op, [this, Quantos](const TBuffer& p, TCanalSimulador& c) {
                pedidos.push_back({&c, p.Tamanho, p.Opcode, p.Quadro().mid(3, p.Tamanho - 5)});
                if (Quantos >= 0 && respondidos < Quantos)
                    libera(pedidos.back());
            });
    }
    void libera(const Pedido& p)
    {
        ++respondidos;
        pbx->Instalado = Sim().Identidade.Instalado;
        Sim().Programacoes.append(QByteArray(1, char(p.opcode)) + p.dados);
        for (const auto& r : pbx->Atende(p.opcode, p.dados))
            Sim().Responde(*p.canal, r.Opcode, r.Dados, p.tamanho);
    }

    // The PBX acknowledges Confirmados web packets and then nothing: the link
    // gives the next one up, by itself (AutoReconecta) or when the user says
    // No to its question (the link stops). The rest stays on the list and
    // goes in a later sending, in order, with one end marker.
    void paraDeResponderEReenvia(int Confirmados, bool AutoReconecta)
    {
        Vek->ParSerial.AutoReconecta = AutoReconecta;
        mensagens_.answer(MsgButton::No);
        guardaPedidos(Confirmados);
        const QList<QByteArray> primeira = enviaTresAlteracoesWeb();
        ASSERT_EQ(primeira.size(), 4);

        ESPERA_IGUAL(EnvioProgramacoesWeb()->EstadoWeb, quint8(0), 30000);
        EXPECT_FALSE(EnvioProgramacoesWeb()->tmEnvia.isActive());
        EXPECT_EQ(pacotesWeb(), primeira.mid(Confirmados));
        EXPECT_EQ(Sim().Programacoes, quadros(primeira.mid(0, Confirmados)));
        // Nothing went past the packet that was not acknowledged.
        EXPECT_GT(pedidos.size(), size_t(Confirmados));
        for (size_t i = Confirmados; i < pedidos.size(); ++i)
            EXPECT_EQ(pedidos[i].dados, quadros({primeira[Confirmados]})[0].mid(1)) << i;
        EXPECT_EQ(Form().EstadoLink() == 0, !AutoReconecta);
        EXPECT_EQ(mensagens_.texts().filter(QStringLiteral("Deseja efetuar uma nova tentativa?")).size(),
                  AutoReconecta ? 0 : 1);

        // The PBX answers again; one more change was made meanwhile.
        LigaProgramacaoSimulada(Sim(), *pbx);
        if (!AutoReconecta) {
            const int sondagens = Contagem(0xAD);
            Conecta();
            ESPERA_IGUAL(Contagem(0xAD), sondagens + 1, 10000);
        }
        esperaOcioso();
        Sim().Programacoes.clear();
        enfileiraWeb("10900", 112);
        const QList<QByteArray> segunda = primeira.mid(Confirmados, 3 - Confirmados) + pacotesWeb().mid(4 - Confirmados);
        QString erro;
        ASSERT_TRUE(EnviaProgramacoesWeb(erro)) << erro.toStdString();
        ESPERA_IGUAL(EnvioProgramacoesWeb()->EstadoWeb, quint8(3), 30000);
        EXPECT_EQ(Sim().Programacoes, quadros(segunda + QList<QByteArray>{QByteArray::fromHex("feff")}));
        EXPECT_TRUE(ListaProgramacoesWeb.isEmpty());
        EXPECT_TRUE(pbx->FimProgramacoes);
        EXPECT_TRUE(pbx->PacotesIgnorados.isEmpty());
        EXPECT_EQ(pbx->Pabx.Programacoes.fwTempoLoop, 750);
        EXPECT_EQ(pbx->Pabx.Programacoes.Ramais[255].fbNoturno, 1);
        EXPECT_EQ(pbx->Pabx.Programacoes.fsPrefixos[0].texto(), QStringLiteral("0900"));
    }

    // Three changes on the desktop list, as the editor queues them; their
    // packets, the end marker last as the sending adds it.
    static QList<QByteArray> enfileiraTresAlteracoes()
    {
        ProgramacoesEdicao.fwTempoLoop = 750;
        EXPECT_TRUE(ArmazenaProgramacao(9, MontaProgramacao(QStringLiteral("750"), 9, 0xFFFF), QStringLiteral("a"), -1,
                                        false));
        ProgramacoesEdicao.Ramais[255].fbNoturno = 1;
        EXPECT_TRUE(ArmazenaProgramacao(163, MontaProgramacao(QStringLiteral("1"), 163, 255), QStringLiteral("b"), -1,
                                        false));
        EXPECT_TRUE(ArmazenaProgramacao(112, MontaProgramacao(QStringLiteral("2"), 112, 0xFFFF), QStringLiteral("c"),
                                        -1, false));
        QList<QByteArray> r;
        for (int i = 0; i < ListaProgramacoes.Count(); ++i)
            r << ListaProgramacoes.PegaProgramacao(i)->Dados();
        return r << QByteArray::fromHex("feff");
    }
    // What the PBX took, each packet once: the copies of a packet sent again
    // come one after another.
    static QList<QByteArray> semRepeticoes(const QList<QByteArray>& Quadros)
    {
        QList<QByteArray> r;
        for (const QByteArray& q : Quadros)
            if (r.isEmpty() || r.back() != q)
                r << q;
        return r;
    }

    std::vector<Pedido> pedidos;
    int respondidos = 0;
    std::unique_ptr<TProgramacaoSimulada> pbx;
    TEnlaceComunicacao enlace;
    std::unique_ptr<TEnvioProgramacoes> envio;
};

TEST_F(ProgramacaoSimulador, RecebeAlteraEnviaELeDeVolta)
{
    std::mt19937 aleatorio(23);
    Teste::AlteraCamposDoDump(pbx->Pabx, aleatorio);
    pbx->Pabx.Programacoes.fwNumRamais = 20;

    // Receive: the desktop holds the PBX's programming.
    recebe();
    {
        const TRPabx e = esperado(PabxVivo());
        EXPECT_TRUE(PabxVivo().Programacoes == e.Programacoes);
        EXPECT_TRUE(PabxVivo() == e) << Teste::Diferencas(PabxVivo(), e).toStdString();
        EXPECT_TRUE(ProgramacoesEdicao == e.Programacoes);
    }

    // Change the working copy and queue the packets, as the editor does.
    const quint16 x = 19;
    const QString fixo = RamalFixo(x);
    auto enfileira = [](const QString& parametro, quint8 codigo, quint16 ramal = 0xFFFF) {
        ASSERT_TRUE(ArmazenaProgramacao(codigo, MontaProgramacao(parametro, codigo, ramal),
                                        QStringLiteral("teste"), -1, false));
    };
    ProgramacoesEdicao.fwTempoLoop = 750;
    enfileira(QStringLiteral("750"), 9);
    ProgramacoesEdicao.fsNumeracao[x] = QStringLiteral("4019");
    enfileira(fixo + QStringLiteral("4019"), 55);
    ProgramacoesEdicao.Ramais[x].fbCadeado = 1;
    enfileira(QStringLiteral("1"), 162, x);
    ProgramacoesEdicao.Ramais[255].fbNoturno = 1;   // an index with a 0xFF byte
    enfileira(QStringLiteral("1"), 163, 255);
    ProgramacoesEdicao.fsPrefixos.fill(ShortString<22>());
    ProgramacoesEdicao.fsPrefixos[0] = QStringLiteral("0900");
    enfileira(QStringLiteral("2"), 112);
    enfileira(QStringLiteral("10900"), 112);
    ASSERT_EQ(ListaProgramacoes.Count(), 6);

    // Send: one packet per acknowledgement, then the dump comes back.
    envio = std::make_unique<TEnvioProgramacoes>(enlace);
    envio->Inicia(TEnvioProgramacoes::ModoEnvio);
    ESPERA_QUE(envio->Estado.RotuloEnvio == QStringLiteral("Programações Enviadas !"), 30000);
    EXPECT_EQ(envio->Estado.TotalEnviado, QStringLiteral("Total Enviado: 006 de 006"));
    EXPECT_TRUE(ListaProgramacoes.isEmpty());
    EXPECT_TRUE(pbx->FimProgramacoes);
    EXPECT_TRUE(pbx->PacotesIgnorados.isEmpty());
    EXPECT_EQ(pbx->PacotesAplicados, 7);
    // The simulator's own record of the packets: the extension 255 went whole.
    ASSERT_EQ(Sim().Programacoes.size(), 7);
    EXPECT_EQ(Sim().Programacoes[3], QByteArray::fromHex("9CA300FF31CFFF0000"));
    EXPECT_FALSE(pbx->ReinicioPedido);
    ESPERA_QUE(envio->Estado.RotuloRecebimento == QStringLiteral("Programações Recebidas !"), 60000);

    // The PBX changed as the working copy did, and the desktop read it back.
    const TRProgramacoes& p = pbx->Pabx.Programacoes;
    EXPECT_EQ(p.fwTempoLoop, 750);
    EXPECT_EQ(p.fsNumeracao[x].texto(), QStringLiteral("4019"));
    EXPECT_EQ(p.Ramais[x].fbCadeado, 1);
    EXPECT_EQ(p.Ramais[255].fbNoturno, 1);
    EXPECT_EQ(p.fsPrefixos[0].texto(), QStringLiteral("0900"));
    EXPECT_TRUE(p.fsPrefixos[1].isEmpty());
    const TRPabx e = esperado(PabxVivo());
    EXPECT_TRUE(PabxVivo() == e) << Teste::Diferencas(PabxVivo(), e).toStdString();
    EXPECT_EQ(ProgramacoesEdicao.fsNumeracao[x].texto(), QStringLiteral("4019"));
    EXPECT_EQ(ProgramacoesEdicao.fwTempoLoop, 750);
}

TEST_F(ProgramacaoSimulador, WebListKeepsEachPacketUntilThePbxAcknowledgesIt)
{
    Vek->ParSerial.TimeOut = 60000;   // no second try while the test holds an answer
    guardaPedidos(-1);
    // An open editor shows what the web sends.
    int redesenhos = 0;
    GanchosProgramacao.MostraProgramacoes = [&] { ++redesenhos; };
    const QList<QByteArray> lista = enviaTresAlteracoesWeb();
    GanchosProgramacao.MostraProgramacoes = {};
    EXPECT_EQ(redesenhos, 1);
    ASSERT_EQ(lista.size(), 4);
    EXPECT_EQ(lista.back(), QByteArray::fromHex("feff"));
    EXPECT_EQ(ListaProgramacoesWeb.PegaProgramacao(3)->Descricao, QStringLiteral("Final das Programações "));
    const QList<QByteArray> esperados = quadros(lista);

    for (int i = 0; i < 4; ++i) {
        ESPERA_IGUAL(pedidos.size(), size_t(i + 1), 10000);
        QTest::qWait(300);   // several ticks of the web timer
        ASSERT_EQ(pedidos.size(), size_t(i + 1)) << "sent before the acknowledgement of " << i;
        EXPECT_EQ(QByteArray(1, char(pedidos[i].opcode)) + pedidos[i].dados, esperados[i]);
        EXPECT_EQ(pacotesWeb(), lista.mid(i));
        EXPECT_EQ(EnvioProgramacoesWeb()->EstadoWeb, 1);
        libera(pedidos[size_t(i)]);
        ESPERA_IGUAL(ListaProgramacoesWeb.Count(), 3 - i, 10000);
    }
    ESPERA_IGUAL(EnvioProgramacoesWeb()->EstadoWeb, quint8(3), 10000);
    EXPECT_EQ(Sim().Programacoes, esperados);
    EXPECT_TRUE(pbx->FimProgramacoes);
    EXPECT_TRUE(pbx->PacotesIgnorados.isEmpty());
}

TEST_F(ProgramacaoSimulador, WebListRefusedWhileTheLinkIsBusyOrDownAndItsAcknowledgementsAreItsOwn)
{
    QString erro;
    enfileiraWeb("750", 9);
    for (quint8 ocupado : {3, 4, 5}) {
        Form().AtualizaEstado(ocupado);
        EXPECT_FALSE(EnviaProgramacoesWeb(erro));
        EXPECT_EQ(erro, QStringLiteral("O servidor está ocupado no momento\r\nAguarde alguns segundos e tente novamente."));
    }
    EXPECT_EQ(EnvioProgramacoesWeb()->EstadoWeb, 0);
    EXPECT_EQ(pacotesWeb().size(), 1) << "a refused sending adds no end marker";
    Form().AtualizaEstado(2);

    ASSERT_TRUE(EnviaProgramacoesWeb(erro)) << erro.toStdString();
    const QList<QByteArray> lista = pacotesWeb();
    ASSERT_EQ(lista.size(), 2);
    EXPECT_EQ(lista.back(), Hex("feff"));
    EXPECT_EQ(EnvioProgramacoesWeb()->EstadoWeb, 1);
    ESPERA_IGUAL(EnvioProgramacoesWeb()->EstadoWeb, quint8(3), 10000);
    EXPECT_FALSE(EnvioProgramacoesWeb()->tmEnvia.isActive());
    EXPECT_TRUE(ListaProgramacoesWeb.isEmpty());
    EXPECT_EQ(Sim().Programacoes, quadros(lista));
    // Another 0x83 while nothing of the web list waits goes to its own request.
    int outros = 0;
    const std::optional<quint64> corte = EnviaPabxNumerado(QuadroDerrubaChamada(3));
    ASSERT_TRUE(corte);
    PedidosPabx().Acompanha(*corte, {[&](const TBuffer&) { ++outros; }, {}});
    ESPERA_IGUAL(outros, 1, 5000);
    EXPECT_TRUE(ListaProgramacoesWeb.isEmpty());

    Form().FinalizaComunicacao();
    EXPECT_FALSE(EnviaProgramacoesWeb(erro));
    EXPECT_EQ(erro, QStringLiteral("O servidor está desconectado."));
}

TEST_F(ProgramacaoSimulador, WebListLeftByALinkThatGivesUpIsSentAgain)
{
    paraDeResponderEReenvia(0, true);
}

TEST_F(ProgramacaoSimulador, WebListLeftWhenTheLinkStopsIsSentAgain)
{
    paraDeResponderEReenvia(1, false);
}

TEST_F(ProgramacaoSimulador, SendWindowPacketsGoThroughTheLinksBuilder)
{
    // Indexes whose low byte is 0xFF, and the longest packet an entry holds.
    const QByteArray longo = MontaProgramacao(QString(113, QLatin1Char('1')), 9, 0xFFFF, false);
    ASSERT_EQ(longo.size(), Pacote::TamanhoMaximo + 1);
    const struct {
        QByteArray pacote;
        quint8 opcode;
        QByteArray quadro;
    } casos[] = {
        {MontaProgramacao(QStringLiteral("1"), 163, 255, true), 0x9C, QByteArray::fromHex("9ca300ff31cfff0000")},
        {MontaProgramacao(QStringLiteral("1"), 163, 511, true), 0x9C, QByteArray::fromHex("9ca301ff31cfff0000")},
        {longo, 0x92, QByteArray::fromHex("9209" + QByteArray("11").repeated(56) + "1cff0000")},
    };
    for (const auto& c : casos)
        ASSERT_TRUE(enlace.EnviaProgramacao(c.pacote, c.opcode));
    ESPERA_IGUAL(Sim().Programacoes.size(), qsizetype(std::size(casos)), 10000);
    for (size_t i = 0; i < std::size(casos); ++i)
        EXPECT_EQ(Sim().Programacoes[qsizetype(i)].toHex(), casos[i].quadro.toHex()) << i;
}

// The PBX answers later than the link's time-out, so every packet goes more
// than once. An answer confirms only the packet it answers: the late answers
// to the copies of one packet are not taken for the next packets', and the
// count the window shows is what the PBX took.
TEST_F(ProgramacaoSimulador, APacketSentAgainIsConfirmedOnlyByItsOwnAnswers)
{
    Vek->ParSerial.TimeOut = 300;
    Sim().AtrasoMs = 700;
    const QList<QByteArray> lista = enfileiraTresAlteracoes();
    Sim().ZeraTempos();
    envio = std::make_unique<TEnvioProgramacoes>(enlace);
    // What the PBX had taken and answered when the window said it was done.
    QList<QByteArray> tomados;
    qint64 respostas = -1;
    QObject::connect(envio.get(), &TEnvioProgramacoes::Atualizado, [&] {
        if (respostas < 0 && envio->Estado.RotuloEnvio == QStringLiteral("Programações Enviadas !")) {
            tomados = Sim().Programacoes;
            respostas = Sim().Tempos.Respostas;
        }
    });
    envio->Inicia(TEnvioProgramacoes::ModoEnvio);
    ESPERA_QUE(respostas >= 0, 60000);
    EXPECT_EQ(envio->Estado.TotalEnviado, QStringLiteral("Total Enviado: 003 de 003"));
    // By then the PBX held every packet, the end marker last, and had
    // answered every copy of every packet before it: no answer still on its
    // way was taken for another packet's.
    EXPECT_EQ(semRepeticoes(tomados), quadros(lista));
    EXPECT_GT(tomados.size(), lista.size()) << "no packet went twice: the PBX answered in time";
    const qint64 copiasDoFim = tomados.count(quadros(lista).back());
    EXPECT_EQ(respostas, tomados.size() - copiasDoFim + 1);
    EXPECT_TRUE(pbx->FimProgramacoes);
    EXPECT_EQ(pbx->Pabx.Programacoes.fwTempoLoop, 750);
    EXPECT_EQ(pbx->Pabx.Programacoes.Ramais[255].fbNoturno, 1);
    EXPECT_FALSE(TEnvioInterrompido::Le().has_value());
}

// A PBX that never answers the first packet: the link repeats each copy the
// sending queues, gives it up, and the sending fails once no copy is left.
// The failure names the times the PBX got the packet, all of them.
TEST_F(ProgramacaoSimulador, TheFailureNamesEveryTimeThePacketWent)
{
    // The link gives a copy up by itself, in about a second; the sending
    // queues a new one on each wait that finds none.
    Vek->ParSerial.TimeOut = 100;
    Vek->ParSerial.AutoReconecta = true;
    guardaPedidos(0);
    const QList<QByteArray> lista = enfileiraTresAlteracoes();
    envio = std::make_unique<TEnvioProgramacoes>(enlace);
    envio->tmOutEnvia.setInterval(1500);
    envio->Inicia(TEnvioProgramacoes::ModoEnvio);
    ESPERA_IGUAL(envio->Modo, int(TEnvioProgramacoes::ModoCancelado), 60000);
    EXPECT_EQ(envio->Estado.RotuloEnvio, QStringLiteral("Falha no Envio !"));
    const QStringList falhas = mensagens_.texts().filter(QStringLiteral("O PABX não respondeu ao envio das programações"));
    ASSERT_EQ(falhas.size(), 1) << mensagens_.texts().join(QStringLiteral(" | ")).toStdString();
    static const QRegularExpression contagem(QStringLiteral("\\(pacote 1 de 3, (\\d+) tentativas\\)"));
    const QRegularExpressionMatch m = contagem.match(falhas.first());
    ASSERT_TRUE(m.hasMatch()) << falhas.first().toStdString();
    const int tentativas = m.captured(1).toInt();
    // Each copy went as often as the link tries a frame.
    EXPECT_GE(tentativas, TBuffer(false, 0x92).Tentativas);
    // What the PBX got (the last of it may still be on the line), and only
    // the first packet: nothing went after the failure.
    ESPERA_IGUAL(int(pedidos.size()), tentativas, 10000);
    for (const Pedido& p : pedidos)
        EXPECT_EQ(p.dados, quadros({lista[0]})[0].mid(1));
    EXPECT_TRUE(Form().ComunicacaoPabx().Fila.empty());
    TEnvioInterrompido::Conclui();
}

// The PBX answers the copies of the first packet late and then nothing: the
// late answers confirm nothing more, the sending stops at the second packet,
// and the mark of the sending keeps the two the PBX never took.
TEST_F(ProgramacaoSimulador, LateAnswersToOnePacketLeaveTheOthersUnconfirmed)
{
    Vek->ParSerial.TimeOut = 300;
    Vek->ParSerial.AutoReconecta = false;
    Sim().AtrasoMs = 700;
    mensagens_.answer(MsgButton::No);
    guardaPedidos(3);
    const QList<QByteArray> lista = enfileiraTresAlteracoes();
    envio = std::make_unique<TEnvioProgramacoes>(enlace);
    envio->Inicia(TEnvioProgramacoes::ModoEnvio);
    ESPERA_IGUAL(respondidos, 3, 10000);
    ESPERA_IGUAL(envio->Modo, int(TEnvioProgramacoes::ModoCancelado), 30000);
    ASSERT_EQ(semRepeticoes(Sim().Programacoes), quadros(lista.mid(0, 1)));
    EXPECT_EQ(envio->Estado.TotalEnviado, QStringLiteral("Total Enviado: 001 de 003"));
    const std::optional<TEnvioInterrompido::Marca> marca = TEnvioInterrompido::Le();
    ASSERT_TRUE(marca.has_value());
    EXPECT_EQ(marca->Total, 3);
    EXPECT_EQ(marca->Confirmados, 1);
    ASSERT_EQ(marca->Pendentes.size(), 2u);
    EXPECT_EQ(marca->Pendentes[0]->Dados(), lista[1]);
    EXPECT_EQ(marca->Pendentes[1]->Dados(), lista[2]);
    // What the PBX did not take stays on the list, to be sent again.
    ASSERT_EQ(ListaProgramacoes.Count(), 3);
    EXPECT_EQ(ListaProgramacoes.PegaProgramacao(0)->Dados(), lista[1]);
    TEnvioInterrompido::Conclui();
}

}
