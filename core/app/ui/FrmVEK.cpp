#include "FrmVEK.h"

#include "core/app/Ajuda.h"
#include "core/app/Atualizacoes.h"
#include "core/app/ControleKiv.h"
#include "core/app/ConfiguracoesKiv.h"
#include "core/app/Fechamento.h"
#include "core/app/Instalacao.h"
#include "core/app/MensagensRede.h"
#include "core/app/MenuRelatorios.h"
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

QPointer<TfrmVEK> frmVEK;
QString UltimoHint;

namespace {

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
    f.setPixelSize(sinal.size() > 1 ? 11 : 16);
    g.setFont(f);
    g.drawText(p.rect(), Qt::AlignCenter, sinal);
    return QIcon(p);
}

bool disponivel(const auto& f)
{
    return bool(f);
}

} // namespace

// -----------------------------------------------------------------------------

TfrmVEK::TfrmVEK(const QString& IniFile, const QStringList& Parametros)
    : iniFile_(IniFile), parametros_(Parametros), instancia_(Parametros)
{
    frmVEK = this;
    setObjectName(QStringLiteral("frmVEK"));
    setWindowTitle(QStringLiteral("VEK -  NORLIT"));
    setMinimumSize(480, 360);
    setWindowIcon(iconePadrao(instancia_.Numero()));
    montaComponentes();
    montaMenus();
    // One hint line for the whole program, whichever window the mouse is over.
    qApp->installEventFilter(this);
    arquivo_.EscolheArquivoAbrir = [this](QString& arquivo) {
        arquivo = EscolheArquivoAbrir(this, QStringLiteral("Abrir"), FiltroArquivos);
        return !arquivo.isEmpty();
    };
    arquivo_.EscolheArquivoSalvar = [this](QString& arquivo) {
        arquivo = EscolheArquivoSalvar(this, QStringLiteral("Salvar como"), Vek ? Vek->UltimoArquivo : QString(),
                                       FiltroArquivos);
        return !arquivo.isEmpty();
    };
}

TfrmVEK::~TfrmVEK()
{
    if (Icone)
        Icone->hide();
    if (comunicacao_)
        LigacaoEstacoes().EncerraPrograma = {};
    // The messaging settings are kept under this instance's key: saved while
    // the settings object is still there.
    if (Vek)
        guard(QStringLiteral("Erro ao salvar configurações do Kiv.\r\nErro: "), [] { SalvaConfiguracoesKiv(); });
    atualizacoes_.reset();
    const TServicos& s = Servicos();
    for (const auto& libera : {s.Registros.LiberaContatos, s.Terminal.LiberaListaChamadas,
                               s.Programacao.LiberaProgramacao, s.Tarifacao.LiberaRelatorios, s.Registros.LiberaTurnos})
        if (libera)
            guard(QString(), libera);
    LiberaListaUsuarios();
    if (Vek == vek_.get())
        Vek = nullptr;
    vek_.reset();
    if (frmVEK == this)
        frmVEK = nullptr;
}

QAction* TfrmVEK::Acao(const QString& Nome) const
{
    return findChild<QAction*>(Nome);
}

void TfrmVEK::comando(const QString& falha, const std::function<void()>& acao)
{
    guard(falha, acao);
}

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
    sbtnNovo = botao(QStringLiteral("sbtnNovo"), QStringLiteral("Novo"), st->standardIcon(QStyle::SP_FileIcon),
                     [this] { arquivo_.Novo(); }, TComandosArquivo::Disponivel());
    sbtnAbrir = botao(QStringLiteral("sbtnAbrir"), QStringLiteral("Abrir"), st->standardIcon(QStyle::SP_DialogOpenButton),
                      [this] { arquivo_.Abrir(); }, TComandosArquivo::Disponivel());
    sbtnSalvar = botao(QStringLiteral("sbtnSalvar"), QStringLiteral("Salvar"),
                       st->standardIcon(QStyle::SP_DialogSaveButton), [this] {
                           ExigePermissao(DireitoProgramacao, AcaoAbrir);
                           arquivo_.Salvar();
                       },
                       TComandosArquivo::Disponivel());
    sbtnConecta = botao(QStringLiteral("sbtnConecta"), QStringLiteral("Conecta/Desconecta"), glifoConexao(false),
                        [this] { ConectaDesconectaUsuario(); }, false);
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
    imLogo->setMinimumSize(1, 1);
    layoutLogo->addWidget(imLogo);
    setCentralWidget(plLogoZumo);

    QStatusBar* stbVek = statusBar();
    stbVek->setObjectName(QStringLiteral("stbVek"));
    lbPainelHint = new QLabel(this);
    lbPainelHint->setObjectName(QStringLiteral("lbPainelHint"));
    lbPainelHint->setMinimumWidth(400);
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
    lbUsuario = new QLabel(this);
    lbUsuario->setObjectName(QStringLiteral("lbUsuario"));
    lbUsuario->setMinimumWidth(160);
    stbVek->addWidget(lbPainelHint, 1);
    stbVek->addPermanentWidget(lbUsuario);
    stbVek->addPermanentWidget(lbPainelEstado);
    AtualizaUsuarioLogado();
    stbVek->addPermanentWidget(plLed);
    // A lost database connection and its return.
    connect(&ReconexaoBanco(), &TReconexaoBanco::Estado, lbPainelHint, &QLabel::setText);

    Icone = new QSystemTrayIcon(this);
    Icone->setObjectName(QStringLiteral("Icone"));
    pmenuBarra = new QMenu(this);
    pmenuBarra->setObjectName(QStringLiteral("pmenuBarra"));
    item(pmenuBarra, QStringLiteral("pmenuRestaurar"), QStringLiteral("Restaurar"),
         [this] { RestauraJanelaPrincipal(); });
    item(pmenuBarra, QStringLiteral("pmenuSair"), QStringLiteral("Sair"), [this] {
        RestauraJanelaPrincipal();
        close();
    });
    Icone->setContextMenu(pmenuBarra);
    connect(Icone, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        if (r == QSystemTrayIcon::Trigger || r == QSystemTrayIcon::DoubleClick)
            guard(QStringLiteral("Erro ao restaurar tela Vek.\r\nErro: "), [this] {
                if (isHidden())
                    RestauraJanelaPrincipal();
            });
    });
}

