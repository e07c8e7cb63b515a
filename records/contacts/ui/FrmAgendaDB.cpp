/*
 * Builds the contact-list window, used both as the main phone book and as a lookup that hands back
 * a chosen code. Filtro reads the filter widgets into a TRConfAgenda, which AtualizaLista passes
 * to TModeloAgenda; the model may report the total later through its Contado signal. When
 * search-as-you-type is on, typing restarts a short timer. The window also dials contacts, saves
 * the filtered list to a text file and, on a Shift-click of Atualizar, sends the contacts to the
 * PBX through the shared EnvioAgenda, showing its progress below the grid. Two module-level
 * pointers hold at most one main and one lookup window.
 */
#include "records/contacts/ui/FrmAgendaDB.h"
#include "core/app/Ajuda.h"

#include "core/db/XQuery.h"
#include "core/state/Vek.h"
#include "core/users/Permissoes.h"
#include "core/util/ui/DialogosArquivo.h"
#include "platform/ErrorGuard.h"
#include "platform/Messages.h"
#include "contactlist/ListaContatos.h"
#include "records/contacts/CamposContato.h"
#include "records/contacts/EnvioAgenda.h"
#include "records/contacts/ExportaAgenda.h"
#include "records/contacts/FichaContato.h"
#include "records/contacts/ModeloAgenda.h"
#include "terminal/live/AcoesTerminal.h"
#include "records/contacts/ui/AcoesContatos.h"
#include "records/contacts/ui/FrmContatosDB.h"
#include "records/contacts/ui/FrmEditCampos.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QMenu>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// QPointer turns null when its window is destroyed, so the next request builds a new one.
QPointer<TfrmAgendaDB> agendaPrincipal;
QPointer<TfrmAgendaDB> agendaLocalizar;

bool VerificaAbrirAgenda()
{
    if (!VerificaPermissao(DireitoContatosParticulares, AcaoAbrir) && !VerificaPermissao(DireitoRegistrosComuns, AcaoAbrir))
        NegaAcao();
    return true;
}

// A visible window is raised and focused; a hidden one is only shown.
void Traz(QWidget* w)
{
    if (w->isVisible()) {
        w->raise();
        w->activateWindow();
    } else {
        w->show();
    }
}
}

