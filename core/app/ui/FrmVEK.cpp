/*
 * Builds and runs the program's main window: tool bar, status bar with hint, state and link lamps,
 * tray icon, and menus merged from the areas' registry with its own commands. Inicia runs the
 * start-up sequence that MontaInicializacao assembles over this window, and waits for the database
 * when it is not open yet. LigaComunicacao attaches the link form, after which the connect
 * commands, lamps and state text follow it. Status tips from every window are routed to one hint
 * panel, and passing notices share the bar with a lasting notice. Closing, the no-questions
 * shutdown and the restart share fechando_ and semPerguntas_ so each happens once and in order.
 */
#include "FrmVEK.h"

#include "core/app/Ajuda.h"
#include "core/app/Atualizacoes.h"
#include "core/app/ConfiguracaoComunicacao.h"
#include "core/app/Fechamento.h"
#include "core/app/Instalacao.h"
#include "core/app/MenuRelatorios.h"
#include "core/app/RegistroPrincipal.h"
#include "core/app/ScreenPop.h"
#include "core/app/Servicos.h"
#include "core/app/ui/FrmAlteracoes.h"
#include "core/app/ui/FrmConfCom.h"
#include "core/app/ui/FrmInstalaVek.h"
#include "core/app/ui/FrmOpcoes.h"
#include "core/app/ui/Lampada.h"
#include "core/db/ReconexaoBanco.h"
#include "core/db/BancoDados.h"
#include "core/db/ui/FrmPasta.h"
#include "core/link/ComandosLink.h"
#include "core/link/ConfigRede.h"
#include "core/link/EnderecosLocais.h"
#include "core/link/FormComunicacao.h"
#include "core/state/Vek.h"
#include "core/state/ui/Janelas.h"
#include "core/ui/FrmSobre.h"
#include "core/ui/FrmSplash.h"
#include "core/ui/FrmVerificacao.h"
#include "core/users/ListaUsuarios.h"
#include "core/users/Permissoes.h"
#include "core/users/TabelaUsuarios.h"
#include "core/users/ui/FrmLogon.h"
#include "core/users/ui/FrmSenha.h"
#include "core/users/ui/FrmUsuarios.h"
#include "core/users/ui/ProgressoUsuarios.h"
#include "core/util/Util.h"
#include "core/util/ui/DialogosArquivo.h"
#include "core/util/ui/UtilUi.h"
#include "platform/AvisosUnicos.h"
#include "platform/ErrorGuard.h"
#include "platform/Messages.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QFileInfo>
#include <QKeySequence>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWindowStateChangeEvent>

#include <algorithm>
#include <limits>

// Set by the constructor and cleared by the destructor only while it still points at this window.
// Every free function at the end goes through it and does nothing when it is null.
QPointer<TfrmVEK> frmVEK;
// The last hint shown in the panel, kept for other windows.
QString UltimoHint;

namespace {

// The status bar's panel of the hints.
constexpr int LarguraPainelHint = 400;

// The file dialogs' filter, shared by Open and Save as.
const QString FiltroArquivos = QStringLiteral("Arquivos de Pabx(*.pax);;Arquivos de Acessos(*.aso)");

// The connect button's two glyphs: 0 disconnected, 1 connected.
QIcon glifoConexao(bool conectado)
{
    QPixmap p(24, 24);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    const QColor cor = conectado ? QColor(0, 150, 0) : QColor(170, 0, 0);
    g.setPen(QPen(cor, 2.5));
    // Connected is a single line through a filled block; disconnected is two separate stubs with
    // hollow halves.
    if (conectado) {
        g.drawLine(3, 12, 21, 12);
        g.setBrush(cor);
        g.drawRect(8, 7, 8, 10);
    } else {
        g.drawLine(2, 12, 8, 12);
        g.drawLine(16, 12, 22, 12);
        g.setBrush(Qt::NoBrush);
        g.drawRect(5, 7, 5, 10);
        g.drawRect(14, 7, 5, 10);
    }
    return QIcon(p);
}

// The program's icon when no icon file is given.
QIcon iconePadrao(int numero)
{
    QPixmap p(32, 32);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setBrush(QColor(0, 70, 140));
    g.setPen(Qt::NoPen);
    g.drawRoundedRect(1, 1, 30, 30, 6, 6);
    g.setPen(Qt::white);
    QFont f = g.font();
    f.setBold(true);
    // Instance numbers above 1 are drawn as, for example, V2 in a smaller font, so instances can
    // be told apart; instance 1 shows a plain V.
    f.setPixelSize(numero > 1 ? 15 : 22);
    g.setFont(f);
    g.drawText(p.rect(), Qt::AlignCenter, numero > 1 ? QStringLiteral("V%1").arg(numero) : QStringLiteral("V"));
    return QIcon(p);
}

// A round tool-bar glyph with a sign on it.
QIcon glifo(const QString& sinal, const QColor& cor)
{
    QPixmap p(28, 28);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(cor.darker(130), 1.5));
    g.setBrush(cor);
    g.drawEllipse(2, 2, 24, 24);
    g.setPen(Qt::white);
    QFont f = g.font();
    f.setBold(true);
    // Signs of more than one character, such as Kiv, use the 11-pixel font so they fit the
    // 24-pixel circle.
    f.setPixelSize(sinal.size() > 1 ? 11 : 16);
    g.setFont(f);
    g.drawText(p.rect(), Qt::AlignCenter, sinal);
    return QIcon(p);
}

// True when a service's function object is set; commands use it to start enabled only when the
// service exists.
bool disponivel(const auto& f)
{
    return bool(f);
}

} // namespace

// -----------------------------------------------------------------------------

TfrmVEK::TfrmVEK(const QString& IniFile, const QStringList& Parametros)
    : iniFile_(IniFile), parametros_(Parametros), instancia_(Parametros)
{
    // Any instance built becomes the program-wide main window; the destructor clears it only if no
    // other took over.
    frmVEK = this;
    setObjectName(QStringLiteral("frmVEK"));
    setWindowTitle(QStringLiteral("VEK -  NORLIT"));
    setMinimumSize(480, 360);
    // The window icon comes from the instance number given by the parameters.
    setWindowIcon(iconePadrao(instancia_.Numero()));
    montaComponentes();
    montaMenus();
    // One hint line for the whole program, whichever window the mouse is over.
    qApp->installEventFilter(this);
    // The file commands get their dialogs through these callbacks. An empty name means the dialog
    // was cancelled, and the callback returns false.
    arquivo_.EscolheArquivoAbrir = [this](QString& arquivo) {
        arquivo = EscolheArquivoAbrir(this, QStringLiteral("Abrir"), FiltroArquivos);
        return !arquivo.isEmpty();
    };
    arquivo_.EscolheArquivoSalvar = [this](QString& arquivo) {
        // Save as starts at the last file used, or at nothing before the settings exist.
        arquivo = EscolheArquivoSalvar(this, QStringLiteral("Salvar como"), Vek ? Vek->UltimoArquivo : QString(),
                                       FiltroArquivos);
        return !arquivo.isEmpty();
    };
}