void TfrmVEK::montaMenus()
{
    const TServicos& s = Servicos();
    const TServicosProgramacao& p = s.Programacao;
    const TServicosTerminal& t = s.Terminal;
    const TServicosRegistros& r = s.Registros;
    const TServicosTarifacao& f = s.Tarifacao;
    QMenuBar* barra = menuBar();
    barra->setObjectName(QStringLiteral("menuMain"));
    const bool arquivos = TComandosArquivo::Disponivel();

    QMenu* arquivo = barra->addMenu(QStringLiteral("&Arquivo"));
    item(arquivo, QStringLiteral("menuNovo"), QStringLiteral("&Novo"), [this] { arquivo_.Novo(); }, arquivos);
    item(arquivo, QStringLiteral("menuAbrir"), QStringLiteral("&Abrir"), [this] { arquivo_.Abrir(); }, arquivos);
    // Saving writes the programming file and its shared copy: for those who may see the programming.
    item(arquivo, QStringLiteral("menuSalvar"), QStringLiteral("&Salvar"), [this] {
        ExigePermissao(DireitoProgramacao, AcaoAbrir);
        arquivo_.Salvar();
    }, arquivos);
    item(arquivo, QStringLiteral("menuSalvarComo"), QStringLiteral("Salvar &como"), [this] {
        ExigePermissao(DireitoProgramacao, AcaoAbrir);
        arquivo_.SalvarComo();
    }, arquivos);
    arquivo->addSeparator();
    item(arquivo, QStringLiteral("menuSair"), QStringLiteral("Sai&r"), [this] { close(); });

    QMenu* pabx = barra->addMenu(QStringLiteral("&PABX"));
    item(pabx, QStringLiteral("menuInformacoes"), QStringLiteral("&Informações"), [] { Servicos().Programacao.MostraInformacoesPabx(); },
         disponivel(p.MostraInformacoesPabx));
    item(pabx, QStringLiteral("menuConectarse"), QStringLiteral("&Conectar"), [this] { ConectaDesconectaUsuario(); },
         false);
    item(pabx, QStringLiteral("menuProgramacoes"), QStringLiteral("Progra&mações"),
         [] { Servicos().Programacao.MostraTelaProgramacoes(); }, disponivel(p.MostraTelaProgramacoes));
    item(pabx, QStringLiteral("menuLerProgramacoes"), QStringLiteral("Receber &Programações"),
         [this] { ReceberProgsPabx(); }, disponivel(p.AbreRecebimentoProgramacoes));
    QMenu* reprog = pabx->addMenu(QStringLiteral("&Reprogramar PABX"));
    reprog->setObjectName(QStringLiteral("menuReprogramar"));
    item(reprog, QStringLiteral("menuReprogTudo"), QStringLiteral("Todas as Programações"), [this] { Reprograma(0); },
         disponivel(p.ReprogramaTudo) && disponivel(p.MostraListaProgramacoes));
    item(reprog, QStringLiteral("menuReprogAlteracoes"), QStringLiteral("Somente Progs. Alteradas"),
         [this] { Reprograma(1); }, disponivel(p.ReprogramaAlteracoes) && disponivel(p.MostraListaProgramacoes));
    item(reprog, QStringLiteral("menuReprogSelecionados"), QStringLiteral("Selecionar Progs. a Enviar"),
         [this] { Reprograma(2); }, disponivel(p.MostraSelecionaReprog));
    item(pabx, QStringLiteral("sbtnTerminal2Menu"), QStringLiteral("&Terminal Vek"),
         [] { Servicos().Terminal.MostraTelaTerminal(); }, disponivel(t.MostraTelaTerminal));
    item(pabx, QStringLiteral("DifusoControleProg1"), QStringLiteral("&Difusão Controle/Prog"),
         [] { Servicos().Terminal.MostraTelaDifusao(); }, disponivel(t.MostraTelaDifusao));
    item(pabx, QStringLiteral("menuFirmWare"), QStringLiteral("Atualização de FirmWare"),
         [] { Servicos().Programacao.MostraAtualizaFirmware(); }, disponivel(p.MostraAtualizaFirmware));
    item(pabx, QStringLiteral("menuMusicadaCentral"), QStringLiteral("Melodias Personalizadas"),
         [] { Servicos().Programacao.MostraConversorRTTTL(); }, disponivel(p.MostraConversorRTTTL));

    menuAcessos = barra->addMenu(QStringLiteral("Ac&essos/Zet7S"));
    menuAcessos->setObjectName(QStringLiteral("menuAcessos"));
    // These three do nothing in this program.
    item(menuAcessos, QStringLiteral("menuProgsAcessos"), QStringLiteral("Progra&mações"), [] {});
    item(menuAcessos, QStringLiteral("menuLerProgsAcessos"), QStringLiteral("Receber &Programações"), [] {});
    item(menuAcessos, QStringLiteral("menuReprogramarAcessos"), QStringLiteral("&Reprogramar"), [] {});
    item(menuAcessos, QStringLiteral("menuConectarAcessos"), QStringLiteral("&Conectar"), [this] { ConectaDesconectaUsuario(); },
         false);
    item(menuAcessos, QStringLiteral("menuAgendaAcessos"), QStringLiteral("Agenda"), [] { Servicos().Registros.MostraAgenda(); },
         disponivel(r.MostraAgenda));
    item(menuAcessos, QStringLiteral("menuEventosAcessos"), QStringLiteral("&Eventos"),
         [] { Servicos().Registros.MostraEventos(); }, disponivel(r.MostraEventos));
    item(menuAcessos, QStringLiteral("menuPontoAcessos"), QStringLiteral("&Ponto"), [] { Servicos().Registros.MostraPonto(); },
         disponivel(r.MostraPonto));
    item(menuAcessos, QStringLiteral("menuControleAcessos"), QStringLiteral("Co&ntrole de Acessos"),
         [] { Servicos().Registros.MostraAcessos(); }, disponivel(r.MostraAcessos));
    item(menuAcessos, QStringLiteral("menuAcionamentos"), QStringLiteral("&Acionamentos Auto."),
         [] { Servicos().Registros.MostraAcionamentosAuto(); }, disponivel(r.MostraAcionamentosAuto));
    item(menuAcessos, QStringLiteral("menuMonitoramentoAcessos"), QStringLiteral("Monitoramento de Video"),
         [] { Servicos().Terminal.MostraTelaMonitoramento(); }, disponivel(t.MostraTelaMonitoramento));
    QMenu* aciona = menuAcessos->addMenu(QStringLiteral("Aciona"));
    aciona->setObjectName(QStringLiteral("menuAciona"));
    for (int i = 1; i <= 4; ++i)
        item(aciona, QStringLiteral("menuFech%1").arg(i), QStringLiteral("Fech. %1").arg(i),
             [i] { Servicos().Terminal.AcionaSaida(quint8(i), 255); }, disponivel(t.AcionaSaida));
    item(aciona, QStringLiteral("menuRele"), QStringLiteral("Rele"), [] { Servicos().Terminal.AcionaSaida(5, 255); },
         disponivel(t.AcionaSaida));
    item(menuAcessos, QStringLiteral("menuAtualizarFirmwareZet7"), QStringLiteral("Atualizar Firmware"),
         [] { Servicos().Programacao.MostraAtualizaFirmware(); }, disponivel(p.MostraAtualizaFirmware));

    menuUsuarios = barra->addMenu(QStringLiteral("&Usuários"));
    menuUsuarios->setObjectName(QStringLiteral("menuUsuarios"));
    connect(menuUsuarios, &QMenu::aboutToShow, this, &TfrmVEK::menuUsuariosAbre);
    item(menuUsuarios, QStringLiteral("menuLoginLogout"), QStringLiteral("&Login/Logout"), [this] { menuLoginLogout(); });
    item(menuUsuarios, QStringLiteral("menuCadastroUsuarios"), QStringLiteral("&Cadastro"), [this] {
        MostraUsuarios(-1);
        AtualizaUsuarioLogado();
    });
    item(menuUsuarios, QStringLiteral("menuDepartamentos"), QStringLiteral("&Departamentos"),
         [] { Servicos().Tarifacao.MostraDepartamentos(); }, disponivel(f.MostraDepartamentos));
    item(menuUsuarios, QStringLiteral("menuTrocarsenha"), QStringLiteral("&Trocar Senha"), [this] { menuTrocarSenha(); });

    QMenu* ferramentas = barra->addMenu(QStringLiteral("&Ferramentas"));
    ferramentas->setObjectName(QStringLiteral("menuFerramentas"));
    item(ferramentas, QStringLiteral("menuChamadas"), QStringLiteral("&Chamadas"), [] { Servicos().Terminal.MostraTelaChamadas(); },
         disponivel(t.MostraTelaChamadas));
    item(ferramentas, QStringLiteral("menuLigacoes"), QStringLiteral("&Ligações"), [] { Servicos().Terminal.MostraTelaLigacoes(); },
         disponivel(t.MostraTelaLigacoes));
    item(ferramentas, QStringLiteral("menuKiv"), QStringLiteral("&Kiv(Mensagens)"), [] { Servicos().Terminal.MostraKiv(); },
         disponivel(t.MostraKiv));
    item(ferramentas, QStringLiteral("menuRecados"), QStringLiteral("&Recados/Lembretes"),
         [] { Servicos().Registros.MostraRecados(-1); }, disponivel(r.MostraRecados));
    item(ferramentas, QStringLiteral("menuTarifacao"), QStringLiteral("&Tarifação"), [] { Servicos().Tarifacao.MostraTarifacao(); },
         disponivel(f.MostraTarifacao));
    item(ferramentas, QStringLiteral("menuCtrlChamadas"), QStringLiteral("C&ontrole de Chamadas"),
         [] { Servicos().Tarifacao.MostraControles(); }, disponivel(f.MostraControles));
    item(ferramentas, QStringLiteral("menuAgenda"), QStringLiteral("&Agenda"), [] { Servicos().Registros.MostraAgenda(); },
         disponivel(r.MostraAgenda));
    item(ferramentas, QStringLiteral("menuEventos"), QStringLiteral("&Eventos"), [] { Servicos().Registros.MostraEventos(); },
         disponivel(r.MostraEventos));
    item(ferramentas, QStringLiteral("menuPonto"), QStringLiteral("&Ponto"), [] { Servicos().Registros.MostraPonto(); },
         disponivel(r.MostraPonto));
    item(ferramentas, QStringLiteral("menuCtrlAcessos"), QStringLiteral("Co&ntrole de Acessos"),
         [] { Servicos().Registros.MostraAcessos(); }, disponivel(r.MostraAcessos));
    item(ferramentas, QStringLiteral("menuAcionaAuto"), QStringLiteral("Acionamentos Auto."),
         [] { Servicos().Registros.MostraAcionamentosAuto(); }, disponivel(r.MostraAcionamentosAuto));
    QMenu* cftv = ferramentas->addMenu(QStringLiteral("CFTV"));
    cftv->setObjectName(QStringLiteral("menuCFTV"));
    item(cftv, QStringLiteral("CadastraDispositivos1"), QStringLiteral("Cadastrar Equipamentos"),
         [] { Servicos().Terminal.MostraTelaEquipamentosCFTV(); }, disponivel(t.MostraTelaEquipamentosCFTV));
    item(cftv, QStringLiteral("ConfiguraCameras1"), QStringLiteral("Configurar Câmeras"),
         [] { Servicos().Terminal.MostraTelaCameras(); }, disponivel(t.MostraTelaCameras));
    item(cftv, QStringLiteral("MonitorarCameras1"), QStringLiteral("Monitorar Câmeras"),
         [] { Servicos().Terminal.MostraTelaMonitoramento(); }, disponivel(t.MostraTelaMonitoramento));

    QMenu* config = barra->addMenu(QStringLiteral("&Configuração"));
    config->setObjectName(QStringLiteral("menuConfiguracao"));
    item(config, QStringLiteral("menuComunicacao"), QStringLiteral("Co&municação"),
         [] { MostraConfiguracoesComunicacao(); }, false);
    item(config, QStringLiteral("menuInstalacao"), QStringLiteral("&Instalação"), [] { MostraInstalacao(); }, false);
    item(config, QStringLiteral("menuOpcoes"), QStringLiteral("&Opções"), [] { MostraOpcoes(); });
    QMenu* linguagem = config->addMenu(QStringLiteral("&Linguagem"));
    linguagem->setObjectName(QStringLiteral("menuLinguagem"));
    // The texts are Brazilian Portuguese only; the three items do nothing.
    item(linguagem, QStringLiteral("mnPortugues"), QStringLiteral("&Portugues(BR)"), [] {});
    item(linguagem, QStringLiteral("mnEspanhol"), QStringLiteral("&Espanhol"), [] {});
    item(linguagem, QStringLiteral("mnIngles"), QStringLiteral("&Inglês(EUA)"), [] {});

    menuRelatorios = barra->addMenu(QStringLiteral("&Relatórios"));
    menuRelatorios->setObjectName(QStringLiteral("menuRelatorios"));
    const auto relatorio = [this](QMenu* menu, const QString& nome, const QString& texto,
                                  const std::function<void(const QString&)>& janela, const QString& tipo) {
        item(menu, nome, texto, [janela, tipo] { janela(tipo); }, bool(janela));
    };
    QMenu* agenda = menuRelatorios->addMenu(QStringLiteral("Agenda"));
    relatorio(agenda, QStringLiteral("menuRelAgenda"), QStringLiteral("&Lista Geral"), f.MostraParametrosRelContatos,
              QStringLiteral("Agenda"));
    relatorio(agenda, QStringLiteral("menuRelFones"), QStringLiteral("&Telefones Principais"),
              f.MostraParametrosRelContatos, QStringLiteral("Fones"));
    relatorio(agenda, QStringLiteral("menuRelEmail"), QStringLiteral("Lista de &Emails"), f.MostraParametrosRelContatos,
              QStringLiteral("Email"));
    QMenu* atendimentos = menuRelatorios->addMenu(QStringLiteral("Atendimentos"));
    relatorio(atendimentos, QStringLiteral("menuRelAtendimentos"), QStringLiteral("&Sem descrição"),
              f.MostraParametrosRelContatos, QStringLiteral("Atendimentos"));
    relatorio(atendimentos, QStringLiteral("menuRelAtendimentosDesc"), QStringLiteral("&Com descrição"),
              f.MostraParametrosRelContatos, QStringLiteral("AtendimentosDesc"));
    relatorio(menuRelatorios, QStringLiteral("menuRelChamadas"), QStringLiteral("&Chamadas"), f.MostraParametrosRelChamadas,
              QStringLiteral("Chamadas"));
    relatorio(menuRelatorios, QStringLiteral("menuRelUsuarios"), QStringLiteral("&Usuários"), f.MostraParametrosRelUsuarios,
              QStringLiteral("RelUsuario"));
    relatorio(menuRelatorios, QStringLiteral("menuRelEventos"), QStringLiteral("&Eventos/Acessos"),
              f.MostraParametrosRelEventos, QStringLiteral("RelEventos"));
    item(menuRelatorios, QStringLiteral("menuRelTags"), QStringLiteral("Acessos por TAG"),
         [] { Servicos().Tarifacao.MostraEstatisticaTags(); }, disponivel(f.MostraEstatisticaTags));
    item(menuRelatorios, QStringLiteral("menuRelNumeracao"), QStringLiteral("Numeração Lógica"),
         [] { Servicos().Programacao.MostraRelNumeracaoLogica(); }, disponivel(p.MostraRelNumeracaoLogica));
    relatorio(menuRelatorios, QStringLiteral("menuRelPontos"), QStringLiteral("&Pontos"), f.MostraParametrosRelPontos,
              QStringLiteral("Pontos"));
    QMenu* graficos = menuRelatorios->addMenu(QStringLiteral("Gráficos"));
    const std::pair<const char*, const char*> graficosChamadas[] = {
        {"&Chamadas", "TipoChamadas"},          {"Chamadas por &Ramal", "ChamadaRamal"},
        {"&Tráfego", "Trafego"},                {"C&usto por Ramal", "CustoRamal"},
        {"Custo  por &Departamento", "CustoDepto"}, {"Duraçã&o Chamadas por Ramal", "DuracaoPorRamal"},
    };
    for (const auto& [texto, tipo] : graficosChamadas)
        relatorio(graficos, QStringLiteral("menuGraf") + QLatin1String(tipo), QString::fromUtf8(texto),
                  f.MostraParametrosRelChamadas, QLatin1String(tipo));
    relatorio(graficos, QStringLiteral("menuGrafUsuario"), QStringLiteral("&Usuários"), f.MostraParametrosRelUsuarios,
              QStringLiteral("GrafUsuario"));
    relatorio(graficos, QStringLiteral("menuGrafEventos"), QStringLiteral("&Eventos"), f.MostraParametrosRelEventos,
              QStringLiteral("GrafEventos"));
    relatorio(graficos, QStringLiteral("menuGrafAtendimentos"), QStringLiteral("Atend&imentos"),
              f.MostraParametrosGrafAtendimentos, QStringLiteral("GrafAtendimentos"));
    QMenu* tarifacao = menuRelatorios->addMenu(QStringLiteral("Tarifação"));
    relatorio(tarifacao, QStringLiteral("menuRelTarifacao"), QStringLiteral("Tarifação &Geral"),
              f.MostraParametrosRelChamadas, QStringLiteral("Tarifação"));
    relatorio(tarifacao, QStringLiteral("menuRelTarifacaoRamal"), QStringLiteral("&Custo por Ramal"),
              f.MostraParametrosRelChamadas, QStringLiteral("TarifacaoRamal"));
    relatorio(tarifacao, QStringLiteral("menuRelTarifacaoResumo"), QStringLiteral("Custo/Ramal &Resumo"),
              f.MostraParametrosRelChamadas, QStringLiteral("TarifacaoRamalResumo"));
    menuRelOutros = menuRelatorios->addMenu(QStringLiteral("&Outros"));
    menuRelOutros->setObjectName(QStringLiteral("menuRelOutros"));
    menuRelOutros->menuAction()->setVisible(false);
    item(menuRelatorios, QStringLiteral("menuVisualizaRel"), QStringLiteral("&Visualizador"),
         [] { Servicos().Tarifacao.MostraVisualizadorRelatorios(); }, disponivel(f.MostraVisualizadorRelatorios));

    QMenu* ajuda = barra->addMenu(QStringLiteral("Aj&uda"));
    ajuda->setObjectName(QStringLiteral("menuAjuda"));
    item(ajuda, QStringLiteral("menuAlteracoes"), QStringLiteral("Histórico de Versões"), [] { MostraAlteracoes(false); });
    item(ajuda, QStringLiteral("Sobre1"), QStringLiteral("&Sobre"), [] { MostraSobre(); });
    item(ajuda, QStringLiteral("menuAjuda1"), QStringLiteral("&Ajuda"), [] { MostraIndiceAjuda(AbreNoNavegador); });

    // A submenu whose items are all disabled is disabled too; checked again
    // each time its menu opens, as items come and go.
    for (QAction* a : barra->actions())
        if (QMenu* m = a->menu()) {
            HabilitaSubmenus(m);
            connect(m, &QMenu::aboutToShow, m, [m] { HabilitaSubmenus(m); });
        }
}

