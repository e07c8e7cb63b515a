/*
 * Builds the options dialog and moves settings between its controls and the global Vek object. The
 * four own tabs are built in a fixed order, and the pages other areas registered are inserted
 * among them by their Ordem. Each show reloads every control from Vek and each registered page,
 * with preenchendo_ muting the port box while the fields are filled. OK validates the database
 * field and then each page's Valida before anything is written; it then stores the controls into
 * Vek, calls each page's Salva, saves the settings, calls each page's Aplica, and offers a restart
 * when Reiniciar is set. MostraOpcoes keeps one instance of the dialog alive and reuses it.
 */
#include "FrmOpcoes.h"

#include "LinhaFormulario.h"

#include "core/app/Atualizacoes.h"
#include "core/app/Opcoes.h"
#include "core/app/Servicos.h"
#include "core/app/ui/FrmVEK.h"
#include "core/db/BancoDados.h"
#include "core/db/ui/FrmPasta.h"
#include "core/db/Backup.h"
#include "core/app/ManutencaoAcessos.h"
#include "core/state/Vek.h"
#include "core/users/ListaUsuarios.h"
#include "core/users/Logon.h"
#include "core/users/Permissoes.h"
#include "core/users/ui/FrmSQL.h"
#include "core/util/ui/DialogosArquivo.h"
#include "core/util/ui/UtilUi.h"
#include "platform/ErrorGuard.h"
#include "platform/Messages.h"
#include "platform/Registry.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// A QPointer goes back to null when the dialog is destroyed, so MostraOpcoes builds a new one
// instead of using a dangling pointer.
QPointer<TfrmOpcoes> frmOpcoes;

// Creates a line edit owned by pai and gives it an object name, so it can be found with findChild.
QLineEdit* campo(QWidget* pai, const QString& nome)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    return e;
}

// Shared by the external and internal call boxes. A box's index goes through Opcoes::IndiceChamada
// and CodigoChamada, so reordering this list changes which code each entry loads and saves.
const QStringList ItensChamada = {
    QStringLiteral("Pop-up Screen"),    QStringLiteral("Terminal"), QStringLiteral("Contato da Agenda"),
    QStringLiteral("Último Atendimento"), QStringLiteral("Agenda"),   QStringLiteral("Teclado Virtual"),
    QStringLiteral("Não Exibir Nada")};

// True when a service's function object is set; buttons use it to enable themselves only when the
// service exists.
bool tem(const auto& f)
{
    return bool(f);
}

} // namespace

// The four mont* calls each append their tab, so the own tabs sit in the order Gerais, Dados,
// Atualização, WebServer before any registered page is placed.
TfrmOpcoes::TfrmOpcoes(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmOpcoes"));
    setWindowTitle(QStringLiteral("Opções"));
    pgcOpcoes = new QTabWidget(this);
    pgcOpcoes->setObjectName(QStringLiteral("pgcOpcoes"));
    montaGerais();
    montaDados();
    montaAtualizacao();
    montaWebServer();
    // The areas' pages go among the window's own by their order.
    const std::pair<QWidget*, int> proprias[] = {
        {tsGerais, 10}, {tsDados, 30}, {tsAtualizacao, 70}, {tsWebServer, 80}};
    for (const TPaginaOpcoes& p : RegistroPrincipal().Paginas()) {
        QWidget* w = p.Cria();
        // antes ends as the position after the last own tab whose order is at most p.Ordem. For
        // Ordem 50: Gerais (10) gives 1, Dados (30) gives 2, Atualização (70) and WebServer (80)
        // do not count, so the page goes between Dados and Atualização.
        int antes = 0;
        for (const auto& [tab, ordem] : proprias)
            if (ordem <= p.Ordem)
                antes = pgcOpcoes->indexOf(tab) + 1;
        // A page is never placed before one inserted earlier, so registered pages keep the order
        // Paginas() returns them in, even when a later one has a smaller Ordem.
        for (const PaginaArea& outra : std::as_const(paginas_))
            antes = qMax(antes, pgcOpcoes->indexOf(outra.Widget) + 1);
        pgcOpcoes->insertTab(antes, w, p.Titulo);
        // After insertTab the new page is at index antes, so this hides exactly that tab when the
        // page asks to be hidden.
        pgcOpcoes->setTabVisible(antes, !p.Oculta);
        // The record pairs the registration with its widget; load, validate, save and apply later
        // walk this list in the same order.
        paginas_.append({p, w});
    }

    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnSair = new QPushButton(QStringLiteral("&Fechar"), this);
    btnSair->setObjectName(QStringLiteral("btnSair"));
    bbtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    bbtnCancelar->setObjectName(QStringLiteral("bbtnCancelar"));
    bbtnAjuda = new QPushButton(QStringLiteral("&Ajuda"), this);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(bbtnAjuda);
    botoes->addStretch();
    for (QPushButton* b : {btnOK, bbtnCancelar, btnSair})
        botoes->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pgcOpcoes);
    layout->addLayout(botoes);

    // The WebServer and Atualização tabs are built and wired but start hidden. Atualização is also
    // disabled, and the keep-access-on box starts disabled.
    pgcOpcoes->setCurrentIndex(0);
    pgcOpcoes->setTabVisible(pgcOpcoes->indexOf(tsWebServer), false);
    pgcOpcoes->setTabVisible(pgcOpcoes->indexOf(tsAtualizacao), false);
    tsAtualizacao->setEnabled(false);
    ckbLigarAcessos->setEnabled(false);

    // The dialog closes only when saving returns true, so a refused validation or a failed save
    // leaves it open with the user's edits.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (SalvaInformacoes())
            close();
    });
    connect(btnSair, &QPushButton::clicked, this, &QWidget::close);
    // Reloading before closing puts the stored values back in the controls, which the dialog keeps
    // because it is reused rather than destroyed.
    connect(bbtnCancelar, &QPushButton::clicked, this, [this] {
        CarregaInformacoes();
        close();
    });
    connect(bbtnAjuda, &QPushButton::clicked, this, [] { MostraAjuda(7); });
}

