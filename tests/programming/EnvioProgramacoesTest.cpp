// Sending and receiving the programming against a link that the test plays.
#include "core/state/Vek.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "programming/EnvioInterrompido.h"
#include "programming/EnvioProgramacoes.h"
#include "tests/programming/EnlaceProgramacaoFalso.h"
#include "programming/ListaProgs.h"
#include "programming/ProgramacoesEdicao.h"
#include "pbx/ModeloPabx.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {


class EnvioTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        // The sending's mark goes to the data folder: this test's own.
        dadosAnteriores = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", pasta.filePath(QStringLiteral("dados")).toUtf8());
        vek.emplace(pasta.filePath(QStringLiteral("Vek.ini")));
        IniciaProgramacao(PabxVivo(), 0x23);
        ProgramacoesEdicao = PabxVivo().Programacoes;
        ListaProgramacoes.LimpaLista();
        agora = QDateTime(QDate(2024, 3, 15), QTime(10, 0));
        Clock::setSource([this] { return agora; });
    }
    void TearDown() override
    {
        Clock::setSource({});
        ListaProgramacoes.LimpaLista();
        vek.reset();
        if (dadosAnteriores.isEmpty())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", dadosAnteriores);
    }
    void enfileira(const char* parametro, quint8 codigo, quint16 ramal = 0xFFFF)
    {
        ASSERT_TRUE(ArmazenaProgramacao(codigo, MontaProgramacao(QString::fromLatin1(parametro), codigo, ramal),
                                        QStringLiteral("alteração %1").arg(codigo), -1, false));
    }

    // Two changes sent, the PBX having taken the first.
    void primeiroDeDoisConfirmado(TEnvioProgramacoes& Envio)
    {
        enfileira("600", 9);
        enfileira("5", 8);
        Envio.Inicia(TEnvioProgramacoes::ModoEnvio);
        Envio.tmEnviaTimer();
        Envio.Confirmacao();
    }

    QTemporaryDir pasta;
    QByteArray dadosAnteriores;
    std::optional<VekScope> vek;
    ScriptedMessages mensagens;
    EnlaceProgramacaoFalso enlace;
    QDateTime agora;
};

TEST_F(EnvioTeste, UmPacotePorConfirmacaoEOFimPorUltimo)
{
    enfileira("600", 9);
    enfileira("5", 8);
    enfileira("1190", 25);
    TEnvioProgramacoes envio(enlace);
    envio.Inicia(TEnvioProgramacoes::ModoEnvio);
    EXPECT_EQ(ListaProgramacoes.Count(), 4);
    EXPECT_EQ(envio.Estado.MaximoEnvio, 3);
    EXPECT_EQ(envio.Estado.RotuloEnvio, QStringLiteral("Enviando Programações ..."));

    envio.tmEnviaTimer();
    ASSERT_EQ(enlace.enviados.size(), 1);
    EXPECT_EQ(enlace.enviados[0], std::make_pair(quint8(0x92), QByteArray::fromHex("09600CFF")));
    EXPECT_EQ(envio.Estado.TotalEnviado, QStringLiteral("Total Enviado: 000 de 003"));
    // No second packet before the acknowledgement, whatever the timers do:
    // the answer's time-out sends the same one again.
    envio.tmEnviaTimer();
    envio.tmOutEnviaTimer();
    ASSERT_EQ(enlace.enviados.size(), 2);
    EXPECT_EQ(enlace.enviados[1], enlace.enviados[0]);
    enlace.enviados.removeLast();
    // The packet in flight stays in the list until the PBX took it.
    EXPECT_EQ(ListaProgramacoes.Count(), 4);

    envio.Confirmacao();
    EXPECT_EQ(enlace.enviados.size(), 2);
    EXPECT_EQ(ListaProgramacoes.Count(), 3);
    envio.Confirmacao();
    envio.Confirmacao();
    ASSERT_EQ(enlace.enviados.size(), 4);
    EXPECT_EQ(enlace.enviados[3], std::make_pair(quint8(0x92), QByteArray::fromHex("FEFF")));
    EXPECT_EQ(envio.Estado.TotalEnviado, QStringLiteral("Total Enviado: 003 de 003"));
    EXPECT_EQ(envio.Estado.PosicaoEnvio, 3);

    envio.Confirmacao();
    EXPECT_EQ(enlace.enviados.size(), 4);
    EXPECT_TRUE(ListaProgramacoes.isEmpty());
    EXPECT_EQ(envio.Estado.RotuloEnvio, QStringLiteral("Programações Enviadas !"));
    EXPECT_EQ(envio.Estado.CorEnvio, TEstadoEnvio::Verde);
    EXPECT_EQ(envio.Estado.TotalEnviado, QStringLiteral("Total Enviado: 003 de 003"));
    EXPECT_FALSE(envio.tmEnvia.isActive());
    EXPECT_TRUE(envio.tmReset.isActive());

    // Without a restart the receiving follows.
    envio.tmResetTimer();
    EXPECT_EQ(envio.Modo, TEnvioProgramacoes::ModoRecebimento);
    EXPECT_EQ(enlace.solicitacoes, 1);
    EXPECT_EQ(enlace.reinicios, 0);
    EXPECT_FALSE(envio.tmReset.isActive());
    EXPECT_EQ(Vek->PassosRecebimento, 8 + 8 + 98);
}

