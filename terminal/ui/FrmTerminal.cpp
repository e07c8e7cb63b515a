/*
 * Implements the main terminal window: a display strip, and a splitter with trunks, extensions,
 * cameras and messages on the left and keypad, video, functions and direct dial on the right, plus
 * menus, a function toolbar and a status bar. All live state is read from Qor. A 300 ms timer
 * repaints the status texts, blinking icons, display lines, camera and function lamps, toolbar and
 * keypad, painting only what differs from per-list caches. OrdenaIcones rebuilds every icon list
 * from Qor's names, order, view and size while the start window shows its progress, and a terminal
 * step schedules it again when Qor's legend version changes. Panel flags and icon size are read
 * from and saved to Vek parameters. The direct-dial list is loaded at construction and saved at
 * destruction, and a single instance lives in a QPointer freed at quit.
 */
#include "terminal/ui/FrmTerminal.h"
#include "terminal/ui/FiltroDiscagem.h"
#include "terminal/ui/FrmInicial.h"
#include "terminal/ui/FrmTecladoVirtual.h"
#include "core/app/Ajuda.h"
#include "core/app/Servicos.h"
#include "core/state/Vek.h"
#include "core/ui/FrmLeValor.h"
#include "core/users/Permissoes.h"
#include "platform/ErrorGuard.h"
#include "platform/Messages.h"
#include "programming/NumeracaoPabx.h"
#include "calls/ListaChamadas.h"
#include "calls/ServicosChamada.h"
#include "terminal/cctv/CFTV.h"
#include "terminal/cctv/CicloCameras.h"
#include "terminal/ui/RegistroJanelas.h"
#include "terminal/live/AcoesTerminal.h"
#include "terminal/live/AvisosTerminal.h"
#include "terminal/live/ChamadaEstacao.h"
#include "terminal/live/DisplayTerminal.h"
#include "terminal/live/IndicadoresTerminal.h"
#include "terminal/live/Qor.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QGridLayout>
#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusTipEvent>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <QPointer>
#include <QScrollBar>
#include <algorithm>

namespace {

// Indexed like camposPaineis: entry i is the Vek key of the i-th panel flag, in the order Ramais,
// Troncos, Teclado, Funcoes, Cameras, Mensagens, Discagem, Video.
const char* const ChavesPaineis[8] = {
    "QorIITelaRamaisAtiva",   "QorIITelaTroncosAtiva",  "QorIITelaTecladoAtiva",   "QorIITelaFuncoesAtiva",
    "QorIITelaCamerasAtiva",  "QorIITelaMensagensAtiva", "QorIITelaDiscagemAtiva", "QorIITelaVideoAtiva",
};
// The same order as the captions. The menu lists them in another order but stores each action at
// its index here.
const char* const NomesPaineis[8] = {"Ramais", "Troncos", "Teclado", "Funções",
                                     "Câmeras", "Mensagens", "Disc. Direta", "Vídeo"};

// The direct-dial list's failure text, adding an entry or writing the file.
const QString FalhaDiscagemDireta = QStringLiteral("Erro ao salvar disc.dat \r\nErro: ");

// Pointers into p, in the fixed order of the two tables above, so loops can read or write the
// eight flags by index. They are valid only while p lives.
std::array<bool*, 8> camposPaineis(TPaineisTerminal& p)
{
    return {&p.Ramais, &p.Troncos, &p.Teclado, &p.Funcoes, &p.Cameras, &p.Mensagens, &p.Discagem, &p.Video};
}

QWidget* painel(const QString& nome, QWidget* pai)
{
    auto* w = new QWidget(pai);
    w->setObjectName(nome);
    return w;
}

// Every icon list gets single selection, no editing, static items that reflow on resize, and mouse
// tracking so that itemEntered fires on hover for the hints.
QListWidget* lista(const QString& nome, QWidget* pai)
{
    auto* l = new QListWidget(pai);
    l->setObjectName(nome);
    l->setMouseTracking(true);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    l->setEditTriggers(QAbstractItemView::NoEditTriggers);
    l->setMovement(QListView::Static);
    l->setResizeMode(QListView::Adjust);
    l->setWordWrap(true);
    l->setItemDelegate(new TDelegadoIcones(l));
    return l;
}


// Icons by view: icon mode wraps a grid, list mode one row a line.
void aplicaVista(QListWidget* l, bool emLista, int tamanho, int larguraLegenda = 0)
{
    // Example: 23-pixel icons with a 150-pixel caption give a grid 150 wide (at least 4 * 23 = 92,
    // at most 240) and 23 plus two text lines plus 4 high. List mode clears the grid size.
    l->setViewMode(emLista ? QListView::ListMode : QListView::IconMode);
    l->setFlow(emLista ? QListView::TopToBottom : QListView::LeftToRight);
    l->setWrapping(!emLista);
    l->setIconSize(QSize(tamanho, tamanho));
    l->setGridSize(emLista ? QSize()
                           : QSize(qMax(tamanho * 4, qMin(larguraLegenda, 240)),
                                   tamanho + 2 * QFontMetrics(l->font()).height() + 4));
    l->setSpacing(emLista ? 0 : 2);
}

QListWidgetItem* novoItem(QListWidget* l, const QString& legenda, int indice, const QIcon& icone)
{
    auto* i = new QListWidgetItem(icone, legenda, l);
    i->setData(Qt::UserRole, indice);
    return i;
}

// Alphabetic orders sort by caption, then by index, so equal captions keep
// their own places; numeric orders by index.
void ordena(QListWidget* l, bool porLegenda)
{
    // Items are taken out and added back, not sorted in place, so each keeps its UserRole index
    // while its row changes.
    std::vector<QListWidgetItem*> itens;
    while (l->count() > 0)
        itens.push_back(l->takeItem(0));
    std::stable_sort(itens.begin(), itens.end(), [porLegenda](QListWidgetItem* a, QListWidgetItem* b) {
        if (porLegenda) {
            // A locale-aware comparison, so accented captions sort by the user's language rather
            // than by code point.
            const int c = QString::localeAwareCompare(a->text(), b->text());
            if (c != 0)
                return c < 0;
        }
        return a->data(Qt::UserRole).toInt() < b->data(Qt::UserRole).toInt();
    });
    for (QListWidgetItem* i : itens)
        l->addItem(i);
}

QPointer<TfrmTerminal>& janela()
{
    static QPointer<TfrmTerminal> j;
    return j;
}

} // namespace

TfrmTerminal::TfrmTerminal(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmTerminal"));
    setWindowTitle(QStringLiteral("Terminal VEK"));
    resize(980, 680);
    // Menus, toolbar and panels must exist before LeConfiguracoesIcones and OrganizaPls below,
    // which set the menu actions and show or hide the panels.
    criaMenus();
    criaBarra();
    criaPaineis();

    // The timers are only configured here; showEvent starts them.
    tmStatus2.setInterval(300);
    tmRelogio.setInterval(1000);
    tmDiscar.setInterval(IntervaloTecladoOcioso);
    tmGravacao.setInterval(1000);
    tmTarifacao.setInterval(1000);
    connect(&tmStatus2, &QTimer::timeout, this, [this] { tmStatus2Timer(); });
    connect(&tmRelogio, &QTimer::timeout, this, [] { AtualizaRelogioTerminal(); });
    // The keypad's digits go out together, once no key came for a while.
    connect(&tmDiscar, &QTimer::timeout, this, [] { EnviaTecladoOcioso(); });
    connect(&tmGravacao, &QTimer::timeout, this, [this] { AtualizaGravacao(); });
    // As in the calls dialog: the first price comes one second after showing, then one every six
    // seconds.
    connect(&tmTarifacao, &QTimer::timeout, this, [this] {
        tmTarifacao.setInterval(6000);
        // The station's own call, priced so that its cost shows in side line 5.
        ProtegeTerminal(QStringLiteral("Erro ao tarifar a ligação do terminal.\r\nErro: "), [] {
            TChamada* c = ChamadaDaEstacao(TBuscaEstacao::SoRamal);
            const TServicosChamada& s = ServicosChamada();
            if (!c || !s.TarifaLigacao)
                return;
            if (s.AtualizaDadosChamada)
                s.AtualizaDadosChamada(*c);
            s.TarifaLigacao(*c);
        });
    });

    // The camera list and its lamps follow the CCTV cycle of this window.
    GanchosIndicadores().CamerasCFTV = [this](int& Quantidade, int& Atual) {
        // Returns false, leaving the outputs untouched, when there is no active CCTV with at least
        // one camera.
        if (!CFTV || !CFTV->Ativado || CFTV->TotalCameras() == 0)
            return false;
        Quantidade = CFTV->TotalCameras();
        // The cycle's camera counts only when the cycle was built for this very CFTV object. After
        // the settings are read again the object may differ, and then its own current camera is
        // used.
        Atual = CicloCameras && cftvCiclo_ == CFTV ? CicloCameras->CameraAtual() : CFTV->CameraAtual;
        return true;
    };
    // A received programming (or the trunks the PBX reports) changes what the
    // icons say: the open window rebuilds them, after the frame being handled.
    passoLegendas_ = AdicionaPassoTerminal(TPassoTerminal::Janelas, [this] {
        // Several frames in one pass schedule a single rebuild: reconstrucaoPendente_ blocks new
        // schedules until the queued call runs.
        if (!Qor || !isVisible() || Qor->VersaoLegendas == versaoLegendas_ || reconstrucaoPendente_)
            return;
        reconstrucaoPendente_ = true;
        // singleShot(0) runs the rebuild from the event loop, after the frame being handled. The
        // version is checked again because OrdenaIcones may have run in the meantime.
        QTimer::singleShot(0, this, [this] {
            reconstrucaoPendente_ = false;
            if (Qor && isVisible() && Qor->VersaoLegendas != versaoLegendas_)
                OrdenaIcones();
        });
    });
    // The camera of the extension in a call is shown at once, for its own time.
    connect(&TAvisoCFTV::Instancia(), &TAvisoCFTV::CameraSeguida, this, [this](int Camera) {
        if (CicloCameras && cftvCiclo_ == CFTV && CicloCameras->Ativo())
            CicloCameras->Segue(Camera);
    });
    // Changed CCTV settings reach the open window at once.
    connect(&TAvisoCFTV::Instancia(), &TAvisoCFTV::Alterado, this, [this] {
        // Only a visible window restarts the video; a hidden one picks the settings up in
        // showEvent.
        if (isVisible())
            IniciaVideo();
    });
    LeConfiguracoesIcones();
    // The direct-dial list is read from its file once here and written back only in the
    // destructor.
    Discagem.Carrega(ArquivoDiscagemDireta());
    OrdenaIconDisc();
    // DefinePaineis, called inside LeConfiguracoesIcones, returned early because arrumando_ was
    // still set, so the panels are first laid out here.
    OrganizaPls();
}