TfrmAgendaDB::TfrmAgendaDB(bool localizar, QWidget* parent) : QWidget(parent, Qt::Window), localizar_(localizar)
{
    setWindowTitle(QStringLiteral("Lista de Contatos"));
    setObjectName(localizar ? QStringLiteral("frmAgendaLocalizar") : QStringLiteral("frmAgendaDB"));
    resize(760, 540);

    auto* filtros = new QGroupBox(QStringLiteral(" Filtros "));
    auto* g = new QGridLayout(filtros);
    // The pattern allows an empty string, so a filter field can be cleared.
    const QRegularExpression digitos(QStringLiteral("[0-9]*"));
    edLocalizar = new QLineEdit;
    edLocalizar->setMaxLength(64);
    cbCampo = new QComboBox;
    cbCampo->addItems({QStringLiteral("Nome"), QStringLiteral("Código"), QStringLiteral("Telefone"),
                       QStringLiteral("CPF/CNPJ"), QStringLiteral("Email"), QStringLiteral("Home Page")});
    edCidade = new QLineEdit;
    edCidade->setMaxLength(32);
    cbEstado = new QComboBox;
    // The blank first item means no state filter.
    cbEstado->addItem(QString());
    cbEstado->addItems(EstadosContato());
    edEmpresa = new QLineEdit;
    edEmpresa->setMaxLength(32);
    edDDD = new QLineEdit;
    edDDD->setMaxLength(2);
    edDDD->setValidator(new QRegularExpressionValidator(digitos, edDDD));
    edTelefone = new QLineEdit;
    edTelefone->setMaxLength(22);
    edTelefone->setValidator(new QRegularExpressionValidator(digitos, edTelefone));
    lbCampo4 = new QLabel(TituloPadraoCampo4());
    cbCampo4 = new QComboBox;
    cbCampo4->setEditable(true);
    ckParticulares = new QCheckBox(QStringLiteral("Exibir somente contatos particulares."));
    ckBuscaDigitar = new QCheckBox(QStringLiteral("Localizar ao digitar"));
    auto* btLocalizar = new QPushButton(QStringLiteral("Localizar..."));
    g->addWidget(new QLabel(QStringLiteral("Localizar:")), 0, 0);
    g->addWidget(edLocalizar, 0, 1, 1, 3);
    g->addWidget(cbCampo, 0, 4);
    g->addWidget(btLocalizar, 0, 5);
    g->addWidget(new QLabel(QStringLiteral("Cidade:")), 1, 0);
    g->addWidget(edCidade, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("UF:")), 1, 2);
    g->addWidget(cbEstado, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Empresa:")), 1, 4);
    g->addWidget(edEmpresa, 1, 5);
    g->addWidget(new QLabel(QStringLiteral("DDD:")), 2, 0);
    g->addWidget(edDDD, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Telefone:")), 2, 2);
    g->addWidget(edTelefone, 2, 3);
    g->addWidget(lbCampo4, 2, 4);
    g->addWidget(cbCampo4, 2, 5);
    g->addWidget(ckParticulares, 3, 0, 1, 3);
    g->addWidget(ckBuscaDigitar, 3, 3, 1, 3);

    modelo = new TModeloAgenda(this);
    grade = new QTableView;
    grade->setModel(modelo);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->verticalHeader()->hide();
    grade->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    grade->setToolTip(QStringLiteral("Clique no Contato desejado para abrir"));
    // Filtered so that Enter on the grid opens the selected contact (see eventFilter).
    grade->installEventFilter(this);
    grade->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grade, &QWidget::customContextMenuRequested, this, &TfrmAgendaDB::MostraMenuTelefones);
    menuTelefones = new QMenu(this);
    connect(modelo, &TModeloAgenda::Contado, this, &TfrmAgendaDB::MostraTotal);
    // A late read failure reported by the model goes to the status line, not to a message box.
    connect(modelo, &TModeloAgenda::FalhaLeitura, this, [this](const QString& texto) {
        lbStatus->setText(QStringLiteral("Erro ao listar contatos: ") + texto);
    });

    auto* botoes = new QHBoxLayout;
    auto* btOk = new QPushButton(QStringLiteral("&Ok"));
    auto* btNovo = new QPushButton(QStringLiteral("&Novo"));
    btDiscar = new QPushButton(QStringLiteral("&Discar"));
    auto* btSalvar = new QPushButton(QStringLiteral("&Salvar"));
    btSalvar->setToolTip(QStringLiteral("Salva lista da agenda em um Arquivo (.txt)"));
    btAtualizar = new QPushButton(QStringLiteral("&Atualizar"));
    btAtualizar->setToolTip(QStringLiteral("Atualiza a lista de Agenda."));
    // Filtered so that a Shift-click on this button starts the PBX transfer instead of a refresh.
    btAtualizar->installEventFilter(this);
    auto* btConfigurar = new QPushButton(QStringLiteral("&Configurar"));
    btConfigurar->setToolTip(QStringLiteral("Configura os campos da Agenda"));
    btAjuda = new QPushButton(QStringLiteral("&Ajuda"));
    auto* btSair = new QPushButton(QStringLiteral("Sai&r"));
    for (QPushButton* b : {btOk, btNovo, btDiscar, btSalvar, btAtualizar, btConfigurar, btAjuda, btSair})
        botoes->addWidget(b);
    // AbreUrl is a member so the way help is opened can be replaced; by default it goes to
    // QDesktopServices.
    AbreUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    connect(btAjuda, &QPushButton::clicked, this, [this] { MostraAjuda(6, AbreUrl); });

    lbStatus = new QLabel(QStringLiteral("Nenhum contato"));
    lbStatus->setFrameShape(QFrame::StyledPanel);
    lbEnvio = new QLabel;
    lbEnvio->setWordWrap(true);
    lbEnvio->hide();

    auto* v = new QVBoxLayout(this);
    v->addWidget(filtros);
    v->addWidget(grade, 1);
    v->addWidget(lbEnvio);
    v->addLayout(botoes);
    v->addWidget(lbStatus);

    // Each keystroke restarts the timer. The list is therefore refreshed 800 ms after the last
    // keystroke, not once per key.
    tmDigitar.setSingleShot(true);
    tmDigitar.setInterval(800);
    connect(&tmDigitar, &QTimer::timeout, this, [this] { AtualizaLista(); });
    // Closing is deferred by 100 ms, so it runs from the event loop after the handler that made
    // the choice has returned.
    tmFechar.setSingleShot(true);
    tmFechar.setInterval(100);
    connect(&tmFechar, &QTimer::timeout, this, &QWidget::close);

    for (QLineEdit* e : {edLocalizar, edCidade, edEmpresa, edDDD, edTelefone}) {
        connect(e, &QLineEdit::textEdited, this, &TfrmAgendaDB::Digitou);
        connect(e, &QLineEdit::returnPressed, this, [this] { AtualizaLista(); });
    }
    connect(cbEstado, &QComboBox::activated, this, &TfrmAgendaDB::Digitou);
    connect(cbCampo4, &QComboBox::activated, this, &TfrmAgendaDB::Digitou);
    connect(cbCampo4->lineEdit(), &QLineEdit::textEdited, this, &TfrmAgendaDB::Digitou);
    // The index follows the item order above: 1 is Código and 2 is Telefone. Clearing the text
    // keeps old non-digit text from staying under the new validator.
    connect(cbCampo, &QComboBox::activated, this, [this](int i) {
        // Code and phone searches take digits only.
        edLocalizar->setValidator(i == 1 || i == 2 ? new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edLocalizar) : nullptr);
        edLocalizar->clear();
        AtualizaLista();
    });
    connect(ckParticulares, &QCheckBox::clicked, this, [this] { AtualizaLista(); });
    connect(btLocalizar, &QPushButton::clicked, this, [this] { AtualizaLista(); });
    connect(grade, &QTableView::doubleClicked, this, [this] { MostraContatoSelecionado(); });
    connect(btOk, &QPushButton::clicked, this, [this] { MostraContatoSelecionado(); });
    connect(btNovo, &QPushButton::clicked, this, [] {
        guard(QStringLiteral("Erro ao abrir contato.\r\nErro: "), [] { MostraContato(-1, false); });
    });
    connect(btDiscar, &QPushButton::clicked, this, [this] {
        guard(QStringLiteral("Erro ao discar número da agenda.\r\nErro: "), [this] {
            // With an empty grid there is no contact to dial.
            if (modelo->rowCount() == 0) {
                Mensagens().error(QStringLiteral("Erro no Banco de Dados!"));
                return;
            }
            DiscaContato(CodigoSelecionado());
        });
    });
    connect(btSalvar, &QPushButton::clicked, this, [this] {
        const QString arquivo = EscolheArquivoSalvar(this, QStringLiteral("Salvar lista"), QStringLiteral("agenda.txt"),
                                                     QStringLiteral("Somente leitura(.*txt) (*.txt)"));
        if (!arquivo.isEmpty())
            SalvaListaContatos(NomeArquivoAgenda(arquivo));
    });
    // Refreshes the grid and also reloads the in-memory contact list that dialling and the PBX
    // transfer read.
    connect(btAtualizar, &QPushButton::clicked, this, [this] {
        AtualizaLista();
        CarregaContatos();
    });
    connect(btConfigurar, &QPushButton::clicked, this, [this] {
        guard(QStringLiteral("Erro ao configurar os campos.\r\nErro: "), [this] {
            MostraEditorCampo(255);
            // Run after the editor so the fourth field's title and choices follow any change made
            // there.
            AtualizaCampo4();
        });
    });
    connect(btSair, &QPushButton::clicked, this, &QWidget::close);
    connect(&EnvioAgenda(), &TEnvioAgenda::Progresso, this, &TfrmAgendaDB::MostraEnvio);
    connect(&EnvioAgenda(), &TEnvioAgenda::Concluido, this, &TfrmAgendaDB::MostraEnvio);

    if (Vek) {
        bool b = false;
        // LeParametroBool reports whether the parameter exists. Without it, the checkbox keeps its
        // default.
        if (Vek->LeParametroBool(QStringLiteral("BuscaDigitar"), b))
            ckBuscaDigitar->setChecked(b);
        if (Vek->LeParametroBool(QStringLiteral("ExibeParticulares"), b))
            ckParticulares->setChecked(b);
    }
}