TfrmVEK::~TfrmVEK()
{
    // The tray icon is hidden first, so no stale icon is left after the window is gone.
    if (Icone)
        Icone->hide();
    // The messaging settings are kept under this instance's key: saved while
    // the settings object is still there, by a program that finished its
    // start-up (one cut short leaves the file as it found it).
    if (iniciado_ && Vek && Servicos().Mensagens.SalvaConfiguracoes)
        guard(QStringLiteral("Erro ao salvar configurações do Kiv.\r\nErro: "), Servicos().Mensagens.SalvaConfiguracoes);
    // The updater and the areas' lists are released before the users list and before the settings
    // object they may still read.
    atualizacoes_.reset();
    const TServicos& s = Servicos();
    // Each area's release runs only when that area provided one.
    for (const auto& libera : {s.Registros.LiberaContatos, s.Terminal.LiberaListaChamadas,
                               s.Programacao.LiberaProgramacao, s.Tarifacao.LiberaRelatorios, s.Registros.LiberaTurnos})
        if (libera)
            guard(QString(), libera);
    LiberaListaUsuarios();
    // The global is cleared only if it is the object this window owns, then the object is freed.
    if (Vek == vek_.get())
        Vek = nullptr;
    vek_.reset();
    if (frmVEK == this)
        frmVEK = nullptr;
}

QAction* TfrmVEK::Acao(const QString& Nome) const
{
    // Looks an action up by object name among all descendants, so it finds menu items at any
    // depth; it returns null when nothing has that name.
    return findChild<QAction*>(Nome);
}

void TfrmVEK::comando(const QString& falha, const std::function<void()>& acao)
{
    // Every tool-bar and menu command runs through guard with the given failure text.
    guard(falha, acao);
}

// The status tip makes hovering raise a StatusTip event, which the application-wide eventFilter
// sends to the hint panel. disp sets whether the button starts enabled.
QToolButton* TfrmVEK::botao(const QString& nome, const QString& dica, const QIcon& icone,
                            const std::function<void()>& acao, bool disp)
{
    auto* b = new QToolButton(this);
    b->setObjectName(nome);
    b->setIcon(icone);
    b->setIconSize(QSize(28, 28));
    b->setToolTip(dica);
    b->setStatusTip(dica);
    b->setAutoRaise(true);
    b->setEnabled(disp);
    connect(b, &QToolButton::clicked, this, [this, acao] { comando(QString(), acao); });
    return b;
}

// An item without an action is added but does nothing when triggered.
QAction* TfrmVEK::item(QMenu* menu, const QString& nome, const QString& texto, const std::function<void()>& acao,
                       bool disp)
{
    QAction* a = menu->addAction(texto);
    a->setObjectName(nome);
    a->setEnabled(disp);
    if (acao)
        connect(a, &QAction::triggered, this, [this, acao] { comando(QString(), acao); });
    return a;
}

