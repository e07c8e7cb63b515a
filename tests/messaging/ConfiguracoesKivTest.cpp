#include "AmbienteMensagens.h"

#include "core/app/ConfiguracaoComunicacao.h"
#include "core/link/ConfigRede.h"
#include "messaging/ConfiguracoesKiv.h"
#include "messaging/ModeloKiv.h"
#include "messaging/RegistroServicos.h"
#include "messaging/ui/FrmConfiguracoes.h"
#include "platform/Registry.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

namespace {

class ConfiguracoesKiv : public AmbienteMensagens {
protected:
    void SetUp() override
    {
        AmbienteMensagens::SetUp();
        CriaVek();
    }
    void TearDown() override
    {
        LiberaModeloKiv();
        AmbienteMensagens::TearDown();
    }
    // What a new start reads from the settings file.
    void reinicia()
    {
        GravaConfiguracoesKiv();
        Kiv() = TRKiv{};
        ConfigRede() = TConfigRede{};
        CarregaConfiguracoesKiv();
    }
};

TEST_F(ConfiguracoesKiv, OKSemMudarGuardaOsValoresEmVigor)
{
    // Times outside the spin boxes' ranges (5 s shows 30, 1.2 s shows 9).
    CarregaConfiguracoesKiv();
    ASSERT_EQ(Kiv().TempoAtualizacao, 5000);
    ASSERT_EQ(ConfigRede().TimeOutUDP, 1200);
    const TRKiv antes = Kiv();
    const int portaAntes = ConfigRede().PortaUDP;
    TfrmConfiguracoes janela;
    janela.show();
    EXPECT_EQ(janela.speAtualizacao->value(), 30);
    EXPECT_EQ(janela.speTimeOut->value(), 9);
    EXPECT_FALSE(janela.pgcConfiguracoes->isTabVisible(janela.pgcConfiguracoes->indexOf(janela.tsRede)));
    janela.btnOK->click();
    EXPECT_FALSE(janela.isVisible());
    EXPECT_EQ(Kiv().TempoAtualizacao, 5000);
    EXPECT_EQ(ConfigRede().TimeOutUDP, 1200);
    EXPECT_EQ(ConfigRede().PortaUDP, portaAntes);
    EXPECT_EQ(Kiv().ApelidoCliente, antes.ApelidoCliente);
    EXPECT_EQ(Kiv().Fonte, antes.Fonte);
}

TEST_F(ConfiguracoesKiv, MudancasDaJanelaVoltamNoProximoInicio)
{
    CarregaConfiguracoesKiv();
    TfrmConfiguracoes janela;
    janela.show();
    janela.eApelido->setText(QStringLiteral("Portaria"));
    janela.ckbPopupTela->setChecked(false);
    janela.speAtualizacao->setValue(45);
    janela.speTimeOut->setValue(3);
    janela.eIPBroadCast->setText(QStringLiteral("10.0.0.255"));
    janela.btnPadrao->click();
    EXPECT_EQ(janela.spePortaShocket->value(), 51);
    janela.spePortaUDP->setValue(6000);
    janela.Fonte.Nome = QString(40, QLatin1Char('f'));
    janela.Fonte.Estilo = 1 | 8;
    janela.Fonte.Cor = 0x00112233;
    // "&Cancelar" brings the stored values back.
    janela.btnCancelar->click();
    EXPECT_EQ(janela.eApelido->text(), Kiv().ApelidoCliente);
    EXPECT_TRUE(janela.isVisible());
    janela.eApelido->setText(QStringLiteral("Portaria"));
    janela.ckbPopupTela->setChecked(false);
    janela.speAtualizacao->setValue(45);
    janela.speTimeOut->setValue(3);
    janela.eIPBroadCast->setText(QStringLiteral("10.0.0.255"));
    janela.spePortaUDP->setValue(6000);
    janela.Fonte.Nome = QString(40, QLatin1Char('f'));
    janela.Fonte.Estilo = 1 | 8;
    janela.Fonte.Cor = 0x00112233;
    janela.btnOK->click();
    reinicia();
    EXPECT_EQ(Kiv().ApelidoCliente, QStringLiteral("Portaria"));
    EXPECT_FALSE(Kiv().MostrarPopup);
    EXPECT_EQ(Kiv().TempoAtualizacao, 45000);
    EXPECT_EQ(ConfigRede().TimeOutUDP, 300);
    EXPECT_EQ(ConfigRede().IPBroadCast, QStringLiteral("10.0.0.255"));
    EXPECT_EQ(ConfigRede().PortaUDP, 6000);
    EXPECT_EQ(Kiv().Fonte.Nome, QString(32, QLatin1Char('f')));
    EXPECT_EQ(Kiv().Fonte.Estilo, 1 | 8);
    EXPECT_EQ(Kiv().Fonte.Cor, 0x00112233u);
    // The model is built with the new nickname.
    ASSERT_NE(ModeloKiv(), nullptr);
    ASSERT_GT(ModeloKiv()->Clientes.Count(), 0);
    EXPECT_EQ(ModeloKiv()->Clientes.Item(0)->Apelido, QStringLiteral("Portaria"));
}

} // namespace