// CampoBusca is the combo index, so reordering the items would change its meaning. Every text is
// cut to 20 characters.
TRConfAgenda TfrmAgendaDB::Filtro() const
{
    TRConfAgenda f;
    f.CampoBusca = quint8(cbCampo->currentIndex());
    f.TextoBusca = edLocalizar->text().left(20);
    f.Cidade = edCidade->text().left(20);
    f.Estado = cbEstado->currentText().left(20);
    f.Empresa = edEmpresa->text().left(20);
    f.DDD = edDDD->text().left(20);
    f.Telefone = edTelefone->text().left(20);
    f.Campo4 = cbCampo4->currentText().left(20);
    f.SomenteParticulares = ckParticulares->isChecked();
    return f;
}

void TfrmAgendaDB::AtualizaLista()
{
    guard(QStringLiteral("Erro ao listar contatos.\r\nErro: "), [this] {
        const TRConfAgenda f = Filtro();
        if (Vek)
            Vek->ConfAgenda = f;
        // The selection is remembered by code so the same contact can be reselected after the
        // model reloads.
        const qint32 anterior = CodigoSelecionado();
        try {
            modelo->Lista(f, LeitorAgendaAtual());
        } catch (...) {
            contagem_ = 0;
            lbStatus->setText(QStringLiteral("Nenhum contato"));
            throw;
        }
        if (modelo->rowCount() > 0)
            grade->selectRow(qMax(0, modelo->Linha(anterior)));
        if (modelo->TotalConhecido())
            MostraTotal(modelo->Total());
        else
            lbStatus->setText(QStringLiteral("Contando os contatos..."));
    });
}