void TfrmVEK::montaComponentes()
{
    const TServicos& s = Servicos();
    QStyle* st = style();
    auto* barra = addToolBar(QStringLiteral("Ferramentas"));
    barra->setObjectName(QStringLiteral("tbVek"));
    barra->setMovable(false);
    // The file buttons depend on TComandosArquivo::Disponivel; the service buttons depend on their
    // service existing. The click lambdas read Servicos() again at click time.
    sbtnNovo = botao(QStringLiteral("sbtnNovo"), QStringLiteral("Novo"), st->standardIcon(QStyle::SP_FileIcon),
                     [this] { arquivo_.Novo(); }, TComandosArquivo::Disponivel());
    sbtnAbrir = botao(QStringLiteral("sbtnAbrir"), QStringLiteral("Abrir"), st->standardIcon(QStyle::SP_DialogOpenButton),
                      [this] { arquivo_.Abrir(); }, TComandosArquivo::Disponivel());
    sbtnSalvar = botao(QStringLiteral("sbtnSalvar"), QStringLiteral("Salvar"),
                       st->standardIcon(QStyle::SP_DialogSaveButton), [this] { arquivo_.Salvar(); },
                       TComandosArquivo::Disponivel());
    // The connect button starts disabled and unchecked. LigaComunicacao enables it, and
    // AtualizaBotoesConexao sets its check state and glyph.
    sbtnConecta = botao(QStringLiteral("sbtnConecta"), QStringLiteral("Conecta/Desconecta"), glifoConexao(false),
                        [this] { ConectaDesconecta(); }, false);
    sbtnConecta->setCheckable(true);
    sbtnInformacoes = botao(QStringLiteral("sbtnInformacoes"), QStringLiteral("Informações do Pabx"),
                            st->standardIcon(QStyle::SP_MessageBoxInformation),
                            [] { Servicos().Programacao.MostraInformacoesPabx(); },
                            disponivel(s.Programacao.MostraInformacoesPabx));
    sbtnProgramacoes = botao(QStringLiteral("sbtnProgramacoes"), QStringLiteral("Verifica/efetua programações"),
                             st->standardIcon(QStyle::SP_FileDialogDetailedView),
                             [] { Servicos().Programacao.MostraTelaProgramacoes(); },
                             disponivel(s.Programacao.MostraTelaProgramacoes));
    sbtnTerminal2 = botao(QStringLiteral("sbtnTerminal2"), QStringLiteral("Monitora o status do Pabx"),
                          st->standardIcon(QStyle::SP_ComputerIcon), [] { Servicos().Terminal.MostraTelaTerminal(); },
                          disponivel(s.Terminal.MostraTelaTerminal));
    sbtnAgenda = botao(QStringLiteral("sbtnAgenda"), QStringLiteral("Agenda Telefônica"),
                       st->standardIcon(QStyle::SP_FileDialogContentsView), [] { Servicos().Registros.MostraAgenda(); },
                       disponivel(s.Registros.MostraAgenda));
    sbtnTarifacao = botao(QStringLiteral("sbtnTarifacao"), QStringLiteral("Mostra as chamadas tarifadas"),
                          glifo(QStringLiteral("$"), QColor(0, 130, 60)),
                          [] { Servicos().Tarifacao.MostraTarifacao(); }, disponivel(s.Tarifacao.MostraTarifacao));
    sbtnOpcoes = botao(QStringLiteral("sbtnOpcoes"), QStringLiteral("Opções"),
                       glifo(QStringLiteral("Op"), QColor(90, 90, 90)), [] { MostraOpcoes(); });
    sbtnKiv = botao(QStringLiteral("sbtnKiv"), QStringLiteral("Mensagens (Kiv)"),
                    glifo(QStringLiteral("Kiv"), QColor(200, 120, 0)), [] { Servicos().Terminal.MostraKiv(); },
                    disponivel(s.Terminal.MostraKiv));
    sbtnAciona1 = botao(QStringLiteral("sbtnAciona1"), QStringLiteral("Acionamento 1"),
                        glifo(QStringLiteral("1"), QColor(120, 0, 120)), [] { Servicos().Terminal.AcionaSaida(1, 255); },
                        disponivel(s.Terminal.AcionaSaida));
    sbtnAciona5 = botao(QStringLiteral("sbtnAciona5"), QStringLiteral("Acionamento 5"),
                        glifo(QStringLiteral("5"), QColor(120, 0, 120)),
                        [] {
                            // Output 2 on the access kinds 2 and 3, output 5 on kind 0.
                            if (Vek->TipoAcessoDoisOuTres())
                                Servicos().Terminal.AcionaSaida(2, 255);
                            else if (Vek->TipoAcessoZero())
                                Servicos().Terminal.AcionaSaida(5, 255);
                        },
                        disponivel(s.Terminal.AcionaSaida));
    sbtnHelp = botao(QStringLiteral("sbtnHelp"), QStringLiteral("Ajuda"), glifo(QStringLiteral("?"), QColor(0, 90, 170)),
                     [] { ::MostraAjuda(1); });
    // Each button is mapped to the action QToolBar::addWidget returns; a widget inside a tool bar
    // is shown or hidden through that action, not through the widget.
    for (QToolButton* b : {sbtnNovo, sbtnAbrir, sbtnSalvar, sbtnConecta, sbtnInformacoes, sbtnProgramacoes,
                           sbtnTerminal2, sbtnAgenda, sbtnTarifacao, sbtnOpcoes, sbtnKiv, sbtnAciona1, sbtnAciona5,
                           sbtnHelp})
        barra_.insert(b, barra->addWidget(b));

    plLogoZumo = new QWidget(this);
    plLogoZumo->setObjectName(QStringLiteral("plLogoZumo"));
    plLogoZumo->setAutoFillBackground(true);
    QPalette fundo = plLogoZumo->palette();
    fundo.setColor(QPalette::Window, Qt::white);
    plLogoZumo->setPalette(fundo);
    auto* layoutLogo = new QHBoxLayout(plLogoZumo);
    imLogo = new QLabel(plLogoZumo);
    imLogo->setObjectName(QStringLiteral("imLogo"));
    imLogo->setAlignment(Qt::AlignCenter);
    // A minimum of one pixel lets the window shrink below the logo's size; resizeEvent then scales
    // the picture down.
    imLogo->setMinimumSize(1, 1);
    layoutLogo->addWidget(imLogo);
    setCentralWidget(plLogoZumo);

    QStatusBar* stbVek = statusBar();
    stbVek->setObjectName(QStringLiteral("stbVek"));
    lbPainelHint = new QLabel(this);
    lbPainelHint->setObjectName(QStringLiteral("lbPainelHint"));
    lbPainelHint->setMinimumWidth(LarguraPainelHint);
    lbPainelEstado = new QLabel(this);
    lbPainelEstado->setObjectName(QStringLiteral("lbPainelEstado"));
    lbPainelEstado->setFixedWidth(120);
    plLed = new QWidget(this);
    plLed->setObjectName(QStringLiteral("plLed"));
    plLed->setFixedWidth(50);
    auto* layoutLed = new QHBoxLayout(plLed);
    layoutLed->setContentsMargins(4, 0, 4, 0);
    hhLedTX = new TLampada(QColor(0, 255, 0), QColor(0, 128, 128), plLed);
    hhLedTX->setObjectName(QStringLiteral("hhLedTX"));
    hhLedRX = new TLampada(QColor(255, 0, 0), QColor(128, 0, 0), plLed);
    hhLedRX->setObjectName(QStringLiteral("hhLedRX"));
    layoutLed->addWidget(hhLedTX);
    layoutLed->addWidget(hhLedRX);
    lbAviso = new QLabel(this);
    lbAviso->setObjectName(QStringLiteral("lbAviso"));
    lbAviso->setVisible(false);
    // The hint panel stretches to take the free width of the bar.
    stbVek->addWidget(lbPainelHint, 1);
    // Beside the panels, not under them: a hint or a passing notice never hides it.
    stbVek->addPermanentWidget(lbAviso);
    // The state text and the lamps are permanent widgets on the right, so temporary messages never
    // cover them.
    stbVek->addPermanentWidget(lbPainelEstado);
    stbVek->addPermanentWidget(plLed);
    // A passing notice is drawn where the hints go, up to the first panel
    // shown: the lasting state gives it that room while it shows.
    connect(stbVek, &QStatusBar::messageChanged, this, [this] { alternaAviso(); });
    // A lost database connection and its return.
    connect(&ReconexaoBanco(), &TReconexaoBanco::Estado, lbPainelHint, &QLabel::setText);

    // The tray icon is created hidden; MostraIconeBandeja shows it.
    Icone = new QSystemTrayIcon(this);
    Icone->setObjectName(QStringLiteral("Icone"));
    pmenuBarra = new QMenu(this);
    pmenuBarra->setObjectName(QStringLiteral("pmenuBarra"));
    item(pmenuBarra, QStringLiteral("pmenuRestaurar"), QStringLiteral("Restaurar"),
         [this] { RestauraJanelaPrincipal(); });
    // The window is restored before closing, so any question closeEvent asks appears over a
    // visible window.
    item(pmenuBarra, QStringLiteral("pmenuSair"), QStringLiteral("Sair"), [this] {
        RestauraJanelaPrincipal();
        close();
    });
    Icone->setContextMenu(pmenuBarra);
    connect(Icone, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        // A single click or a double click on the tray icon brings the window back, but only when
        // it is hidden.
        if (r == QSystemTrayIcon::Trigger || r == QSystemTrayIcon::DoubleClick)
            guard(QStringLiteral("Erro ao restaurar tela Vek.\r\nErro: "), [this] {
                if (isHidden())
                    RestauraJanelaPrincipal();
            });
    });
}

