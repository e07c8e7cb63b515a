/*
 * Builds the fourteen-tab programming editor over the working copy, links the pages to each other
 * and to the shared programming hooks, and shows or enables controls by PBX model. Opening through
 * showEvent resets the cursors, reloads the working copy, applies the capacity and model rules,
 * refills every page and clears the desktop queue. A one-second timer then polls the edit state to
 * refresh the pages and turn Enviar and Visualizar on or off. Closing asks PodeFechar and runs
 * Fecha once; fechando_ keeps done and closeEvent from asking twice. Controls are found by object
 * name, and tab names are matched before widget names.
 */
#include "programming/ui/FrmProgramacoes.h"

#include "core/state/Vek.h"
#include "core/users/Permissoes.h"
#include "platform/ErrorGuard.h"
#include "platform/Messages.h"
#include "programming/EnvioProgramacoes.h"
#include "programming/GanchosProgramacao.h"
#include "programming/commands/Capacidade.h"
#include "programming/commands/ContextoPrograma.h"
#include "programming/commands/ProgFaixa.h"
#include "programming/extcommands/ComandoTerminal.h"
#include "pbx/ModeloPabx.h"
#include "programming/ui/FrmEnviaProgs.h"
#include "programming/ui/FrmListaProgs.h"
#include "programming/ui/ModeloTagsRFID.h"
#include "programming/ui/PaginaAcessorios.h"
#include "programming/ui/PaginaAlarme.h"
#include "programming/ui/PaginaCapacidade.h"
#include "programming/ui/PaginaGerais.h"
#include "programming/ui/PaginaGrupos.h"
#include "programming/ui/PaginaInterfones.h"
#include "programming/ui/PaginaRFID.h"
#include "programming/ui/PaginaRamais.h"
#include "programming/ui/FrmSeletores.h"
#include "programming/ProgramacoesEdicao.h"
#include "programming/ui/PaginaRede.h"
#include "programming/ui/PaginaSDCard.h"
#include "programming/ui/PaginaTabelas.h"
#include "programming/ui/PaginaTransbordos.h"
#include "programming/ui/PaginaTroncos.h"
#include "programming/ui/SomenteConsulta.h"

#include <QApplication>
#include <QScreen>
#include <QAbstractButton>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <optional>
#include <QVBoxLayout>