// Builds the Gerais tab: startup and event behaviour boxes, the auto-login row, and the four
// screen-pop choices.
void TfrmOpcoes::montaGerais()
{
    tsGerais = new QWidget;
    auto* f = new QFormLayout(tsGerais);
    ckbConectar = CaixaOpcao(tsGerais, QStringLiteral("ckbConectar"), QStringLiteral("Conectar-se ao iniciar."));
    ckbSalvar = CaixaOpcao(tsGerais, QStringLiteral("ckbSalvar"), QStringLiteral("Salvar progs. ao fechar."));
    ckbScreenPop = CaixaOpcao(tsGerais, QStringLiteral("ckbScreenPop"), QStringLiteral("Ativar tela principal nos eventos."));
    ckbSons = CaixaOpcao(tsGerais, QStringLiteral("ckbSons"), QStringLiteral("Reproduzir sons nos eventos."));
    ckbNaoSobrepor = CaixaOpcao(tsGerais, QStringLiteral("ckbNaoSobrepor"), QStringLiteral("Não sobrepor janelas."));
    ckbUsarTutorialHelp =
        CaixaOpcao(tsGerais, QStringLiteral("ckbUsarTutorialHelp"), QStringLiteral("Usar tutorial animado no help."));
    ckbLigarAcessos = CaixaOpcao(tsGerais, QStringLiteral("ckbLigarAcessos"),
                                 QStringLiteral("Manter controle de acesso ligado (consumo bateria excessivo)."));
    ckbAutoLogin = CaixaOpcao(tsGerais, QStringLiteral("ckbAutoLogin"), QStringLiteral("Auto Login"));
    // The user box and the password field stay disabled; they only mirror the auto-login state set
    // by ckbAutoLoginClick and CarregaInformacoes.
    cmbUsuario = ListaOpcao(tsGerais, QStringLiteral("cmbUsuario"), {});
    cmbUsuario->setEditable(true);
    cmbUsuario->setEnabled(false);
    leSenha = campo(tsGerais, QStringLiteral("leSenha"));
    leSenha->setEchoMode(QLineEdit::Password);
    leSenha->setEnabled(false);
    cmbExternas = ListaOpcao(tsGerais, QStringLiteral("cmbExternas"), ItensChamada);
    cmbInternas = ListaOpcao(tsGerais, QStringLiteral("cmbInternas"), ItensChamada);
    cmbGancho = ListaOpcao(tsGerais, QStringLiteral("cmbGancho"),
                           {QStringLiteral("Terminal"), QStringLiteral("Agenda"), QStringLiteral("Teclado Virtual"),
                            QStringLiteral("Não Exibir Nada")});
    cmbAcesso = ListaOpcao(tsGerais, QStringLiteral("cmbAcesso"),
                           {QStringLiteral("Contato da Agenda"), QStringLiteral("Não Exibir Nada")});
    for (QCheckBox* c : {ckbConectar, ckbSalvar, ckbScreenPop, ckbSons, ckbNaoSobrepor, ckbUsarTutorialHelp, ckbLigarAcessos})
        f->addRow(c);
    // The password is never typed here: its label looks as disabled as its field.
    lbSenha = RotuloDe(leSenha, QStringLiteral("Senha:"));
    // LinhaFormulario places the auto-login box, user, password label and field on one row.
    f->addRow(LinhaFormulario(tsGerais, {ckbAutoLogin, cmbUsuario, lbSenha, leSenha}));
    f->addRow(QStringLiteral("Ao receber chamada externa:"), cmbExternas);
    f->addRow(QStringLiteral("Ao receber chamada interna:"), cmbInternas);
    f->addRow(QStringLiteral("Ao retirar telefone do gancho:"), cmbGancho);
    f->addRow(QStringLiteral("Ao efetuar acesso c/ senha:"), cmbAcesso);
    pgcOpcoes->addTab(tsGerais, QStringLiteral("Gerais"));

    connect(ckbAutoLogin, &QCheckBox::clicked, this, [this] { ckbAutoLoginClick(); });
    // QComboBox::activated fires only on a user's choice, not on setCurrentIndex, so loading the
    // settings never triggers the combination check.
    for (QComboBox* c : {cmbExternas, cmbInternas, cmbGancho, cmbAcesso})
        connect(c, &QComboBox::activated, this, [this] { VerificaOpcoes(); });
    // The battery warning is shown only when the box is switched on, never when it is switched
    // off.
    connect(ckbLigarAcessos, &QCheckBox::clicked, this, [](bool ligado) {
        if (ligado)
            Mensagens().warn(QStringLiteral(
                "Para o caso do controle de acesso ser alimentado por bateria, essa opção o mantem ligado sempre.\r\n"
                "Essa opção gera um consumo excessivo da bateria, diminuindo drasticamente o tempo de duração."));
    });
}