// Declares the top menus in order 10 to 80 and the window's own items. Their orders interleave
// with items other areas register in the same menus.
void TfrmVEK::registraComandos(TRegistroPrincipal& r)
{
    namespace M = MenuPrincipal;
    const TServicos& s = Servicos();
    const bool arquivos = TComandosArquivo::Disponivel();
    // The window's commands are enabled or not from the start.
    const auto item = [&r](const QString& menu, int ordem, const char* nome, const QString& texto,
                           std::function<void()> acao, bool habilitado = true,
                           std::optional<TDireitoComando> direito = std::nullopt) {
        // A TItemMenu left without Habilitado counts as enabled; montaMenus reads an empty
        // function as true.
        TItemMenu i;
        i.Menu = menu;
        i.Ordem = ordem;
        i.Nome = QLatin1String(nome);
        i.Texto = texto;
        i.Acao = std::move(acao);
        i.Direito = direito;
        if (!habilitado)
            i.Habilitado = [] { return false; };
        r.Item(std::move(i));
    };
    // Arquivo and Pabx get no object name, so Acao and findChild cannot find them as menus.
    r.Menu({M::Arquivo, 10, {}});
    r.Menu({M::Pabx, 20, {}});
    r.Menu({M::Acessos, 30, QStringLiteral("menuAcessos")});
    r.Menu({M::Usuarios, 40, QStringLiteral("menuUsuarios")});
    r.Menu({M::Ferramentas, 50, QStringLiteral("menuFerramentas")});
    r.Menu({M::Configuracao, 60, QStringLiteral("menuConfiguracao")});
    r.Menu({M::Relatorios, 70, QStringLiteral("menuRelatorios")});
    r.Menu({M::Ajuda, 80, QStringLiteral("menuAjuda")});

    item(M::Arquivo, 10, "menuNovo", QStringLiteral("&Novo"), [this] { arquivo_.Novo(); }, arquivos);
    item(M::Arquivo, 20, "menuAbrir", QStringLiteral("&Abrir"), [this] { arquivo_.Abrir(); }, arquivos);
    item(M::Arquivo, 30, "menuSalvar", QStringLiteral("&Salvar"), [this] { arquivo_.Salvar(); }, arquivos);
    item(M::Arquivo, 40, "menuSalvarComo", QStringLiteral("Salvar &como"), [this] { arquivo_.SalvarComo(); },
         arquivos);
    // Sair is built by hand because it is the only item here that needs a separator before it.
    TItemMenu sair;
    sair.Menu = M::Arquivo;
    sair.Ordem = 50;
    sair.Nome = QStringLiteral("menuSair");
    sair.Texto = QStringLiteral("Sai&r");
    sair.Acao = [this] { close(); };
    sair.SeparadorAntes = true;
    r.Item(std::move(sair));

    // The link's commands are enabled once the link is there.
    item(M::Pabx, 20, "menuConectarse", QStringLiteral("&Conectar"), [this] { ConectaDesconecta(); }, false);
    // Receiving the PBX programming is enabled only when the programming service can open the
    // receive window.
    item(M::Pabx, 40, "menuLerProgramacoes", QStringLiteral("Receber &Programações"), [this] { ReceberProgsPabx(); },
         disponivel(s.Programacao.AbreRecebimentoProgramacoes));

    // These three do nothing in this program.
    item(M::Acessos, 10, "menuProgsAcessos", QStringLiteral("Progra&mações"), [] {});
    item(M::Acessos, 20, "menuLerProgsAcessos", QStringLiteral("Receber &Programações"), [] {});
    item(M::Acessos, 30, "menuReprogramarAcessos", QStringLiteral("&Reprogramar"), [] {});
    item(M::Acessos, 40, "menuConectarAcessos", QStringLiteral("&Conectar"), [this] { ConectaDesconecta(); },
         false);

    item(M::Usuarios, 10, "menuLoginLogout", QStringLiteral("&Login/Logout"), [this] { menuLoginLogout(); });
    item(M::Usuarios, 20, "menuCadastroUsuarios", QStringLiteral("&Cadastro"), [] { MostraUsuarios(-1); });
    item(M::Usuarios, 40, "menuTrocarsenha", QStringLiteral("&Trocar Senha"), [this] { menuTrocarSenha(); });

    // Comunicação, Instalação and the two Conectar items start disabled; LigaComunicacao enables
    // them once a link form exists.
    item(M::Configuracao, 10, "menuComunicacao", QStringLiteral("Co&municação"),
         [] { MostraConfiguracoesComunicacao(); }, false);
    item(M::Configuracao, 20, "menuInstalacao", QStringLiteral("&Instalação"), [] { MostraInstalacao(); }, false);
    item(M::Configuracao, 30, "menuOpcoes", QStringLiteral("&Opções"), [] { MostraOpcoes(); });
    const QString linguagem = M::Sub(M::Configuracao, QStringLiteral("&Linguagem"));
    r.Menu({linguagem, 40, QStringLiteral("menuLinguagem")});
    // The texts are Brazilian Portuguese only; the three items do nothing.
    item(linguagem, 10, "mnPortugues", QStringLiteral("&Português(BR)"), [] {});
    item(linguagem, 20, "mnEspanhol", QStringLiteral("&Espanhol"), [] {});
    item(linguagem, 30, "mnIngles", QStringLiteral("&Inglês(EUA)"), [] {});

    // The report plug-ins whose category names no submenu.
    r.Menu({M::Sub(M::Relatorios, QStringLiteral("&Outros")), 110, QStringLiteral("menuRelOutros")});

    item(M::Ajuda, 10, "menuAlteracoes", QStringLiteral("Histórico de Versões"), [] { MostraAlteracoes(false); });
    item(M::Ajuda, 20, "Sobre1", QStringLiteral("&Sobre"), [] { MostraSobre(); });
    // Help opens its index through the desktop's browser.
    item(M::Ajuda, 30, "menuAjuda1", QStringLiteral("&Ajuda"), [] { MostraIndiceAjuda(AbreNoNavegador); });
}