// The receive box of a sending says what happens to the receiving at each
// moment, never what an earlier receiving left.
TEST_F(EnvioTeste, OQuadroDeRecebimentoDeUmEnvioDizOQueAcontece)
{
    Vek->PassoAtualRecebimento = Vek->PassosRecebimento = 114;   // an earlier receiving
    const QString receber = QStringLiteral("Receber Programações");
    const auto confirmaTudo = [](TEnvioProgramacoes& e) {
        e.tmEnviaTimer();
        for (int i = 0; i < 3 && e.tmEnvia.isActive(); ++i)
            e.Confirmacao();
    };
    const struct {
        const char* caso;
        quint8 codigo;   // 2: a board configuration, which restarts the PBX
        bool ip;
        std::function<void(TEnvioProgramacoes&)> passos;
        QString enviando, depois;
    } casos[] = {
        {"lido de volta", 9, false,
         [&](TEnvioProgramacoes& e) {
             confirmaTudo(e);
             EXPECT_EQ(e.Estado.RotuloEnvio, QStringLiteral("Programações Enviadas !"));
             EXPECT_EQ(e.Estado.RotuloRecebimento, receber);
             e.tmResetTimer();
         },
         receber, QStringLiteral("Recebendo Programações ...")},
        {"envio sem resposta", 9, false,
         [](TEnvioProgramacoes& e) {
             e.tmEnviaTimer();
             for (int i = 0; i < TEnvioProgramacoes::TentativasPacote; ++i)
                 e.tmOutEnviaTimer();
         },
         receber, RotuloRecebimentoEnvio::NaoRealizado},
        {"conexão perdida", 9, false,
         [this](TEnvioProgramacoes& e) {
             e.tmEnviaTimer();
             enlace.estado = 0;
             e.tmTempoTimer();
         },
         receber, RotuloRecebimentoEnvio::NaoRealizado},
        {"reinício pelo IP", 2, true,
         [&](TEnvioProgramacoes& e) {
             confirmaTudo(e);
             e.tmResetTimer();
         },
         receber, RotuloRecebimentoEnvio::Manual},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ListaProgramacoes.LimpaLista();
        enlace.estado = 2;
        enlace.ip = c.ip;
        enlace.serialAberta = !c.ip;
        enfileira(c.codigo == 2 ? "1024" : "600", c.codigo);
        TEnvioProgramacoes envio(enlace);
        envio.Inicia(TEnvioProgramacoes::ModoEnvio);
        EXPECT_EQ(envio.Estado.RotuloRecebimento, c.enviando);
        EXPECT_EQ(envio.Estado.TotalRecebido, QStringLiteral("Total Recebido:"));
        c.passos(envio);
        EXPECT_EQ(envio.Estado.RotuloRecebimento, c.depois);
        EXPECT_NE(envio.Estado.TotalRecebido, QStringLiteral("Total Recebido: 114 de 114"));
        envio.Fecha();
    }
}