// Builds the Dados tab: the database, backup and restore folders, the automatic backup period, and
// the backup and restore buttons.
void TfrmOpcoes::montaDados()
{
    tsDados = new QWidget;
    auto* f = new QFormLayout(tsDados);
    eBaseDados = campo(tsDados, QStringLiteral("eBaseDados"));
    // The filter catches Shift+click on this field; see eventFilter.
    eBaseDados->installEventFilter(this);
    bbtnBaseDados = new QPushButton(QStringLiteral(" ..."), tsDados);
    bbtnBaseDados->setToolTip(QStringLiteral("Localizar Pasta"));
    eCopia = campo(tsDados, QStringLiteral("eCopia"));
    bbtnLocalBackup = new QPushButton(QStringLiteral(" ..."), tsDados);
    eRestaura = campo(tsDados, QStringLiteral("eRestaura"));
    bbtnLocalRestauracao = new QPushButton(QStringLiteral(" ..."), tsDados);
    cmbTipoBackup = ListaOpcao(tsDados, QStringLiteral("cmbTipoBackup"),
                               {QStringLiteral("Desativado"), QStringLiteral("Mensal"), QStringLiteral("Semanal"),
                                QStringLiteral("Diário")});
    eUltimoBackup = campo(tsDados, QStringLiteral("eUltimoBackup"));
    eUltimoBackup->setReadOnly(true);
    eNomeArquivo = campo(tsDados, QStringLiteral("eNomeArquivo"));
    eNomeArquivo->setReadOnly(true);
    bbtnBackup = new QPushButton(QStringLiteral("&Backup"), tsDados);
    bbtnBackup->setObjectName(QStringLiteral("bbtnBackup"));
    bbtnBackup->setToolTip(QStringLiteral("Efetuar cópia de backup."));
    bbtnRestaura = new QPushButton(QStringLiteral("&Restaurar"), tsDados);
    bbtnRestaura->setObjectName(QStringLiteral("bbtnRestaura"));
    bbtnRestaura->setToolTip(QStringLiteral("Restaurar cópia de backup."));
    f->addRow(QStringLiteral("Localização  da Base de Dados:"), LinhaFormulario(tsDados, {eBaseDados, bbtnBaseDados}));
    f->addRow(QStringLiteral("Destino da cópia de backup:"), LinhaFormulario(tsDados, {eCopia, bbtnLocalBackup}));
    f->addRow(QStringLiteral("Cópia para restauração:"), LinhaFormulario(tsDados, {eRestaura, bbtnLocalRestauracao}));
    f->addRow(QStringLiteral("Backup Automático:"),
              LinhaFormulario(tsDados, {cmbTipoBackup, RotuloOpcao(QStringLiteral("Último:")), eUltimoBackup}));
    f->addRow(QStringLiteral("Arquivo de configurações:"), eNomeArquivo);
    f->addRow(LinhaFormulario(tsDados, {bbtnBackup, bbtnRestaura}));
    pgcOpcoes->addTab(tsDados, QStringLiteral("Dados"));

    // The folder picker starts at the field's current text and writes back only when a folder is
    // confirmed. The restart flag is raised only for the database folder, because that path is
    // used again only after a restart.
    const auto pasta = [this](QLineEdit* destino, bool reinicia) {
        QString escolhida = destino->text();
        if (SelecionaPasta(escolhida)) {
            destino->setText(escolhida);
            if (reinicia)
                Reiniciar = true;
        }
    };
    connect(bbtnBaseDados, &QPushButton::clicked, this, [this, pasta] { pasta(eBaseDados, true); });
    connect(bbtnLocalBackup, &QPushButton::clicked, this, [this, pasta] { pasta(eCopia, false); });
    connect(bbtnLocalRestauracao, &QPushButton::clicked, this, [this, pasta] { pasta(eRestaura, false); });
    // Leaving the database field after typing checks the typed path the same way a picked folder
    // is treated.
    connect(eBaseDados, &QLineEdit::editingFinished, this, [this] { eBaseDadosSaida(); });
    connect(bbtnBackup, &QPushButton::clicked, this, [this] { bbtnBackupClick(); });
    connect(bbtnRestaura, &QPushButton::clicked, this, [this] { bbtnRestauraClick(); });
}

