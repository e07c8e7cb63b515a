// The main window's menus and the options window's tabs of the assembled
// program: every area adds its own, and together they stay as a person knows
// them (order, captions, submenus, names).
#include "Jornada.h"

#include "core/app/ui/FrmOpcoes.h"
#include "core/app/ui/FrmVEK.h"
#include "reports/ui/FrmVisualizador.h"

#include <QAction>
#include <QKeySequence>
#include <QMap>
#include <QMultiMap>
#include <QShortcut>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>

namespace {

using Menus = Jornada;

// One line per entry, indented by its depth: caption and object name.
void lista(const QList<QAction*>& acoes, int nivel, QStringList& linhas)
{
    // Walks the actions depth first, so each submenu's entries follow its own line and the output
    // keeps the order the menus show.
    for (QAction* a : acoes) {
        // Two spaces per level: an entry two menus deep (nivel 2) gets four spaces, as in "
        // Fech. 1 [menuFech1]".
        const QString recuo(nivel * 2, QLatin1Char(' '));
        // Separators have no caption or name, so each becomes a bare "-" at its depth and nothing
        // below it is visited.
        if (a->isSeparator()) {
            linhas << recuo + QStringLiteral("-");
            continue;
        }
        // For an entry that opens a submenu, the name shown is the QMenu's object name, not its
        // action's. An empty name prints no brackets, as in "  &Agenda" under the reports menu.
        const QString nome = a->menu() ? a->menu()->objectName() : a->objectName();
        linhas << recuo + a->text() + (nome.isEmpty() ? QString() : QStringLiteral(" [") + nome + QLatin1Char(']'));
        // Each submenu adds one level, and its entries are listed before the parent's next
        // sibling.
        if (a->menu())
            lista(a->menu()->actions(), nivel + 1, linhas);
    }
}

// The whole menu bar is compared with one flat list, ampersands included. A change of order,
// caption, key letter, object name or nesting makes the first EXPECT_EQ fail and print both lists.
TEST_F(Menus, MenusEAbasDeTodasAsAreasNaOrdemDeSempre)
{
    ASSERT_NO_FATAL_FAILURE(Inicia());
    QStringList linhas;
    // Starts at the bar's top-level actions with depth 0, so the menu titles carry no indentation.
    lista(Principal().menuBar()->actions(), 0, linhas);
    const QStringList esperadas = {
        "&Arquivo",
        "  &Novo [menuNovo]",
        "  &Abrir [menuAbrir]",
        "  &Salvar [menuSalvar]",
        "  Salvar &como [menuSalvarComo]",
        "  -",
        "  Sai&r [menuSair]",
        "&PABX",
        "  &Informações [menuInformacoes]",
        "  &Desconectar [menuConectarse]",   // connected
        "  Progra&mações [menuProgramacoes]",
        "  Receber &Programações [menuLerProgramacoes]",
        "  &Reprogramar PABX [menuReprogramar]",
        "    Todas as Programações [menuReprogTudo]",
        "    Somente Progs. Alteradas [menuReprogAlteracoes]",
        "    Selecionar Progs. a Enviar [menuReprogSelecionados]",
        "  &Terminal Vek [sbtnTerminal2Menu]",
        "  &Difusão Controle/Prog [DifusoControleProg1]",
        "  Atualização de Firmware [menuFirmWare]",
        "  Melodias Personalizadas [menuMusicadaCentral]",
        "Ac&essos/Zet7S [menuAcessos]",
        "  Progra&mações [menuProgsAcessos]",
        "  Receber &Programações [menuLerProgsAcessos]",
        "  &Reprogramar [menuReprogramarAcessos]",
        "  &Desconectar [menuConectarAcessos]",
        "  Agenda [menuAgendaAcessos]",
        "  &Eventos [menuEventosAcessos]",
        "  &Ponto [menuPontoAcessos]",
        "  Co&ntrole de Acessos [menuControleAcessos]",
        "  &Acionamentos Auto. [menuAcionamentos]",
        "  Monitoramento de Vídeo [menuMonitoramentoAcessos]",
        "  Aciona [menuAciona]",
        "    Fech. 1 [menuFech1]",
        "    Fech. 2 [menuFech2]",
        "    Fech. 3 [menuFech3]",
        "    Fech. 4 [menuFech4]",
        "    Rele [menuRele]",
        "  Atualizar Firmware [menuAtualizarFirmwareZet7]",
        "&Usuários [menuUsuarios]",
        "  &Login/Logout [menuLoginLogout]",
        "  &Cadastro [menuCadastroUsuarios]",
        "  &Departamentos [menuDepartamentos]",
        "  &Trocar Senha [menuTrocarsenha]",
        "&Ferramentas [menuFerramentas]",
        "  &Chamadas [menuChamadas]",
        "  &Ligações [menuLigacoes]",
        "  &Kiv(Mensagens) [menuKiv]",
        "  &Recados/Lembretes [menuRecados]",
        "  &Tarifação [menuTarifacao]",
        "  C&ontrole de Chamadas [menuCtrlChamadas]",
        "  &Agenda [menuAgenda]",
        "  &Eventos [menuEventos]",
        "  &Ponto [menuPonto]",
        "  Co&ntrole de Acessos [menuCtrlAcessos]",
        "  Acionamentos Auto. [menuAcionaAuto]",
        "  CFTV [menuCFTV]",
        "    Cadastrar Equipamentos [CadastraDispositivos1]",
        "    Configurar Câmeras [ConfiguraCameras1]",
        "    Monitorar Câmeras [MonitorarCameras1]",
        "&Configuração [menuConfiguracao]",
        "  Co&municação [menuComunicacao]",
        "  &Instalação [menuInstalacao]",
        "  &Opções [menuOpcoes]",
        "  &Linguagem [menuLinguagem]",
        "    &Português(BR) [mnPortugues]",
        "    &Espanhol [mnEspanhol]",
        "    &Inglês(EUA) [mnIngles]",
        "&Relatórios [menuRelatorios]",
        "  &Agenda",
        "    &Lista Geral [menuRelAgenda]",
        "    &Telefones Principais [menuRelFones]",
        "    Lista de &Emails [menuRelEmail]",
        "  Atend&imentos",
        "    &Sem descrição [menuRelAtendimentos]",
        "    &Com descrição [menuRelAtendimentosDesc]",
        "  &Chamadas [menuRelChamadas]",
        "  &Usuários [menuRelUsuarios]",
        "  &Eventos/Acessos [menuRelEventos]",
        "  Acessos por TAG [menuRelTags]",
        "  Numeração Lógica [menuRelNumeracao]",
        "  &Pontos [menuRelPontos]",
        "  &Gráficos",
        "    &Chamadas [menuGrafTipoChamadas]",
        "    Chamadas por &Ramal [menuGrafChamadaRamal]",
        "    &Usuários [menuGrafUsuario]",
        "    &Eventos [menuGrafEventos]",
        "    &Tráfego [menuGrafTrafego]",
        "    C&usto por Ramal [menuGrafCustoRamal]",
        "    Custo  por &Departamento [menuGrafCustoDepto]",
        "    Atend&imentos [menuGrafAtendimentos]",
        "    Duraçã&o Chamadas por Ramal [menuGrafDuracaoPorRamal]",
        "  &Tarifação",
        "    Tarifação &Geral [menuRelTarifacao]",
        "    &Custo por Ramal [menuRelTarifacaoRamal]",
        "    Custo/Ramal &Resumo [menuRelTarifacaoResumo]",
        "  &Outros [menuRelOutros]",
        "  &Visualizador [menuVisualizaRel]",
        "Aj&uda [menuAjuda]",
        "  Histórico de Versões [menuAlteracoes]",
        "  &Sobre [Sobre1]",
        "  &Ajuda [menuAjuda1]",
    };
    // A single comparison of the two string lists. One moved entry shifts every later line, so the
    // printed lists show where the order first differs.
    EXPECT_EQ(linhas, esperadas);
    // With every area in the build, each of its commands is usable.
    for (const char* nome : {"menuInformacoes", "menuReprogTudo", "menuChamadas", "menuTarifacao", "menuAgenda",
                             "menuEventos", "menuPonto", "MonitorarCameras1", "menuRelChamadas", "menuVisualizaRel",
                             "menuFirmWare", "menuDepartamentos"})
        EXPECT_TRUE(Principal().Acao(QLatin1String(nome))->isEnabled()) << nome;

    // The test stops here if the options window did not come up, before pgcOpcoes is dereferenced.
    TfrmOpcoes* opcoes = MostraOpcoes();
    ASSERT_NE(opcoes, nullptr);
    QStringList abas;
    // Hidden tabs still count in count() and still have tabText, so index order records tab order,
    // captions and which tabs are hidden together.
    for (int i = 0; i < opcoes->pgcOpcoes->count(); ++i)
        abas << opcoes->pgcOpcoes->tabText(i) + (opcoes->pgcOpcoes->isTabVisible(i) ? QString() : QStringLiteral(" (oculta)"));
    EXPECT_EQ(abas, QStringList({"Gerais", "KIV (oculta)", "Dados", "Chamadas", "Voz", "Vídeo", "Atualização (oculta)",
                                 "WebServer (oculta)"}));
    opcoes->close();
}


// Every shortcut the menus name, on its item, and no two commands of the main
// window share a key; the key opens what the item opens.
TEST_F(Menus, AtalhosDosMenusSemConflito)
{
    ASSERT_NO_FATAL_FAILURE(Inicia());
    const QMap<QString, QString> esperados = {
        {"menuVisualizaRel", "Ctrl+W"},
    };
    // atalhos holds one key per object name. QMap::insert replaces, so an action with two
    // shortcuts keeps only the last one, and any shortcut not listed in esperados makes the maps
    // differ.
    QMap<QString, QString> atalhos;
    // A multimap keeps every holder of a key, so a count above one means a clash. Each holder is
    // listed by object name, or by caption when it has none.
    QMultiMap<QString, QString> porTecla;
    // findChildren searches recursively, so the check covers actions owned by menus below the main
    // window, but only objects that descend from it.
    for (QAction* a : Principal().findChildren<QAction*>()) {
        for (const QKeySequence& tecla : a->shortcuts()) {
            // PortableText gives a fixed spelling such as "Ctrl+W" on every platform, so it
            // matches the strings in esperados.
            const QString texto = tecla.toString(QKeySequence::PortableText);
            atalhos.insert(a->objectName(), texto);
            porTecla.insert(texto, a->objectName().isEmpty() ? a->text() : a->objectName());
        }
    }
    // QShortcut keys join the clash check but not atalhos. Window-level keys may exist without
    // appearing in esperados, yet they cannot reuse a key that a menu holds.
    for (QShortcut* s : Principal().findChildren<QShortcut*>())
        porTecla.insert(s->key().toString(QKeySequence::PortableText), s->objectName());
    EXPECT_EQ(atalhos, esperados);
    // Each distinct key must have exactly one holder. A failure names the key and every command
    // that holds it.
    for (const QString& tecla : porTecla.uniqueKeys())
        EXPECT_EQ(porTecla.count(tecla), 1) << tecla.toStdString() << ": " << QStringList(porTecla.values(tecla)).join(", ").toStdString();

    // A shortcut with the default window context only fires while its window is active, so the key
    // press must wait for activation.
    Principal().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Principal()));
    // Ctrl+W pressed on the main window must bring up the report viewer that menuVisualizaRel
    // opens. The second lambda rejects that window again.
    NaJanela<TfrmVisualizador>([&] { QTest::keyClick(&Principal(), Qt::Key_W, Qt::ControlModifier); },
                               [](TfrmVisualizador& j) { j.reject(); });
}

