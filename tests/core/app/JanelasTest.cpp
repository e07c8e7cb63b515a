#include "JanelaPrincipalTeste.h"

#include "core/app/RegistroPrincipal.h"
#include "core/app/ui/FrmVEK.h"
#include "core/db/BancoDados.h"
#include "core/db/Esquema.h"
#include "core/users/ListaUsuarios.h"
#include "core/users/Permissoes.h"
#include "platform/Registry.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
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

// With no area in the build, the window has its own commands only: those
// that lean on an area are disabled, the areas' own are not there.
TEST_F(JanelaPrincipal, SemAreasSoOsComandosDaJanela)
{
    ASSERT_EQ(inicia(), TInicializacao::Resultado::Concluida);
    for (const char* dependente : {"menuNovo", "menuLerProgramacoes"})
        EXPECT_FALSE(janela->Acao(QLatin1String(dependente))->isEnabled()) << dependente;
    for (const char* daArea : {"menuKiv", "menuChamadas", "menuTarifacao", "menuAgenda", "menuProgramacoes", "menuReprogTudo",
                               "menuRelChamadas", "menuVisualizaRel", "menuFech2"})
        EXPECT_EQ(janela->Acao(QLatin1String(daArea)), nullptr) << daArea;
    for (const char* presente : {"menuOpcoes", "menuSair", "menuAlteracoes", "Sobre1", "menuAjuda1",
                                 "menuCadastroUsuarios"})
        EXPECT_TRUE(janela->Acao(QLatin1String(presente))->isEnabled()) << presente;
    // Until the link is there, neither the toggle nor its settings.
    EXPECT_FALSE(janela->Acao(QStringLiteral("menuConectarse"))->isEnabled());
    EXPECT_FALSE(janela->sbtnConecta->isEnabled());
    EXPECT_FALSE(janela->sbtnTarifacao->isEnabled());
    EXPECT_TRUE(janela->sbtnOpcoes->isEnabled());
    // Initial visibility.
    EXPECT_FALSE(janela->menuAcessos->menuAction()->isVisible());
    EXPECT_FALSE(janela->AcaoBarra(janela->sbtnAciona1)->isVisible());
    EXPECT_FALSE(janela->AcaoBarra(janela->sbtnAciona5)->isVisible());
    EXPECT_TRUE(janela->AcaoBarra(janela->sbtnOpcoes)->isVisible());
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("VEK - NORLIT"));
    EXPECT_EQ(janela->lbPainelEstado->text(), QStringLiteral("Desconectado"));
    EXPECT_EQ(janela->Icone->toolTip(), QStringLiteral("VEK"));
    QStringList barra;
    for (QAction* a : janela->menuBar()->actions())
        barra << a->text();
    EXPECT_EQ(barra, QStringList({"&Arquivo", "&PABX", "Ac&essos/Zet7S", "&Usuários", "&Ferramentas", "&Configuração",
                                  "&Relatórios", "Aj&uda"}));
    EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();
}