qint32 TfrmAgendaDB::CodigoSelecionado() const
{
    // With no current index the row is -1, and the model decides which code that gives.
    return modelo->Codigo(grade->currentIndex().row());
}

void TfrmAgendaDB::MostraContatoSelecionado()
{
    if (modelo->rowCount() == 0)
        return;
    const qint32 codigo = CodigoSelecionado();
    if (codigo < 0)
        return;
    // A lookup window hands the code to Escolhido and closes instead of opening the contact.
    if (localizar_) {
        if (Escolhido)
            Escolhido(codigo);
        tmFechar.start();
        return;
    }
    guard(QStringLiteral("Erro ao abrir contato.\r\nErro: "), [codigo] { MostraContato(codigo, false); });
}

void TfrmAgendaDB::SalvaListaContatos(const QString& arquivo)
{
    guard(QStringLiteral("Erro ao salvar a lista de contatos.\r\nErro: "),
          [&] { ::SalvaListaContatos(Filtro(), LeitorAgendaAtual(), arquivo); });
}

void TfrmAgendaDB::EnviaAgendaPabx()
{
    guard(QStringLiteral("Erro ao enviar a agenda ao Pabx.\r\nErro: "), [this] {
        // A second request while a transfer is running only offers to cancel it.
        if (EnvioAgenda().EmAndamento()) {
            if (Mensagens().ask(QStringLiteral("Cancelar o envio da agenda ao Pabx?"), MsgKind::Confirmation,
                                MsgButton::Yes | MsgButton::No) == MsgButton::Yes)
                EnvioAgenda().Cancela();
            return;
        }
        // It writes over the phone book in the PBX's memory.
        if (Mensagens().askDefault(QStringLiteral("Deseja enviar os contatos da Agenda para a memória do Pabx?\r\n"
                                                  "Aviso: Este recurso somente é compatível com as centrais Tavoro superior R1.14!"),
                                   MsgKind::Confirmation, MsgButton::Yes | MsgButton::Cancel, MsgButton::Cancel)
            != MsgButton::Yes)
            return;
        // The grid and the contact list are refreshed first, so the transfer uses current data.
        AtualizaLista();
        CarregaContatos();
        std::vector<TContatoForaAgenda> fora;
        auto entradas = MontaEnvioAgenda(ListaContatos(), &fora);
        QStringList nomes;
        for (const TContatoForaAgenda& f : fora)
            nomes << f.Nome;
        // The names left out are kept as a dynamic property, which MostraEnvio reads when the
        // transfer ends.
        setProperty("foraDaAgenda", nomes);
        EnvioAgenda().Inicia(std::move(entradas));
    });
}