// The copy goes where the page shows, saved or not (its folder made when
// missing); only a copy that failed is told, with where and why.
void TfrmOpcoes::bbtnBackupClick()
{
    // The field's trimmed text is used as typed, so an unsaved edit of the backup folder takes
    // effect here.
    const QString pasta = eCopia->text().trimmed();
    guard(QStringLiteral("Erro ao efetuar backup.\r\nErro: "), [&] {
        const TResultadoBackup r = EfetuaBackup(pasta);
        if (!r.Ok()) {
            Mensagens().error(QStringLiteral("A cópia de backup não foi concluída em ") + r.Pasta
                              + QStringLiteral("\r\n") + r.Falhas.join(QStringLiteral("\r\n")));
            return;
        }
        // On success the date shown comes from Vek->UltimoBackup in dd/MM/yyyy, not from the clock
        // read here.
        eUltimoBackup->setText(
            QLocale(QLocale::Portuguese, QLocale::Brazil).toString(Vek->UltimoBackup.date(), QStringLiteral("dd/MM/yyyy")));
    });
}

// Builds the Atualização tab: the check-on-start box, the last update date, three update buttons,
// and a local tariff file import.
void TfrmOpcoes::montaAtualizacao()
{
    tsAtualizacao = new QWidget;
    auto* f = new QFormLayout(tsAtualizacao);
    ckbVerificarAtualizacoes = CaixaOpcao(tsAtualizacao, QStringLiteral("ckbVerificarAtualizacoes"),
                                          QStringLiteral("Verificar Atualizações via internet ao iniciar(Central/Vek/Tarifas)"));
    eDataAtualizacao = campo(tsAtualizacao, QStringLiteral("eDataAtualizacao"));
    eDataAtualizacao->setReadOnly(true);
    btnVerificarAgora = new QPushButton(QStringLiteral("&Verificar atualizações para o VEK via internet agora"), tsAtualizacao);
    btnBaixarNovamente = new QPushButton(QStringLiteral("&Baixar via internet a última atualização novamente"), tsAtualizacao);
    btnTestarConexao = new QPushButton(QStringLiteral("&Teste sua conexão com site das atualizações"), tsAtualizacao);
    eAtualizaTarifas = campo(tsAtualizacao, QStringLiteral("eAtualizaTarifas"));
    btnArquivoTarifas = new QPushButton(QStringLiteral(" ..."), tsAtualizacao);
    bbtnAtualizaLocal = new QPushButton(QStringLiteral("A&tualizar"), tsAtualizacao);
    // The tariff import button works only when the billing service provides ImportaTarifacao;
    // otherwise it stays disabled.
    bbtnAtualizaLocal->setEnabled(tem(Servicos().Tarifacao.ImportaTarifacao));
    f->addRow(ckbVerificarAtualizacoes);
    f->addRow(QStringLiteral("Data da última atualização:"), eDataAtualizacao);
    for (QPushButton* b : {btnVerificarAgora, btnBaixarNovamente, btnTestarConexao})
        f->addRow(b);
    f->addRow(QStringLiteral("Arquivo local de atualização das Tarifas:"),
              LinhaFormulario(tsAtualizacao, {eAtualizaTarifas, btnArquivoTarifas, bbtnAtualizaLocal}));
    pgcOpcoes->addTab(tsAtualizacao, QStringLiteral("Atualização"));
    // The main window may be missing, or may not have created its updater yet; then the three
    // update buttons do nothing.
    const auto atualizacoes = [] { return frmVEK ? frmVEK->Atualizacoes() : nullptr; };
    connect(btnVerificarAgora, &QPushButton::clicked, this, [atualizacoes] {
        if (TAtualizacoes* a = atualizacoes())
            a->Agenda(300, true);
    });
    connect(btnBaixarNovamente, &QPushButton::clicked, this, [atualizacoes] {
        if (TAtualizacoes* a = atualizacoes())
            a->AbreLink();
    });
    connect(btnTestarConexao, &QPushButton::clicked, this, [atualizacoes] {
        if (TAtualizacoes* a = atualizacoes())
            a->TestaConexao();
    });
    connect(btnArquivoTarifas, &QPushButton::clicked, this, [this] {
        const QString arquivo = EscolheArquivoAbrir(this, QStringLiteral("Abrir"));
        // An empty result means the file dialog was cancelled, and the field keeps its text.
        if (!arquivo.isEmpty())
            eAtualizaTarifas->setText(arquivo);
    });
    // The import receives the field's raw text, without trimming.
    connect(bbtnAtualizaLocal, &QPushButton::clicked, this, [this] {
        guard(QStringLiteral("Não foi possivel importar os dados do arquivo.\r\nErro: "),
              [this] { Servicos().Tarifacao.ImportaTarifacao(eAtualizaTarifas->text()); });
    });
}

