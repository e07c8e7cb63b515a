// Snapshot downloads against the camera stand-in, and the camera cycle.
#include "terminal/cctv/BaixaUrl.h"
#include "terminal/cctv/CFTV.h"
#include "terminal/cctv/CicloCameras.h"

#include "CameraSimulada.h"
#include "platform/JpegPicture.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTimer>
#include <QNetworkDatagram>
#include <QUdpSocket>
#include <QTest>
#include "Espera.h"

#include <gtest/gtest.h>

namespace {

class Download : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(camera.Inicia());
        camera.Usuario = QStringLiteral("admin");
        camera.Senha = QStringLiteral("segredo");
        camera.Tamanho = QSize(320, 240);
    }
    QString url(int numero = 2) const
    {
        return QStringLiteral("http://127.0.0.1:%1/Streaming/channels/%2/picture").arg(camera.Porta()).arg(numero * 100 + 1);
    }
    // Waits for the one answer: the JPEG, or the failure's text.
    std::pair<QByteArray, QString> espera(TBaixaUrl& b)
    {
        QSignalSpy ok(&b, &TBaixaUrl::Concluido);
        QSignalSpy falha(&b, &TBaixaUrl::Falhou);
        EXPECT_TRUE(EsperaQue([&] { return ok.size() + falha.size() > 0; }, 10000));
        EXPECT_EQ(ok.size() + falha.size(), 1);
        return {ok.isEmpty() ? QByteArray() : ok[0][0].toByteArray(),
                falha.isEmpty() ? QString() : falha[0][0].toString()};
    }

    TCameraSimulada camera;
};

TEST_F(Download, RespostasDoEquipamento)
{
    using M = TCameraSimulada::Modo;
    struct Caso {
        const char* nome;
        M modo;
        QString usuario;
        QString senha;
        bool sucesso;
        QString trecho;   // of the failure's text
    };
    const Caso casos[] = {
        {"200", M::Normal, QStringLiteral("admin"), QStringLiteral("segredo"), true, {}},
        {"senha errada", M::Normal, QStringLiteral("admin"), QStringLiteral("errada"), false, QStringLiteral("401")},
        {"sem senha", M::Normal, QStringLiteral("admin"), QString(), false, QStringLiteral("401")},
        {"500", M::Erro500, QStringLiteral("admin"), QStringLiteral("segredo"), false, QStringLiteral("HTTP 500")},
        {"html", M::Html, QStringLiteral("admin"), QStringLiteral("segredo"), false, QStringLiteral("não é uma imagem JPEG")},
    };
    for (const Caso& c : casos) {
        camera.ModoResposta = c.modo;
        TBaixaUrl b;
        b.Baixa(url(), c.usuario, c.senha);
        EXPECT_TRUE(b.Ocupado());
        const auto [dados, erro] = espera(b);
        EXPECT_FALSE(b.Ocupado());
        EXPECT_EQ(!dados.isEmpty(), c.sucesso) << c.nome << " " << erro.toStdString();
        if (c.sucesso)
            EXPECT_EQ(JpegPicture::sizeOf(dados), QSize(320, 240)) << c.nome;
        else
            EXPECT_TRUE(erro.contains(c.trecho)) << c.nome << ": " << erro.toStdString();
        // The password never shows in what failed, nor in the request line.
        EXPECT_FALSE(erro.contains(QStringLiteral("segredo"))) << c.nome;
        EXPECT_FALSE(camera.UltimaLinha().contains("segredo")) << c.nome;
    }
    // A wrong path is a failure too.
    camera.ModoResposta = M::Normal;
    TBaixaUrl b;
    b.Baixa(QStringLiteral("http://127.0.0.1:%1/outro").arg(camera.Porta()), QStringLiteral("admin"), QStringLiteral("segredo"));
    EXPECT_TRUE(espera(b).second.contains(QStringLiteral("HTTP 404")));
}

TEST_F(Download, CredenciaisNoEnderecoNaoValem)
{
    // An address typed with user and password: the device's own are used.
    TBaixaUrl b;
    b.Baixa(QStringLiteral("http://admin:segredo@127.0.0.1:%1/Streaming/channels/101/picture").arg(camera.Porta()));
    EXPECT_TRUE(espera(b).second.contains(QStringLiteral("401")));
    TEquipamento e;
    e.Senha = QStringLiteral("segredo");
    b.BaixaCamera(e, url(1));
    EXPECT_FALSE(espera(b).first.isEmpty());
    EXPECT_EQ(camera.UltimaAutorizacao(), "Basic " + QByteArray("admin:segredo").toBase64());
}

TEST_F(Download, EquipamentoMudoNaoParaOLinkEEsgotaOTempo)
{
    camera.ModoResposta = TCameraSimulada::Modo::Mudo;
    TBaixaUrl b;
    b.TempoLimiteMs = 1500;
    // The PBX link stands in as datagrams that must keep flowing meanwhile.
    QUdpSocket pabx, vek;
    ASSERT_TRUE(vek.bind(QHostAddress::LocalHost, 0));
    int recebidos = 0;
    QObject::connect(&vek, &QUdpSocket::readyRead, [&] {
        while (vek.hasPendingDatagrams()) {
            vek.receiveDatagram();
            ++recebidos;
        }
    });
    QTimer quadros;
    QObject::connect(&quadros, &QTimer::timeout, [&] { pabx.writeDatagram("\xFA\x05\x93", QHostAddress::LocalHost, vek.localPort()); });
    quadros.start(50);
    QElapsedTimer relogio;
    relogio.start();
    b.Baixa(url(), QStringLiteral("admin"), QStringLiteral("segredo"));
    // Frames arrive while the camera keeps silent.
    ASSERT_TRUE(EsperaQue([&] { return recebidos >= 5; }, 5000));
    EXPECT_TRUE(b.Ocupado());
    const auto [dados, erro] = espera(b);
    EXPECT_TRUE(dados.isEmpty());
    EXPECT_TRUE(erro.contains(QStringLiteral("não respondeu"))) << erro.toStdString();
    EXPECT_GE(relogio.elapsed(), 1400);
    EXPECT_GE(recebidos, 10);
}