// What an area registers goes in its place among the window's own commands,
// in submenus of its own, with its shortcut and enabled state; the access
// adjustments reach it; an item of a menu nobody declared still shows.
TEST_F(JanelaPrincipal, ComandosRegistradosPelasAreasNoSeuLugar)
{
    namespace M = MenuPrincipal;
    int chamadas = 0;
    QStringList relatorios;
    TRegistroPrincipal& r = RegistroPrincipal();
    TItemMenu chamadasItem;
    chamadasItem.Menu = M::Ferramentas;
    chamadasItem.Ordem = 10;
    chamadasItem.Nome = QStringLiteral("menuChamadas");
    chamadasItem.Texto = QStringLiteral("&Chamadas");
    chamadasItem.Atalho = QStringLiteral("Ctrl+Shift+H");
    chamadasItem.Acao = [&] { ++chamadas; };
    r.Item(chamadasItem);
    r.Item(M::Ferramentas, 90, QStringLiteral("menuPonto"), QStringLiteral("&Ponto"), [] {});
    r.Item(M::Usuarios, 30, QStringLiteral("menuDepartamentos"), QStringLiteral("&Departamentos"), [] {});
    const QString aciona = M::Sub(M::Acessos, QStringLiteral("Aciona"));
    r.Menu({aciona, 110, QStringLiteral("menuAciona")});
    r.Item(aciona, 20, QStringLiteral("menuFech2"), QStringLiteral("Fech. 2"), [] {});
    // Registered in reverse: the order is the registered one, not the calls'.
    const QString tarifacao = M::Sub(M::Relatorios, QStringLiteral("Tarifação"));
    r.Menu({tarifacao, 100, {}});
    r.Item(tarifacao, 20, QStringLiteral("menuRelTarifacaoRamal"), QStringLiteral("&Custo por Ramal"),
           [&] { relatorios << QStringLiteral("TarifacaoRamal"); });
    const QString agenda = M::Sub(M::Relatorios, QStringLiteral("Agenda"));
    r.Menu({agenda, 10, {}});
    TItemMenu desabilitado;
    desabilitado.Menu = agenda;
    desabilitado.Nome = QStringLiteral("menuRelAgenda");
    desabilitado.Texto = QStringLiteral("&Lista Geral");
    desabilitado.Habilitado = [] { return false; };
    desabilitado.Acao = [] {};
    r.Item(desabilitado);
    r.Item(QStringLiteral("&Extra|Sub"), 10, QStringLiteral("menuSolto"), QStringLiteral("Solto"), [] {});
    ASSERT_EQ(inicia(), TInicializacao::Resultado::Concluida);

    const auto textos = [](QMenu* m) {
        QStringList t;
        for (QAction* a : m->actions())
            t << a->text();
        return t;
    };
    EXPECT_EQ(textos(janela->menuUsuarios), QStringList({"&Login/Logout", "&Cadastro", "&Departamentos", "&Trocar Senha"}));
    QMenu* ferramentas = janela->menuBar()->actions().at(4)->menu();
    EXPECT_EQ(textos(ferramentas), QStringList({"&Chamadas", "&Ponto"}));
    EXPECT_EQ(textos(janela->menuRelatorios), QStringList({"Agenda", "Tarifação", "&Outros"}));
    EXPECT_EQ(janela->Acao(QStringLiteral("menuChamadas"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+H")));
    janela->Acao(QStringLiteral("menuChamadas"))->trigger();
    janela->Acao(QStringLiteral("menuRelTarifacaoRamal"))->trigger();
    EXPECT_EQ(chamadas, 1);
    EXPECT_EQ(relatorios, QStringList({"TarifacaoRamal"}));
    // A report submenu whose reports are all disabled does not open on nothing.
    EXPECT_FALSE(submenu(janela->menuRelatorios, "Agenda")->menuAction()->isEnabled());
    EXPECT_TRUE(submenu(janela->menuRelatorios, "Tarifação")->menuAction()->isEnabled());
    // The access kind's adjustment hides and shows what the areas added.
    EXPECT_FALSE(janela->Acao(QStringLiteral("menuFech2"))->isVisible());
    EXPECT_TRUE(janela->Acao(QStringLiteral("menuPonto"))->isVisible());
    QAction* extra = janela->menuBar()->actions().last();
    EXPECT_EQ(extra->text(), QStringLiteral("&Extra"));
    ASSERT_NE(submenu(extra->menu(), "Sub"), nullptr);
    EXPECT_EQ(textos(submenu(extra->menu(), "Sub")), QStringList({"Solto"}));
}

TEST_F(JanelaPrincipal, MenuDosRelatoriosPlugins)
{
    QList<std::pair<int, int>> executados;
    servicos->Tarifacao.Relatorios = [] {
        return std::vector<TItemRelatorio>{{7, QStringLiteral("Custos por hora"), QStringLiteral("gRÁFICOS")},
                                           {9, QStringLiteral("Extra"), QStringLiteral("Diversos")}};
    };
    servicos->Tarifacao.ExecutaRelatorio = [&](int n, int u) { executados.append({n, u}); };
    // Two report submenus with nothing usable yet.
    TRegistroPrincipal& r = RegistroPrincipal();
    int ordem = 0;
    for (const char* titulo : {"Agenda", "Gráficos"}) {
        TItemMenu i;
        i.Menu = MenuPrincipal::Sub(MenuPrincipal::Relatorios, QString::fromUtf8(titulo));
        r.Menu({i.Menu, ordem += 10, {}});
        i.Nome = QStringLiteral("menuRel%1").arg(ordem);
        i.Texto = QStringLiteral("Relatório");
        i.Habilitado = [] { return false; };
        i.Acao = [] {};
        r.Item(i);
    }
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

// The session ends while a start-up step waits (on a box, say): the
// start-up goes no further and the program ends without writing the
// settings, which a start-up half done holds only partly.
TEST_F(JanelaPrincipal, FimDaSessaoNoInicioParaSemGravar)
{
    const QString arquivo = dir.filePath(QStringLiteral("Vek.ini"));
    {
        Registry r(arquivo);
        const QString chave = TVek(arquivo, {QStringLiteral("vek")}).ChaveRegistro();
        r.writeInteger(chave, QStringLiteral("Ramal"), 123);
        r.writeString(chave, QStringLiteral("BaseDados"), QStringLiteral("relativa"));   // unreadable
        r.writeInteger(chave + QStringLiteral("\\Alteracoes"), QStringLiteral("Mostrar"), 0);
        r.sync();
    }
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray antes = f.readAll();
    f.close();
    noBanco = [this] { janela->EncerraSemPerguntas(); };
    EXPECT_EQ(inicia(), TInicializacao::Resultado::Encerrar);
    EXPECT_EQ(*saidas, 1);
    EXPECT_TRUE(janela->Icone->toolTip().isEmpty()) << "the start-up went on to the tray";
    janela.reset();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), antes);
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

// The status bar shows one text at a time, whole: a passing notice takes the
// lasting text's place until it ends (the text then comes back), a new
// lasting text ends a notice, and an alert holds its place against notices.
TEST_F(JanelaPrincipal, BarraDeStatusUmTextoDeCadaVezInteiro)
{
    ASSERT_EQ(inicia(), TInicializacao::Resultado::Concluida);
    // Room for the panels and one of the texts, not for both.
    janela->resize(820, 400);
    janela->show();
    QStatusBar* barra = janela->statusBar();
    const QString salvas = QStringLiteral("As chamadas que aguardavam foram salvas às 10:00:00.");
    const QString leitura = QStringLiteral("Leitura de bilhetes interrompida: não há espaço para guardá-los.");
    // Room for the notice's text: up to the first panel shown.
    const auto inteira = [&] {
        QCoreApplication::processEvents();
        int direita = barra->width();
        for (QWidget* w : barra->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w->isVisible() && w != janela->lbPainelHint && w->x() > 0)
                direita = std::min(direita, w->x());
        return barra->fontMetrics().horizontalAdvance(barra->currentMessage()) + 8 <= direita;
    };

    janela->MostraAviso(salvas);
    EXPECT_TRUE(janela->lbAviso->isVisible());
    barra->showMessage(leitura, 3000);
    EXPECT_FALSE(janela->lbAviso->isVisible());
    EXPECT_TRUE(inteira());
    // The notice ends: the lasting text is back, whole.
    EXPECT_TRUE(QTest::qWaitFor([&] { return janela->lbAviso->isVisible(); }, 5000));
    EXPECT_TRUE(barra->currentMessage().isEmpty());
    EXPECT_GE(janela->lbAviso->width(), janela->lbAviso->sizeHint().width());

    // A new lasting text while a notice shows: the text, the notice gone.
    barra->showMessage(leitura, 60000);
    janela->MostraAviso(QStringLiteral("Chamadas aguardando gravação: sem espaço no disco"), {}, true);
    EXPECT_TRUE(janela->lbAviso->isVisible());
    EXPECT_TRUE(barra->currentMessage().isEmpty());
    // An alert holds its place: a notice meanwhile joins its tip.
    barra->showMessage(leitura, 60000);
    EXPECT_TRUE(janela->lbAviso->isVisible());
    EXPECT_TRUE(barra->currentMessage().isEmpty());
    EXPECT_TRUE(janela->lbAviso->toolTip().endsWith(leitura)) << janela->lbAviso->toolTip().toStdString();
    // Once it has ended, notices show again, and a lasting text that ends
    // leaves a notice where it is.
    janela->MostraAviso(salvas);
    barra->showMessage(leitura, 60000);
    EXPECT_FALSE(janela->lbAviso->isVisible());
    janela->MostraAviso(QString());
    EXPECT_EQ(barra->currentMessage(), leitura);
    EXPECT_FALSE(janela->lbAviso->isVisible());
    barra->clearMessage();
    EXPECT_FALSE(janela->lbAviso->isVisible());
}

} // namespace

// Receiving the programming asks no right: a "Consulta" user gets past it (and
// then meets the missing link).
TEST_F(JanelaPrincipal, ReceberProgramacoesSemDireitoAlgum)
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
    msgs.clear();
    janela->Acao(QStringLiteral("menuLerProgramacoes"))->trigger();
    EXPECT_EQ(recebimentos, 0);
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("É necessário conectar-se ao Pabx antes de receber as programações !")});
    UsuarioAtual = antes;
}