void TfrmVEK::montaMenus()
{
    // What the areas registered, with the window's own commands.
    TRegistroPrincipal r = RegistroPrincipal();
    // The registry copy receives the window's commands, so areas and window are merged by the same
    // ordering rules.
    registraComandos(r);
    // An item in a menu nobody declared still shows, in a menu of its own at the end.
    for (const QString& caminho : r.MenusNaoDeclarados()) {
        // Each prefix of the path is declared if its parent lacks it. For example, A|B|C checks A
        // at the root, A|B under A, then A|B|C under A|B. A missing level gets the largest order
        // and lands last among its siblings.
        QString feito;
        for (const QString& parte : caminho.split(QLatin1Char('|'))) {
            feito = feito.isEmpty() ? parte : MenuPrincipal::Sub(feito, parte);
            const QList<TMenuPrincipal> irmaos = r.Menus(feito.section(QLatin1Char('|'), 0, -2));
            if (std::none_of(irmaos.cbegin(), irmaos.cend(), [&](const TMenuPrincipal& m) { return m.Caminho == feito; }))
                r.Menu({feito, std::numeric_limits<int>::max(), {}});
        }
    }

    QMenuBar* barra = menuBar();
    barra->setObjectName(QStringLiteral("menuMain"));
    QHash<QString, QMenu*> menus;
    // Builds one menu level by merging two lists already sorted by Ordem. For example, a submenu
    // at 40 and an item at 40 give the submenu first. An empty path with a null menu means the
    // menu bar itself.
    const std::function<void(const QString&, QMenu*)> monta = [&](const QString& caminho, QMenu* menu) {
        // Submenus and items share one order; at a tie the submenu comes first.
        const QList<TMenuPrincipal> submenus = r.Menus(caminho);
        const QList<TItemMenu> itens = r.Itens(caminho);
        qsizetype s = 0;
        qsizetype i = 0;
        while (s < submenus.size() || i < itens.size()) {
            if (s < submenus.size() && (i == itens.size() || submenus.at(s).Ordem <= itens.at(i).Ordem)) {
                const TMenuPrincipal& m = submenus.at(s++);
                const QString titulo = m.Caminho.section(QLatin1Char('|'), -1);
                QMenu* sub = menu ? menu->addMenu(titulo) : barra->addMenu(titulo);
                if (!m.Nome.isEmpty())
                    sub->setObjectName(m.Nome);
                // Paths map to menus, so the window's fields and the report builder can find them
                // below.
                menus.insert(m.Caminho, sub);
                monta(m.Caminho, sub);
                continue;
            }
            const TItemMenu& it = itens.at(i++);
            if (it.SeparadorAntes)
                menu->addSeparator();
            // When the item asks for a right, ExigePermissao checks it at every click before the
            // item's action runs.
            QAction* a = item(menu, it.Nome, it.Texto, [direito = it.Direito, acao = it.Acao] {
                if (direito)
                    ExigePermissao(direito->Direito, direito->Acao);
                acao();
            }, !it.Habilitado || it.Habilitado());
            if (!it.Atalho.isEmpty())
                a->setShortcut(QKeySequence(it.Atalho, QKeySequence::PortableText));
        }
    };
    monta(QString(), nullptr);
    menuAcessos = menus.value(MenuPrincipal::Acessos);
    menuUsuarios = menus.value(MenuPrincipal::Usuarios);
    menuRelatorios = menus.value(MenuPrincipal::Relatorios);
    menuRelOutros = menus.value(MenuPrincipal::Sub(MenuPrincipal::Relatorios, QStringLiteral("&Outros")));
    // The login and password items are re-enabled each time the Usuários menu opens, from whether
    // any user can log on.
    connect(menuUsuarios, &QMenu::aboutToShow, this, &TfrmVEK::menuUsuariosAbre);
    // Outros stays hidden until MontaMenuRelatoriosDLL puts a report in it.
    menuRelOutros->menuAction()->setVisible(false);

    // A submenu whose items are all disabled is disabled too; checked again
    // each time its menu opens, as items come and go.
    for (QAction* a : barra->actions())
        if (QMenu* m = a->menu()) {
            // Checked once now, then again each time the top menu opens.
            HabilitaSubmenus(m);
            connect(m, &QMenu::aboutToShow, m, [m] { HabilitaSubmenus(m); });
        }
}

// Start-up -----------------------------------------------------------------------

TInicializacao::Resultado TfrmVEK::Inicia()
{
    // A fresh start-up object is made on each call and kept, because bancoAberto later runs its
    // database steps.
    inicio_ = std::make_unique<TInicializacao>();
    MontaInicializacao(*inicio_, *this, instancia_);
    const TInicializacao::Resultado r = inicio_->Executa();
    // The splash closes whatever the result, including a cancelled or failed start-up.
    FechaSplash();
    // Only a completed start-up counts; the destructor and EncerraSemPerguntas save settings only
    // when it is true.
    iniciado_ = r == TInicializacao::Resultado::Concluida;
    // Without its database nobody could log on: once the watch opens it, it
    // gets what the start gives a database, and the logon is asked.
    if (iniciado_ && !BancoAberto())
        aguardaBanco();
    return r;
}

void TfrmVEK::aguardaBanco()
{
    // Queued: the logon window waits on no attempt of the watch.
    aberturaBanco_ = connect(&ReconexaoBanco(), &TReconexaoBanco::Reaberta, this, &TfrmVEK::bancoAberto,
                             Qt::QueuedConnection);
}

void TfrmVEK::bancoAberto()
{
    // Lost again before this ran: the next opening does it.
    if (!BancoAberto() || fechando_)
        return;
    // Once: the logon window's loop may see the watch open it again.
    disconnect(aberturaBanco_);
    // Runs the start-up's database steps. If the database was lost again meanwhile, the window
    // waits for the next reopening.
    inicio_->ExecutaNoBanco();
    if (!BancoAberto() && !fechando_)
        aguardaBanco();
}

void TfrmVEK::MostraSplash()
{
    // MostrarSplash lets the start-up skip the splash.
    if (MostrarSplash)
        ::MostraSplash();
}

void TfrmVEK::MostraAcaoSplash(const QString& Acao)
{
    ::MostraAcaoSplash(Acao);
}

void TfrmVEK::FechaSplash()
{
    ::FechaSplash();
}

void TfrmVEK::PosicionaJanela()
{
    ::PosicionaJanela(this);
}

void TfrmVEK::DefineTitulo(const QString& Titulo)
{
    setWindowTitle(Titulo);
    // With the application display name cleared, the platform does not append a name to the title
    // set here.
    QApplication::setApplicationDisplayName(QString());
}

// Hides the Acessos menu and both output buttons until the access configuration shows what
// applies.
void TfrmVEK::VisibilidadeInicial()
{
    menuAcessos->menuAction()->setVisible(false);
    AcaoBarra(sbtnAciona1)->setVisible(false);
    AcaoBarra(sbtnAciona5)->setVisible(false);
}

void TfrmVEK::CriaVek()
{
    // The window owns the settings object, and the global Vek points at it until the destructor
    // clears it.
    vek_ = std::make_unique<TVek>(iniFile_, parametros_);
    Vek = vek_.get();
}

void TfrmVEK::CarregaLogo()
{
    // The logo is read from the program folder; a missing file leaves a null pixmap, and the name
    // is shown instead.
    logo_ = QPixmap(PastaPrograma() + QStringLiteral("FundoVek.jpg"));
    AtualizaIconeLogo();
    const QString icone = QStringLiteral("Vek1.ico");
    // The tray icon file is resolved against the current directory, not the program folder;
    // without it, the icon is set later by MostraIconeBandeja.
    if (QFileInfo(icone).isFile())
        Icone->setIcon(QIcon(icone));
}