TfrmTerminal::~TfrmTerminal()
{
    // The hook and the terminal step both capture this, so they are removed before the window
    // goes.
    GanchosIndicadores().CamerasCFTV = {};
    RemovePassoTerminal(passoLegendas_);
    // Also saved in closeEvent; saving here as well keeps the settings when the window is freed
    // without being closed.
    SalvaConfiguracoesIcones();
    ProtegeTerminal(FalhaDiscagemDireta, [this] { Discagem.Salva(ArquivoDiscagemDireta()); });
}

void TfrmTerminal::criaMenus()
{
    QMenu* principal = menuBar()->addMenu(QStringLiteral("&Principal"));
    principal->addAction(QStringLiteral("&Configurações"))->setEnabled(false);
    principal->addAction(QStringLiteral("&Sair"), this, &QWidget::close);

    QMenu* funcoes = menuBar()->addMenu(QStringLiteral("&Funções"));
    funcoes->addAction(QStringLiteral("Atuali&zar"), this, [this] { OrdenaIcones(); });
    funcoes->addAction(QStringLiteral("&Ligações"), this, [] { ExecutaFuncaoTerminal(FuncaoLigacoes); });
    funcoes->addAction(QStringLiteral("&Chamadas"), this, [] { ExecutaFuncaoTerminal(FuncaoChamadas); });
    funcoes->addAction(QStringLiteral("&Agenda"), this, [] { ExecutaFuncaoTerminal(FuncaoAgenda); });
    funcoes->addAction(QStringLiteral("Co&ntatos"), this, [] { ExecutaFuncaoTerminal(FuncaoContatos); });
    funcoes->addAction(QStringLiteral("&Prog. de Ramal"), this, [] { ExecutaFuncaoTerminal(FuncaoProgRamal); });
    funcoes->addAction(QStringLiteral("&Teclado Virtual"), this, [] { MostraTelaTecladoVirtual(); });

    QMenu* exibir = menuBar()->addMenu(QStringLiteral("&Exibir"));
    auto* vistas = new QActionGroup(this);
    const QString nomesVistas[3] = {QStringLiteral("Ícones &Espaçados"), QStringLiteral("Ícones em &Lista"),
                                    QStringLiteral("Ícones &Automáticos")};
    for (int v = 0; v < 3; ++v) {
        // Each view action stores its index, 0 to 2, in Qor->MostrarIcones.
        acVistas[size_t(v)] = exibir->addAction(nomesVistas[v], this, [this, v] { defineVista(v); });
        acVistas[size_t(v)]->setCheckable(true);
        vistas->addAction(acVistas[size_t(v)]);
    }
    exibir->addSeparator();
    auto* ordens = new QActionGroup(this);
    const QString nomesOrdens[4] = {QStringLiteral("Ordem &Numérica"), QStringLiteral("Ordem Al&fabética"),
                                    QStringLiteral("Numérica sem N&omes"), QStringLiteral("Alfabética sem N&úmeros")};
    for (int o = 0; o < 4; ++o) {
        // The four order actions map to OrdemNumerica + 0 to 3, the same offset OrdenaIcones uses
        // to check them back.
        acOrdens[size_t(o)] = exibir->addAction(nomesOrdens[o], this, [this, o] { defineOrdem(OrdemNumerica + o); });
        acOrdens[size_t(o)]->setCheckable(true);
        ordens->addAction(acOrdens[size_t(o)]);
    }
    exibir->addSeparator();
    // The menu's order: Ramais, Troncos, Cameras, Mensagens, Video, Teclado, Funções, Disc. Direta.
    for (int i : {0, 1, 4, 5, 7, 2, 3, 6}) {
        // Any toggle lays the panels out again from the actions' check marks, which are where the
        // panel flags live.
        acPaineis[size_t(i)] = exibir->addAction(QString::fromUtf8(NomesPaineis[i]), this, [this] { OrganizaPls(); });
        acPaineis[size_t(i)]->setCheckable(true);
        acPaineis[size_t(i)]->setChecked(true);
    }
    QMenu* icones = exibir->addMenu(QStringLiteral("Ícones"));
    auto* tamanhos = new QActionGroup(this);
    // Size 0 means 23-pixel icons and 1 means 32-pixel icons.
    ac23 = icones->addAction(QStringLiteral("23 x 23"), this, [this] { defineTamanho(0); });
    ac32 = icones->addAction(QStringLiteral("32 x 32"), this, [this] { defineTamanho(1); });
    for (QAction* a : {ac23, ac32}) {
        a->setCheckable(true);
        tamanhos->addAction(a);
    }

    QMenu* ajuda = menuBar()->addMenu(QStringLiteral("&Ajuda"));
    ajuda->addAction(QStringLiteral("Aju&da"), this,
                     [] { MostraAjuda(5, [](const QUrl& u) { return QDesktopServices::openUrl(u); }); });

    pmRetencao = new QMenu(this);
    pmRetencao->setObjectName(QStringLiteral("pmRetencao"));
    // One action per holding position, captioned 1 to NumRetencoes. PreparaRetencao adds each
    // position's text and hides the ones the PBX lacks.
    for (int p = 1; p <= NumRetencoes; ++p)
        pmRetencao->addAction(QStringLiteral("%1:").arg(p), this, [p] {
            guard(QStringLiteral("Erro ao reter posição especifica terminal 2.\r\nErro: "), [p] {
                if (!RetemNaPosicao(p))
                    Mensagens().error(QStringLiteral("Retenção Inválida!"));
            });
        });
    pmPorteiro = new QMenu(this);
    pmPorteiro->setObjectName(QStringLiteral("pmPorteiro"));
    const QString portas[3] = {QStringLiteral("Abre Fech. 1"), QStringLiteral("Abre Fech. 2"),
                               QStringLiteral("Abre Fech. 1 e 2")};
    // Outputs 1, 2 or 3 go to AcionaSaida with the doorman chosen through the extension's context
    // menu.
    for (int s = 1; s <= 3; ++s)
        pmPorteiro->addAction(portas[s - 1], this, [this, s] {
            guard(QStringLiteral("Erro ao acionar porteiro terminal 2.\r\nErro: "),
                  [this, s] { AcionaSaida(quint8(s), PorteiroSelecionado); });
        });
}

