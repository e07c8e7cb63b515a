#include "AmbienteMensagens.h"
#include "RastroLog.h"

#include "core/app/ConfiguracaoComunicacao.h"
#include "core/link/ConfigRede.h"
#include "messaging/Cliente.h"
#include "messaging/ConfiguracoesKiv.h"
#include "messaging/ModeloKiv.h"
#include "messaging/RegistroServicos.h"
#include "messaging/ui/FrmConfiguracoes.h"
#include "platform/Registry.h"

#include <QCheckBox>
#include <QMap>
#include <QSettings>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <functional>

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

// "&OK" stores what the controls show: times outside the spin boxes' ranges
// (5 s shows 30, 1.2 s shows 9) are stored as shown, the rest as it was.
TEST_F(ConfiguracoesKiv, OKSemMudarGuardaOQueOsCamposMostram)
{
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
    EXPECT_EQ(Kiv().TempoAtualizacao, 30000);
    EXPECT_EQ(ConfigRede().TimeOutUDP, 900);
    EXPECT_EQ(ConfigRede().PortaUDP, portaAntes);
    EXPECT_EQ(Kiv().ApelidoCliente, antes.ApelidoCliente);
    EXPECT_EQ(Kiv().Fonte, antes.Fonte);
}

// The nickname takes any length, typed or kept (the computer's name, say),
// and is stored whole; the station record, and so every frame, carries its
// first 32 characters.
TEST_F(ConfiguracoesKiv, ApelidoDeQualquerTamanhoGuardadoInteiroEnviadoCom32)
{
    CarregaConfiguracoesKiv();
    const QString longo = QStringLiteral("estacao-da-portaria-principal-do-bloco-b");
    for (const bool digitado : {false, true}) {
        SCOPED_TRACE(digitado);
        Kiv().ApelidoCliente = digitado ? QStringLiteral("Portaria") : longo;
        TfrmConfiguracoes janela;
        janela.show();
        if (digitado) {
            janela.eApelido->clear();
            QTest::keyClicks(janela.eApelido, longo);
        }
        EXPECT_EQ(janela.eApelido->text(), longo);
        janela.btnOK->click();
        EXPECT_EQ(Kiv().ApelidoCliente, longo);
        reinicia();
        EXPECT_EQ(Kiv().ApelidoCliente, longo);
        ASSERT_NE(ModeloKiv(), nullptr);
        TCliente lido;
        lido.CarregaRegistro(ModeloKiv()->Clientes.Item(0)->MontaRegistro());
        EXPECT_EQ(lido.Apelido, longo.left(32));
    }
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
        const QStringList rastro = RastroDe([] { CarregaConfiguracoesKiv(); });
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

// A refresh time under a second (the stations would be asked without
// pause) keeps the default meanwhile, is named in the log and stays in the
// file as the user wrote it; one of a second or more is taken.
TEST_F(ConfiguracoesKiv, TempoDeAtualizacaoAbaixoDeUmSegundoFicaNoPadraoENoArquivo)
{
    const struct {
        int gravado;
        int emVigor;
        bool noRastro;
    } casos[] = {{500, 5000, true}, {999, 5000, true}, {0, 5000, true}, {-3000, 5000, true}, {1000, 1000, false},
                 {60000, 60000, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.gravado);
        {
            Registry r(Vek->ArquivoConfiguracoes());
            r.writeInteger(ChaveKiv(), QStringLiteral("TempoAtualizacao"), c.gravado);
            r.sync();
        }
        const QStringList rastro = RastroDe([] { CarregaConfiguracoesKiv(); });
        EXPECT_EQ(Kiv().TempoAtualizacao, c.emVigor);
        EXPECT_EQ(rastro.join('\n').contains(QStringLiteral("TempoAtualizacao")), c.noRastro) << rastro.join('\n').toStdString();
        // The exit writes the settings: the stored time is left as it was.
        SalvaConfiguracoesKiv();
        EXPECT_EQ(Registry(Vek->ArquivoConfiguracoes()).readInteger(ChaveKiv(), QStringLiteral("TempoAtualizacao")),
                  c.gravado);
    }
    // A time the user then sets is written.
    CarregaConfiguracoesKiv();
    Kiv().TempoAtualizacao = 45000;
    SalvaConfiguracoesKiv();
    EXPECT_EQ(Registry(Vek->ArquivoConfiguracoes()).readInteger(ChaveKiv(), QStringLiteral("TempoAtualizacao")), 45000);
}

// Every value of the settings file as stored, by its path in the file.
QMap<QString, QVariant> conteudoIni(const QString& arquivo)
{
    QSettings ini(arquivo, QSettings::IniFormat);
    QMap<QString, QVariant> valores;
    for (const QString& chave : ini.allKeys())
        valores.insert(chave, ini.value(chave));
    return valores;
}

// A start and an exit of the program as far as the settings go.
void iniciaETermina()
{
    Vek->CarregaConfiguracoes();
    CarregaConfiguracoesKiv();
    SalvaConfiguracoesKiv();
    Vek->SalvaConfiguracoes();
}

// One value of another type in a group (written by hand or by another
// program) keeps its default, and the group's other values are read all the
// same: a start and an exit leave the whole file as it was, that value
// included.
TEST_F(ConfiguracoesKiv, UmValorIlegivelEmCadaGrupoNaoLevaOsOutrosNaSaida)
{
    // Values other than the defaults in every group.
    Vek->Codigo = 42;
    Vek->Ramal = 210;
    Vek->ConfChamadas.ExibirSaintes = false;
    Vek->ConfChamadas.ApagarApos = 30;
    Vek->ConfEventos.ExibirPontos = false;
    Vek->ConfEventos.ExibirRondas = false;
    Vek->ConfUsuarios.Tipo = 2;
    Vek->ConfUsuarios.Admin = true;
    Vek->ConfVoz.SalvarSaintes = true;
    Vek->ConfVoz.Duracao = 45;
    Vek->ConfVideo.Ativo = true;
    Vek->ConfVideo.Dispositivo = 3;
    Vek->Modem.Ativado = true;
    Vek->Modem.Numero = QStringLiteral("5551234");
    Vek->MostrarAlteracoes = false;
    Vek->ConfWebServer.Porta = 8081;
    Vek->ConfWebServer.Caminho = QStringLiteral("Paginas");
    Vek->IoT.Ativo = true;
    Vek->IoT.IntervaloTempo = 60000;
    ASSERT_TRUE(Vek->SalvaConfiguracoes());
    CarregaConfiguracoesKiv();
    Kiv().ApelidoCliente = QStringLiteral("Portaria");
    Kiv().PortaShocket = 61;
    ConfigRede().PortaUDP = 6001;
    ConfigRede().IPComputador = QStringLiteral("10.9.8.7");
    SalvaConfiguracoesKiv();
    iniciaETermina();
    const QString arquivo = Vek->ArquivoConfiguracoes();
    const QMap<QString, QVariant> configurado = conteudoIni(arquivo);
    ASSERT_EQ(configurado.value(QStringLiteral("SOFTWARE/Norlit/Vek/KIV/PortaUDP")).toString(), QStringLiteral("dword:6001"));

    struct Caso {
        const char* valor;      // path in the file
        const char* ilegivel;   // what the file holds there
    };
    const Caso casos[] = {
        {"SOFTWARE/Norlit/Vek/Codigo", "dword:xyz"},
        {"SOFTWARE/Norlit/Vek/Chamadas/ApagarApos", "muitos"},
        {"SOFTWARE/Norlit/Vek/Eventos/ExibirPontos", "nao"},
        {"SOFTWARE/Norlit/Vek/Usuarios/Tipo", "admin"},
        {"SOFTWARE/Norlit/Vek/Voz/Duracao", "longa"},
        {"SOFTWARE/Norlit/Vek/Video/Dispositivo", "camera"},
        {"SOFTWARE/Norlit/Vek/Modem/Numero", "dword:5"},
        {"SOFTWARE/Norlit/Vek/Alteracoes/Mostrar", "nunca"},
        {"SOFTWARE/Norlit/Vek/WebServer/Caminho", "dword:1"},
        {"SOFTWARE/Norlit/Vek/IoT/IntervaloTempo", "rapido"},
        {"SOFTWARE/Norlit/Vek/KIV/IPDinamicoLocal", "false"},
        {"SOFTWARE/Norlit/Vek/KIV/MostrarPopup", "sim"},
        {"SOFTWARE/Norlit/Vek/KIV/ApelidoCliente", "dword:7"},
        {"SOFTWARE/Norlit/Vek/KIV/CorFonte", "azul"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.valor);
        QFile::remove(arquivo);
        {
            QSettings ini(arquivo, QSettings::IniFormat);
            for (auto i = configurado.begin(); i != configurado.end(); ++i)
                ini.setValue(i.key(), i.value());
            ini.setValue(QLatin1String(caso.valor), QLatin1String(caso.ilegivel));
        }
        CriaVek();
        const QStringList rastro = RastroDe([] {
            Vek->CarregaConfiguracoes();
            CarregaConfiguracoesKiv();
        });
        const QString nome = QString::fromLatin1(caso.valor).section(QLatin1Char('/'), -1);
        EXPECT_TRUE(rastro.join('\n').contains(nome)) << rastro.join('\n').toStdString();
        // The station messages work and listen where the user said.
        ASSERT_NE(ModeloKiv(), nullptr);
        EXPECT_EQ(ConfigRede().PortaUDP, 6001);
        EXPECT_EQ(ConfigRede().IPComputador, QStringLiteral("10.9.8.7"));
        EXPECT_EQ(Vek->Ramal, 210);
        SalvaConfiguracoesKiv();
        Vek->SalvaConfiguracoes();

        QMap<QString, QVariant> esperado = configurado;
        esperado.insert(QLatin1String(caso.valor), QLatin1String(caso.ilegivel));
        const QMap<QString, QVariant> saida = conteudoIni(arquivo);
        for (auto i = esperado.begin(); i != esperado.end(); ++i)
            EXPECT_EQ(saida.value(i.key()).toString(), i.value().toString()) << i.key().toStdString();
        EXPECT_EQ(saida.size(), esperado.size());
    }
}

} // namespace