void TfrmVEK::AtualizaIconeLogo()
{
    if (!logo_.isNull()) {
        // Scaled to 90% of the panel, keeping its proportions; an 800x500 panel fits the picture
        // inside 720x450.
        imLogo->setPixmap(logo_.scaled(plLogoZumo->size() * 0.9, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        return;
    }
    // Without the picture: the program's name.
    imLogo->setText(QStringLiteral("<div style='color:#00468c'><span style='font-size:48pt;font-weight:bold'>VEK</span>"
                                   "<br><span style='font-size:14pt'>NORLIT</span></div>"));
}

void TfrmVEK::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // Only a picture needs rescaling; the text logo follows the layout by itself.
    if (!logo_.isNull())
        AtualizaIconeLogo();
}

void TfrmVEK::MostraDesconectado()
{
    // Both lamps go dark and the state panel shows Desconectado.
    hhLedTX->Acende(false);
    hhLedRX->Acende(false);
    lbPainelEstado->setText(QStringLiteral("Desconectado"));
}

bool TfrmVEK::IniciaBanco()
{
    // A custom database start set by the start-up replaces the default one.
    if (IniciaBancoPersonalizado)
        return IniciaBancoPersonalizado();
    return IniciaBancoDados(JanelasDoBanco());
}

void TfrmVEK::CriaAtualizacoes(bool Agendar)
{
    // The updater shows and closes its waiting window through these callbacks and opens links in
    // the browser.
    atualizacoes_ = std::make_unique<TAtualizacoes>();
    atualizacoes_->MostraEspera = [](const QString& texto) { MostraVerificacao(texto); };
    atualizacoes_->FechaEspera = [] { FechaVerificacao(); };
    atualizacoes_->AbreUrl = AbreNoNavegador;
    // When asked, the first check is scheduled with the value 5000.
    if (Agendar)
        atualizacoes_->Agenda(5000, false);
}

void TfrmVEK::MontaMenuRelatorios()
{
    MontaMenuRelatoriosDLL();
}

void TfrmVEK::MontaMenuRelatoriosDLL()
{
    const TServicosTarifacao& f = Servicos().Tarifacao;
    // Without a report service the menu keeps only what the registry built.
    if (!f.Relatorios)
        return;
    QList<QMenu*> submenus;
    QStringList titulos;
    // Existing submenus other than Outros are collected with their titles, so each report can be
    // matched to one by its category.
    for (QAction* a : menuRelatorios->actions())
        if (QMenu* m = a->menu(); m && m != menuRelOutros) {
            submenus << m;
            titulos << m->title();
        }
    for (const TItemRelatorio& rel : f.Relatorios()) {
        const int i = SubmenuDaCategoria(titulos, rel.Categoria);
        // A category no submenu matches, where SubmenuDaCategoria returns -1, goes to Outros.
        QMenu* destino = i >= 0 ? submenus.at(i) : menuRelOutros;
        QAction* a = destino->addAction(rel.Titulo);
        // The report number is kept on the action, and the handler uses its own copy.
        a->setData(rel.Numero);
        connect(a, &QAction::triggered, this, [numero = rel.Numero] {
            const TServicosTarifacao& t = Servicos().Tarifacao;
            if (t.ExecutaRelatorio)
                guard(QString(), [&] { t.ExecutaRelatorio(numero, UsuarioAtual ? UsuarioAtual->Codigo : -1); });
        });
    }
    // Outros shows only when at least one report landed in it.
    menuRelOutros->menuAction()->setVisible(!menuRelOutros->actions().isEmpty());
    HabilitaSubmenus(menuRelatorios);
}

void TfrmVEK::MostraAlteracoesInicio()
{
    MostraAlteracoes(true);
}

void TfrmVEK::ConfiguraMenusAcesso()
{
    // These names belong to items other areas may register; an absent one is skipped.
    for (const char* nome : {"menuFech2", "menuFech3", "menuFech4", "menuRele"})
        if (QAction* a = Acao(QLatin1String(nome)))
            a->setVisible(false);
    // Output 5 is hidden, and the clock-related items are made visible when present.
    AcaoBarra(sbtnAciona5)->setVisible(false);
    for (const char* nome : {"menuPonto", "menuPontoAcessos", "menuRelPontos"})
        if (QAction* a = Acao(QLatin1String(nome)))
            a->setVisible(true);
}

JanelaProgresso TfrmVEK::ProgressoUsuarios()
{
    return JanelaProgressoUsuarios();
}

void TfrmVEK::SolicitaLogin()
{
    ::SolicitaLogin(true);
}

void TfrmVEK::MostraIconeBandeja(const QString& Dica, const QString& Arquivo)
{
    Icone->setToolTip(Dica);
    // A file that does not exist is ignored. An icon that is still empty falls back to the
    // window's, so the tray never shows a blank icon.
    if (!Arquivo.isEmpty() && QFileInfo(Arquivo).isFile())
        Icone->setIcon(QIcon(Arquivo));
    if (Icone->icon().isNull())
        Icone->setIcon(windowIcon());
    Icone->show();
}

// Link ------------------------------------------------------------------------------

TfrmComunicacao* TfrmVEK::Comunicacao() const
{
    return comunicacao_;
}

void TfrmVEK::LigaComunicacao(TfrmComunicacao* Comunicacao)
{
    // A null form only clears the pointer; nothing is connected or enabled.
    comunicacao_ = Comunicacao;
    if (!Comunicacao)
        return;
    // Link state text and the TX and RX lamps follow the form's signals from now on.
    connect(Comunicacao, &TfrmComunicacao::EstadoAlterado, this,
            [this](quint8, const QString& texto) { lbPainelEstado->setText(texto); });
    connect(Comunicacao, &TfrmComunicacao::LampadaTX, hhLedTX, &TLampada::Acende);
    connect(Comunicacao, &TfrmComunicacao::LampadaRX, hhLedRX, &TLampada::Acende);
    // The form reaches back through these hooks to toggle the link and to update the connect
    // buttons.
    Comunicacao->Ganchos.AlternaConexao = [this] { ConectaDesconecta(); };
    Comunicacao->Ganchos.AtualizaBotoesConexao = [this](bool d, bool a) { AtualizaBotoesConexao(d, a); };
    // Frames routed under 0x94 are handed to RecebeInstalacao.
    Comunicacao->Rotas.Registra(0x94, QStringLiteral("instalação"), [](TBuffer& b) { RecebeInstalacao(b); });
    sbtnConecta->setEnabled(true);
    // These four were created disabled and are enabled once the link form exists.
    for (const char* nome : {"menuConectarse", "menuConectarAcessos", "menuComunicacao", "menuInstalacao"})
        Acao(QLatin1String(nome))->setEnabled(true);
    lbPainelEstado->setText(TfrmComunicacao::TextoEstado(Comunicacao->EstadoLink()));
}

void TfrmVEK::AtualizaBotoesConexao(bool Desconectado, bool Avisar)
{
    const bool arquivos = TComandosArquivo::Disponivel();
    // New and Open work only while disconnected and when file commands exist; for example,
    // disconnected without file commands still leaves them disabled.
    for (const char* nome : {"menuNovo", "menuAbrir"})
        Acao(QLatin1String(nome))->setEnabled(Desconectado && arquivos);
    sbtnNovo->setEnabled(Desconectado && arquivos);
    sbtnAbrir->setEnabled(Desconectado && arquivos);
    sbtnConecta->setChecked(!Desconectado);
    // Both Conectar items switch to Desconectar while connected.
    const QString texto = Desconectado ? QStringLiteral("&Conectar") : QStringLiteral("&Desconectar");
    Acao(QStringLiteral("menuConectarse"))->setText(texto);
    Acao(QStringLiteral("menuConectarAcessos"))->setText(texto);
    sbtnConecta->setIcon(glifoConexao(!Desconectado));
    // The disconnection notice is raised only when the caller asks for it.
    if (Desconectado && Avisar)
        AvisaQuandoLivre(QStringLiteral("conexao"), QStringLiteral("VEK desconectado do PABX"));
}

void TfrmVEK::ConectaDesconecta()
{
    guard(QStringLiteral("Erro efetuar comunicação serial/rede.\r\nErro: "), [this] {
        TfrmComunicacao* c = comunicacao_;
        if (!c)
            return;
        // A nonzero link state means connected, and the link is stopped. Otherwise it is started,
        // with a warning first when the configured addresses call for one.
        if (c->EstadoLink() != 0) {
            c->FinalizaComunicacao();
            AtualizaBotoesConexao(true, true);
        } else {
            const QString aviso =
                ConfiguracaoComunicacao::AvisoIPLocal(Vek->PabxIP, ConfigRede().IPComputador, ListaIPsLocais());
            if (!aviso.isEmpty())
                Mensagens().inform(aviso);
            c->IniciaComunicacao();
            // The connection request is sent here except on TCP with an IP address set.
            if (!(Vek->UsarTCP && Vek->PabxIP))
                SolicitaConexao();
            // A TCP connection that failed is stopped at once, and the buttons go back to
            // disconnected with the notice.
            if (Vek->UsarTCP && c->FalhaConexaoTCP) {
                c->FinalizaComunicacao();
                AtualizaBotoesConexao(true, true);
            }
        }
        const TServicosTerminal& t = Servicos().Terminal;
        // The terminal steps run after either direction, each only when its service provides it.
        for (const auto& passo : {t.IniciaTerminal, t.RecriaListaChamadas, t.AtualizaTerminal})
            if (passo)
                passo();
    });
}

// Commands ---------------------------------------------------------------------------

void TfrmVEK::ExigePermissao(quint8 Direito, quint8 Acao)
{
    // Refuses through NegaAcao when the logged-on user lacks the right for that action.
    if (!VerificaPermissao(Direito, Acao))
        NegaAcao();
}

void TfrmVEK::ReceberProgsPabx()
{
    // Receiving needs a live link; with no form or a zero state, only the notice is shown.
    if (!comunicacao_ || comunicacao_->EstadoLink() == 0) {
        Mensagens().inform(QStringLiteral("É necessário conectar-se ao Pabx antes de receber as programações !"));
        return;
    }
    // The terminal follows once the receive ends (the window is not modal).
    Servicos().Programacao.AbreRecebimentoProgramacoes();
    // The programming is marked as changed as soon as the receive window opens.
    Vek->Alterado = true;
}

void TfrmVEK::menuUsuariosAbre()
{
    const bool logon = ListaUsuarios && ListaUsuarios->ExisteUsuarioLogon();
    Acao(QStringLiteral("menuLoginLogout"))->setEnabled(logon);
    Acao(QStringLiteral("menuTrocarsenha"))->setEnabled(logon);
}

void TfrmVEK::menuLoginLogout()
{
    // A false result means there is no user to log on.
    const bool pedido = ::SolicitaLogin(false);
    if (!pedido)
        Mensagens().inform(QStringLiteral("Não existe nenhum usuário!"));
}

void TfrmVEK::menuTrocarSenha()
{
    // With no users the notice is shown, and the password dialog still opens.
    if (!ListaUsuarios || ListaUsuarios->Vazia())
        Mensagens().inform(QStringLiteral("Não existe nenhum usuário!"));
    MostraTrocaSenha();
    // After the dialog, a set auto login is always switched off and saved, whatever the dialog's
    // outcome.
    if (Vek->AutoLogin) {
        Vek->AutoLogin = false;
        Vek->SalvaConfiguracoes();
        Mensagens().inform(QStringLiteral(
            "A opção de Auto Login foi desativada.\r\nPara reativá-la utilize o menu Configuração/Opções"));
    }
}

// Window -------------------------------------------------------------------------------

void TfrmVEK::MostraAviso(const QString& Texto, const QString& Dica, bool Alerta)
{
    // Sets the lasting notice. Alerta with an empty text does not count as a fault. A notice that
    // is not a fault drops the retained messages.
    lbAviso->setText(Texto);
    lbAviso->setStyleSheet(Alerta ? QStringLiteral("QLabel { color: #b00000; }") : QString());
    avisoAlerta_ = Alerta && !Texto.isEmpty();
    dicaAviso_ = Dica;
    if (!avisoAlerta_)
        retidos_.clear();
    dicaComRetidos();
    // The newest text is the one shown.
    if (!Texto.isEmpty())
        statusBar()->clearMessage();
    // Decides whether the notice shows now, given the bar's current message.
    alternaAviso();
}

void TfrmVEK::alternaAviso()
{
    // A fault that still holds keeps its place: a passing notice meanwhile
    // joins its tip, where it can still be read (clearing it comes back here).
    if (avisoAlerta_ && !statusBar()->currentMessage().isEmpty()) {
        // A message already retained is not added twice. For example, an alert showing and a
        // passing "X" arriving give the tip the hint, a blank line, then X, and the bar is
        // cleared.
        if (const QString m = statusBar()->currentMessage(); !retidos_.contains(m))
            retidos_.append(m);
        dicaComRetidos();
        statusBar()->clearMessage();
        return;
    }
    // The notice shows only when it has text and no passing message occupies the bar.
    const bool mostra = !lbAviso->text().isEmpty() && statusBar()->currentMessage().isEmpty();
    // A state that lasts takes its room from the passing hints, on a window
    // of the least width too: before it shows, since showing it lays the bar
    // out at once, and a hint as wide as before would lie under it.
    lbPainelHint->setMinimumWidth(mostra ? 1 : LarguraPainelHint);
    // The hint panel's minimum is set first; see the comment above.
    lbAviso->setVisible(mostra);
    // Hidden, it leaves its room now, not after the text that takes it is drawn.
    statusBar()->layout()->activate();
}

void TfrmVEK::dicaComRetidos()
{
    // The retained messages follow the notice's own hint after a blank line.
    lbAviso->setToolTip(retidos_.isEmpty() ? dicaAviso_
                                           : dicaAviso_ + QStringLiteral("\r\n\r\n") + retidos_.join(QStringLiteral("\r\n")));
}

void TfrmVEK::MostraHint(const QString& Texto)
{
    // The panel text, the global copy and the terminal's status bar all receive the same hint.
    lbPainelHint->setText(Texto);
    UltimoHint = Texto;
    // The operator terminal shows it in its own status bar.
    if (Servicos().Terminal.MostraDica)
        Servicos().Terminal.MostraDica(Texto);
}

bool TfrmVEK::eventFilter(QObject* watched, QEvent* e)
{
    // Installed on the application, so every window's status tips land in the hint panel.
    // Consuming the event keeps them out of the bar's temporary message, which would hide the
    // lasting notice.
    if (e->type() == QEvent::StatusTip) {
        MostraHint(static_cast<QStatusTipEvent*>(e)->tip());
        return true;
    }
    return QMainWindow::eventFilter(watched, e);
}

void TfrmVEK::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    // The window goes to the tray only when a tray exists and the icon is showing. The hide is
    // queued so it runs after Qt finishes the state change.
    if (e->type() == QEvent::WindowStateChange && isMinimized() && QSystemTrayIcon::isSystemTrayAvailable()
        && Icone->isVisible())
        QTimer::singleShot(0, this, [this] { EscondeJanelaVek(); });
}