TEST_F(EnvioTeste, PacoteQueOEnlaceDesistiuFicaNaListaParaReenviar)
{
    {
        TEnvioProgramacoes envio(enlace);
        primeiroDeDoisConfirmado(envio);
        // The link gives the second one up: the user cancels.
        envio.Cancela();
        envio.Fecha();
    }
    EXPECT_EQ(enlace.cancelamentos, 1);   // sent although the window went first
    ASSERT_EQ(ListaProgramacoes.Count(), 2);
    EXPECT_EQ(ListaProgramacoes.PegaProgramacao(0)->Codigo, 8);
    EXPECT_TRUE(Vek->Alterado);
    // The mark of the sending stays, for the next start to tell.
    std::optional<TEnvioInterrompido::Marca> m = TEnvioInterrompido::Le();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->Confirmados, 1);
    ASSERT_EQ(m->Pendentes.size(), 1u);
    EXPECT_EQ(m->Pendentes.front()->Codigo, 8);

    // A new sending: one end marker only, after what is left.
    enlace.enviados.clear();
    TEnvioProgramacoes envio(enlace);
    envio.Inicia(TEnvioProgramacoes::ModoEnvio);
    EXPECT_EQ(envio.TotalEnvio, 1);
    ASSERT_EQ(ListaProgramacoes.Count(), 2);
    EXPECT_EQ(ListaProgramacoes.PegaProgramacao(1)->Codigo, 254);
    envio.tmEnviaTimer();
    envio.Confirmacao();
    envio.Confirmacao();
    ASSERT_EQ(enlace.enviados.size(), 2);
    EXPECT_EQ(enlace.enviados[0].second, QByteArray::fromHex("085CFF"));
    EXPECT_EQ(enlace.enviados[1].second, QByteArray::fromHex("FEFF"));
    EXPECT_FALSE(TEnvioInterrompido::Le());
}

TEST_F(EnvioTeste, ReinicioSoParaAConfiguracaoDePlacas)
{
    // An extension's padlock (162) is no board configuration.
    PabxVivo().EstadoTerminal.Instalado = 1;
    enfileira("1", 162, 5);
    TEnvioProgramacoes envio(enlace);
    envio.Inicia(TEnvioProgramacoes::ModoEnvio);
    envio.tmEnviaTimer();
    EXPECT_EQ(enlace.enviados[0], std::make_pair(quint8(0x9C), QByteArray::fromHex("A2000521CFFF")));
    envio.Confirmacao();
    envio.Confirmacao();
    EXPECT_FALSE(envio.ReiniciarPabx);
    envio.tmResetTimer();
    EXPECT_EQ(enlace.reinicios, 0);
    EXPECT_EQ(envio.Modo, TEnvioProgramacoes::ModoRecebimento);
}

TEST_F(EnvioTeste, ConfiguracaoDePlacasReiniciaOPabxPelaSerial)
{
    enfileira("1024", 2);
    TEnvioProgramacoes envio(enlace);
    envio.Inicia(TEnvioProgramacoes::ModoEnvio);
    envio.tmEnviaTimer();
    envio.Confirmacao();
    envio.Confirmacao();
    EXPECT_TRUE(envio.ReiniciarPabx);
    envio.tmResetTimer();
    EXPECT_EQ(enlace.reinicios, 1);
    EXPECT_EQ(mensagens.last(), QStringLiteral("A central será reiniciada para ajuste das configurações!\r\n\r\n"
                                               "Aguarde o início do recebimento das programações(3s)!"));
    EXPECT_TRUE(envio.tmReset.isActive());
    EXPECT_EQ(envio.tmReset.interval(), 5000);
    // The port closes 300 ms later and waits for the device.
    EXPECT_TRUE(QTest::qWaitFor([&] { return enlace.reaberturas == 1; }, 3000));
    EXPECT_EQ(enlace.reaberturas, 1);
    enlace.aguardandoSerial = true;
    envio.tmResetTimer();
    EXPECT_EQ(enlace.solicitacoes, 0);
    enlace.aguardandoSerial = false;
    envio.tmResetTimer();
    EXPECT_EQ(enlace.solicitacoes, 1);
    EXPECT_EQ(enlace.reinicios, 1);
}

TEST_F(EnvioTeste, ConfiguracaoDePlacasPeloIPPedeORecebimentoManual)
{
    enlace.ip = true;
    enlace.serialAberta = false;
    enfileira("1024", 2);
    TEnvioProgramacoes envio(enlace);
    envio.Inicia(TEnvioProgramacoes::ModoEnvio);
    envio.tmEnviaTimer();
    envio.Confirmacao();
    envio.Confirmacao();
    envio.tmResetTimer();
    EXPECT_EQ(enlace.reinicios, 1);
    EXPECT_FALSE(envio.tmReset.isActive());
    EXPECT_TRUE(envio.Estado.OkHabilitado);
    EXPECT_FALSE(envio.Estado.CancelarHabilitado);
    EXPECT_EQ(enlace.alternancias, 1);
    EXPECT_EQ(enlace.solicitacoes, 0);
    EXPECT_TRUE(mensagens.last().endsWith(QStringLiteral("solicite o recebimento das programações manualmente!")));
}