// Builds the WebServer tab: the port, the on switch, the pages folder, the start file, and two
// clickable local links.
void TfrmOpcoes::montaWebServer()
{
    tsWebServer = new QWidget;
    auto* f = new QFormLayout(tsWebServer);
    // The port box only accepts values from 0 to 99.
    speWebPorta = SpinOpcao(tsWebServer, QStringLiteral("speWebPorta"), 0, 99);
    ckbWebAtivo = CaixaOpcao(tsWebServer, QStringLiteral("ckbWebAtivo"), QStringLiteral("Ativar Servidor Web"));
    eWebCaminho = campo(tsWebServer, QStringLiteral("eWebCaminho"));
    eWebIndex = campo(tsWebServer, QStringLiteral("eWebIndex"));
    lbLinkHttp = new QLabel(tsWebServer);
    lbLinkWap = new QLabel(tsWebServer);
    f->addRow(QStringLiteral("Porta:"), LinhaFormulario(tsWebServer, {speWebPorta, RotuloOpcao(QStringLiteral("(necessário reiniciar)"))}));
    f->addRow(ckbWebAtivo);
    f->addRow(QStringLiteral("Caminho Páginas:"), eWebCaminho);
    f->addRow(QStringLiteral("Arquivo Inicial:"), eWebIndex);
    f->addRow(QStringLiteral("Link HTTP:"), lbLinkHttp);
    f->addRow(QStringLiteral("Link WAP:"), lbLinkWap);
    pgcOpcoes->addTab(tsWebServer, QStringLiteral("WebServer"));
    // Changes made while CarregaInformacoes fills the form are ignored, so only a user's edit of
    // the port asks for a restart.
    connect(speWebPorta, &QSpinBox::valueChanged, this, [this] {
        if (preenchendo_)
            return;
        Reiniciar = true;
        atualizaCamposWeb();
    });
    // The switch writes into Vek->ConfWebServer at once and starts the server if that service
    // exists. This does not wait for OK, and Cancel does not undo it, because Cancel reloads from
    // the already changed Vek.
    connect(ckbWebAtivo, &QCheckBox::clicked, this, [this] {
        Vek->ConfWebServer.Ativo = ckbWebAtivo->isChecked();
        Vek->ConfWebServer.Porta = speWebPorta->value();
        atualizaCamposWeb();
        if (Servicos().Web.IniciaServidorWeb)
            guard(QString(), [] { Servicos().Web.IniciaServidorWeb(); });
    });
    for (QLabel* l : {lbLinkHttp, lbLinkWap})
        connect(l, &QLabel::linkActivated, this, [](const QString& link) { AbreNoNavegador(QUrl(link)); });
}

// Keeps the web fields in step with the switch: while it is on, the links work and the path and
// port are locked.
void TfrmOpcoes::atualizaCamposWeb()
{
    const bool ativo = ckbWebAtivo->isChecked();
    lbLinkHttp->setEnabled(ativo);
    lbLinkWap->setEnabled(ativo);
    eWebCaminho->setEnabled(!ativo);
    speWebPorta->setEnabled(!ativo);
    const QString base = QStringLiteral("http://localhost:%1/").arg(speWebPorta->value());
    lbLinkHttp->setText(QStringLiteral("<a href='%1index.htm'>%1index.htm</a>").arg(base));
    lbLinkWap->setText(QStringLiteral("<a href='%1index.wml'>%1index.wml</a>").arg(base));
}