void TfrmVEK::EscondeJanelaVek()
{
    // Without a tray to come back from, the window only minimises.
    guard(QStringLiteral("Erro ao esconder janela.\r\nErro: "), [this] {
        // Other visible top-level windows are hidden first, except menus, so none stays on screen
        // without the main window.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != this && w->isVisible() && w->isWindow() && !qobject_cast<QMenu*>(w))
                w->hide();
    });
    hide();
}

void TfrmVEK::RestauraJanelaPrincipal()
{
    // A hidden or minimised window comes back maximised.
    if (isHidden() || isMinimized())
        showMaximized();
    // The window the user works in (Chamadas, to dial from) stays on top.
    if (QWidget* ativa = QApplication::activeWindow(); ativa && ativa != this)
        return;
    // A window of the program open over the main one (the terminal during a
    // call) stays over it: the program comes forward with that window on top.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible() && !w->isMinimized()
            && (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog)) {
            // The first such window found is raised and activated, and the main window is left
            // under it.
            w->raise();
            w->activateWindow();
            return;
        }
    raise();
    activateWindow();
}

void TfrmVEK::MostraScreenPop()
{
    // The screen pop gets the window's checks and its restore through these callbacks.
    TAmbienteScreenPop a;
    a.JanelaModal = [] { return ExisteJanelaModal(); };
    a.OutraJanelaAtiva = [this] { return OutraJanelaAtiva(this); };
    a.RestauraJanela = [this] { RestauraJanelaPrincipal(); };
    ::MostraScreenPop(a);
}