TEST_F(EnvioTeste, RecebimentoRepetePedidoEMostraProgresso)
{
    TEnvioProgramacoes envio(enlace);
    envio.Inicia(TEnvioProgramacoes::ModoRecebimento);
    EXPECT_EQ(enlace.solicitacoes, 1);
    EXPECT_EQ(envio.Estado.RotuloRecebimento, QStringLiteral("Recebendo Programações ..."));
    EXPECT_FALSE(Vek->ProgramacaoRecebida);
    // Ticks every 500 ms: asked again at the second tick, then every third.
    for (int tick = 1; tick <= 8; ++tick) {
        agora = agora.addMSecs(500);
        envio.tmTempoTimer();
    }
    EXPECT_EQ(enlace.solicitacoes, 1 + 3);
    EXPECT_EQ(envio.Estado.TempoTotal, QStringLiteral("0:04s"));
    EXPECT_EQ(envio.Estado.TotalRecebido, QStringLiteral("Total Recebido: 000 de 114"));

    Vek->PassoAtualRecebimento = 50;
    envio.tmTempoTimer();
    EXPECT_EQ(enlace.solicitacoes, 4);
    EXPECT_EQ(envio.Estado.PosicaoRecebimento, 50);
    EXPECT_EQ(envio.Estado.MaximoRecebimento, 114);
    EXPECT_TRUE(envio.tmTempo.isActive());

    Vek->PassoAtualRecebimento = 114;
    envio.tmTempoTimer();
    EXPECT_EQ(envio.Estado.RotuloRecebimento, QStringLiteral("Programações Recebidas !"));
    EXPECT_EQ(envio.Estado.TotalRecebido, QStringLiteral("Total Recebido: 114 de 114"));
    EXPECT_FALSE(envio.tmTempo.isActive());
    EXPECT_TRUE(envio.Estado.OkHabilitado);
    EXPECT_TRUE(envio.Estado.FocoOk);
    EXPECT_FALSE(envio.Estado.CancelarHabilitado);
}