TfrmOpcoes::~TfrmOpcoes()
{
    // This runs while the child widgets still exist, since QObject deletes its children only after
    // this body.
    DesligaCamposDaJanela(this);
}

// Loading ---------------------------------------------------------------------------

void TfrmOpcoes::showEvent(QShowEvent* event)
{
    // The right to change settings is checked on every show. direito stays false unless the check
    // returns true, so a failing check locks the Dados, WebServer and registered pages.
    QDialog::showEvent(event);
    // Auto login can be switched only while someone is logged on.
    ckbAutoLogin->setEnabled(UsuarioAtual != nullptr);
    bool direito = false;
    guard(QString(), [&] { direito = VerificaPermissao(DireitoConfiguracoes, AcaoAlterar); });
    for (QWidget* t : {tsDados, tsWebServer})
        t->setEnabled(direito);
    for (const PaginaArea& p : std::as_const(paginas_))
        p.Widget->setEnabled(direito);
    // Reloaded on each show so a reused dialog reflects the current settings. The web fields are
    // refreshed afterwards because they depend on the port and switch just set.
    CarregaInformacoes();
    atualizaCamposWeb();
}

void TfrmOpcoes::CarregaInformacoes()
{
    // While preenchendo_ is true, the port box's valueChanged handler returns at once.
    preenchendo_ = true;
    TVek& v = *Vek;
    // These settings are stored as integers, and any value above zero counts as on.
    ckbConectar->setChecked(v.Conectar > 0);
    ckbSalvar->setChecked(v.AutoSalvar > 0);
    ckbScreenPop->setChecked(v.AtivarVEK > 0);
    ckbSons->setChecked(v.ReproduzirSons > 0);
    ckbNaoSobrepor->setChecked(v.NaoSobrepor);
    ckbUsarTutorialHelp->setChecked(v.UsarTutorialHelp);
    ckbLigarAcessos->setChecked(v.LigarAcessos);
    ckbAutoLogin->setChecked(v.AutoLogin);
    cmbUsuario->setCurrentText(v.Usuario);
    // The remembered token is never shown.
    leSenha->setText(v.SenhaAutoLogin.isEmpty() ? QString() : QStringLiteral("********"));
    // The stored codes become box indexes through Opcoes, the reverse of the mapping
    // SalvaInformacoes uses.
    cmbExternas->setCurrentIndex(Opcoes::IndiceChamada(v.MostrarNaExterna));
    cmbInternas->setCurrentIndex(Opcoes::IndiceChamada(v.MostrarNaInterna));
    cmbGancho->setCurrentIndex(Opcoes::IndiceGancho(v.MostrarNoGancho));
    cmbAcesso->setCurrentIndex(Opcoes::IndiceAcesso(v.MostrarNoAcesso));

    eBaseDados->setText(v.BaseDados);
    eCopia->setText(v.PastaBackup);
    eRestaura->setText(v.PastaRestauracao);
    // A stored period outside 0..3 is shown as the first entry; for example, 5 shows as
    // Desativado.
    cmbTipoBackup->setCurrentIndex(v.TipoBackup <= 3 ? v.TipoBackup : 0);
    // An invalid date, such as a backup that never ran, leaves the field empty.
    eUltimoBackup->setText(v.UltimoBackup.isValid() ? QLocale(QLocale::Portuguese, QLocale::Brazil)
                                                          .toString(v.UltimoBackup.date(), QStringLiteral("dd/MM/yyyy"))
                                                    : QString());
    eNomeArquivo->setText(v.UltimoArquivo);

    // Each registered page fills its own widget, if it gave a Carrega.
    for (const PaginaArea& p : std::as_const(paginas_))
        if (p.Registro.Carrega)
            p.Registro.Carrega(p.Widget);

    ckbVerificarAtualizacoes->setChecked(v.VerificarAtualizacoes);
    // Without the main window's updater, the date field keeps whatever it showed before.
    if (frmVEK && frmVEK->Atualizacoes())
        eDataAtualizacao->setText(QLocale(QLocale::Portuguese, QLocale::Brazil)
                                      .toString(frmVEK->Atualizacoes()->DataVersao, QStringLiteral("dd/MM/yyyy")));

    speWebPorta->setValue(v.ConfWebServer.Porta);
    ckbWebAtivo->setChecked(v.ConfWebServer.Ativo);
    eWebCaminho->setText(v.ConfWebServer.Caminho);
    eWebIndex->setText(v.ConfWebServer.Index);
    // The form now equals the stored settings, so no restart is pending; this also clears a flag
    // left from an earlier cancelled edit.
    Reiniciar = false;
    preenchendo_ = false;
}