// Start-up -----------------------------------------------------------------------

TInicializacao::Resultado TfrmVEK::Inicia()
{
    TInicializacao inicio;
    MontaInicializacao(inicio, *this, instancia_);
    const TInicializacao::Resultado r = inicio.Executa();
    FechaSplash();
    return r;
}

void TfrmVEK::MostraSplash()
{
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
    QApplication::setApplicationDisplayName(QString());
}

void TfrmVEK::VisibilidadeInicial()
{
    menuAcessos->menuAction()->setVisible(false);
    AcaoBarra(sbtnAciona1)->setVisible(false);
    AcaoBarra(sbtnAciona5)->setVisible(false);
}

void TfrmVEK::CriaVek()
{
    vek_ = std::make_unique<TVek>(iniFile_, parametros_);
    Vek = vek_.get();
}

void TfrmVEK::CarregaLogo()
{
    logo_ = QPixmap(PastaPrograma() + QStringLiteral("FundoVek.jpg"));
    AtualizaIconeLogo();
    const QString icone = QStringLiteral("Vek1.ico");
    if (QFileInfo(icone).isFile())
        Icone->setIcon(QIcon(icone));
}

void TfrmVEK::AtualizaIconeLogo()
{
    if (!logo_.isNull()) {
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
    if (!logo_.isNull())
        AtualizaIconeLogo();
}

void TfrmVEK::MostraDesconectado()
{
    hhLedTX->Acende(false);
    hhLedRX->Acende(false);
    lbPainelEstado->setText(QStringLiteral("Desconectado"));
}

bool TfrmVEK::IniciaBanco()
{
    if (IniciaBancoPersonalizado)
        return IniciaBancoPersonalizado();
    return IniciaBancoDados(JanelasDoBanco());
}

void TfrmVEK::CriaAtualizacoes(bool Agendar)
{
    atualizacoes_ = std::make_unique<TAtualizacoes>();
    atualizacoes_->MostraEspera = [](const QString& texto) { MostraVerificacao(texto); };
    atualizacoes_->FechaEspera = [] { FechaVerificacao(); };
    atualizacoes_->AbreUrl = AbreNoNavegador;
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
    if (!f.Relatorios)
        return;
    QList<QMenu*> submenus;
    QStringList titulos;
    for (QAction* a : menuRelatorios->actions())
        if (QMenu* m = a->menu(); m && m != menuRelOutros) {
            submenus << m;
            titulos << m->title();
        }
    for (const TItemRelatorio& rel : f.Relatorios()) {
        const int i = SubmenuDaCategoria(titulos, rel.Categoria);
        QMenu* destino = i >= 0 ? submenus.at(i) : menuRelOutros;
        QAction* a = destino->addAction(rel.Titulo);
        a->setData(rel.Numero);
        connect(a, &QAction::triggered, this, [numero = rel.Numero] {
            const TServicosTarifacao& t = Servicos().Tarifacao;
            if (t.ExecutaRelatorio)
                guard(QString(), [&] { t.ExecutaRelatorio(numero, UsuarioAtual ? UsuarioAtual->Codigo : -1); });
        });
    }
    menuRelOutros->menuAction()->setVisible(!menuRelOutros->actions().isEmpty());
    HabilitaSubmenus(menuRelatorios);
}

void TfrmVEK::MostraAlteracoesInicio()
{
    MostraAlteracoes(true);
}

void TfrmVEK::ConfiguraMenusAcesso()
{
    for (const char* nome : {"menuFech2", "menuFech3", "menuFech4", "menuRele"})
        if (QAction* a = Acao(QLatin1String(nome)))
            a->setVisible(false);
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
    AtualizaUsuarioLogado();
}

void TfrmVEK::MostraIconeBandeja(const QString& Dica, const QString& Arquivo)
{
    Icone->setToolTip(Dica);
    if (!Arquivo.isEmpty() && QFileInfo(Arquivo).isFile())
        Icone->setIcon(QIcon(Arquivo));
    if (Icone->icon().isNull())
        Icone->setIcon(windowIcon());
    Icone->show();
}

// Link ------------------------------------------------------------------------------

void TfrmVEK::LigaComunicacao(TfrmComunicacao* Comunicacao)
{
    comunicacao_ = Comunicacao;
    if (!Comunicacao)
        return;
    connect(Comunicacao, &TfrmComunicacao::EstadoAlterado, this,
            [this](quint8, const QString& texto) { lbPainelEstado->setText(texto); });
    connect(Comunicacao, &TfrmComunicacao::LampadaTX, hhLedTX, &TLampada::Acende);
    connect(Comunicacao, &TfrmComunicacao::LampadaRX, hhLedRX, &TLampada::Acende);
    Comunicacao->Ganchos.AlternaConexao = [this] { ConectaDesconecta(); };
    Comunicacao->Ganchos.AtualizaBotoesConexao = [this](bool d, bool a) { AtualizaBotoesConexao(d, a); };
    Comunicacao->Rotas.Registra(0x94, QStringLiteral("instalação"), [](TBuffer& b) { RecebeInstalacao(b); });
    Comunicacao->Rotas.Registra(0xA0, QStringLiteral("estações"), [](TBuffer& b) { TrataMensagemRede(b); });
    Comunicacao->Ganchos.AtualizaEstacoes = [](bool inicio) { return AtualizaPresencaKiv(inicio); };
    LigacaoEstacoes().EncerraPrograma = [this] { EncerraSemPerguntas(); };
    sbtnConecta->setEnabled(true);
    for (const char* nome : {"menuConectarse", "menuConectarAcessos", "menuComunicacao", "menuInstalacao"})
        Acao(QLatin1String(nome))->setEnabled(true);
    lbPainelEstado->setText(TfrmComunicacao::TextoEstado(Comunicacao->EstadoLink()));
}

void TfrmVEK::AtualizaBotoesConexao(bool Desconectado, bool Avisar)
{
    const bool arquivos = TComandosArquivo::Disponivel();
    for (const char* nome : {"menuNovo", "menuAbrir"})
        Acao(QLatin1String(nome))->setEnabled(Desconectado && arquivos);
    sbtnNovo->setEnabled(Desconectado && arquivos);
    sbtnAbrir->setEnabled(Desconectado && arquivos);
    sbtnConecta->setChecked(!Desconectado);
    const QString texto = Desconectado ? QStringLiteral("&Conectar") : QStringLiteral("&Desconectar");
    Acao(QStringLiteral("menuConectarse"))->setText(texto);
    Acao(QStringLiteral("menuConectarAcessos"))->setText(texto);
    sbtnConecta->setIcon(glifoConexao(!Desconectado));
    if (Desconectado && Avisar)
        AvisaQuandoLivre(QStringLiteral("conexao"), QStringLiteral("VEK desconectado do PABX"));
}

void TfrmVEK::ConectaDesconecta()
{
    guard(QStringLiteral("Erro efetuar comunicação serial/rede.\r\nErro: "), [this] {
        TfrmComunicacao* c = comunicacao_;
        if (!c)
            return;
        if (c->EstadoLink() != 0) {
            c->FinalizaComunicacao();
            AtualizaBotoesConexao(true, true);
        } else {
            if (Vek->PabxIP && !EIPLocal(ConfigRede().IPComputador))
                Mensagens().inform(QStringLiteral("O IP Local parece estar configurado incorretamente, verifique a "
                                                  "configuração ou utilize IP Dinamico\""));
            c->IniciaComunicacao();
            if (!(Vek->UsarTCP && Vek->PabxIP))
                SolicitaConexao();
            if (Vek->UsarTCP && c->FalhaConexaoTCP) {
                c->FinalizaComunicacao();
                AtualizaBotoesConexao(true, true);
            }
        }
        const TServicosTerminal& t = Servicos().Terminal;
        for (const auto& passo : {t.IniciaTerminal, t.RecriaListaChamadas, t.AtualizaTerminal})
            if (passo)
                passo();
    });
}

// Commands ---------------------------------------------------------------------------

void TfrmVEK::ExigePermissao(quint8 Direito, quint8 Acao)
{
    if (!VerificaPermissao(Direito, Acao))
        NegaAcao();
}

void TfrmVEK::ConectaDesconectaUsuario()
{
    // Disconnecting stops the call log, billing and events of every station: not
    // for a user who may not even open the settings. Connecting is for everyone.
    if (comunicacao_ && comunicacao_->EstadoLink() != 0 && !VerificaPermissao(DireitoConfiguracoes, AcaoAbrir)) {
        sbtnConecta->setChecked(true);
        NegaAcao();
    }
    ConectaDesconecta();
}

void TfrmVEK::AtualizaUsuarioLogado()
{
    const TUsuario* u = UsuarioAtual;
    lbUsuario->setText(u ? QStringLiteral("Usuário: ") + (u->Login.isEmpty() ? u->Nome : u->Login) + QStringLiteral(" (")
                                   + NomeCategoria(u->Categoria) + QLatin1Char(')')
                         : QStringLiteral("Nenhum usuário logado"));
}

void TfrmVEK::ReceberProgsPabx()
{
    // Receiving replaces the station's programming record: a programming command.
    ExigePermissao(DireitoProgramacao, AcaoAbrir);
    if (!comunicacao_ || comunicacao_->EstadoLink() == 0) {
        Mensagens().inform(QStringLiteral("É necessário conectar-se ao Pabx antes de receber as programações !"));
        return;
    }
    // The terminal follows once the receive ends (the window is not modal).
    Servicos().Programacao.AbreRecebimentoProgramacoes();
    Vek->Alterado = true;
}

void TfrmVEK::Reprograma(int Tipo)
{
    if (!VerificaPermissao(DireitoProgramacao, AcaoAlterar))
        NegaAcao();
    const TServicosProgramacao& p = Servicos().Programacao;
    switch (Tipo) {
    case 0:
        Mensagens().inform(QStringLiteral(
            "Essa função gera uma lista com todas as programações \r\nda central com base nas informações salvas no "
            "arquivo.  \r\nO numero de programações gerado pode ser muito elevado \r\nexperimente a função Reprogramar "
            "Somente Progs. Alteradas."));
        if (p.LimpaListaProgramacoes)
            p.LimpaListaProgramacoes();
        p.ReprogramaTudo();
        p.MostraListaProgramacoes();
        break;
    case 1:
        Mensagens().inform(QStringLiteral("Essa função gera uma lista somente das programações \r\nque foram "
                                          "alteradas, comparando-as com o arquivo salvo.  "));
        if (p.LimpaListaProgramacoes)
            p.LimpaListaProgramacoes();
        p.ReprogramaAlteracoes();
        p.MostraListaProgramacoes();
        break;
    default:
        Mensagens().inform(QStringLiteral(
            "Essa função mostra uma lista com as programações que  \r\npodem ser realizadas, podendo escolher quais "
            "enviar.  \r\nA função já seleciona as programações alteradas.  "));
        p.MostraSelecionaReprog();
        break;
    }
}

void TfrmVEK::menuUsuariosAbre()
{
    const bool logon = ListaUsuarios && ListaUsuarios->ExisteUsuarioLogon();
    Acao(QStringLiteral("menuLoginLogout"))->setEnabled(logon);
    Acao(QStringLiteral("menuTrocarsenha"))->setEnabled(logon);
}

void TfrmVEK::menuLoginLogout()
{
    const bool pedido = ::SolicitaLogin(false);
    AtualizaUsuarioLogado();
    if (!pedido)
        Mensagens().inform(QStringLiteral("Não existe nenhum usuário!"));
}

void TfrmVEK::menuTrocarSenha()
{
    if (!ListaUsuarios || ListaUsuarios->Vazia())
        Mensagens().inform(QStringLiteral("Não existe nenhum usuário!"));
    MostraTrocaSenha();
    if (Vek->AutoLogin) {
        Vek->AutoLogin = false;
        Mensagens().inform(QStringLiteral(
            "A opção de Auto Login foi desativada.\r\nPara reativá-la utilize o menu Configuração/Opções"));
    }
}

// Window -------------------------------------------------------------------------------

void TfrmVEK::MostraHint(const QString& Texto)
{
    lbPainelHint->setText(Texto);
    UltimoHint = Texto;
    // The operator terminal shows it in its own status bar.
    if (Servicos().Terminal.MostraDica)
        Servicos().Terminal.MostraDica(Texto);
}

bool TfrmVEK::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::StatusTip) {
        MostraHint(static_cast<QStatusTipEvent*>(e)->tip());
        return true;
    }
    return QMainWindow::eventFilter(watched, e);
}