// A dump that lost frames to checksum errors is not reported complete: it is
// asked for once more, and when frames are lost again the window says the
// receive is incomplete and which blocks were lost.
TEST_F(EnvioTeste, RecebimentoComQuadrosPerdidosPedeDeNovoEDizOQueFaltou)
{
    const QByteArray bloco72 = QByteArray::fromHex("FA1291720102");
    const QByteArray bloco30 = QByteArray::fromHex("FA3391300005");
    const QByteArray relogio = QByteArray::fromHex("FA0A8201");
    struct Caso {
        const char* nome;
        int perdidosSegunda;
        const char* rotulo;
        bool mensagem;
    };
    // More frames lost than a trace could keep are still named by block.
    const Caso casos[] = {
        {"a segunda chega inteira", 0, "Programações Recebidas !", false},
        {"a segunda também perde", 3, "Programações Incompletas !", true},
        {"a segunda perde 250", 250, "Programações Incompletas !", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        enlace.solicitacoes = 0;
        enlace.danificados.clear();
        mensagens.clear();
        TEnvioProgramacoes envio(enlace);
        envio.Inicia(TEnvioProgramacoes::ModoRecebimento);
        for (int i = 0; i < 20; ++i)
            enlace.danificados << bloco72;
        enlace.danificados << relogio;   // not a block of the dump
        Vek->PassoAtualRecebimento = 114;
        envio.tmTempoTimer();
        EXPECT_EQ(enlace.solicitacoes, 2);
        EXPECT_EQ(envio.Estado.RotuloRecebimento, QStringLiteral("Recebendo Programações novamente ..."));
        EXPECT_EQ(Vek->PassoAtualRecebimento, 0);
        EXPECT_TRUE(envio.tmTempo.isActive());
        EXPECT_FALSE(envio.Estado.OkHabilitado);

        for (int i = 0; i < c.perdidosSegunda; ++i)
            enlace.danificados << (i % 2 ? bloco72 : bloco30);
        enlace.danificados << relogio;
        enlace.blocos += 111;   // the blocks that came whole this time
        Vek->PassoAtualRecebimento = 114;
        envio.tmTempoTimer();
        EXPECT_EQ(envio.Estado.RotuloRecebimento, QString::fromUtf8(c.rotulo));
        EXPECT_FALSE(envio.tmTempo.isActive());
        EXPECT_TRUE(envio.Estado.OkHabilitado);
        EXPECT_EQ(enlace.solicitacoes, 2);
        ASSERT_EQ(mensagens.texts().size(), c.mensagem ? 1 : 0);
        if (c.mensagem) {
            const int n = c.perdidosSegunda;
            const QString texto = mensagens.texts().first();
            EXPECT_TRUE(texto.contains(QStringLiteral("%1 quadro(s)").arg(n))) << texto.toStdString();
            EXPECT_TRUE(texto.contains(QStringLiteral("ramal (bloco 0x30): %1").arg((n + 1) / 2))) << texto.toStdString();
            EXPECT_TRUE(texto.contains(QStringLiteral("números especiais (bloco 0x72): %1").arg(n / 2)))
                << texto.toStdString();
            EXPECT_FALSE(texto.contains(QStringLiteral("desconhecido")));
            // What came whole out of what was sent, never "114 de 114".
            EXPECT_EQ(envio.Estado.TotalRecebido, QStringLiteral("Total Recebido: 111 de %1, %2 perdido(s)")
                                                      .arg(111 + n, 3, 10, QLatin1Char('0'))
                                                      .arg(n));
            EXPECT_NE(envio.Estado.CorRecebimento, TEstadoEnvio::Verde);
        }
    }
}

// A dump that stops short of its end (its end block lost, or the PBX stopped
// sending) is asked for once more after a while without frames, and then
// reported incomplete saying where it stopped; a dump still coming (steps
// or damaged frames arriving) is waited for however long it takes.
TEST_F(EnvioTeste, RecebimentoQueParaAntesDoFimPedeDeNovoEDizOndeParou)
{
    TEnvioProgramacoes envio(enlace);
    envio.Inicia(TEnvioProgramacoes::ModoRecebimento);
    const auto tick = [&](int ms) {
        agora = agora.addMSecs(ms);
        envio.tmTempoTimer();
    };
    // Still coming: a step, then a damaged frame, each within the wait.
    const int quase = TEnvioProgramacoes::EsperaQuadrosMs - 500;
    Vek->PassoAtualRecebimento = 40;
    tick(quase);
    Vek->PassoAtualRecebimento = 113;
    tick(quase);
    enlace.danificados << QByteArray::fromHex("FA0891FE");
    tick(quase);
    EXPECT_EQ(enlace.solicitacoes, 1);
    EXPECT_EQ(envio.Estado.RotuloRecebimento, QStringLiteral("Recebendo Programações ..."));

    // Nothing more: asked again.
    tick(quase);
    tick(1000);
    EXPECT_EQ(enlace.solicitacoes, 2);
    EXPECT_EQ(envio.Estado.RotuloRecebimento, QStringLiteral("Recebendo Programações novamente ..."));
    EXPECT_TRUE(mensagens.texts().isEmpty());

    // The repetition stops too, without damaged frames this time.
    Vek->PassoAtualRecebimento = 50;
    tick(500);
    tick(TEnvioProgramacoes::EsperaQuadrosMs);
    EXPECT_EQ(envio.Estado.RotuloRecebimento, QStringLiteral("Programações Incompletas !"));
    EXPECT_EQ(envio.Estado.TotalRecebido, QStringLiteral("Total Recebido: 050 de 114"));
    EXPECT_FALSE(envio.tmTempo.isActive());
    EXPECT_TRUE(envio.Estado.OkHabilitado);
    EXPECT_EQ(enlace.solicitacoes, 2);
    ASSERT_EQ(mensagens.texts().size(), 1);
    EXPECT_TRUE(mensagens.texts().first().contains(QStringLiteral("parou de enviar na etapa 50 de 114")))
        << mensagens.texts().first().toStdString();
}

// A packet the PBX never answers is sent again a few times and then the
// sending fails with a message, leaving what was not sent in the list.
TEST_F(EnvioTeste, PacoteSemRespostaRepeteEFalhaComMensagem)
{
    enfileira("600", 9);
    enfileira("5", 8);
    TEnvioProgramacoes envio(enlace);
    envio.Inicia(TEnvioProgramacoes::ModoEnvio);
    envio.tmEnviaTimer();
    ASSERT_EQ(enlace.enviados.size(), 1);
    // An answer after two silent waits resets the tries.
    envio.tmOutEnviaTimer();
    envio.tmOutEnviaTimer();
    EXPECT_EQ(enlace.enviados.size(), 3);
    envio.Confirmacao();
    ASSERT_EQ(enlace.enviados.size(), 4);
    const auto segundo = enlace.enviados.last();
    for (int i = 1; i < TEnvioProgramacoes::TentativasPacote; ++i)
        envio.tmOutEnviaTimer();
    EXPECT_EQ(enlace.enviados.size(), 3 + TEnvioProgramacoes::TentativasPacote);
    EXPECT_EQ(enlace.enviados.last(), segundo);
    EXPECT_TRUE(mensagens.texts().isEmpty());
    EXPECT_EQ(envio.Estado.RotuloEnvio, QStringLiteral("Enviando Programações ..."));

    envio.tmOutEnviaTimer();
    EXPECT_EQ(enlace.enviados.size(), 3 + TEnvioProgramacoes::TentativasPacote);
    EXPECT_EQ(envio.Estado.RotuloEnvio, QStringLiteral("Falha no Envio !"));
    EXPECT_FALSE(envio.tmEnvia.isActive());
    EXPECT_FALSE(envio.tmOutEnvia.isActive());
    EXPECT_TRUE(envio.Estado.OkHabilitado);
    ASSERT_EQ(mensagens.texts().size(), 1);
    EXPECT_TRUE(mensagens.texts().first().contains(QStringLiteral("pacote 2 de 2")));
    // The unanswered packet and the end marker wait for the next sending.
    ASSERT_EQ(ListaProgramacoes.Count(), 2);
    EXPECT_EQ(ListaProgramacoes.PegaProgramacao(0)->Codigo, 8);
    // A late answer changes nothing.
    envio.Confirmacao();
    EXPECT_EQ(enlace.enviados.size(), 3 + TEnvioProgramacoes::TentativasPacote);
}

// While the link still repeats the unanswered packet itself, a try queues no
// second copy (its answer would be taken for the next packet's); once the
// link gave it up, the try sends it again.
TEST_F(EnvioTeste, PacoteAindaNaFilaDoLinkNaoVaiDuasVezes)
{
    enfileira("600", 9);
    TEnvioProgramacoes envio(enlace);
    envio.Inicia(TEnvioProgramacoes::ModoEnvio);
    envio.tmEnviaTimer();
    ASSERT_EQ(enlace.enviados.size(), 1);
    enlace.naFila = true;
    envio.tmOutEnviaTimer();
    envio.tmOutEnviaTimer();
    EXPECT_EQ(enlace.enviados.size(), 1);
    enlace.naFila = false;
    envio.tmOutEnviaTimer();
    EXPECT_EQ(enlace.enviados.size(), 2);
    EXPECT_EQ(enlace.enviados.last(), enlace.enviados.first());
    // The tries are counted all the same: the next wait ends the sending,
    // once the link no longer repeats the copy.
    enlace.naFila = true;
    envio.tmOutEnviaTimer();
    EXPECT_EQ(envio.Estado.RotuloEnvio, QStringLiteral("Enviando Programações ..."));
    EXPECT_TRUE(mensagens.texts().isEmpty());
    enlace.naFila = false;
    envio.tmOutEnviaTimer();
    EXPECT_EQ(envio.Estado.RotuloEnvio, QStringLiteral("Falha no Envio !"));
    EXPECT_EQ(enlace.enviados.size(), 2);
    ASSERT_EQ(mensagens.texts().size(), 1);
}

// The failure names the times the PBX was sent the packet: every copy the
// sending queued, each as often as the link repeated it, counted afresh for
// each packet; one still repeated by the link holds the failure back, so that
// none goes after the count.
TEST_F(EnvioTeste, FalhaNomeiaAsVezesQueOPacoteFoiEscrito)
{
    enlace.escritasPorPacote = 10;
    enfileira("600", 9);
    enfileira("5", 8);
    TEnvioProgramacoes envio(enlace);
    envio.Inicia(TEnvioProgramacoes::ModoEnvio);
    envio.tmEnviaTimer();
    // The first packet, answered after a second copy: not counted for the next.
    envio.tmOutEnviaTimer();
    ASSERT_EQ(enlace.enviados.size(), 2);
    envio.Confirmacao();
    ASSERT_EQ(enlace.enviados.size(), 3);
    // The second: the link repeats each copy; one wait finds it still queued.
    enlace.naFila = true;
    envio.tmOutEnviaTimer();
    enlace.naFila = false;
    for (int i = 2; i < TEnvioProgramacoes::TentativasPacote; ++i)
        envio.tmOutEnviaTimer();
    const int copias = int(enlace.enviados.size()) - 2;
    ASSERT_EQ(copias, TEnvioProgramacoes::TentativasPacote - 1);
    // The last copy still going: the sending waits for the link.
    enlace.naFila = true;
    envio.tmOutEnviaTimer();
    envio.tmOutEnviaTimer();
    EXPECT_TRUE(mensagens.texts().isEmpty());
    EXPECT_EQ(envio.Estado.RotuloEnvio, QStringLiteral("Enviando Programações ..."));
    enlace.naFila = false;
    envio.tmOutEnviaTimer();
    EXPECT_EQ(envio.Estado.RotuloEnvio, QStringLiteral("Falha no Envio !"));
    EXPECT_EQ(int(enlace.enviados.size()) - 2, copias);
    ASSERT_EQ(mensagens.texts().size(), 1);
    EXPECT_TRUE(mensagens.last().contains(QStringLiteral("(pacote 2 de 2, %1 tentativas)").arg(copias * 10)))
        << mensagens.last().toStdString();
}

// The link lost during a transfer: the window stops waiting and says so;
// a serial port closed on purpose while the PBX restarts is waited for.
TEST_F(EnvioTeste, ConexaoPerdidaEncerraAEspera)
{
    enfileira("600", 9);
    for (const int modo : {int(TEnvioProgramacoes::ModoRecebimento), int(TEnvioProgramacoes::ModoEnvio)}) {
        SCOPED_TRACE(modo);
        enlace.estado = 2;
        enlace.aguardandoSerial = false;
        TEnvioProgramacoes envio(enlace);
        envio.Inicia(modo);
        if (modo == TEnvioProgramacoes::ModoEnvio) {
            envio.tmEnviaTimer();
            ASSERT_TRUE(envio.tmEnvia.isActive());
        }
        envio.tmTempoTimer();
        ASSERT_TRUE(envio.tmTempo.isActive());

        enlace.estado = 0;
        enlace.aguardandoSerial = true;
        for (int tick = 0; tick < 6; ++tick)
            envio.tmTempoTimer();
        EXPECT_TRUE(envio.tmTempo.isActive());
        EXPECT_FALSE(envio.Estado.OkHabilitado);

        enlace.aguardandoSerial = false;
        envio.tmTempoTimer();
        EXPECT_FALSE(envio.tmTempo.isActive());
        EXPECT_FALSE(envio.tmEnvia.isActive());
        const QString rotulo = modo == TEnvioProgramacoes::ModoRecebimento ? envio.Estado.RotuloRecebimento
                                                                            : envio.Estado.RotuloEnvio;
        EXPECT_EQ(rotulo, QStringLiteral("Conexão com o PABX perdida !"));
        EXPECT_TRUE(envio.Estado.OkHabilitado);
        EXPECT_FALSE(envio.Estado.CancelarHabilitado);
        envio.Fecha();
    }
    EXPECT_TRUE(mensagens.texts().isEmpty());
}

TEST_F(EnvioTeste, CancelarEnviaOCancelamentoUmSegundoDepois)
{
    TEnvioProgramacoes envio(enlace);
    envio.Inicia(TEnvioProgramacoes::ModoRecebimento);
    envio.Cancela();
    EXPECT_EQ(envio.Modo, TEnvioProgramacoes::ModoCancelado);
    EXPECT_EQ(enlace.cancelamentos, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return enlace.cancelamentos == 1; }, 5000));
    EXPECT_EQ(enlace.cancelamentos, 1);
    EXPECT_FALSE(envio.tmCancela.isActive());
    // An acknowledgement after the cancel sends nothing.
    envio.Confirmacao();
    EXPECT_TRUE(enlace.enviados.isEmpty());
}