TEST_F(Download, RespostaLentaDentroDoTempoChega)
{
    camera.ModoResposta = TCameraSimulada::Modo::Lento;
    camera.AtrasoMs = 300;
    TBaixaUrl b;
    b.TempoLimiteMs = 3000;
    b.Baixa(url(), QStringLiteral("admin"), QStringLiteral("segredo"));
    EXPECT_FALSE(espera(b).first.isEmpty());
    // Cancelled: no answer at all.
    b.Baixa(url());
    b.Cancela();
    QSignalSpy ok(&b, &TBaixaUrl::Concluido);
    QSignalSpy falha(&b, &TBaixaUrl::Falhou);
    EXPECT_FALSE(ok.wait(600));
    EXPECT_TRUE(falha.isEmpty());
}

TEST_F(Download, RespostaGrandeDemaisFalha)
{
    camera.Tamanho = QSize(1600, 1200);
    TBaixaUrl b;
    b.TamanhoMaximo = 1000;
    b.Baixa(url(), QStringLiteral("admin"), QStringLiteral("segredo"));
    EXPECT_TRUE(espera(b).second.contains(QStringLiteral("passa de 1000 bytes")));
}

class Ciclo : public Download {
protected:
    void SetUp() override
    {
        Download::SetUp();
        TEquipamento* e = cftv.PegaEquipamento(0);
        e->IP = QStringLiteral("127.0.0.1");
        e->PortaHTTP = camera.Porta();
        e->Senha = QStringLiteral("segredo");
        e->CamerasAtivas = 3;
        e->Cameras[1].Ativar = true;
        cftv.Ativado = true;
    }
    TCFTV cftv;
};

TEST_F(Ciclo, SoAsCamerasAtivasESoComAVisualizacaoLigada)
{
    TCicloCameras ciclo(cftv);
    cftv.Ativado = false;
    EXPECT_FALSE(ciclo.Inicia());
    EXPECT_FALSE(ciclo.tmVideo.isActive());
    EXPECT_FALSE(ciclo.tmChaveamento.isActive());
    cftv.Ativado = true;
    ASSERT_TRUE(ciclo.Inicia());
    EXPECT_EQ(ciclo.tmVideo.interval(), 300);
    EXPECT_EQ(ciclo.tmChaveamento.interval(), 3000);
    EXPECT_EQ(ciclo.CameraAtual(), 0);
    // The ticks are driven by hand: a tick of the running timer while the
    // picture is awaited would start a download of its own.
    ciclo.tmVideo.stop();
    for (int i = 0; i < 3; ++i) {
        ciclo.tmChaveamentoTimer();
        EXPECT_EQ(ciclo.CameraAtual(), 1);
        EXPECT_EQ(ciclo.tmChaveamento.interval(), 7000);
    }
    ciclo.FrameRate = 4;
    ciclo.Largura = 160;
    QSignalSpy imagens(&ciclo, &TCicloCameras::Imagem);
    ciclo.tmVideoTimer();
    EXPECT_EQ(ciclo.tmVideo.interval(), 250);
    ASSERT_TRUE(imagens.wait(5000));
    EXPECT_EQ(imagens[0][0].value<QImage>().size(), QSize(160, 120));
    EXPECT_EQ(imagens[0][1].toInt(), 1);
    EXPECT_TRUE(camera.UltimaLinha().contains("/Streaming/channels/201/picture"));
    // Not shown: nothing is fetched.
    ciclo.Visivel = [] { return false; };
    const int pedidos = camera.Pedidos();
    ciclo.tmVideoTimer();
    EXPECT_FALSE(ciclo.Baixador().Ocupado());
    EXPECT_EQ(camera.Pedidos(), pedidos);
    ciclo.Para();
    EXPECT_FALSE(ciclo.Ativo());
}

TEST_F(Ciclo, FalhaMostradaUmaVezAteVoltar)
{
    TCicloCameras ciclo(cftv);
    ASSERT_TRUE(ciclo.Inicia());
    ciclo.tmVideo.stop();
    ciclo.tmChaveamento.stop();
    ciclo.tmChaveamentoTimer();
    camera.ModoResposta = TCameraSimulada::Modo::Erro500;
    QSignalSpy falhas(&ciclo, &TCicloCameras::Falha);
    QSignalSpy imagens(&ciclo, &TCicloCameras::Imagem);
    for (int i = 0; i < 4; ++i) {
        const int antes = camera.Pedidos();
        ciclo.tmVideoTimer();
        ASSERT_TRUE(EsperaQue([&] { return !ciclo.Baixador().Ocupado() && camera.Pedidos() > antes; }, 5000));
    }
    ASSERT_EQ(falhas.size(), 1);
    EXPECT_EQ(falhas[0][0].toString(), QStringLiteral("Erro ao acessar URL!! Erro: O equipamento respondeu HTTP 500 Internal Server Error."));
    camera.ModoResposta = TCameraSimulada::Modo::Normal;
    ciclo.tmVideoTimer();
    ASSERT_TRUE(imagens.wait(5000));
    camera.ModoResposta = TCameraSimulada::Modo::Erro500;
    ciclo.tmVideoTimer();
    ASSERT_TRUE(EsperaQue([&] { return falhas.size() == 2; }, 5000));
}

} // namespace
