#include "AmbienteApp.h"

#include "core/app/ConfiguracoesKiv.h"
#include "core/app/MensagensRede.h"
#include "core/app/PedidoEncerramento.h"
#include "core/link/ConfigRede.h"
#include "core/app/ModeloKiv.h"
#include "core/app/ui/FrmVEK.h"
#include "core/db/BancoDados.h"
#include "core/db/Esquema.h"
#include "core/link/Buffer.h"
#include "core/users/ListaUsuarios.h"
#include "core/users/Permissoes.h"
#include "platform/Registry.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTest>
#include <QToolButton>

namespace {

QMenu* submenu(QMenu* menu, const char* titulo)
{
    for (QAction* a : menu->actions())
        if (a->menu() && a->menu()->title() == QString::fromUtf8(titulo))
            return a->menu();
    return nullptr;
}

// The main window started for real on a settings file and an SQLite database
// of the test's own.
class JanelaPrincipal : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        anterior = Vek;
        Vek = nullptr;
        Kiv() = TRKiv{};
    }
    void TearDown() override
    {
        janela.reset();
        FechaBanco();
        LiberaModeloKiv();
        Kiv() = TRKiv{};
        Vek = anterior;
    }
    TInicializacao::Resultado inicia(const QStringList& parametros = {QStringLiteral("vek")})
    {
        janela = std::make_unique<TfrmVEK>(dir.filePath(QStringLiteral("Vek.ini")), parametros);
        janela->MostrarSplash = false;
        janela->Sair = [s = saidas] { ++*s; };
        janela->IniciaBancoPersonalizado = [this] {
            const QString pasta = dir.filePath(QStringLiteral("DADOS"));
            QDir().mkpath(pasta);
            AbreBanco(pasta, ConfigBanco{});
            AtualizaTabelasBanco();
            return true;
        };
        return janela->Inicia();
    }
    QTemporaryDir dir;
    ScriptedMessages msgs;
    ServicosScope servicos;
    std::unique_ptr<TfrmVEK> janela;
    TVek* anterior = nullptr;
    std::shared_ptr<int> saidas = std::make_shared<int>(0);
};

TEST_F(JanelaPrincipal, ComandosDeSubsistemasAusentesDesabilitados)
{
    ASSERT_EQ(inicia(), TInicializacao::Resultado::Concluida);
    for (const char* ausente : {"menuChamadas", "menuTarifacao", "menuAgenda", "menuProgramacoes", "menuNovo",
                                "menuLerProgramacoes", "menuReprogTudo", "menuKiv", "menuRelChamadas", "menuVisualizaRel"})
        EXPECT_FALSE(janela->Acao(QLatin1String(ausente))->isEnabled()) << ausente;
    for (const char* presente : {"menuOpcoes", "menuSair", "menuAlteracoes", "Sobre1", "menuAjuda1",
                                 "menuCadastroUsuarios"})
        EXPECT_TRUE(janela->Acao(QLatin1String(presente))->isEnabled()) << presente;
    // Until the link is there, neither the toggle nor its settings.
    EXPECT_FALSE(janela->Acao(QStringLiteral("menuConectarse"))->isEnabled());
    EXPECT_FALSE(janela->sbtnConecta->isEnabled());
    EXPECT_FALSE(janela->sbtnTarifacao->isEnabled());
    EXPECT_TRUE(janela->sbtnOpcoes->isEnabled());
    // Initial visibility, then the access menus adjusted.
    EXPECT_FALSE(janela->menuAcessos->menuAction()->isVisible());
    EXPECT_FALSE(janela->AcaoBarra(janela->sbtnAciona1)->isVisible());
    EXPECT_FALSE(janela->AcaoBarra(janela->sbtnAciona5)->isVisible());
    EXPECT_TRUE(janela->AcaoBarra(janela->sbtnOpcoes)->isVisible());
    EXPECT_FALSE(janela->Acao(QStringLiteral("menuFech2"))->isVisible());
    EXPECT_TRUE(janela->Acao(QStringLiteral("menuPonto"))->isVisible());
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("VEK - NORLIT"));
    EXPECT_EQ(janela->lbPainelEstado->text(), QStringLiteral("Desconectado"));
    EXPECT_EQ(janela->Icone->toolTip(), QStringLiteral("VEK"));
    // A report submenu whose reports are all missing does not open on nothing.
    for (const char* titulo : {"Agenda", "Atendimentos", "Gráficos", "Tarifação"})
        EXPECT_FALSE(submenu(janela->menuRelatorios, titulo)->menuAction()->isEnabled()) << titulo;
    EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(JanelaPrincipal, ComandosDosServicosRegistradosHabilitadosEChamados)
{
    int chamadas = 0;
    QStringList relatorios;
    servicos->Terminal.MostraTelaChamadas = [&] { ++chamadas; };
    servicos->Tarifacao.MostraParametrosRelChamadas = [&](const QString& t) { relatorios << t; };
    ASSERT_EQ(inicia(), TInicializacao::Resultado::Concluida);
    janela->Acao(QStringLiteral("menuChamadas"))->trigger();
    janela->Acao(QStringLiteral("menuRelTarifacaoRamal"))->trigger();
    janela->Acao(QStringLiteral("menuGrafTrafego"))->trigger();
    EXPECT_EQ(chamadas, 1);
    EXPECT_EQ(relatorios, QStringList({"TarifacaoRamal", "Trafego"}));
}