void TfrmTerminal::criaBarra()
{
    tblFuncoes = addToolBar(QStringLiteral("Funções"));
    tblFuncoes->setObjectName(QStringLiteral("tblFuncoes"));
    tblFuncoes->setMovable(false);
    tblFuncoes->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const auto botao = [this](const QString& nome, const QString& texto, auto acao) {
        auto* b = new QToolButton(tblFuncoes);
        b->setObjectName(nome);
        b->setText(texto);
        connect(b, &QToolButton::clicked, this, acao);
        tblFuncoes->addWidget(b);
        return b;
    };
    // Makes a click handler that runs function f under guard, so a failure is reported with this
    // function error text.
    const auto funcao = [](int f) {
        return [f] {
            guard(QStringLiteral("Erro ao executar função terminal 2.\r\nErro: "), [f] { ExecutaFuncaoTerminal(f); });
        };
    };
    btnGancho = botao(QStringLiteral("btnGancho"), QStringLiteral("&Gancho"), funcao(FuncaoBotaoGancho));
    btnFuncoes[FuncaoFlash] = botao(QStringLiteral("btnFlash"), QStringLiteral("F&lash"), funcao(FuncaoFlash));
    btnFuncoes[FuncaoCaptura] = botao(QStringLiteral("btnCaptura"), QStringLiteral("&Captura"), funcao(FuncaoCaptura));
    btnFuncoes[FuncaoConferencia] =
        botao(QStringLiteral("btnConferencia"), QStringLiteral("C&onferên."), funcao(FuncaoConferencia));
    // Retention opens the position menu instead of running a function; PreparaRetencao refreshes
    // the captions first.
    btnFuncoes[FuncaoRetencao] = botao(QStringLiteral("btnRetencao"), QStringLiteral("Re&tenção"), [this] {
        guard(QStringLiteral("Erro ao reter posição especifica terminal 2.\r\nErro: "), [this] {
            PreparaRetencao();
            pmRetencao->popup(mapToGlobal(QPoint(267, 125)));
        });
    });
    // Disabled at first; atualizaBarra enables it when Qor reports the function enabled.
    btnFuncoes[FuncaoRetencao]->setEnabled(false);
    btnFuncoes[FuncaoRechamada] =
        botao(QStringLiteral("btnRechamada"), QStringLiteral("&Recham."), funcao(FuncaoRechamada));
    btnFuncoes[FuncaoMute] = botao(QStringLiteral("btnMute"), QStringLiteral("&Mute"), funcao(FuncaoMute));
    btnFuncoes[FuncaoGravar] = botao(QStringLiteral("btnGravar"), QStringLiteral("Gra&var"), [this] {
        guard(QStringLiteral("Erro ao executar função terminal 2.\r\nErro: "),
              [] { ExecutaFuncaoTerminal(FuncaoGravar); });
        // Called after the function so the caption reads Parar or Gravar at once, not at the next
        // recording tick.
        AtualizaGravacao();
    });
    tblFuncoes->addSeparator();
    btnLigacoes = botao(QStringLiteral("btnLigacoes"), QStringLiteral("L&igações"), funcao(FuncaoLigacoes));
    btnChamadas = botao(QStringLiteral("btnChamadas"), QStringLiteral("C&hamadas"), funcao(FuncaoChamadas));
    btnAgenda = botao(QStringLiteral("btnAgenda"), QStringLiteral("&Agenda"), funcao(FuncaoAgenda));
    // The call's contact, or the question whether to register the caller.
    btnContato = botao(QStringLiteral("btnContato"), QStringLiteral("Co&ntato"), [] {
        guard(QStringLiteral("Erro ao mostrar contato terminal 2.\r\nErro: "),
              [] { MostraContatoOuCadastra(EditorContatos(), EditorContatosOcupado()); });
    });

    stbDica = new QLabel(this);
    stbStatus = new QLabel(this);
    stbExtra = new QLabel(this);
    stbDica->setMinimumWidth(300);
    stbStatus->setMinimumWidth(120);
    // Stretch factors of 566, 120 and 330 share the status bar's width among hint, status and
    // extra text.
    statusBar()->addWidget(stbDica, 566);
    statusBar()->addWidget(stbStatus, 120);
    statusBar()->addWidget(stbExtra, 330);
}