namespace {

// Instances on one computer would all be named after it: a numbered one
// carries its central in its nickname until the user names it.
// The communication window reads and stores the station link's own settings
// in the messaging's, which keeps them for the next start.
TEST_F(ConfiguracoesKiv, JanelaDaComunicacaoLeEGravaOsDaEstacao)
{
    RegistraServicosMensagens();
    CarregaConfiguracoesKiv();
    Kiv().PortaShocket = 60;
    Kiv().IPServidor = QStringLiteral("10.0.0.9");
    Kiv().IPDinamicoServidor = false;
    TValoresComunicacao v = ConfiguracaoComunicacao::Le();
    EXPECT_EQ(v.PortaShocket, 60);
    EXPECT_EQ(v.IPServidor, QStringLiteral("10.0.0.9"));
    EXPECT_FALSE(v.IPDinamicoServidor);
    EXPECT_FALSE(v.IPDinamicoLocal);

    v.PortaShocket = 61;
    v.IPServidor = QStringLiteral("10.0.0.7");
    v.IPDinamicoLocal = true;
    ConfiguracaoComunicacao::Grava(v);
    EXPECT_EQ(Kiv().PortaShocket, 61);
    EXPECT_TRUE(Kiv().IPDinamicoLocal);
    reinicia();
    EXPECT_EQ(Kiv().PortaShocket, 61);
    EXPECT_EQ(Kiv().IPServidor, QStringLiteral("10.0.0.7"));
    EXPECT_TRUE(Kiv().IPDinamicoLocal);
}

TEST_F(ConfiguracoesKiv, InstanciaNumeradaTemApelidoDaSuaCentral)
{
    CarregaConfiguracoesKiv();
    const QString computador = Kiv().NomeComputador;
    EXPECT_EQ(Kiv().ApelidoCliente, computador);
    LiberaModeloKiv();
    CriaVek({QStringLiteral("vek"), QStringLiteral("MULTI2")});
    CarregaConfiguracoesKiv();
    EXPECT_EQ(Kiv().Instancia, 2);
    EXPECT_EQ(Kiv().ApelidoCliente, computador + QStringLiteral(" (Central 2)"));
    EXPECT_EQ(ModeloKiv()->Clientes.PegaClienteLocal()->Apelido, Kiv().ApelidoCliente);
}

// A station port out of range keeps its default (the port the link then
// binds), is named in the log and stays in the file as the user wrote it.
TEST_F(ConfiguracoesKiv, PortaForaDaFaixaFicaNoPadraoENoArquivo)
{
    for (int porta : {70000, 0, -1}) {
        SCOPED_TRACE(porta);
        {
            Registry r(Vek->ArquivoConfiguracoes());
            r.writeInteger(ChaveKiv(), QStringLiteral("PortaUDP"), porta);
            r.writeInteger(ChaveKiv(), QStringLiteral("PortaShocket"), porta);
            r.sync();
        }
        QStringList rastro;
        static QStringList* destino = nullptr;
        destino = &rastro;
        const QtMessageHandler anterior = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& m) { destino->append(m); });
        CarregaConfiguracoesKiv();
        qInstallMessageHandler(anterior);
        EXPECT_EQ(ConfigRede().PortaUDP, TConfigRede{}.PortaUDP);
        EXPECT_EQ(Kiv().PortaShocket, TRKiv{}.PortaShocket);
        EXPECT_TRUE(rastro.join('\n').contains(QStringLiteral("PortaUDP"))) << rastro.join('\n').toStdString();
        EXPECT_TRUE(rastro.join('\n').contains(QStringLiteral("PortaShocket")));
        GravaConfiguracoesKiv();
        const Registry r(Vek->ArquivoConfiguracoes());
        EXPECT_EQ(r.readInteger(ChaveKiv(), QStringLiteral("PortaUDP")), porta);
        LiberaModeloKiv();
    }
    // A port the user then sets is written, and so is the default set back.
    ConfigRede().PortaUDP = 6001;
    GravaConfiguracoesKiv();
    EXPECT_EQ(Registry(Vek->ArquivoConfiguracoes()).readInteger(ChaveKiv(), QStringLiteral("PortaUDP")), 6001);
    ConfigRede().PortaUDP = TConfigRede{}.PortaUDP;
    GravaConfiguracoesKiv();
    EXPECT_EQ(Registry(Vek->ArquivoConfiguracoes()).readInteger(ChaveKiv(), QStringLiteral("PortaUDP")),
              TConfigRede{}.PortaUDP);
}

} // namespace