TEST_F(JanelaPrincipal, MenuDosRelatoriosPlugins)
{
    QList<std::pair<int, int>> executados;
    servicos->Tarifacao.Relatorios = [] {
        return std::vector<TItemRelatorio>{{7, QStringLiteral("Custos por hora"), QStringLiteral("gRÁFICOS")},
                                           {9, QStringLiteral("Extra"), QStringLiteral("Diversos")}};
    };
    servicos->Tarifacao.ExecutaRelatorio = [&](int n, int u) { executados.append({n, u}); };
    ASSERT_EQ(inicia(), TInicializacao::Resultado::Concluida);
    QMenu* graficos = submenu(janela->menuRelatorios, "Gráficos");
    ASSERT_NE(graficos, nullptr);
    EXPECT_EQ(graficos->actions().last()->text(), QStringLiteral("Custos por hora"));
    // A plug-in's report makes its submenu usable; the others stay disabled.
    EXPECT_TRUE(graficos->menuAction()->isEnabled());
    EXPECT_TRUE(janela->menuRelOutros->menuAction()->isEnabled());
    EXPECT_FALSE(submenu(janela->menuRelatorios, "Agenda")->menuAction()->isEnabled());
    ASSERT_TRUE(janela->menuRelOutros->menuAction()->isVisible());
    ASSERT_EQ(janela->menuRelOutros->actions().size(), 1);
    janela->menuRelOutros->actions().first()->trigger();
    EXPECT_EQ(executados, (QList<std::pair<int, int>>{{9, -1}}));
}

TEST_F(JanelaPrincipal, Multi2TemSeuTituloEBandeja)
{
    ASSERT_EQ(inicia({QStringLiteral("vek"), QStringLiteral("MULTI2")}), TInicializacao::Resultado::Concluida);
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("VEK - NORLIT (Central 2)"));
    EXPECT_EQ(janela->Icone->toolTip(), QStringLiteral("VEK-Central 2"));
}

TEST_F(JanelaPrincipal, FecharPerguntaERespostaNaoMantemAberta)
{
    ASSERT_EQ(inicia(), TInicializacao::Resultado::Concluida);
    janela->show();
    msgs.answer(MsgButton::No);
    EXPECT_FALSE(janela->close());
    EXPECT_TRUE(janela->isVisible());
    EXPECT_EQ(msgs.texts(), QStringList({"Deseja realmente sair?"}));
    msgs.answer(MsgButton::Yes);
    Vek->Conectar = 1;
    EXPECT_TRUE(janela->close());
    // The settings were saved on the way out.
    TVek lido(dir.filePath(QStringLiteral("Vek.ini")), {QStringLiteral("vek")});
    ASSERT_TRUE(lido.CarregaConfiguracoes());
    EXPECT_EQ(lido.Conectar, 1);
}