namespace {

// Object names of the tab scroll areas, in Pagina order. Habilita checks these first, so a tab
// name turns the whole tab on or off instead of a widget.
const char* const NomesAbas[TfrmProgramacoes::Paginas] = {
    "tbstGerais",     "tbstTroncos", "tbstRamais",    "tbstGrupos",  "tbstTransbordos", "tbstTabelas",    "tbstEACallBack",
    "tbstAcessorios", "tbstAlarme",  "tbsInterfones", "tbsSDCard",   "tbstCapacidade",  "tbstRede",       "tbstRFID"};
// Tab captions in the same Pagina order. They hold accented text, so the constructor reads them
// with fromUtf8, while the object names are read with fromLatin1.
const char* const LegendasAbas[TfrmProgramacoes::Paginas] = {
    "Gerais",     "Troncos", "Ramais",  "Grupos",  "Transbordos", "Tabelas",    "En.Auto e Call Back",
    "Acessórios", "Alarme/Aciona.", "Interfones/Porteiros", "SD-Card", "Capacidade", "Rede", "RFID"};

// Enabled every time before the model's own gating.
const char* const HabilitadosBase[] = {
    "btnConfigurarCapacidade", "gpbConfiguracao", "btnProgsEspeciais", "ckbCaptura", "ckbVideo", "ckbDifusao",
    "ckbVoiceMail", "ckbEspeciais", "cmbBilhetagem", "lbBilhetagem", "gpbBilhetagem", "leRamalSindico", "lbUsuarios",
    "btnEditarUsuarios", "stgUsuarios", "leCodUsuario", "lbCodUsuario", "ckbMultiUsuario", "lbTempoInterface",
    "eTempoInterface", "gpbEA", "gpbCallBack", "btnEditarEA", "btnEditarCall", "eSigameExterno", "lbSigameExterno",
    "eTempoExterna", "lbTempoExterna", "eRamalChefeSecretaria", "lbChefeSecretaria", "gpbAlarme", "gpbAcionamentos",
    "tbstAlarme", "gpbAcessorios", "gpbVideo", "rbtnRamalInternet", "rbtnRamalModem", "ckbPlacaVoz",
    "ckbPlacaServicos", "ckbChipVoz", "ckbPlacaExtEnlaces", "ckbPlacaInversora", "eSubRotas", "lbSubRotas",
    "stgOperadorasBloqueadas", "lbOperadorasBloqueadas", "btnEditarOperadora", "tbstTroncos", "leFlashExterno",
    "lbSenhaExterna", "eSenhaExterna", "gpbRotasInteligentes", "ckbAtivarRotasInteligentes", "lbRotasInteligentes",
    "btnRotasInteligentes", "ckbEfetuadas", "ckbRecebidas", "gpbBloqueio", "ckbRamalBloqueioPrefixosProg",
    "ckbRamalBloqueioPrefixos", "ckbRamalBloqueioFechadura", "ckbRamalBloqueioCobrar", "ckbRamalBloqueioCelular",
    "gpbSenhaParticular", "leCameraRamal", "ckbRamalRotaExecutiva", "ckbCadeado", "eAlarmeNumero",
    "ckbAlarmeSilencioso", "ckbAlarmeExterno", "ckbAlarmeAltaVoz"};
// Shown on every model update before the family lists below hide some of them again.
const char* const MostradosBase[] = {"gpbProgramacoesTronco", "gpbAcessorios", "gpbEA", "gpbCallBack", "gpbTabelas",
                                     "gpbAcionamentos"};
// Groups that AtualizaProgCapacidade shows or hides together, and that are shown again after a
// capacity is programmed.
const char* const GruposCapacidade[] = {"gpbProgramacoesGerais", "gpbProgramacoesTronco", "gpbProgramacoesRamal",
                                        "gpbGrupos", "gpbTransbordos", "gpbTabelas", "gpbEA", "gpbCallBack",
                                        "gpbAcessorios"};
// Hidden for the Antigos family and shown again for Serie20, so moving between these two families
// restores them.
const char* const OcultosAntigos[] = {"gpbRotasInteligentes", "gpbInterfone", "gpbAlarme", "gpbAcionamentos", "ckbFSK"};
// Disabled for the Antigos family. HabilitadosSerie20 enables the first five of them again for
// Serie20.
const char* const DesabilitadosAntigos[] = {"gpbConfiguracao", "ckbPlacaServicos", "ckbPlacaExtEnlaces",
                                            "ckbRecebeDifusao", "cmbMusica", "gpbRotasInteligentes",
                                            "btnConfigurarCapacidade", "btnProgsEspeciais", "gpbAlarme",
                                            "gpbAcionamentos", "tbstAlarme"};
// Enabled again for Serie20 after an earlier Antigos model disabled them.
const char* const HabilitadosSerie20[] = {"gpbConfiguracao", "ckbPlacaServicos", "ckbPlacaExtEnlaces",
                                          "ckbRecebeDifusao", "cmbMusica"};
// Hidden for the SemTroncos family. The list matches MostradosBase, so the next update for any
// other family shows them again.
const char* const OcultosSemTroncos[] = {"gpbProgramacoesTronco", "gpbAcessorios", "gpbEA", "gpbCallBack",
                                         "gpbTabelas", "gpbAcionamentos"};
// Disabled for the SemTroncos family. After this list, AtualizaProgComTipoCentral enables
// gpbBloqueio and ckbRamalBloqueioFechadura again on their own.
const char* const DesabilitadosSemTroncos[] = {
    "tbstTroncos", "leFlashExterno", "lbTempoExterna", "eTempoExterna", "lbSigameExterno", "eSigameExterno",
    "lbSenhaExterna", "eSenhaExterna", "lbTempoInterface", "eTempoInterface", "btnConfigurarCapacidade",
    "gpbRotasInteligentes", "ckbAtivarRotasInteligentes", "lbRotasInteligentes", "btnRotasInteligentes",
    "ckbEfetuadas", "ckbRecebidas", "ckbRamalBloqueioPrefixosProg", "ckbRamalBloqueioPrefixos",
    "ckbRamalBloqueioCobrar", "ckbRamalBloqueioCelular", "gpbSenhaParticular", "leCameraRamal",
    "ckbRamalRotaExecutiva", "lbSubRotas", "eSubRotas", "ckbCadeado", "eAlarmeNumero", "ckbAlarmeSilencioso",
    "ckbAlarmeExterno", "ckbAlarmeAltaVoz"};

// One shared pointer to the editor, built on first use. QPointer becomes null when the window is
// destroyed, so frmProgramacoes then returns null and MostraTelaProgramacoes builds a new window.
QPointer<TfrmProgramacoes>& janelaProgramacoes()
{
    static QPointer<TfrmProgramacoes> janela;
    return janela;
}

}