// Connected to both Progresso and Concluido. Example: 10 entries with 7 confirmed gives "7 de 10
// contatos gravados" plus the names of the other 3.
void TfrmAgendaDB::MostraEnvio()
{
    const TEnvioAgenda& e = EnvioAgenda();
    const int total = int(e.Entradas().size());
    QString texto;
    if (e.EmAndamento()) {
        texto = QStringLiteral("Aguarde!! Enviando ... %1 de %2").arg(e.Respondidas()).arg(total);
        if (e.AguardandoLink())
            texto += QStringLiteral(" (aguardando o Pabx responder)");
    } else {
        texto = QStringLiteral("Agenda enviada ao Pabx: %1 de %2 contatos gravados.")
                    .arg(e.Contagem(TEntradaAgendaPabx::Confirmada))
                    .arg(total);
        QStringList recusados;
        for (const TEntradaAgendaPabx& x : e.Entradas())
            if (x.Estado != TEntradaAgendaPabx::Confirmada)
                recusados << x.Nome;
        if (!recusados.isEmpty())
            texto += QStringLiteral(" Não gravados: ") + recusados.join(QStringLiteral(", ")) + u'.';
        const QStringList fora = property("foraDaAgenda").toStringList();
        if (!fora.isEmpty())
            texto += QStringLiteral(" Fora da agenda (telefone inválido): ") + fora.join(QStringLiteral(", ")) + u'.';
    }
    lbEnvio->setText(texto);
    lbEnvio->show();
}

void TfrmAgendaDB::MostraTotal(int total)
{
    contagem_ = total;
    // The count is padded to two digits: 5 shows as "Total: 05 Contatos".
    lbStatus->setText(total == 0 ? QStringLiteral("Nenhum contato")
                                 : QStringLiteral("Total: %1 Contatos").arg(total, 2, 10, QLatin1Char('0')));
}

bool TfrmAgendaDB::MenuCorreto()
{
    // The menu is rebuilt on every request. It stays empty, and is not shown, when dialling is not
    // possible now.
    menuTelefones->clear();
    if (!PodeDiscarContato())
        return false;
    QAction* padrao = menuTelefones->addAction(QStringLiteral("Selecione p/ Discar"));
    menuTelefones->setDefaultAction(padrao);
    menuTelefones->addSeparator();
    for (const QString& texto : TelefonesDiscaveis(ListaContatos().LocalizaContato(CodigoSelecionado())))
        menuTelefones->addAction(texto, this, [texto] {
            guard(QStringLiteral("Erro ao discar número da agenda.\r\nErro: "), [&] { DiscaNumero(texto); });
        });
    return true;
}