TEST_F(JanelaPrincipal, EstadoDaConexaoNaJanela)
{
    ASSERT_EQ(inicia(), TInicializacao::Resultado::Concluida);
    janela->AtualizaBotoesConexao(false, false);
    EXPECT_EQ(janela->Acao(QStringLiteral("menuConectarse"))->text(), QStringLiteral("&Desconectar"));
    EXPECT_TRUE(janela->sbtnConecta->isChecked());
    EXPECT_TRUE(msgs.texts().isEmpty());
    janela->AtualizaBotoesConexao(true, true);
    EXPECT_EQ(janela->Acao(QStringLiteral("menuConectarAcessos"))->text(), QStringLiteral("&Conectar"));
    EXPECT_FALSE(janela->sbtnConecta->isChecked());
    EXPECT_EQ(msgs.texts(), QStringList({"VEK desconectado do PABX"}));
}

TEST_F(JanelaPrincipal, PedidoDeEncerramentoConfiavelSalvaSemPerguntar)
{
    ASSERT_EQ(inicia(), TInicializacao::Resultado::Concluida);
    janela->show();
    const TLigacaoEstacoes anterior = LigacaoEstacoes();
    LigacaoEstacoes().EncerraPrograma = [this] { janela->EncerraSemPerguntas(); };
    LigacaoEstacoes().OrigemRecebimento = [] { return QStringLiteral("10.0.0.8"); };
    // A station of this one's own network.
    ConfigRede().IPComputador = QStringLiteral("10.0.0.1");
    Kiv().EstacoesConfiaveis = {QStringLiteral("10.0.0.8")};
    Kiv().ChaveEncerramento = QStringLiteral("chave das estações");
    Vek->AutoSalvar = 1;
    TBuffer b(true, 0xA0);
    b.AdicionaByte(4);
    b.AdicionaWord(0);
    const QByteArray prova = PedidoEncerramento::Monta(Kiv().ChaveEncerramento, QStringLiteral("10.0.0.8"),
                                                       QDateTime::currentMSecsSinceEpoch() + 1000);
    b.AdicionaBloco(prova.constData(), quint16(prova.size()));
    b.Finaliza();
    TrataMensagemRede(b);
    LigacaoEstacoes() = anterior;
    EXPECT_TRUE(msgs.texts().isEmpty());
    TVek lido(dir.filePath(QStringLiteral("Vek.ini")), {QStringLiteral("vek")});
    ASSERT_TRUE(lido.CarregaConfiguracoes());
    EXPECT_EQ(lido.AutoSalvar, 1);
    EXPECT_EQ(*saidas, 1);
    // Closing afterwards asks nothing either.
    EXPECT_TRUE(janela->close());
    EXPECT_TRUE(msgs.texts().isEmpty());
}

} // namespace

// A "Consulta" user may not receive the programming; a supervisor may. The
// status bar says who is logged on.
TEST_F(JanelaPrincipal, ReceberProgramacoesPedeODireitoDeProgramacaoEUsuarioNaBarra)
{
    int recebimentos = 0;
    servicos->Programacao.AbreRecebimentoProgramacoes = [&] { ++recebimentos; };
    ASSERT_EQ(inicia(), TInicializacao::Resultado::Concluida);
    TUsuario consulta;
    consulta.Login = QStringLiteral("leitor");
    consulta.Categoria = 4;
    DefinePermissoes(&consulta);
    TUsuario* antes = UsuarioAtual;
    UsuarioAtual = &consulta;
    janela->AtualizaUsuarioLogado();
    EXPECT_EQ(janela->lbUsuario->text(), QStringLiteral("Usuário: leitor (Consulta)"));
    msgs.clear();
    janela->Acao(QStringLiteral("menuLerProgramacoes"))->trigger();
    EXPECT_EQ(recebimentos, 0);
    ASSERT_EQ(msgs.shown().size(), 1u);
    EXPECT_TRUE(msgs.last() == MsgAcaoNegada || msgs.last() == MsgSemAdministrador) << msgs.last().toStdString();

    // A supervisor gets past the right (and then meets the missing link).
    TUsuario supervisor;
    supervisor.Login = QStringLiteral("chefe");
    supervisor.Categoria = 2;
    DefinePermissoes(&supervisor);
    UsuarioAtual = &supervisor;
    msgs.clear();
    janela->Acao(QStringLiteral("menuLerProgramacoes"))->trigger();
    EXPECT_EQ(msgs.last(), QStringLiteral("É necessário conectar-se ao Pabx antes de receber as programações !"));
    UsuarioAtual = antes;
    janela->AtualizaUsuarioLogado();
}