// Saving ------------------------------------------------------------------------------

bool TfrmOpcoes::SalvaInformacoes()
{
    // Validation comes first and stops at the first complaint: the database folder, then each
    // page's Valida in order. If anything is refused, nothing is written to Vek.
    QString problema = Opcoes::ValidaBaseDados(eBaseDados->text());
    for (const PaginaArea& p : std::as_const(paginas_))
        if (problema.isEmpty() && p.Registro.Valida)
            problema = p.Registro.Valida(p.Widget);
    if (!problema.isEmpty()) {
        Mensagens().warn(problema);
        return false;
    }
    return guard(QStringLiteral("Erro ao salvar opções.\r\nErro: "), [this] {
        TVek& v = *Vek;
        // These four are stored as 1 or 0, matching the greater-than-zero test used when loading.
        v.Conectar = ckbConectar->isChecked() ? 1 : 0;
        v.AutoSalvar = ckbSalvar->isChecked() ? 1 : 0;
        v.AtivarVEK = ckbScreenPop->isChecked() ? 1 : 0;
        v.ReproduzirSons = ckbSons->isChecked() ? 1 : 0;
        v.NaoSobrepor = ckbNaoSobrepor->isChecked();
        v.UsarTutorialHelp = ckbUsarTutorialHelp->isChecked();
        v.LigarAcessos = ckbLigarAcessos->isChecked();
        v.MostrarNaExterna = Opcoes::CodigoChamada(cmbExternas->currentIndex());
        v.MostrarNaInterna = Opcoes::CodigoChamada(cmbInternas->currentIndex());
        v.MostrarNoGancho = Opcoes::CodigoGancho(cmbGancho->currentIndex());
        v.MostrarNoAcesso = Opcoes::CodigoAcesso(cmbAcesso->currentIndex());
        // The station remembers a token of the user, never a password.
        if (ckbAutoLogin->isChecked()) {
            // The user is remembered again only when auto login is newly switched on or the
            // logged-on user differs from the remembered one.
            if (UsuarioAtual && (!v.AutoLogin || v.Usuario != UsuarioAtual->Login))
                LembraUsuarioAtual();
            // Auto login stays on only when a user is remembered; with nobody logged on and nobody
            // stored, a checked box still saves it as off.
            v.AutoLogin = !v.Usuario.isEmpty();
        } else if (v.AutoLogin) {
            // Switching the box off forgets the stored user before the flag is cleared.
            EsqueceUsuario();
            v.AutoLogin = false;
        }

        // The restart is asked for by the folder chosen or left in the field
        // existing, not by the change alone.
        v.BaseDados = eBaseDados->text().trimmed();
        v.PastaBackup = eCopia->text().trimmed();
        v.PastaRestauracao = eRestaura->text().trimmed();
        // An index of -1, meaning no selection, is stored as 0.
        v.TipoBackup = quint8(qMax(0, cmbTipoBackup->currentIndex()));

        // Pages store into the settings before the file is written, and are applied only after it
        // is saved.
        for (const PaginaArea& p : std::as_const(paginas_))
            if (p.Registro.Salva)
                p.Registro.Salva(p.Widget);

        v.VerificarAtualizacoes = ckbVerificarAtualizacoes->isChecked();

        v.SalvaConfiguracoes();
        for (const PaginaArea& p : std::as_const(paginas_))
            if (p.Registro.Aplica)
                p.Registro.Aplica(p.Widget);
        // The restart question comes only when a folder or port change raised Reiniciar, and
        // restarting needs the main window.
        if (Reiniciar
            && Mensagens().ask(QStringLiteral("As alterações realizadas serão utilizadas somente após reiniciar.\r\n\r\n"
                                              "Deseja reiniciar agora?"),
                               MsgKind::Confirmation, MsgButton::Yes | MsgButton::No)
                   == MsgButton::Yes
            && frmVEK)
            frmVEK->ReiniciaPrograma();
        // Runs after every successful save, whether or not a restart was offered.
        ManutencaoAcessos().Liga();
    });
}

// Called after the user picks in any of the three call boxes; the fourth box is not part of the
// check.
void TfrmOpcoes::VerificaOpcoes()
{
    int externa = cmbExternas->currentIndex();
    int interna = cmbInternas->currentIndex();
    int gancho = cmbGancho->currentIndex();
    // A true result means the combination is refused. The indexes left in the three variables are
    // put back in the boxes before the error is shown.
    if (!Opcoes::VerificaOpcoes(externa, interna, gancho))
        return;
    cmbExternas->setCurrentIndex(externa);
    cmbInternas->setCurrentIndex(interna);
    cmbGancho->setCurrentIndex(gancho);
    Mensagens().error(Opcoes::MsgOpcaoRecusada);
}