void TfrmVEK::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange && isMinimized() && QSystemTrayIcon::isSystemTrayAvailable()
        && Icone->isVisible())
        QTimer::singleShot(0, this, [this] { EscondeJanelaVek(); });
}

void TfrmVEK::EscondeJanelaVek()
{
    // Without a tray to come back from, the window only minimises.
    guard(QStringLiteral("Erro ao esconder janela.\r\nErro: "), [this] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != this && w->isVisible() && w->isWindow() && !qobject_cast<QMenu*>(w))
                w->hide();
    });
    hide();
}

void TfrmVEK::RestauraJanelaPrincipal()
{
    if (isHidden() || isMinimized())
        showMaximized();
    // A window of the program open over the main one (the terminal during a
    // call) stays over it: the program comes forward with that window on top.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible() && !w->isMinimized()
            && (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog)) {
            w->raise();
            w->activateWindow();
            return;
        }
    raise();
    activateWindow();
}

void TfrmVEK::MostraScreenPop()
{
    TAmbienteScreenPop a;
    a.JanelaModal = [] { return ExisteJanelaModal(); };
    a.OutraJanelaAtiva = [this] { return OutraJanelaAtiva(this); };
    a.RestauraJanela = [this] { RestauraJanelaPrincipal(); };
    ::MostraScreenPop(a);
}