void TfrmVEK::MostraContatoAcesso(const QString& Numero)
{
    // Same environment as MostraScreenPop, for an access contact by number.
    TAmbienteScreenPop a;
    a.JanelaModal = [] { return ExisteJanelaModal(); };
    a.OutraJanelaAtiva = [this] { return OutraJanelaAtiva(this); };
    a.RestauraJanela = [this] { RestauraJanelaPrincipal(); };
    ::MostraContatoAcesso(a, Numero);
}

// Shutdown -------------------------------------------------------------------------------

void TfrmVEK::salvaAoSair()
{
    // Saves settings, then stops the link; with no settings object, nothing is written.
    if (!Vek)
        return;
    Vek->SalvaConfiguracoes();
    // Stopping the link also writes its trace.
    if (comunicacao_)
        comunicacao_->FinalizaComunicacao();
}

void TfrmVEK::closeEvent(QCloseEvent* event)
{
    // A second close, during the shutdown already started, is accepted without questions.
    if (fechando_) {
        event->accept();
        return;
    }
    // A restart sets semPerguntas_, which skips both the closing questions and the wait for the
    // link.
    if (!semPerguntas_) {
        TFechamento fechamento(arquivo_);
        if (!fechamento.PodeFechar()) {
            event->ignore();
            return;
        }
        if (comunicacao_) {
            comunicacao_->FinalizaComunicacao();
            // A moment for the last frames to leave.
            const QDeadlineTimer prazo(300);
            // Events are processed for 300 ms, at most 50 ms at a time, and user input is ignored
            // meanwhile.
            while (!prazo.hasExpired())
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
        }
    }
    // Set before saving, so bancoAberto and any further close do nothing.
    fechando_ = true;
    salvaAoSair();
    event->accept();
    if (Icone)
        Icone->hide();
    // Sair is copied and queued, so it runs after this close event has returned.
    QMetaObject::invokeMethod(qApp, [sair = Sair] {
        if (sair)
            sair();
    }, Qt::QueuedConnection);
}

void TfrmVEK::EncerraSemPerguntas()
{
    // Runs once; any close that follows is accepted at once by closeEvent.
    if (fechando_)
        return;
    fechando_ = true;
    // A start-up cut short holds defaults it has not read yet, or a version
    // whose conversion has not run: the file keeps what it holds.
    if (iniciado_)
        salvaAoSair();
    // Every box open returns, and any opened later returns at once.
    if (Sair)
        Sair();
}

bool TfrmVEK::ReiniciaPrograma(bool VerificarAlteracoes)
{
    // Unsaved changes are asked about only when the caller wants it and file commands exist. A
    // refusal cancels the restart.
    if (VerificarAlteracoes && TComandosArquivo::Disponivel() && !arquivo_.VerificaAlteracoes())
        return false;
    // Set before Vek->Reinicia so the close it may cause asks nothing; cleared again when the
    // restart does not happen.
    semPerguntas_ = true;
    if (!Vek->Reinicia()) {
        semPerguntas_ = false;
        return false;
    }
    return true;
}

// Unit routines ----------------------------------------------------------------------------

void PosicionaJanela(QWidget* Janela)
{
    // Falls back to the primary screen, then to an 800x600 area when there is no screen at all.
    const QScreen* tela = Janela->screen() ? Janela->screen() : QGuiApplication::primaryScreen();
    const QRect area = tela ? tela->geometry() : QRect(0, 0, 800, 600);
    // On an 800x600 screen the window goes to the corner. Otherwise its 800x573 size is centred:
    // at 1920x1080 the centre (959,539) gives position (559,253).
    if (area.width() == 800 && area.height() == 600)
        Janela->move(0, 0);
    else
        Janela->move(area.center() - QPoint(400, 286));
    Janela->resize(800, 573);
}

void RestauraJanelaPrincipal()
{
    // These free functions act only while the main window exists.
    if (frmVEK)
        frmVEK->RestauraJanelaPrincipal();
}

void MostraScreenPop()
{
    if (frmVEK)
        frmVEK->MostraScreenPop();
}

void MostraContatoAcesso(const QString& Numero)
{
    if (frmVEK)
        frmVEK->MostraContatoAcesso(Numero);
}

void AtualizaBotoesConexao(bool Desconectado, bool Avisar)
{
    if (frmVEK)
        frmVEK->AtualizaBotoesConexao(Desconectado, Avisar);
}

bool AbreNoNavegador(const QUrl& Endereco)
{
    // Returns whether the desktop accepted the address.
    return QDesktopServices::openUrl(Endereco);
}

// Help topics open in the desktop's browser.
void MostraAjuda(int Topico)
{
    ::MostraAjuda(Topico, AbreNoNavegador);
}