// A link that kills the process as packet Ultimo leaves (the ones before it
// acknowledged).
class EnlaceQueMata : public EnlaceProgramacaoFalso {
public:
    explicit EnlaceQueMata(int Ultimo) : ultimo_(Ultimo) {}
    bool EnviaProgramacao(const QByteArray& p, quint8 op) override
    {
        if (++enviados_ == ultimo_)
            ::raise(SIGKILL);
        return EnlaceProgramacaoFalso::EnviaProgramacao(p, op);
    }

private:
    int ultimo_;
    int enviados_ = 0;
};

// The program killed during a sending (79 of 730 packets acknowledged): the
// mark it leaves holds the packets the PBX did not acknowledge, in order;
// sent again and ended, no mark is left.
TEST_F(EnvioTeste, EnvioMortoNoMeioDeixaOQueFaltouParaONovoEnvio)
{
    for (int i = 0; i < 730; ++i) {
        auto p = std::make_unique<TProgramacao>();
        p->Codigo = 9;
        p->DefinePacote(MontaProgramacao(QString::number(200 + i), 9, 0xFFFF));
        p->Descricao = QStringLiteral("Tempo de loop %1 ção").arg(200 + i);
        ListaProgramacoes.AdicionaProgramacao(std::move(p));
    }
    const QByteArray pacote79 = ListaProgramacoes.PegaProgramacao(79)->Dados();
    EXPECT_FALSE(TEnvioInterrompido::Le());

    const pid_t filho = ::fork();
    if (filho == 0) {
        EnlaceQueMata mata(80);
        TEnvioProgramacoes envio(mata);
        envio.Inicia(TEnvioProgramacoes::ModoEnvio);
        envio.tmEnviaTimer();
        for (int i = 0; i < 800; ++i)
            envio.Confirmacao();
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(filho, &status, 0), filho);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

    std::optional<TEnvioInterrompido::Marca> m = TEnvioInterrompido::Le();
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->Legivel);
    EXPECT_EQ(m->Total, 730);
    EXPECT_EQ(m->Confirmados, 79);
    ASSERT_EQ(m->Pendentes.size(), 651u);
    EXPECT_EQ(m->Pendentes.front()->Dados(), pacote79);
    EXPECT_EQ(m->Pendentes.front()->Descricao, QStringLiteral("Tempo de loop 279 ção"));
    EXPECT_EQ(m->Inicio, agora);
    // Only its owner reads it: the packets may hold the PBX's passwords.
    EXPECT_EQ(QFile::permissions(TEnvioInterrompido::Arquivo())
                  & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions());

    // The next start's list: what was missing, before a change made since.
    ListaProgramacoes.LimpaLista();
    enfileira("600", 9);
    ListaProgramacoes.Antepoe(std::move(m->Pendentes));
    ASSERT_EQ(ListaProgramacoes.Count(), 652);
    EXPECT_EQ(ListaProgramacoes.PegaProgramacao(0)->Dados(), pacote79);
    TEnvioProgramacoes envio(enlace);
    envio.Inicia(TEnvioProgramacoes::ModoEnvio);
    envio.tmEnviaTimer();
    for (int i = 0; i < 653; ++i)   // the end marker's acknowledgement is the last
        envio.Confirmacao();
    EXPECT_EQ(envio.Estado.RotuloEnvio, QStringLiteral("Programações Enviadas !"));
    ASSERT_EQ(enlace.enviados.size(), 653);
    EXPECT_EQ(enlace.enviados.front().second, pacote79);
    EXPECT_EQ(enlace.enviados[651].second, QByteArray::fromHex("09600CFF"));
    EXPECT_FALSE(TEnvioInterrompido::Le());
}

// A damaged mark is still a sending that did not end, with nothing to
// offer; a last line cut short is skipped.
TEST_F(EnvioTeste, MarcaDanificadaOuCortada)
{
    TEnvioProgramacoes envio(enlace);
    primeiroDeDoisConfirmado(envio);
    QFile f(TEnvioInterrompido::Arquivo());
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("p 99 9 0 096");   // killed while writing this line
    f.close();
    std::optional<TEnvioInterrompido::Marca> m = TEnvioInterrompido::Le();
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->Legivel);
    EXPECT_EQ(m->Confirmados, 1);
    EXPECT_EQ(m->Pendentes.size(), 1u);

    for (const QByteArray& danificado : {QByteArray("lixo\n"), QByteArray("VEK-ENVIO 1\np 1 9 0 zz x\nc 1\n"),
                                         QByteArray("VEK-ENVIO 1\np 1 300 0 09600CFF x\n")}) {
        SCOPED_TRACE(danificado.toStdString());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(danificado);
        f.close();
        m = TEnvioInterrompido::Le();
        ASSERT_TRUE(m);
        EXPECT_FALSE(m->Legivel);
        EXPECT_TRUE(m->Pendentes.empty());
    }
}

}