void TfrmTerminal::criaPaineis()
{
    auto* centro = new QWidget(this);
    auto* raiz = new QVBoxLayout(centro);
    raiz->setContentsMargins(4, 4, 4, 4);

    // Display: the two lines in the middle, the side lines at the right.
    auto* plDisplay = painel(QStringLiteral("plDisplay"), centro);
    auto* linhaDisplay = new QHBoxLayout(plDisplay);
    linhaDisplay->setContentsMargins(0, 0, 0, 0);
    auto* plLogo = new QLabel(QStringLiteral("VEK"), plDisplay);
    plLogo->setObjectName(QStringLiteral("plLogoZumo"));
    plLogo->setAlignment(Qt::AlignCenter);
    plLogo->setMinimumWidth(70);
    QFont fl = plLogo->font();
    fl.setBold(true);
    fl.setPointSize(fl.pointSize() + 8);
    plLogo->setFont(fl);
    mmDisplay1 = MemoDisplay(QStringLiteral("mmDisplay1"), 2, plDisplay);
    mmDisplay3 = MemoDisplay(QStringLiteral("mmDisplay3"), 3, plDisplay);
    mmDisplay2 = MemoDisplay(QStringLiteral("mmDisplay2"), 3, plDisplay);
    const QFontMetrics fm(mmDisplay1->font());
    // The main display is at least 24 monospaced characters wide.
    mmDisplay1->setMinimumWidth(fm.horizontalAdvance(QString(24, u'W')));
    // The side lines: the clock's date and time side by side must fit.
    const int margem = 2 * mmDisplay2->frameWidth() + 2 * int(mmDisplay2->document()->documentMargin()) + 4;
    // Room for 25 digits, the date and time side by side; the other side memo needs only 16.
    mmDisplay2->setMinimumWidth(fm.horizontalAdvance(QString(25, u'0')) + margem);
    mmDisplay3->setMinimumWidth(fm.horizontalAdvance(QString(16, u'0')) + margem);
    linhaDisplay->addWidget(plLogo);
    linhaDisplay->addWidget(mmDisplay1, 3);
    linhaDisplay->addWidget(mmDisplay3, 1);
    linhaDisplay->addWidget(mmDisplay2, 1);
    raiz->addWidget(plDisplay);

    spAreas = new QSplitter(Qt::Horizontal, centro);
    spAreas->setObjectName(QStringLiteral("spAreas"));
    raiz->addWidget(spAreas, 1);

    // Left: trunks and extensions over cameras and messages.
    plGeral = painel(QStringLiteral("plGeral"), spAreas);
    auto* geral = new QVBoxLayout(plGeral);
    geral->setContentsMargins(0, 0, 0, 0);
    plRalTco = painel(QStringLiteral("plRalTco"), plGeral);
    auto* ralTco = new QHBoxLayout(plRalTco);
    ralTco->setContentsMargins(0, 0, 0, 0);
    plTco = painel(QStringLiteral("plTco"), plRalTco);
    plRal = painel(QStringLiteral("plRal"), plRalTco);
    lwTroncos = lista(QStringLiteral("lwTroncos"), plTco);
    lwRamais = lista(QStringLiteral("lwRamais"), plRal);
    (new QVBoxLayout(plTco))->addWidget(lwTroncos);
    (new QVBoxLayout(plRal))->addWidget(lwRamais);
    for (QWidget* w : {plTco, plRal})
        w->layout()->setContentsMargins(0, 0, 0, 0);
    ralTco->addWidget(plTco);
    ralTco->addWidget(plRal, 1);
    plMsgCam = painel(QStringLiteral("plMsgCam"), plGeral);
    auto* msgCam = new QVBoxLayout(plMsgCam);
    msgCam->setContentsMargins(0, 0, 0, 0);
    plCam = painel(QStringLiteral("plCam"), plMsgCam);
    lwCameras = lista(QStringLiteral("lwCameras"), plCam);
    (new QVBoxLayout(plCam))->addWidget(lwCameras);
    plCam->layout()->setContentsMargins(0, 0, 0, 0);
    plMsg = painel(QStringLiteral("plMsg"), plMsgCam);
    auto* msg = new QHBoxLayout(plMsg);
    msg->setContentsMargins(0, 0, 0, 0);
    reMensagens = new QTextEdit(plMsg);
    reMensagens->setObjectName(QStringLiteral("reMensagens"));
    reMensagens->setReadOnly(true);
    auto* botoesMsg = new QVBoxLayout;
    // Both message buttons run the same messages function.
    for (const QString& t : {QStringLiteral("Enviar Msg."), QStringLiteral("Kiv")}) {
        auto* b = new QPushButton(t, plMsg);
        connect(b, &QPushButton::clicked, this, [] { ExecutaFuncaoTerminal(FuncaoMensagens); });
        botoesMsg->addWidget(b);
    }
    msg->addWidget(reMensagens, 1);
    msg->addLayout(botoesMsg);
    msgCam->addWidget(plCam, 1);
    msgCam->addWidget(plMsg);
    geral->addWidget(plRalTco, 1);
    geral->addWidget(plMsgCam);

    // Right: keypad and video over functions and direct dial.
    plFunc = painel(QStringLiteral("plFunc"), spAreas);
    auto* func = new QVBoxLayout(plFunc);
    func->setContentsMargins(0, 0, 0, 0);
    plTecVideo = painel(QStringLiteral("plTecVideo"), plFunc);
    auto* tecVideo = new QVBoxLayout(plTecVideo);
    tecVideo->setContentsMargins(0, 0, 0, 0);
    plTeclado = painel(QStringLiteral("plTeclado"), plTecVideo);
    auto* teclado = new QGridLayout(plTeclado);
    teclado->setContentsMargins(0, 0, 0, 0);
    eDiscar = MontaTeclado(teclado, plTeclado, [this](QChar c) { Tecla(c); });
    btnDiscar = new QPushButton(QStringLiteral("&Discar"), plTeclado);
    btnDiscar->setObjectName(QStringLiteral("btnDiscar"));
    // Dials only off hook (Estado not 0); on hook the click does nothing.
    connect(btnDiscar, &QPushButton::clicked, this, [] {
        if (Qor && Qor->Estado != 0)
            EnviaTeclaTerminal(QChar(), true);
    });
    teclado->addWidget(btnDiscar, 5, 0, 1, 3);
    plVideo = painel(QStringLiteral("plVideo"), plTecVideo);
    auto* video = new QVBoxLayout(plVideo);
    video->setContentsMargins(0, 0, 0, 0);
    imgVideo = new QLabel(plVideo);
    imgVideo->setObjectName(QStringLiteral("imgVideo"));
    imgVideo->setAlignment(Qt::AlignCenter);
    imgVideo->setMinimumSize(120, 80);
    imgVideo->setFrameShape(QFrame::StyledPanel);
    btnTelaCheia = new QPushButton(QStringLiteral("Tela Cheia"), plVideo);
    btnTelaCheia->setObjectName(QStringLiteral("btnTelaCheia"));
    btnTelaCheia->setEnabled(false);
    connect(btnTelaCheia, &QPushButton::clicked, this, [this] { TelaCheia(); });
    video->addWidget(imgVideo, 1);
    video->addWidget(btnTelaCheia);
    tecVideo->addWidget(plTeclado);
    tecVideo->addWidget(plVideo, 1);

    plFuncDisc = painel(QStringLiteral("plFuncDisc"), plFunc);
    auto* funcDisc = new QVBoxLayout(plFuncDisc);
    funcDisc->setContentsMargins(0, 0, 0, 0);
    plFuncoes = painel(QStringLiteral("plFuncoes"), plFuncDisc);
    lwFuncoes = lista(QStringLiteral("lwFuncoes"), plFuncoes);
    (new QVBoxLayout(plFuncoes))->addWidget(lwFuncoes);
    plFuncoes->layout()->setContentsMargins(0, 0, 0, 0);
    plDiscagem = painel(QStringLiteral("plDiscagem"), plFuncDisc);
    auto* disc = new QVBoxLayout(plDiscagem);
    disc->setContentsMargins(0, 0, 0, 0);
    auto* cabecalhoDisc = new QHBoxLayout;
    cabecalhoDisc->addWidget(new QLabel(QStringLiteral("Discagem Direta  "), plDiscagem), 1);
    for (const QString& t : {QStringLiteral("+"), QStringLiteral("-")}) {
        auto* b = new QToolButton(plDiscagem);
        b->setObjectName(t == u'+' ? QStringLiteral("btnMaisDisc") : QStringLiteral("btnMenosDisc"));
        b->setText(t);
        connect(b, &QToolButton::clicked, this, [this, t] {
            if (t == u'+')
                AdicionaDiscagem();
            else
                RemoveDiscagem();
        });
        cabecalhoDisc->addWidget(b);
    }
    disc->addLayout(cabecalhoDisc);
    lwDiscagem = lista(QStringLiteral("lwDiscagem"), plDiscagem);
    disc->addWidget(lwDiscagem, 1);
    funcDisc->addWidget(plFuncoes, 1);
    funcDisc->addWidget(plDiscagem);
    func->addWidget(plTecVideo);
    func->addWidget(plFuncDisc, 1);
    spAreas->setStretchFactor(0, 3);
    spAreas->setStretchFactor(1, 1);
    setCentralWidget(centro);

    // Clicks (a single click, as the icons act at once); Enter acts as a click.
    const auto liga = [this](QListWidget* l, void (TfrmTerminal::*clique)(int)) {
        connect(l, &QListWidget::itemClicked, this, [this, l, clique](QListWidgetItem* i) { (this->*clique)(l->row(i)); });
        connect(l, &QListWidget::itemActivated, this,
                [this, l, clique](QListWidgetItem* i) {
                    // itemActivated also fires from a mouse double click. Requiring no pressed
                    // button keeps a mouse activation from acting a second time after itemClicked,
                    // so only the keyboard passes.
                    if (QGuiApplication::mouseButtons() == Qt::NoButton)
                        (this->*clique)(l->row(i));
                });
        // Hovering fills the item's hint, for trunks and extensions only.
        connect(l, &QListWidget::itemEntered, this, [this, l](QListWidgetItem* i) { dicaItem(l, i); });
    };
    liga(lwTroncos, &TfrmTerminal::ClicaTronco);
    liga(lwRamais, &TfrmTerminal::ClicaRamal);
    liga(lwFuncoes, &TfrmTerminal::ClicaFuncao);
    liga(lwCameras, &TfrmTerminal::ClicaCamera);
    liga(lwDiscagem, &TfrmTerminal::ClicaDiscagem);
    lwRamais->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lwRamais, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        QListWidgetItem* i = lwRamais->itemAt(p);
        if (!i)
            return;
        // An extension that belongs to no doorman leaves PorteiroSelecionado at 255, and no menu
        // appears.
        SelecionaPorteiro(lwRamais->row(i));
        if (PorteiroSelecionado != 255)
            pmPorteiro->popup(lwRamais->viewport()->mapToGlobal(p));
    });
}

// --- settings --------------------------------------------------------------

void TfrmTerminal::LeConfiguracoesIcones()
{
    // arrumando_ stays set through DefinePaineis, so its OrganizaPls call does nothing; the
    // constructor lays the panels out afterwards.
    arrumando_ = true;
    // Without Vek, the defaults of TPaineisTerminal are used for every panel.
    TPaineisTerminal p;
    if (Vek) {
        auto campos = camposPaineis(p);
        for (size_t i = 0; i < campos.size(); ++i)
            Vek->LeParametroBool(QString::fromLatin1(ChavesPaineis[i]), *campos[i]);
        int tamanho = 0;
        Vek->LeParametroInteiro(QStringLiteral("QorIITipoIcones"), tamanho);
        // Any stored value other than 1 falls back to 23-pixel icons.
        TamanhoIcones = tamanho == 1 ? 1 : 0;
    }
    DefinePaineis(p);
    ac23->setChecked(TamanhoIcones == 0);
    ac32->setChecked(TamanhoIcones == 1);
    arrumando_ = false;
}

void TfrmTerminal::SalvaConfiguracoesIcones()
{
    if (!Vek)
        return;
    TPaineisTerminal p = Paineis();
    auto campos = camposPaineis(p);
    // The flags are written as integers 0 or 1, although they are read back as booleans.
    for (size_t i = 0; i < campos.size(); ++i)
        Vek->SalvaParametroInteiro(QString::fromLatin1(ChavesPaineis[i]), *campos[i] ? 1 : 0);
    // Icon size is saved here with the panels; defineTamanho itself saves nothing.
    Vek->SalvaParametroInteiro(QStringLiteral("QorIITipoIcones"), TamanhoIcones == 1 ? 1 : 0);
}

// No separate copy of the flags is kept: they are read back from the menu's check marks.
TPaineisTerminal TfrmTerminal::Paineis() const
{
    TPaineisTerminal p;
    auto campos = camposPaineis(p);
    for (size_t i = 0; i < campos.size(); ++i)
        *campos[i] = acPaineis[i]->isChecked();
    return p;
}

void TfrmTerminal::DefinePaineis(const TPaineisTerminal& Paineis)
{
    // The previous value is restored rather than cleared, so a caller that already set it, such as
    // LeConfiguracoesIcones, keeps OrganizaPls suppressed.
    const bool antes = arrumando_;
    arrumando_ = true;
    TPaineisTerminal p = Paineis;
    auto campos = camposPaineis(p);
    for (size_t i = 0; i < campos.size(); ++i)
        acPaineis[i]->setChecked(*campos[i]);
    arrumando_ = antes;
    OrganizaPls();
}