TfrmProgramacoes::TfrmProgramacoes(TContextoComandos& Contexto, TEnlaceProgramacao& Enlace, Servicos S,
                                   QWidget* parent)
    : QDialog(parent), C(Contexto), Edicao(Contexto.Pabx, Contexto.Edicao, Contexto.Fila), enlace_(Enlace),
      s_(std::move(S))
{
    // Installs a default range selector only when none is set, so a selector installed earlier is
    // kept. The default opens the selector over whichever window is active.
    if (!::SelecionaRamaisFaixa)
        ::SelecionaRamaisFaixa = [] {
            return std::optional(SelecionaRamaisFaixaDe(ProgramacoesEdicao, QApplication::activeWindow()));
        };
    setObjectName(QStringLiteral("frmProgramacoes"));
    setWindowTitle(QStringLiteral("Programações"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    // Never larger than the screen: its buttons sit at the right edge.
    const QSize tamanho(1320, 760);
    // boundedTo limits each side on its own. For example, an available area of 1280×720 opens the
    // window at 1280×720. With no screen, the fixed 1320×760 is used.
    resize(screen() ? tamanho.boundedTo(screen()->availableGeometry().size()) : tamanho);
    // Each service left empty in S gets its default here, so a caller can replace any subset of
    // them.
    if (!s_.AbreEnvio)
        s_.AbreEnvio = [] { AbreEnvioProgramacoes(); };
    if (!s_.MostraLista)
        s_.MostraLista = [] { MostraListaProgramacoes(); };
    if (!s_.ListaEnviando)
        s_.ListaEnviando = ListaDuranteEnvio(enlace_, this);

    // Every page receives the context and Preenchendo, the flag that MostraProgramacoes raises
    // while it refills the pages.
    pgGerais = new TPaginaGerais(C, Preenchendo);
    pgTroncos = new TPaginaTroncos(C, Preenchendo);
    pgRamais = new TPaginaRamais(C, Preenchendo);
    pgGrupos = new TPaginaGrupos(C, Preenchendo);
    pgTransbordos = new TPaginaTransbordos(C, Preenchendo);
    pgTabelas = new TPaginaTabelas(C, Preenchendo);
    pgEACallBack = new TPaginaEACallBack(C, Preenchendo);
    pgAcessorios = new TPaginaAcessorios(C, Preenchendo);
    pgAlarme = new TPaginaAlarme(C, Preenchendo);
    pgInterfones = new TPaginaInterfones(C, Preenchendo);
    pgSDCard = new TPaginaSDCard(C, Preenchendo);
    pgCapacidade = new TPaginaCapacidade(C, Preenchendo);
    pgRede = new TPaginaRede(C, Preenchendo);
    pgRFID = new TPaginaRFID(C, Preenchendo);
    // paginas_ follows the Pagina enum order. The tab loop below and the NomesAbas and
    // LegendasAbas tables rely on that order.
    paginas_ = {pgGerais,     pgTroncos, pgRamais,   pgGrupos, pgTransbordos, pgTabelas,  pgEACallBack,
                pgAcessorios, pgAlarme,  pgInterfones, pgSDCard, pgCapacidade, pgRede, pgRFID};

    pgcProgramacoes = new QTabWidget(this);
    pgcProgramacoes->setObjectName(QStringLiteral("pgcProgramacoes"));
    // Each page sits in a resizable scroll area named after its tab, which lets Habilita find the
    // tab by name. Every page's Recusado signal goes to the same label handler.
    for (int i = 0; i < Paginas; ++i) {
        auto* rolagem = new QScrollArea;
        rolagem->setObjectName(QString::fromLatin1(NomesAbas[i]));
        rolagem->setWidgetResizable(true);
        rolagem->setFrameShape(QFrame::NoFrame);
        rolagem->setWidget(paginas_[size_t(i)]);
        pgcProgramacoes->addTab(rolagem, QString::fromUtf8(LegendasAbas[i]));
        connect(paginas_[size_t(i)], &TPaginaProgramacao::Recusado, this, &TfrmProgramacoes::Recusado);
    }
    // A refusal belongs to the page it was made on.
    connect(pgcProgramacoes, &QTabWidget::currentChanged, this, [this] { lbRecusa->hide(); });

    lChangeEnter = new QLabel(QStringLiteral("Pressione \"ENTER\" para efetuar a programação"), this);
    lChangeEnter->setObjectName(QStringLiteral("lChangeEnter"));
    lChangeEnter->hide();
    lbRecusa = new QLabel(this);
    lbRecusa->setObjectName(QStringLiteral("lbRecusa"));
    lbRecusa->setStyleSheet(QStringLiteral("color:#b00000;"));
    lbRecusa->hide();
    // The hint comes and goes as the user types: its line is kept, so the
    // page under the mouse never moves.
    for (QLabel* l : {lChangeEnter, lbRecusa}) {
        QSizePolicy p = l->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        l->setSizePolicy(p);
    }

    auto* pnBotoes = new QWidget(this);
    pnBotoes->setObjectName(QStringLiteral("pnBotoes"));
    const auto botao = [pnBotoes](const char* Nome, const QString& Legenda) {
        auto* b = new QPushButton(Legenda, pnBotoes);
        b->setObjectName(QString::fromLatin1(Nome));
        return b;
    };
    bbtnEnviar = botao("bbtnEnviar", QStringLiteral("&Enviar"));
    bbtnCancelar = botao("bbtnCancelar", QStringLiteral("&Cancelar"));
    bbtnOK = botao("bbtnOK", QStringLiteral("&OK"));
    bbtnSair = botao("bbtnSair", QStringLiteral("Sai&r"));
    bbtnVisualizar = botao("bbtnVisualizar", QStringLiteral("&Visualizar"));
    bbtnAjuda = botao("bbtnAjuda", QStringLiteral("&Ajuda"));
    // Both start disabled. They turn on when the ProgramacaoArmazenada hook fires or when the
    // timer reports pending changes.
    bbtnEnviar->setEnabled(false);
    bbtnVisualizar->setEnabled(false);
    auto* vb = new QVBoxLayout(pnBotoes);
    for (QPushButton* b : {bbtnEnviar, bbtnVisualizar, bbtnCancelar, bbtnOK, bbtnSair})
        vb->addWidget(b);
    vb->addStretch();
    vb->addWidget(bbtnAjuda);

    auto* topo = new QHBoxLayout;
    topo->addWidget(lChangeEnter);
    topo->addWidget(lbRecusa);
    topo->addStretch();
    auto* esquerda = new QVBoxLayout;
    esquerda->addLayout(topo);
    esquerda->addWidget(pgcProgramacoes, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(esquerda, 1);
    layout->addWidget(pnBotoes);

    // Polls the edit state while the window is open. showEvent starts it and Fecha stops it.
    TimerProg = new QTimer(this);
    TimerProg->setInterval(1000);
    connect(TimerProg, &QTimer::timeout, this, &TfrmProgramacoes::TimerProgTimer);
    // Single-shot timer. Each arrival of slave numbers calls start, which restarts the one-second
    // wait, so a burst of arrivals closer together than a second causes one redraw.
    tmPlanoInter = new QTimer(this);
    tmPlanoInter->setObjectName(QStringLiteral("tmPlanoInter"));
    tmPlanoInter->setInterval(1000);
    tmPlanoInter->setSingleShot(true);
    connect(tmPlanoInter, &QTimer::timeout, this, [this] { pgTabelas->MostraNumeracaoLogica(); });

    connect(bbtnEnviar, &QPushButton::clicked, this, &TfrmProgramacoes::bbtnEnviarClick);
    connect(bbtnCancelar, &QPushButton::clicked, this, &TfrmProgramacoes::bbtnCancelarClick);
    connect(bbtnOK, &QPushButton::clicked, this, &TfrmProgramacoes::bbtnOKClick);
    // Sair goes through close, so the close query in closeEvent applies to it.
    connect(bbtnSair, &QPushButton::clicked, this, &QDialog::close);
    connect(bbtnVisualizar, &QPushButton::clicked, this, [this] { s_.MostraLista(); });
    connect(bbtnAjuda, &QPushButton::clicked, this, [] {
        if (GanchosProgramacao.MostraAjuda)
            GanchosProgramacao.MostraAjuda(4);
    });

    // What one page changes that others show.
    connect(pgGerais, &TPaginaGerais::MostraCapacidade, this, [this] { pgcProgramacoes->setCurrentIndex(Capacidade); });
    // The model rules run before the refill, so the pages refill with the new model's shown and
    // enabled controls.
    connect(pgGerais, &TPaginaGerais::ModeloAlterado, this, [this] {
        AtualizaProgComTipoCentral();
        MostraProgramacoes();
    });
    // A Refazer from the accessories page redraws the trunk and extension pages, because those
    // pages show what it changed.
    connect(pgAcessorios, &TPaginaProgramacao::Refazer, this, [this] {
        pgTroncos->Mostra();
        pgRamais->Mostra();
    });
    connect(pgAcessorios, &TPaginaAcessorios::ExtensoraDesmarcada, pgTroncos, &TPaginaTroncos::DesabilitaAtendimento);
    connect(pgInterfones, &TPaginaInterfones::PorteiroAlterado, pgRFID, &TPaginaRFID::MostraPorteiro);
    connect(pgRFID, &TPaginaRFID::NavegaPorteiro, pgInterfones, &TPaginaInterfones::udNavegPorteirosClick);
    // The RFID page reads the static index on TPaginaInterfones, so both pages work on the same
    // doorman.
    pgRFID->PorteiroAtual = [] { return TPaginaInterfones::PorteiroAtual; };
    // A terminal is built on each call. It uses Vek's code and extension when Vek exists, else 255
    // and Pabx::Nenhum. The link state and listen mode are read through lambdas, so their values
    // are taken when the terminal reads them.
    pgRFID->ComandoTerminal = [this](quint8 Acao, const QString& Digitos) {
        TTerminalOperador terminal(C.Pabx, Vek ? Vek->Codigo : 255, Vek ? quint16(Vek->Ramal) : Pabx::Nenhum,
                                   [this] { return enlace_.EstadoLink(); }, {},
                                   [] { return Vek && Vek->ParSerial.ModoEscuta; });
        return terminal.EnviaComandoTerminal(Acao, Digitos);
    };
    // The intercom page sends through the same function as the RFID page.
    pgInterfones->ComandoTerminal = pgRFID->ComandoTerminal;
    // The capacity rule has already dropped the earlier layouts and queued
    // the new one.
    connect(pgCapacidade, &TPaginaCapacidade::Programado, this, [this] {
        // Back on Gerais, the capacity groups are shown again, the model rules run again and every
        // page refills.
        pgcProgramacoes->setCurrentIndex(Gerais);
        for (const char* nome : GruposCapacidade)
            Mostra(QString::fromLatin1(nome), true);
        AtualizaProgComTipoCentral();
        MostraProgramacoes();
    });
    connect(pgCapacidade, &TPaginaCapacidade::Cancelado, this, [this] {
        pgcProgramacoes->setCurrentIndex(Gerais);
        MostraProgramacoes();
    });
    // When range programming finishes, the extension page refills so it shows the new values.
    connect(pgRamais->ProgFaixa, &TProgFaixa::Concluido, this, [this] { pgRamais->Mostra(); });
    // The two capacity fields and the accessories group get this filter, so a click on them can
    // warn about Plug & Play models.
    for (QWidget* w : {static_cast<QWidget*>(pgGerais->eRalCapacidade), static_cast<QWidget*>(pgGerais->eTcoCapacidade),
                       static_cast<QWidget*>(pgAcessorios->gpbAcessorios)})
        w->installEventFilter(this);
    // Only line edits that already exist get the key filter. Editors created later, such as grid
    // cell editors, are not added here.
    for (QWidget* w : findChildren<QLineEdit*>())
        w->installEventFilter(this);
    // A user without the right to program only looks: at every control of
    // every page, those a grid creates to edit a cell included.
    new TSomenteConsulta(this, [this] { return semDireito_ && isVisible(); });
    // The tab bar and the buttons that do not program stay usable for a user who may only look, so
    // he can browse and leave. Enviar is not in this list.
    TSomenteConsulta::MarcaConsulta(pgcProgramacoes->tabBar());
    for (QPushButton* b : {bbtnCancelar, bbtnOK, bbtnSair, bbtnVisualizar, bbtnAjuda})
        TSomenteConsulta::MarcaConsulta(b);

    // These hooks capture this. The destructor empties them again.
    GanchosProgramacao.Preenchendo = [this] { return Preenchendo; };
    GanchosProgramacao.ProgramacaoArmazenada = [this] {
        bbtnEnviar->setEnabled(true);
        bbtnVisualizar->setEnabled(true);
    };
    GanchosProgramacao.MostraProgramacoes = [this] { MostraProgramacoes(); };
    GanchosProgramacao.NumeracaoEscravosRecebida = [this] { tmPlanoInter->start(); };
}

// Empties only the four hooks the constructor set. MostraAjuda and AtualizaTerminal are left as
// they are.
TfrmProgramacoes::~TfrmProgramacoes()
{
    GanchosProgramacao.Preenchendo = {};
    GanchosProgramacao.ProgramacaoArmazenada = {};
    GanchosProgramacao.MostraProgramacoes = {};
    GanchosProgramacao.NumeracaoEscravosRecebida = {};
}

// Searches all descendants by object name and returns the first match, or null when no control has
// that name.
QWidget* TfrmProgramacoes::Controle(const QString& Nome) const
{
    return findChild<QWidget*>(Nome);
}

// A tab name returns right after setting the tab, so no widget-level change follows. An unknown
// name changes nothing, and a control marked semDialogo is neither enabled nor disabled.
void TfrmProgramacoes::Habilita(const QString& Nome, bool Habilitado)
{
    for (int i = 0; i < Paginas; ++i)
        if (Nome == QLatin1String(NomesAbas[i])) {
            pgcProgramacoes->setTabEnabled(i, Habilitado);
            return;
        }
    // A button whose dialog is not in this window stays disabled.
    if (QWidget* w = Controle(Nome); w && !w->property("semDialogo").toBool())
        w->setEnabled(Habilitado);
}

// An unknown name changes nothing.
void TfrmProgramacoes::Mostra(const QString& Nome, bool Visivel)
{
    if (QWidget* w = Controle(Nome))
        w->setVisible(Visivel);
}

// When there is no sender, as in a direct call, the reason is always shown.
void TfrmProgramacoes::Recusado(const QString& Motivo)
{
    // A field refused as its page is left (the focus leaves it then) says
    // nothing over the next page: the field shows its stored value again.
    const auto* pagina = qobject_cast<const QWidget*>(sender());
    const QWidget* atual = pgcProgramacoes->currentWidget();
    // The page sits inside the current tab's scroll area, so isAncestorOf tells whether the
    // refusal came from the visible tab.
    if (pagina && atual && !atual->isAncestorOf(pagina))
        return;
    lbRecusa->setText(Motivo);
    lbRecusa->show();
}

void TfrmProgramacoes::MostraProgramacoes()
{
    // p holds Preenchendo for the whole refill. The pages and eventFilter read that flag to tell a
    // refill from user typing.
    TPreenchimento p(Preenchendo);
    for (TPaginaProgramacao* pg : paginas_)
        pg->Mostra();
}

void TfrmProgramacoes::AtualizaProgCapacidade(bool Mostrar)
{
    C.Fila.RemoveCodigoDesktop(2);
    for (const char* nome : GruposCapacidade)
        Mostra(QString::fromLatin1(nome), Mostrar);
}

// Steps run from general to specific, and later steps win. For example, on a SemTroncos model
// gpbEA is first shown by MostradosBase and then hidden by OcultosSemTroncos. A model with zero
// trunks then hides the trunk groups whatever its family.
void TfrmProgramacoes::AtualizaProgComTipoCentral()
{
    // The counts come from the live record's type and are written into the working copy. The rules
    // below use the working copy's fbTipo.
    ContagensPorPlacas(C.Vivo().fbTipo, C.Edicao);
    pgGerais->DefineDigitos(C.Pabx.fbNumMaxDigitos);
    pgRamais->DefineDigitos(C.Pabx.fbNumMaxDigitos);
    for (const char* nome : HabilitadosBase)
        Habilita(QString::fromLatin1(nome), true);
    for (const char* nome : MostradosBase)
        Mostra(QString::fromLatin1(nome), true);
    const quint8 modelo = C.Edicao.fbTipo;
    switch (TEdicaoProgramacoes::Familia(modelo)) {
    case TEdicaoProgramacoes::FamiliaModelo::Antigos:
        for (const char* nome : OcultosAntigos)
            Mostra(QString::fromLatin1(nome), false);
        for (const char* nome : DesabilitadosAntigos)
            Habilita(QString::fromLatin1(nome), false);
        // Brota also loses video and accessories, on top of the Antigos lists.
        if (modelo == CodigoModelo::Brota) {
            Habilita(QStringLiteral("gpbVideo"), false);
            Habilita(QStringLiteral("gpbAcessorios"), false);
        }
        break;
    case TEdicaoProgramacoes::FamiliaModelo::Serie20:
        for (const char* nome : OcultosAntigos)
            Mostra(QString::fromLatin1(nome), true);
        for (const char* nome : HabilitadosSerie20)
            Habilita(QString::fromLatin1(nome), true);
        // Inside Serie20, some models also lose video, accessories and the capacity button.
        if (TEdicaoProgramacoes::SemVideoEAcessorios(modelo))
            for (const char* nome : {"gpbVideo", "gpbAcessorios", "btnConfigurarCapacidade"})
                Habilita(QString::fromLatin1(nome), false);
        break;
    case TEdicaoProgramacoes::FamiliaModelo::SemTroncos:
        for (const char* nome : OcultosSemTroncos)
            Mostra(QString::fromLatin1(nome), false);
        for (const char* nome : DesabilitadosSemTroncos)
            Habilita(QString::fromLatin1(nome), false);
        // Enabled again after the list above, so a model without trunks keeps the lock blocking.
        Habilita(QStringLiteral("gpbBloqueio"), true);
        Habilita(QStringLiteral("ckbRamalBloqueioFechadura"), true);
        break;
    case TEdicaoProgramacoes::FamiliaModelo::Outros:
        break;
    }
    // gpbAcessorios and gpbAcionamentos are not in this list, so they stay as the family rules
    // left them.
    if (C.Edicao.fbNumTroncos == 0) {
        for (const char* nome : {"gpbProgramacoesTronco", "gpbEA", "gpbCallBack", "gpbTabelas"})
            Mostra(QString::fromLatin1(nome), false);
        Habilita(QStringLiteral("eSubRotas"), false);
        Habilita(QStringLiteral("lbSubRotas"), false);
    }
}

void TfrmProgramacoes::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A spontaneous show, such as a restore from minimized, skips the reset, so the edits and the
    // page cursors are kept.
    if (e->spontaneous())
        return;
    // Cleared so that a window opened again runs the close query again.
    fechando_ = false;
    pgcProgramacoes->setCurrentIndex(Gerais);
    TimerProg->start();
    pgTroncos->TroncoAtual = 0;
    pgRamais->RamalAtual = 0;
    pgGrupos->GrupoAtual = 0;
    pgTransbordos->cmbFilaTransbordo->setCurrentIndex(0);
    pgGerais->EscondeConfirmacoes();
    bbtnEnviar->setEnabled(false);
    bbtnVisualizar->setEnabled(false);
    lbRecusa->hide();
    // The working copy from the live record, the range flags cleared and
    // the changes of an earlier opening dropped.
    Edicao.Mostra();
    // The capacity groups are shown first, then the model rules may hide some of them, then the
    // pages refill. The desktop queue is cleared last, so the window opens with nothing pending.
    AtualizaProgCapacidade(true);
    AtualizaProgComTipoCentral();
    MostraProgramacoes();
    C.Fila.LimpaDesktop();
    // Every page opens, for a user who may only look as well: what he types
    // or clicks there is refused (TSomenteConsulta), what he reads is shown.
    semDireito_ = !PodeAlterarProgramacao();
    // Enables indices 0 to 11, Gerais to Capacidade. Rede and RFID are not touched here.
    for (int i = Gerais; i <= Capacidade; ++i)
        pgcProgramacoes->setTabEnabled(i, true);
    const bool sdcard = TEdicaoProgramacoes::FirmwareComSDCard(C.Pabx.fsVersaoSoftware);
    pgSDCard->grpSDCard->setVisible(sdcard);
    // The trunk secretary option is enabled only when the firmware has an SD card and the option
    // was already enabled.
    Habilita(QStringLiteral("ckbTcoSecretaria"), sdcard && pgTroncos->ckbTcoSecretaria->isEnabled());
}

void TfrmProgramacoes::TimerProgTimer()
{
    // Vek's flag goes into PassoTimer and its result is written back, so the step can change it.
    // With no Vek, false is passed and nothing is written.
    bool recebida = Vek ? Vek->ProgramacaoRecebida : false;
    const TEdicaoProgramacoes::TPassoTimer p = Edicao.PassoTimer(recebida);
    if (Vek)
        Vek->ProgramacaoRecebida = recebida;
    if (p.Atualiza)
        MostraProgramacoes();
    bbtnEnviar->setEnabled(p.Pendentes);
    bbtnVisualizar->setEnabled(p.Pendentes);
    // Hidden on every tick, so the Enter hint stays up for at most about a second after a key
    // press.
    lChangeEnter->hide();
}

void TfrmProgramacoes::bbtnEnviarClick()
{
    guard(QStringLiteral("Erro ao enviar programações.\r\nErro: "), [&] {
        // A send the link state does not allow ends here without a message. Errors thrown inside
        // are reported by guard with this prefix.
        if (!Edicao.PodeEnviar(enlace_.EstadoLink()))
            return;
        if (!VerificaPermissao(DireitoProgramacao, AcaoAlterar))
            NegaAcao();
        // The change list stays open without blocking while the modal send dialog runs, and is
        // closed after it.
        s_.ListaEnviando(true);
        s_.AbreEnvio();
        s_.ListaEnviando(false);
    });
}

void TfrmProgramacoes::bbtnCancelarClick()
{
    guard(QStringLiteral("Erro ao desfazer programações.\r\nErro: "), [&] {
        // Only when Cancelar reports that it discarded changes do the pages refill and the two
        // buttons turn off.
        if (Edicao.Cancelar()) {
            MostraProgramacoes();
            bbtnEnviar->setEnabled(false);
            bbtnVisualizar->setEnabled(false);
        }
    });
}

void TfrmProgramacoes::bbtnOKClick()
{
    Edicao.Ok();
    pgRFID->Modelo->AnalisaTagsModificadas();
    // accept goes through done, which still runs the close query because fechando_ is false at
    // this point.
    accept();
}

bool TfrmProgramacoes::PodeFechar()
{
    bool alterado = false;
    // The RFID update button's state is passed in. alterado comes back set when the close changed
    // the programming, which marks Vek and has the tags re-analysed.
    const bool pode = Edicao.PodeFechar(pgRFID->btnAtualizarRFID->isEnabled(), alterado);
    if (alterado) {
        if (Vek)
            Vek->Alterado = true;
        pgRFID->Modelo->AnalisaTagsModificadas();
    }
    // The terminal hook runs whether or not the window may close.
    if (GanchosProgramacao.AtualizaTerminal)
        GanchosProgramacao.AtualizaTerminal();
    return pode;
}

void TfrmProgramacoes::Fecha()
{
    TimerProg->stop();
    Edicao.Fecha();
    // Set last, so that the done and closeEvent calls that follow skip the query.
    fechando_ = true;
}

// accept and reject end here. close() reaches closeEvent, whose base calls reject on a visible
// dialog, which calls done. fechando_ makes the first of the two ask and the second pass through.
void TfrmProgramacoes::done(int r)
{
    if (!fechando_) {
        if (!PodeFechar())
            return;
        Fecha();
    }
    QDialog::done(r);
}

void TfrmProgramacoes::closeEvent(QCloseEvent* e)
{
    if (!fechando_) {
        if (!PodeFechar()) {
            e->ignore();
            return;
        }
        Fecha();
    }
    QDialog::closeEvent(e);
}

void TfrmProgramacoes::ConfiguracaoPluginPlay()
{
    // Informs only for Plug & Play models; for other models the click does nothing here.
    if (ModeloPlugAndPlay(C.Edicao.fbTipo))
        Mensagens().inform(QStringLiteral("Configuração indisponível!\r\nConfiguração Plug & Play!"));
}

bool TfrmProgramacoes::eventFilter(QObject* Objeto, QEvent* Evento)
{
    if (Evento->type() == QEvent::MouseButtonPress &&
        (Objeto == pgGerais->eRalCapacidade || Objeto == pgGerais->eTcoCapacidade ||
         Objeto == pgAcessorios->gpbAcessorios)) {
        ConfiguracaoPluginPlay();
        // Returns false, so the click still reaches the control after the message.
        return false;
    }
    if (Evento->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(Evento);
        // Only keys with text in a line edit, and not during a refill, show the Enter hint and
        // hide an earlier refusal. The event is always passed on.
        if (!Preenchendo && !k->text().isEmpty() && qobject_cast<QLineEdit*>(Objeto)) {
            lChangeEnter->show();
            lbRecusa->hide();
        }
    }
    return QDialog::eventFilter(Objeto, Evento);
}

TfrmProgramacoes* frmProgramacoes()
{
    return janelaProgramacoes().data();
}

void MostraTelaProgramacoes(bool Modal)
{
    // The rights check comes before any window is built.
    if (!VerificaPermissao(DireitoProgramacao, AcaoAbrir))
        NegaAcao();
    QPointer<TfrmProgramacoes>& janela = janelaProgramacoes();
    if (!janela) {
        // The window went with the program state it was made for: a new one
        // works on the state there is now.
        static std::optional<TContextoComandos> contexto;
        // Replaced only when no window exists, so no live window refers to the context being
        // replaced. The link object is built once and reused by every window.
        contexto.emplace(ContextoPrograma());
        static TEnlaceComunicacao enlace;
        janela = new TfrmProgramacoes(*contexto, enlace);
    }
    // Without Modal, the existing or newly built window only refills its pages and is not shown.
    if (Modal)
        janela->exec();
    else
        janela->MostraProgramacoes();
}