void TfrmVEK::MostraContatoAcesso(const QString& Numero)
{
    TAmbienteScreenPop a;
    a.JanelaModal = [] { return ExisteJanelaModal(); };
    a.OutraJanelaAtiva = [this] { return OutraJanelaAtiva(this); };
    a.RestauraJanela = [this] { RestauraJanelaPrincipal(); };
    ::MostraContatoAcesso(a, Numero);
}

// Shutdown -------------------------------------------------------------------------------

void TfrmVEK::salvaAoSair()
{
    if (!Vek)
        return;
    Vek->SalvaConfiguracoes();
    // Stopping the link also writes its trace.
    if (comunicacao_)
        comunicacao_->FinalizaComunicacao();
}

void TfrmVEK::closeEvent(QCloseEvent* event)
{
    if (fechando_) {
        event->accept();
        return;
    }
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
            while (!prazo.hasExpired())
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
        }
    }
    fechando_ = true;
    salvaAoSair();
    event->accept();
    if (Icone)
        Icone->hide();
    QMetaObject::invokeMethod(qApp, [sair = Sair] {
        if (sair)
            sair();
    }, Qt::QueuedConnection);
}

void TfrmVEK::EncerraSemPerguntas()
{
    if (fechando_)
        return;
    fechando_ = true;
    salvaAoSair();
    if (Sair)
        Sair();
}

bool TfrmVEK::ReiniciaPrograma(bool VerificarAlteracoes)
{
    if (VerificarAlteracoes && TComandosArquivo::Disponivel() && !arquivo_.VerificaAlteracoes())
        return false;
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
    const QScreen* tela = Janela->screen() ? Janela->screen() : QGuiApplication::primaryScreen();
    const QRect area = tela ? tela->geometry() : QRect(0, 0, 800, 600);
    if (area.width() == 800 && area.height() == 600)
        Janela->move(0, 0);
    else
        Janela->move(area.center() - QPoint(400, 286));
    Janela->resize(800, 573);
}

void RestauraJanelaPrincipal()
{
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
    return QDesktopServices::openUrl(Endereco);
}

void MostraAjuda(int Topico)
{
    ::MostraAjuda(Topico, AbreNoNavegador);
}