// --- arrangement -------------------------------------------------------------

void TfrmTerminal::OrganizaPls()
{
    if (arrumando_)
        return;
    const TPaineisTerminal p = Paineis();
    // OrganizaPaineis turns the eight flags into group visibility plus fixed heights and widths; a
    // zero means free.
    const TArranjoTerminal a = OrganizaPaineis(p);
    // A positive height fixes the widget. Zero frees it to any height, so the layout's stretch
    // decides.
    const auto altura = [](QWidget* w, int h) {
        if (h > 0)
            w->setFixedHeight(h);
        else {
            w->setMinimumHeight(0);
            w->setMaximumHeight(QWIDGETSIZE_MAX);
        }
    };
    plGeral->setVisible(a.Geral);
    plFunc->setVisible(a.Func);
    plRalTco->setVisible(a.RalTco);
    plMsgCam->setVisible(a.MsgCam);
    plTco->setVisible(p.Troncos);
    plRal->setVisible(p.Ramais);
    plCam->setVisible(p.Cameras);
    plMsg->setVisible(p.Mensagens);
    plTecVideo->setVisible(a.TecVideo);
    plFuncDisc->setVisible(a.FuncDisc);
    plTeclado->setVisible(p.Teclado);
    plVideo->setVisible(p.Video);
    plFuncoes->setVisible(p.Funcoes);
    plDiscagem->setVisible(p.Discagem);

    // Left: only one of the pairs fills the area; both, messages and cameras 120 high below.
    altura(plMsgCam, a.RalTco ? a.AlturaMsgCam : 0);
    // With both pairs shown, messages and cameras keep a fixed height and no stretch; when alone
    // they take all the stretch.
    static_cast<QVBoxLayout*>(plGeral->layout())->setStretchFactor(plMsgCam, a.RalTco ? 0 : 1);
    if (a.LarguraTroncos > 0)
        plTco->setFixedWidth(a.LarguraTroncos);
    else {
        plTco->setMinimumWidth(0);
        plTco->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    // Trunks take the spare width only when the extensions are hidden.
    static_cast<QHBoxLayout*>(plRalTco->layout())->setStretchFactor(plTco, p.Ramais ? 0 : 1);
    altura(plMsg, p.Cameras ? a.AlturaMensagens : 0);
    static_cast<QVBoxLayout*>(plMsgCam->layout())->setStretchFactor(plMsg, p.Cameras ? 0 : 1);

    // Right: keypad and video 300 (or 160) high over the rest.
    altura(plTecVideo, a.FuncDisc ? a.AlturaTecVideo : 0);
    static_cast<QVBoxLayout*>(plFunc->layout())->setStretchFactor(plTecVideo, a.FuncDisc ? 0 : 1);
    altura(plTeclado, p.Video ? a.AlturaTeclado : 0);
    static_cast<QVBoxLayout*>(plTecVideo->layout())->setStretchFactor(plTeclado, p.Video ? 0 : 1);
    altura(plDiscagem, p.Funcoes ? a.AlturaDiscagem : 0);
    static_cast<QVBoxLayout*>(plFuncDisc->layout())->setStretchFactor(plDiscagem, p.Funcoes ? 0 : 1);
    // The left area gets the whole window when it is alone, and so does the right.
    if (a.Geral && !a.Func)
        spAreas->setSizes({1, 0});
    else if (a.Func && !a.Geral)
        spAreas->setSizes({0, 1});
    else if (a.Func && a.Geral)
        spAreas->setSizes({3 * width() / 4, width() / 4});
    // The splitter hides only when neither area shows. With both, the split above is 3:1 of the
    // window width: 980 pixels give 735 and 245.
    spAreas->setVisible(a.Geral || a.Func);
}

// --- icons ---------------------------------------------------------------------

void TfrmTerminal::defineVista(int Vista)
{
    if (!Qor)
        return;
    // The choice is kept in Qor and persisted through SalvaRegistroTerminal, then the icons are
    // rebuilt in the new view.
    Qor->MostrarIcones = quint8(Vista);
    OrdenaIcones();
    SalvaRegistroTerminal();
}

void TfrmTerminal::defineOrdem(int Ordem)
{
    if (!Qor)
        return;
    Qor->OrdenarIcones = quint8(Ordem);
    OrdenaIcones();
    SalvaRegistroTerminal();
}

void TfrmTerminal::defineTamanho(int Tamanho)
{
    // The size is saved only with the panel settings, at close or destruction.
    TamanhoIcones = Tamanho;
    OrdenaIcones();
}

void TfrmTerminal::OrdenaIcones()
{
    if (!Qor)
        return;
    // The start window shows during the rebuild and is closed after the protected block below.
    MostraTelaInicial();
    // The version is recorded first, so the step hook and showEvent treat this build as current.
    versaoLegendas_ = Qor->VersaoLegendas;
    ProtegeTerminal(QStringLiteral("Erro ao ordenar icones terminal 2.\r\nErro: "), [this] {
        const int tam = TamanhoIcones == 1 ? 32 : 23;
        const quint8 ordem = Qor->OrdenarIcones;
        // A view above 2 checks the last view action.
        acVistas[qMin<size_t>(Qor->MostrarIcones, 2)]->setChecked(true);
        // An order outside the four known ones leaves the order actions as they were.
        if (ordem >= OrdemNumerica && ordem <= OrdemAlfabeticaSemNumeros)
            acOrdens[size_t(ordem - OrdemNumerica)]->setChecked(true);

        lwTroncos->clear();
        for (int t = 0; t < Qor->NumTroncos && t < Pabx::Troncos; ++t)
            novoItem(lwTroncos, LegendaNumerada(ordem, t, Qor->NomesTroncos[size_t(t)].trimmed()), t,
                     IconeTerminal(TListaIcones::Troncos, Qor->IconesTroncos[size_t(t)], tam));
        // Repaints are off while the extension items are added and sorted, then turned back on
        // after sorting.
        lwRamais->setUpdatesEnabled(false);
        lwRamais->clear();
        int mostrado = -1;
        for (int r = 0; r < Qor->NumRamais && r < Pabx::Ramais; ++r) {
            // The bar moves by whole percents: a repaint per extension would cost more than the icons.
            if (const int p = r * 100 / Qor->NumRamais; p != mostrado) {
                // Example: with 250 extensions p = r * 100 / 250, so the bar repaints at r 0, 3,
                // 5, 8 and so on, about 100 times rather than 250.
                mostrado = p;
                AtualizaTelaInicial(p, QStringLiteral("Atualizando icones..."));
            }
            // Extensions RamalValido rejects get no item. The rest keep their array index as
            // UserRole, so clicks map back to Qor's arrays whatever the sorted row.
            if (!RamalValido(quint16(r)))
                continue;
            // The caption uses the flexible number from RamalFlexivel, not the array index.
            novoItem(lwRamais, LegendaRamal(ordem, RamalFlexivel(quint16(r)), Qor->NomesRamais[size_t(r)].trimmed()), r,
                     IconeTerminal(TListaIcones::Ramais, Qor->IconesRamais[size_t(r)], tam));
        }
        AtualizaTelaInicial(100, QStringLiteral("Atualizando configuração..."));
        ordena(lwTroncos, OrdemPorLegenda(ordem));
        ordena(lwRamais, OrdemPorLegenda(ordem));
        lwRamais->setUpdatesEnabled(true);
        aplicaVista(lwTroncos, TroncosEmLista(Qor->MostrarIcones, lwTroncos->count()), tam);
        aplicaVista(lwRamais, RamaisEmLista(Qor->MostrarIcones, lwRamais->count()), tam);
        // The icon caches are reset after the lists change, so the next status tick repaints every
        // trunk and extension icon.
        IniciaLedsShow();
        OrdenaIconCam();
        OrdenaIconFunc();
        OrdenaIconDisc();
    });
    // Closed after the protected block, so it goes away whether or not the rebuild raised an error
    // inside.
    FechaTelaInicial();
}

void TfrmTerminal::OrdenaIconDisc()
{
    const int tam = TamanhoIcones == 1 ? 32 : 23;
    lwDiscagem->clear();
    const auto& e = Discagem.Entradas();
    // UserRole holds the entry's position in Discagem, and the number to dial shows as the
    // tooltip.
    for (int i = 0; i < e.size(); ++i)
        novoItem(lwDiscagem, e[i].Nome, i, IconeTerminal(TListaIcones::Discagem, 0, tam))->setToolTip(e[i].Numero);
    // Direct dial is always shown one entry per line, whatever view is chosen.
    aplicaVista(lwDiscagem, true, tam);
}

void TfrmTerminal::AdicionaDiscagem()
{
    // Nothing is saved here: the list is written when the window goes.
    guard(FalhaDiscagemDireta, [this] {
        QString numero;
        // Any result other than 1 stops here without adding anything.
        if (LeValor(QStringLiteral("Discagem Direta"), QStringLiteral("Digite o número a ser discado"), numero) != 1)
            return;
        // Number and name are checked by TDiscagemDireta's own rules, and its refusal text is
        // shown as the error.
        if (const QString recusa = TDiscagemDireta::RecusaNumero(numero); !recusa.isEmpty()) {
            Mensagens().error(recusa);
            return;
        }
        QString nome;
        if (LeValor(QStringLiteral("Discagem Direta"), QStringLiteral("Digite uma descrição/nome"), nome) != 1)
            return;
        if (const QString recusa = TDiscagemDireta::RecusaNome(nome); !recusa.isEmpty()) {
            Mensagens().error(recusa);
            return;
        }
        Discagem.Adiciona(numero, nome);
        // The icons are rebuilt from the list, so the new entry takes its place by position.
        OrdenaIconDisc();
    });
}

void TfrmTerminal::RemoveDiscagem()
{
    guard(QStringLiteral("Erro ao selecionar uma funcao terminal 2.\r\nErro: "), [this] {
        const int i = IndiceDoItem(lwDiscagem, lwDiscagem->currentRow());
        // Removes only when an item is both current and selected, so a current row left without a
        // selection does nothing.
        if (i < 0 || !lwDiscagem->currentItem() || !lwDiscagem->currentItem()->isSelected())
            return;
        Discagem.Remove(i);
        OrdenaIconDisc();
    });
}

void TfrmTerminal::ClicaDiscagem(int Posicao)
{
    ProtegeTerminal(QStringLiteral("Erro ao selecionar uma funcao terminal 2.\r\nErro: "), [&] {
        const int i = IndiceDoItem(lwDiscagem, Posicao);
        // The index is checked against the entries again, and dialing needs the extension off hook
        // (Estado not 0).
        if (i < 0 || i >= Discagem.Entradas().size() || !Qor || Qor->Estado == 0)
            return;
        DiscaEntrada(Discagem.Entradas()[i].Numero);
    });
}

namespace {
// The cameras the panel lists: with the CCTV display on, the cameras ticked
// "Ativar" (the ones the cycle shows), or all of them while none is ticked;
// else the PBX's.
QList<int> camerasDoPainel(bool& Cftv)
{
    int quantidade = 0, atual = 0;
    // Cftv is true only when the hook is set and it reports an active CCTV with cameras.
    Cftv = GanchosIndicadores().CamerasCFTV && GanchosIndicadores().CamerasCFTV(quantidade, atual);
    QList<int> r;
    if (Cftv && CFTV) {
        // Cameras numbered at or above NumLedsCameras are dropped, since they have no lamp.
        for (const int c : CFTV->CamerasAtivadas())
            if (c < NumLedsCameras)
                r << c;
        // An empty result comes back only when every ticked camera lies past the lamps. With none
        // ticked, the code falls through and lists all cameras: 8 cameras and 16 lamps give 0 to
        // 7.
        if (!r.isEmpty() || !CFTV->CamerasAtivadas().isEmpty())
            return r;
    } else {
        // The PBX's count is capped by the size of its name array.
        quantidade = qMin<int>(Qor->NumCameras, int(Qor->NomesCameras.size()));
    }
    quantidade = qMin(quantidade, NumLedsCameras);
    for (int c = 0; c < quantidade; ++c)
        r << c;
    return r;
}
} // namespace

void TfrmTerminal::OrdenaIconCam()
{
    ProtegeTerminal(QStringLiteral("Erro ao ordenar icones cameras.\r\nErro: "), [this] {
        if (!Qor)
            return;
        const int tam = TamanhoIcones == 1 ? 32 : 23;
        lwCameras->clear();
        bool cftv = false;
        const QList<int> cameras = camerasDoPainel(cftv);
        int largura = 0;
        const QFontMetrics medida(lwCameras->font());
        for (const int c : cameras) {
            // In CCTV mode the name comes from the CCTV camera and is blank when it has none;
            // otherwise it comes from Qor's names.
            const TCamera* camera = cftv && CFTV ? CFTV->PegaCamera(c) : nullptr;
            const QString nome = (cftv ? (camera ? camera->Nome : QString()) : Qor->NomesCameras[size_t(c)]).trimmed();
            const QString legenda = LegendaNumerada(Qor->OrdenarIcones, c, nome);
            // The widest caption sets the grid width below, so captions are not cut.
            largura = qMax(largura, medida.horizontalAdvance(legenda));
            novoItem(lwCameras, legenda, c, IconeTerminal(TListaIcones::Cameras, 3, tam));
        }
        ordena(lwCameras, OrdemPorLegenda(Qor->OrdenarIcones));
        // A camera's name is read whole ("01 - DVR Cam(1)"), not cut to the icon's width.
        aplicaVista(lwCameras, CamerasEmLista(Qor->MostrarIcones), tam, largura + 12);
    });
}

void TfrmTerminal::OrdenaIconFunc()
{
    ProtegeTerminal(QStringLiteral("Erro ao ordenar icones funcoes.\r\nErro: "), [this] {
        const int tam = TamanhoIcones == 1 ? 32 : 23;
        lwFuncoes->clear();
        for (int f = 0; f < FuncoesDaLista; ++f)
            novoItem(lwFuncoes, NomeFuncaoTerminal(f), f, IconeTerminal(TListaIcones::Funcoes, 2, tam));
        // Fourteen names read best one a line.
        aplicaVista(lwFuncoes, true, tam);
    });
}

void TfrmTerminal::IniciaLedsShow()
{
    // -1 marks an icon as never painted, so the next tick paints every icon; clearing
    // displayPintado_ rewrites the display lines too.
    cacheTroncos_.assign(size_t(lwTroncos->count()), -1);
    cacheRamais_.assign(size_t(lwRamais->count()), -1);
    displayPintado_ = false;
}

int TfrmTerminal::IndiceDoItem(const QListWidget* Lista, int Posicao) const
{
    const QListWidgetItem* i = Lista->item(Posicao);
    // UserRole holds the index into Qor's arrays, independent of the sorted row; a row with no
    // item gives -1.
    return i ? i->data(Qt::UserRole).toInt() : -1;
}

int TfrmTerminal::PosicaoDoIndice(const QListWidget* Lista, int Indice) const
{
    // A linear search over the rows; -1 when no item carries the index.
    for (int p = 0; p < Lista->count(); ++p)
        if (Lista->item(p)->data(Qt::UserRole).toInt() == Indice)
            return p;
    return -1;
}

// --- status tick ---------------------------------------------------------------

void TfrmTerminal::atualizaIcones(QListWidget* Lista, std::vector<int>& Cache, TListaIcones Tipo, bool Ramal)
{
    const int tam = TamanhoIcones == 1 ? 32 : 23;
    // When the list changed size, the cache is rebuilt at -1, forcing a full repaint.
    if (Cache.size() != size_t(Lista->count()))
        Cache.assign(size_t(Lista->count()), -1);
    for (int p = 0; p < Lista->count(); ++p) {
        const int indice = Lista->item(p)->data(Qt::UserRole).toInt();
        const quint8 imagem = Ramal ? Qor->IconesRamais[size_t(indice)] : Qor->IconesTroncos[size_t(indice)];
        // A negative result means this blink step keeps what is painted.
        int pinta = ImagemPiscando(imagem, Piscar, Ramal);
        // A blinking icon left as painted still shows its state when it was never painted.
        if (pinta < 0)
            pinta = Cache[size_t(p)] < 0 ? imagem : Cache[size_t(p)];
        // An icon is set only when its image changes, so steady states cost no repaint.
        if (pinta != Cache[size_t(p)]) {
            Lista->item(p)->setIcon(IconeTerminal(Tipo, pinta, tam));
            Cache[size_t(p)] = pinta;
        }
    }
}

void TfrmTerminal::atualizaDisplay()
{
    const auto escreve = [](QPlainTextEdit* m, const QStringList& linhas) {
        m->setPlainText(linhas.join(u'\n'));
    };
    // Whole arrays are compared, so one changed line rewrites both lines of that memo.
    if (!displayPintado_ || Qor->Display != cacheDisplay_) {
        cacheDisplay_ = Qor->Display;
        escreve(mmDisplay1, {cacheDisplay_[0], cacheDisplay_[1]});
    }
    if (!displayPintado_ || Qor->LinhasLaterais != cacheLaterais_) {
        cacheLaterais_ = Qor->LinhasLaterais;
        escreve(mmDisplay2, {cacheLaterais_[0], cacheLaterais_[1], cacheLaterais_[2]});
        escreve(mmDisplay3, {cacheLaterais_[3], cacheLaterais_[4], cacheLaterais_[5]});
    }
    displayPintado_ = true;
    QPalette pal = mmDisplay1->palette();
    // The colour is set on every tick: red when Qor says so, otherwise dark blue.
    pal.setColor(QPalette::Text, Qor->CorDisplay == TCorDisplay::Vermelho ? QColor(Qt::red) : QColor(0, 0, 128));
    mmDisplay1->setPalette(pal);
}

void TfrmTerminal::atualizaLampadas()
{
    const int tam = TamanhoIcones == 1 ? 32 : 23;
    bool cftv = false;
    // A camera count that differs from the list's rebuilds the list first, for example after
    // cameras are ticked in the CCTV settings.
    if (camerasDoPainel(cftv).size() != lwCameras->count())
        OrdenaIconCam();
    for (int p = 0; p < lwCameras->count(); ++p) {
        const int c = lwCameras->item(p)->data(Qt::UserRole).toInt();
        const int imagem = c < NumLedsCameras && Qor->LedsCameras[size_t(c)] == 4 ? 4 : 3;
        // The painted image is cached in UserRole + 1, so the same icon is not set again every
        // tick.
        if (lwCameras->item(p)->data(Qt::UserRole + 1).toInt() != imagem) {
            lwCameras->item(p)->setIcon(IconeTerminal(TListaIcones::Cameras, imagem, tam));
            lwCameras->item(p)->setData(Qt::UserRole + 1, imagem);
        }
    }
    for (int p = 0; p < lwFuncoes->count(); ++p) {
        const int f = lwFuncoes->item(p)->data(Qt::UserRole).toInt();
        const int imagem = !Qor->FuncoesHabilitadas[size_t(f)] ? 2 : (FuncaoAtivaTerminal(f) ? 1 : 0);
        // Function images are stored plus one, so the 0 of an item never painted differs from any
        // real image and the first tick always paints.
        if (lwFuncoes->item(p)->data(Qt::UserRole + 1).toInt() != imagem + 1) {
            lwFuncoes->item(p)->setIcon(IconeTerminal(TListaIcones::Funcoes, imagem, tam));
            lwFuncoes->item(p)->setData(Qt::UserRole + 1, imagem + 1);
        }
    }
}

void TfrmTerminal::atualizaBarra()
{
    // Toolbar indices are function numbers, and they also index FuncoesHabilitadas.
    for (int f = 0; f < int(btnFuncoes.size()); ++f) {
        btnFuncoes[size_t(f)]->setEnabled(Qor->FuncoesHabilitadas[size_t(f)]);
        const QString texto = TextoFuncaoTerminal(f);
        // An empty text keeps the button's current caption.
        if (!texto.isEmpty())
            btnFuncoes[size_t(f)]->setText(texto);
    }
    btnGancho->setEnabled(Qor->FuncoesHabilitadas[FuncaoBotaoGancho]);
    // No contact editor, no contact to show.
    btnContato->setEnabled(bool(Servicos().Registros.MostraContato));
    btnGancho->setText(TextoFuncaoTerminal(FuncaoBotaoGancho));
}

void TfrmTerminal::AtualizaGravacao()
{
    btnFuncoes[FuncaoGravar]->setText(GravandoChamadaTerminal() ? QStringLiteral("&Parar") : QStringLiteral("Gra&var"));
}

void TfrmTerminal::atualizaTeclado()
{
    const bool foraDoGancho = Qor->Estado != 0;
    // Going on hook clears the typed digits; off hook enables the field and Discar.
    if (!foraDoGancho && !eDiscar->text().isEmpty())
        eDiscar->clear();
    eDiscar->setEnabled(foraDoGancho);
    btnDiscar->setEnabled(foraDoGancho);
}

void TfrmTerminal::tmStatus2Timer()
{
    if (!Qor)
        return;
    // The blink step cycles from 0 to PassosPisca - 1 and advances even when painting fails.
    Piscar = (Piscar + 1) % PassosPisca;
    ProtegeTerminal(QStringLiteral("Erro no timerstatus terminal 2.\r\nErro: "), [this] {
        stbStatus->setText(Qor->Status);
        stbDica->setText(Qor->Dica);
        // Each list and the display have their own guard, so a failure in one still lets the
        // others paint.
        ProtegeTerminal(QStringLiteral("Erro no atualiza icon tronco terminal 2.\r\nErro: "),
                        [this] { atualizaIcones(lwTroncos, cacheTroncos_, TListaIcones::Troncos, false); });
        ProtegeTerminal(QStringLiteral("Erro no atualiza icon ramais terminal 2.\r\nErro: "),
                        [this] { atualizaIcones(lwRamais, cacheRamais_, TListaIcones::Ramais, true); });
        ProtegeTerminal(QStringLiteral("Erro no atualiza display terminal 2.\r\nErro: "), [this] { atualizaDisplay(); });
        atualizaLampadas();
        atualizaBarra();
        atualizaTeclado();
    });
}

// --- clicks ----------------------------------------------------------------------

void TfrmTerminal::ClicaTronco(int Posicao)
{
    ProtegeTerminal(QStringLiteral("Erro ao selecionar um tronco terminal 2.\r\nErro: "), [&] {
        const int t = IndiceDoItem(lwTroncos, Posicao);
        if (t >= 0)
            AcionaTronco(quint8(t));
    });
}

void TfrmTerminal::ClicaRamal(int Posicao)
{
    ProtegeTerminal(QStringLiteral("Erro ao selecionar um ramal terminal 2.\r\nErro: "), [&] {
        const int r = IndiceDoItem(lwRamais, Posicao);
        if (r >= 0)
            AcionaRamal(quint16(r));
    });
}

void TfrmTerminal::ClicaFuncao(int Posicao)
{
    ProtegeTerminal(QStringLiteral("Erro ao selecionar uma funcao terminal 2.\r\nErro: "), [&] {
        const int f = IndiceDoItem(lwFuncoes, Posicao);
        if (f < 0 || !Qor || !Qor->FuncoesHabilitadas[size_t(f)])
            return;
        // Retention opens the position menu just under the clicked item instead of running the
        // function.
        if (f == FuncaoRetencao) {
            PreparaRetencao();
            const QRect r = lwFuncoes->visualItemRect(lwFuncoes->item(Posicao));
            pmRetencao->popup(lwFuncoes->viewport()->mapToGlobal(r.bottomLeft()));
            return;
        }
        ExecutaFuncaoTerminal(f);
    });
}

void TfrmTerminal::ClicaCamera(int Posicao)
{
    ProtegeTerminal(QStringLiteral("Erro ao selecionar uma camera terminal 2.\r\nErro: "), [&] {
        const int c = IndiceDoItem(lwCameras, Posicao);
        if (c < 0)
            return;
        // With the cycle running, the click selects within the cycle; otherwise the camera is
        // chosen directly.
        if (CicloCameras && CicloCameras->Ativo())
            CicloCameras->Seleciona(c);
        else
            SelecionaCamera(quint8(c));
    });
}

void TfrmTerminal::SelecionaPorteiro(int Posicao)
{
    // 255 means no doorman. It is also forced when guard returns false.
    PorteiroSelecionado = 255;
    if (!guard(QStringLiteral("Erro 1200. \r\nErro: "), [&] {
            const int r = IndiceDoItem(lwRamais, Posicao);
            if (r < 0 || !Vek)
                return;
            const auto& porteiros = Vek->Pabx.Programacoes.Porteiros;
            for (int p = 0; p < Pabx::PorteirosUsados; ++p)
                if (porteiros[size_t(p)].fwRamal == r) {
                    PorteiroSelecionado = quint8(p);
                    return;
                }
        }))
        PorteiroSelecionado = 255;
}

void TfrmTerminal::PreparaRetencao()
{
    if (!Qor)
        return;
    // The shown positions are the PBX's maximum clamped to 0 to NumRetencoes, or all of them
    // without Vek: a maximum of 3 leaves 1: to 3: visible.
    const int posicoes = Vek ? qBound(0, int(Vek->Pabx.fbNumMaxRetencoes), NumRetencoes) : NumRetencoes;
    const QList<QAction*> itens = pmRetencao->actions();
    for (int p = 0; p < itens.size(); ++p) {
        // Each caption is its position number followed by Qor's text for that position.
        itens[p]->setText(QStringLiteral("%1:").arg(p + 1) + Qor->Retencoes[size_t(p)]);
        itens[p]->setVisible(p < posicoes);
    }
}

void TfrmTerminal::Tecla(QChar c)
{
    // On hook a message explains why, and nothing is shown or sent.
    if (!Qor || Qor->Estado == 0) {
        Mensagens().inform(
            QStringLiteral("Para usar o teclado virtual o ramal do VEK precisa estar fora do gancho."));
        return;
    }
    // Keys past maxLength are still sent, though not shown.
    if (eDiscar->text().size() < eDiscar->maxLength())
        eDiscar->setText(eDiscar->text() + c);
    EnviaTeclaTerminal(c, false);
}

void TfrmTerminal::dicaItem(QListWidget* Lista, QListWidgetItem* Item)
{
    const char* falha = Lista == lwRamais ? "Erro ao selecionar hint ramal terminal 2.\r\nErro: "
                                          : "Erro ao selecionar hint tronco terminal 2.\r\nErro: ";
    ProtegeTerminal(QString::fromUtf8(falha), [&] {
        if (!Item || (Lista != lwRamais && Lista != lwTroncos))
            return;
        const int indice = Item->data(Qt::UserRole).toInt();
        const QString dica = Lista == lwRamais ? MostraHintRamal(quint16(indice)) : MostraHintTronco(quint8(indice));
        Item->setToolTip(dica);
        // The program's hint line (and so the status bar here) names it too.
        Item->setStatusTip(dica);
        // Sending a status-tip event lets event() below copy the hint into Qor->Dica, which the
        // status tick then shows.
        QStatusTipEvent e(dica);
        QCoreApplication::sendEvent(Lista, &e);
    });
}

bool TfrmTerminal::event(QEvent* e)
{
    // Every status tip in the window, whether from menus or hovered items, goes to Qor->Dica
    // instead of the status bar; the 300 ms tick puts it in stbDica. Returning true consumes it.
    if (e->type() == QEvent::StatusTip) {
        if (Qor)
            Qor->Dica = static_cast<QStatusTipEvent*>(e)->tip();
        return true;
    }
    return QMainWindow::event(e);
}

// --- showing and closing ---------------------------------------------------------

void TfrmTerminal::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    ProtegeTerminal(QStringLiteral("Erro ao iniciar terminal 2.\r\nErro: "), [this] {
        // The window buttons need room: not on an 800 x 600 screen.
        const QRect tela = screen() ? screen()->geometry() : QRect(0, 0, 1024, 768);
        // Either dimension above 800 x 600 keeps the buttons: 1024 x 600 shows them, and only 800
        // x 600 or smaller hides them.
        const bool cabem = tela.width() > 799 || tela.height() > 599;
        for (QToolButton* b : {btnLigacoes, btnChamadas, btnAgenda, btnContato})
            b->setVisible(cabem);
        // A full rebuild when the trunk count changed, the extension list is empty or the legends
        // are newer; otherwise only the cameras, which may have changed with the CCTV settings.
        if (Qor && (lwTroncos->count() != Qor->NumTroncos || lwRamais->count() == 0
                    || Qor->VersaoLegendas != versaoLegendas_))
            OrdenaIcones();
        else
            OrdenaIconCam();
        tmStatus2.start();
        tmRelogio.start();
        tmDiscar.start();
        // Back to one second, since the last showing left the pricing timer at six.
        tmTarifacao.setInterval(1000);
        tmTarifacao.start();
        tmGravacao.start();
        eDiscar->clear();
        IniciaLedsShow();
        // One tick now, so the window opens with current state instead of waiting 300 ms.
        tmStatus2Timer();
        AtualizaGravacao();
        IniciaVideo();
    });
}