// The key of a caption ("Atend&imentos": I), case-folded; empty when none.
QString teclaDoTexto(const QString& texto)
{
    // The loop stops one character short of the end, so a trailing "&" with nothing after it
    // yields an empty result.
    for (qsizetype i = 0; i + 1 < texto.size(); ++i) {
        if (texto.at(i) != QLatin1Char('&'))
            continue;
        // A single "&" marks the next character as the key. Case folding makes "C&usto por Ramal"
        // and "&Usuários" both give "u".
        if (texto.at(i + 1) != QLatin1Char('&'))
            return texto.at(i + 1).toCaseFolded();
        // Skipping the second "&" keeps "&&X" from being read as key X. For "A&&B", i goes 1, 2, 3
        // and the loop ends with no key.
        ++i;   // "&&" is an ampersand shown
    }
    // Captions without a key letter, like "Acessos por TAG", return empty and are left out of the
    // clash check.
    return {};
}

// The reports menu and each of its submenus: every submenu opens from the
// keyboard, and no two entries of one menu answer the same key but the two
// chart captions that share U.
TEST_F(Menus, RelatoriosComUmaTeclaPorEntrada)
{
    ASSERT_NO_FATAL_FAILURE(Inicia());
    // The test stops here if the reports menu is missing, so confere never receives a null menu.
    QMenu* relatorios = Principal().menuRelatorios;
    ASSERT_NE(relatorios, nullptr);
    QStringList submenus;
    // The lambda calls itself for each submenu, which needs a std::function it can capture by
    // reference; a plain auto lambda cannot name itself.
    const std::function<void(QMenu*)> confere = [&](QMenu* menu) {
        // Each call has its own porTecla, so keys are compared only among entries of one menu,
        // never between a menu and its submenus.
        QMultiMap<QString, QString> porTecla;
        for (QAction* a : menu->actions()) {
            // Hidden entries are skipped here. Their keys, and any submenu behind them, are
            // neither checked nor listed.
            if (a->isSeparator() || !a->isVisible())
                continue;
            const QString tecla = teclaDoTexto(a->text());
            if (!tecla.isEmpty())
                porTecla.insert(tecla, a->text());
            if (a->menu()) {
                // Submenu captions collect depth first, in the order the menus show them.
                submenus << a->text();
                confere(a->menu());
            }
        }
        for (const QString& tecla : porTecla.uniqueKeys()) {
            QStringList entradas = porTecla.values(tecla);
            // Sorting makes the exception below match the two chart captions in whatever order the
            // menu holds them.
            entradas.sort();
            // Two captions of the charts kept as they stand share U: the key
            // moves between them.
            if (menu->title() == QStringLiteral("&Gráficos") && entradas == QStringList{"&Usuários", "C&usto por Ramal"})
                continue;
            EXPECT_EQ(entradas.size(), 1) << menu->title().toStdString() << ", " << tecla.toStdString() << ": "
                                          << entradas.join(", ").toStdString();
        }
    };
    confere(relatorios);
    // The four submenus were all reached. A hidden one, or one not opened from a visible action,
    // would be missing from the list.
    EXPECT_EQ(submenus, QStringList({"&Agenda", "Atend&imentos", "&Gráficos", "&Tarifação"}));
}

} // namespace