void TfrmAgendaDB::MostraMenuTelefones(const QPoint& posicao)
{
    // A right-click on a row selects it first, so the menu lists that contact's phones. A click on
    // empty space keeps the earlier selection.
    const QModelIndex i = grade->indexAt(posicao);
    if (i.isValid())
        grade->selectRow(i.row());
    if (MenuCorreto())
        menuTelefones->popup(grade->viewport()->mapToGlobal(posicao));
}

void TfrmAgendaDB::Digitou()
{
    if (ckBuscaDigitar->isChecked())
        tmDigitar.start();
}

bool TfrmAgendaDB::eventFilter(QObject* o, QEvent* e)
{
    // Returning true consumes the press, so the button's normal click, a plain refresh, does not
    // also run.
    if (o == btAtualizar && e->type() == QEvent::MouseButtonPress
        && (static_cast<QMouseEvent*>(e)->modifiers() & Qt::ShiftModifier)) {
        EnviaAgendaPabx();
        return true;
    }
    if (o == grade && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            MostraContatoSelecionado();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

// Leaves the field unchanged when CarregaCampoContato yields nothing. The typed or chosen text is
// kept across the reload of the items.
void TfrmAgendaDB::AtualizaCampo4()
{
    const auto c = CarregaCampoContato(4);
    if (!c)
        return;
    lbCampo4->setText(c->Titulo);
    const QString atual = cbCampo4->currentText();
    cbCampo4->clear();
    cbCampo4->addItem(QString());
    cbCampo4->addItems(c->Itens);
    cbCampo4->setCurrentText(atual);
}

void TfrmAgendaDB::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Each showing rechecks the station, refreshes the fourth field and reloads the list.
    btDiscar->setEnabled(Vek && Vek->Pabx.EstadoTerminal.Instalado == 1);
    guard(QStringLiteral("Erro ao abrir lista de contatos.Erro: "), [this] { AtualizaCampo4(); });
    edLocalizar->setFocus();
    AtualizaLista();
}

void TfrmAgendaDB::closeEvent(QCloseEvent* e)
{
    // Only the main window saves these choices; the lookup window's settings are not kept.
    if (Vek && !localizar_) {
        Vek->SalvaParametroInteiro(QStringLiteral("BuscaDigitar"), ckBuscaDigitar->isChecked() ? 1 : 0);
        Vek->SalvaParametroInteiro(QStringLiteral("ExibeParticulares"), ckParticulares->isChecked() ? 1 : 0);
    }
    QWidget::closeEvent(e);
}

void MostraAgenda()
{
    guard(QStringLiteral("Erro ao abrir a agenda.\r\nErro: "), [] {
        VerificaAbrirAgenda();
        // At most one main window exists; later calls bring the existing one forward.
        if (!agendaPrincipal)
            agendaPrincipal = new TfrmAgendaDB(false);
        Traz(agendaPrincipal);
    });
}

void MostraAgendaLocalizar(std::function<void(qint32)> escolhido)
{
    guard(QStringLiteral("Erro ao abrir a agenda.\r\nErro: "), [&] {
        VerificaAbrirAgenda();
        if (!agendaLocalizar)
            agendaLocalizar = new TfrmAgendaDB(true);
        // Each call replaces the callback, so only the latest requester receives the chosen code.
        agendaLocalizar->Escolhido = std::move(escolhido);
        // Asked for from a modal editor, it must be modal too to be usable.
        if (!agendaLocalizar->isVisible())
            agendaLocalizar->setWindowModality(QApplication::activeModalWidget() ? Qt::ApplicationModal : Qt::NonModal);
        Traz(agendaLocalizar);
    });
}

// The main window if one was built and still exists, visible or not; null otherwise.
TfrmAgendaDB* AgendaAberta()
{
    return agendaPrincipal;
}