void TfrmTerminal::IniciaVideo()
{
    const auto& mostraVideo = Servicos().Terminal.MostraVideoEm;
    // Video needs Vek's video setting on and a service to show it. The image label shows when CCTV
    // is on or when there is no such video.
    const bool video = Vek && Vek->ConfVideo.Ativo && mostraVideo;
    const bool cftv = CFTV && CFTV->Ativado;
    btnTelaCheia->setEnabled(video);
    if (video)
        mostraVideo(plVideo);
    imgVideo->setVisible(cftv || !video);
    // Without CCTV the cycle stops but is kept, and the camera list falls back to the PBX's.
    if (!cftv) {
        if (CicloCameras)
            CicloCameras->Para();
        OrdenaIconCam();
        return;
    }
    // The CCTV object is made again when its settings are read again.
    if (CicloCameras && cftvCiclo_ != CFTV) {
        // Deleted explicitly, although parented to the window, so that a cycle built for a
        // replaced CFTV object is not kept alongside the new one.
        delete CicloCameras;
        CicloCameras = nullptr;
    }
    if (!CicloCameras) {
        cftvCiclo_ = CFTV;
        CicloCameras = new TCicloCameras(*CFTV, this);
        CicloCameras->MoveCameraAtual = true;
        CicloCameras->Visivel = [this] { return isVisible(); };
        connect(CicloCameras, &TCicloCameras::Imagem, this, [this](const QImage& imagem, int) {
            imgVideo->setPixmap(QPixmap::fromImage(imagem));
        });
        connect(CicloCameras, &TCicloCameras::CameraTrocada, this, [] { AtualizaLedsCameras(); });
        // An unreachable camera is said once in the status bar, never in a box.
        connect(CicloCameras, &TCicloCameras::Falha, this, [this](const QString& erro) { stbExtra->setText(erro); });
    }
    CicloCameras->FrameRate = CFTV->FrameRate;
    // The image width follows the label, at least 120 pixels.
    CicloCameras->Largura = qMax(imgVideo->width(), 120);
    CicloCameras->Inicia();
    AtualizaLedsCameras();
    OrdenaIconCam();
}