// Only a mask is shown, never the real password. Switching off, or having nobody logged on, clears
// both fields.
void TfrmOpcoes::ckbAutoLoginClick()
{
    if (ckbAutoLogin->isChecked() && UsuarioAtual) {
        cmbUsuario->setCurrentText(UsuarioAtual->Login);
        leSenha->setText(QStringLiteral("********"));
    } else {
        cmbUsuario->setCurrentText(QString());
        leSenha->clear();
    }
}

void TfrmOpcoes::closeEvent(QCloseEvent* event)
{
    // On close, video is stopped through the terminal service when the settings have video off and
    // the service offers ParaVideo.
    const TServicosTerminal& t = Servicos().Terminal;
    if (Vek && !Vek->ConfVideo.Ativo && t.ParaVideo)
        guard(QString(), [&] { t.ParaVideo(); });
    QDialog::closeEvent(event);
}

// Data folder --------------------------------------------------------------------------------

bool TfrmOpcoes::eventFilter(QObject* objeto, QEvent* evento)
{
    // A disabled field takes no click, as its tab is closed to the user.
    if (objeto == eBaseDados && eBaseDados->isEnabled() && evento->type() == QEvent::MouseButtonPress
        && (static_cast<QMouseEvent*>(evento)->modifiers() & Qt::ShiftModifier)) {
        // Shift+click on the database field opens the SQL console. Returning true consumes the
        // press, so the field does not also handle it.
        guard(QString(), [] { MostraConsoleSQL(); });
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

void TfrmOpcoes::eBaseDadosSaida()
{
    // An empty field, or the folder already in use, needs nothing.
    const QString pasta = eBaseDados->text().trimmed();
    if (pasta.isEmpty() || pasta == Vek->BaseDados)
        return;
    // An existing folder raises the restart flag. A bad path is only warned about and stays in the
    // field, where OK's validation will catch it.
    if (QFileInfo(pasta).isDir())
        Reiniciar = true;
    else
        Mensagens().warn(QStringLiteral("A pasta informada é inválida"));
}

void TfrmOpcoes::bbtnRestauraClick()
{
    // Checks run in this order: the paths, the user's confirmation (default No), then the database
    // engine. A refusal at any step changes nothing.
    const QString recusa = Opcoes::VerificaRestauracao(eBaseDados->text().trimmed(), eRestaura->text().trimmed());
    if (!recusa.isEmpty()) {
        Mensagens().warn(recusa);
        return;
    }
    if (Mensagens().askDefault(Opcoes::PerguntaRestauracao, MsgKind::Confirmation, MsgButton::Yes | MsgButton::No, MsgButton::No)
        != MsgButton::Yes)
        return;
    if (BancoAberto() && MotorDaConexao() == MotorBanco::PostgreSQL) {
        Mensagens().warn(QStringLiteral("A restauração de cópia só é possível com o banco de dados local (SQLite)."));
        return;
    }
    // The program restarts on the restored data: unsaved programming first.
    if (frmVEK && !frmVEK->Arquivo().VerificaAlteracoes())
        return;
    const QString pasta = eBaseDados->text().trimmed();
    // The database is closed before its files are replaced.
    FechaBanco();
    QString anterior;
    QString erro;
    // On failure the database is reopened from the stored settings (Vek->BaseDados, not the
    // field), so the program keeps working on its previous data.
    if (!Opcoes::RestauraBackup(pasta, eRestaura->text().trimmed(), anterior, erro)) {
        guard(QString(), [] {
            const Registry r(Vek->ArquivoConfiguracoes());
            AbreBanco(Vek->BaseDados, ConfigBanco::Le(r, Vek->ChaveRegistro()));
        });
        Mensagens().error(QStringLiteral("Restauração não concluída!") + QStringLiteral("\r\nErro: ") + erro);
        return;
    }
    // On success the restored folder becomes the database, is saved, and the program restarts
    // without asking about changes again.
    Vek->BaseDados = pasta;
    Vek->SalvaConfiguracoes();
    Mensagens().inform(QStringLiteral("Restauração concluída com sucesso!"));
    if (frmVEK)
        frmVEK->ReiniciaPrograma(false);
}

// Opens without blocking. A live instance is reused, raised and activated; a destroyed one is
// rebuilt with the main window as its parent.
TfrmOpcoes* MostraOpcoes()
{
    if (!frmOpcoes)
        frmOpcoes = new TfrmOpcoes(frmVEK);
    frmOpcoes->show();
    frmOpcoes->raise();
    frmOpcoes->activateWindow();
    return frmOpcoes;
}