void TfrmTerminal::TelaCheia()
{
    // The capture's output in the panel (a video widget of the CCTV windows).
    for (QWidget* w : plVideo->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (w->inherits("QVideoWidget") && w->isVisible()) {
            // Found by class name and driven through invokeMethod, so this file uses no multimedia
            // headers. Only the first visible one goes full screen, and without one nothing
            // happens.
            QMetaObject::invokeMethod(w, "setFullScreen", Q_ARG(bool, true));
            return;
        }
}

void TfrmTerminal::closeEvent(QCloseEvent* e)
{
    // The keypad keeps being sent.
    tmStatus2.stop();
    tmTarifacao.stop();
    tmGravacao.stop();
    tmRelogio.stop();
    if (CicloCameras)
        CicloCameras->Para();
    // Saved on every close, besides the save in the destructor.
    SalvaConfiguracoesIcones();
    QMainWindow::closeEvent(e);
}

QPlainTextEdit* MemoDisplay(const QString& nome, int linhas, QWidget* pai)
{
    auto* m = new QPlainTextEdit(pai);
    m->setObjectName(nome);
    m->setReadOnly(true);
    m->setFocusPolicy(Qt::NoFocus);
    m->setLineWrapMode(QPlainTextEdit::NoWrap);
    m->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont f(QStringLiteral("Monospace"));
    f.setStyleHint(QFont::TypeWriter);
    f.setBold(true);
    m->setFont(f);
    // Exactly linhas lines high plus 12 pixels for frame and margins; a 2-line memo with 17-pixel
    // spacing is 46 high.
    m->setFixedHeight(QFontMetrics(f).lineSpacing() * linhas + 12);
    return m;
}

TfrmTerminal* JanelaTerminal()
{
    return janela().data();
}

void LiberaTelaTerminal()
{
    // Deleting through the QPointer clears it, so a later MostraTelaTerminal builds a new window.
    delete janela().data();
}

void CopiaPainelMensagens(const QTextDocument& Painel)
{
    TfrmTerminal* j = janela().data();
    // Nothing is copied while the window is absent or hidden.
    if (!j || !j->isVisible())
        return;
    QTextEdit* destino = j->reMensagens;
    QTextDocument* copia = destino->document();
    // Undo is off, so repeated copies build no undo history.
    copia->setUndoRedoEnabled(false);
    copia->clear();
    // The whole source document goes in as one fragment, keeping its formatting.
    QTextCursor(copia).insertFragment(QTextDocumentFragment(&Painel));
    QScrollBar* barra = destino->verticalScrollBar();
    // Scrolled to the end, so the latest message is in view.
    barra->setValue(barra->maximum());
}

void MostraTelaTerminal()
{
    guard(QStringLiteral("Erro ao mostrar terminal.\r\nErro: "), [] {
        if (!janela()) {
            janela() = new TfrmTerminal;
            // Freed with the program, its settings saved.
            QObject::connect(qApp, &QCoreApplication::aboutToQuit, janela().data(), [] { LiberaTelaTerminal(); });
        }
        AtualizaTerminal();
        TfrmTerminal* j = janela().data();
        j->show();
        j->raise();
        j->activateWindow();
    });
}
