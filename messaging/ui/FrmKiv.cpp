/*
 * Builds and runs the main messaging window: the users and channels lists on the left, the channel
 * header and message pane on the right, and the open-channel buttons and input line below. The
 * window reads the model through ModeloKiv and acts through the messaging functions
 * (EntraCanalKiv, CriaCanalKiv, FechaCanalKiv, EnviaMensagemCanal and others). AtualizaClientes
 * and AtualizaCanais rebuild the lists and buttons from the model. Lines for the pane queue in
 * MostraMensagem and are written in one edit by DescarregaPainel, run by a short single-shot
 * timer; MostraMensagensCanal rebuilds the pane from the current channel. Closing the window only
 * hides it, so the global pointer stays valid while the program runs.
 */
#include "FrmKiv.h"

#include "core/app/Servicos.h"
#include "core/app/ui/FrmVEK.h"
#include "core/app/ui/Lampada.h"
#include "core/link/ConfigRede.h"
#include "core/link/FormComunicacao.h"
#include "core/state/Vek.h"
#include "core/state/ui/Janelas.h"
#include "core/ui/FrmLeValor.h"
#include "core/ui/FrmSobre.h"
#include "core/users/ListaUsuarios.h"
#include "core/users/Permissoes.h"
#include "messaging/ConfiguracoesKiv.h"
#include "messaging/ControleKiv.h"
#include "messaging/LigacaoMensagens.h"
#include "messaging/MensagensRede.h"
#include "messaging/ModeloKiv.h"
#include "messaging/ui/FonteMensagem.h"
#include "messaging/ui/FrmConfiguracoes.h"
#include "platform/Messages.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

// Set by the constructor. As a QPointer it becomes null if the window is destroyed, so other code
// can test it before use.
QPointer<TfrmKiv> frmKiv;

namespace {

constexpr int TopicoAjudaKiv = 8;
// Grey used for system messages instead of the message font's colour.
const QColor CorAviso(128, 128, 128);

// The 20 x 20 icons of the lists and buttons: 0 online, 1 away, 2 offline,
// 3 main or public channel, 4 private conversation.
QIcon iconeKiv(int indice)
{
    QPixmap p(20, 20);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    // Indices 0 to 2 draw a person (a head ellipse over a rounded body) in green, amber or grey.
    // Index 3 draws one blue speech balloon with a tail, and any higher index draws two
    // overlapping purple balloons.
    if (indice <= 2) {
        const QColor cores[] = {QColor(0, 160, 0), QColor(230, 160, 0), QColor(170, 170, 170)};
        const QColor cor = cores[indice];
        g.setPen(QPen(cor.darker(140), 1));
        g.setBrush(cor);
        g.drawEllipse(6, 2, 8, 8);
        g.drawRoundedRect(3, 11, 14, 8, 4, 4);
        return QIcon(p);
    }
    const QColor cor = indice == 3 ? QColor(30, 90, 180) : QColor(150, 60, 160);
    g.setPen(QPen(cor.darker(130), 1));
    g.setBrush(cor);
    if (indice == 3) {
        g.drawRoundedRect(2, 3, 16, 11, 3, 3);
        g.drawPolygon(QPolygon({QPoint(5, 13), QPoint(5, 18), QPoint(10, 13)}));
    } else {
        g.drawRoundedRect(1, 2, 12, 9, 3, 3);
        g.setBrush(cor.lighter(150));
        g.drawRoundedRect(7, 8, 12, 9, 3, 3);
    }
    return QIcon(p);
}

// The tooltip starts as the button text; some callers replace it afterwards.
QToolButton* botaoKiv(QToolBar* barra, const QString& nome, const QString& texto, const QIcon& icone)
{
    auto* b = new QToolButton(barra);
    b->setObjectName(nome);
    b->setText(texto);
    b->setToolTip(texto);
    b->setIcon(icone);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    barra->addWidget(b);
    return b;
}

// Null when there is no model or when CanalAtual names no channel, so every caller must test the
// result.
TCanal* canalAtualKiv()
{
    TModeloKiv* m = ModeloKiv();
    return m ? m->Canais.ProcuraCanal(m->CanalAtual) : nullptr;
}

} // namespace

TfrmKiv::TfrmKiv(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmKiv"));
    setWindowTitle(QStringLiteral("KIV - Mensagens Instantâneas NORLIT"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                   | Qt::WindowCloseButtonHint);
    // The five icons are drawn once here and shared by every list item and button.
    for (int i = 0; i < 5; ++i)
        icones_[i] = iconeKiv(i);
    // A replaceable member: CriaCanal goes on only when this returns true, which happens when
    // LeValor gives 1.
    PerguntaNomeCanal = [](QString& nome) {
        return LeValor(QStringLiteral("Novo Canal"), QStringLiteral("Entre com o nome do novo canal:"), nome) == 1;
    };

    montaBarra();

    auto* divisor = new QSplitter(Qt::Horizontal, this);
    auto* esquerda = new QWidget(divisor);
    auto* le = new QVBoxLayout(esquerda);
    le->setContentsMargins(0, 0, 0, 0);
    auto* rotuloUsuarios = new QLabel(QStringLiteral("Usuários"), esquerda);
    rotuloUsuarios->setFrameShape(QFrame::StyledPanel);
    lvwClientes = new QListWidget(esquerda);
    lvwClientes->setObjectName(QStringLiteral("lvwClientes"));
    lvwClientes->setIconSize(QSize(20, 20));
    lvwClientes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvwClientes->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* rotuloCanais = new QLabel(QStringLiteral("Canais"), esquerda);
    rotuloCanais->setFrameShape(QFrame::StyledPanel);
    lvwCanais = new QListWidget(esquerda);
    lvwCanais->setObjectName(QStringLiteral("lvwCanais"));
    lvwCanais->setIconSize(QSize(20, 20));
    lvwCanais->setEditTriggers(QAbstractItemView::NoEditTriggers);
    le->addWidget(rotuloUsuarios);
    // Stretch factors 3 and 2 give the users list three fifths of the spare height.
    le->addWidget(lvwClientes, 3);
    le->addWidget(rotuloCanais);
    le->addWidget(lvwCanais, 2);

    auto* direita = new QWidget(divisor);
    auto* ld = new QVBoxLayout(direita);
    ld->setContentsMargins(0, 0, 0, 0);
    cbCanal = new QLabel(QStringLiteral("Canal: Principal "), direita);
    cbCanal->setObjectName(QStringLiteral("cbCanal"));
    cbCanal->setFrameShape(QFrame::StyledPanel);
    reMensagem = new QTextEdit(direita);
    reMensagem->setObjectName(QStringLiteral("reMensagem"));
    reMensagem->setReadOnly(true);
    reMensagem->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A log, not an editor: no undo history of every line received.
    reMensagem->setUndoRedoEnabled(false);
    // Lines that arrive within EsperaPainelMs of the first one are written together. Only the
    // first line of a batch starts this single-shot timer (see MostraMensagem).
    descarga_.setSingleShot(true);
    descarga_.setInterval(EsperaPainelMs);
    connect(&descarga_, &QTimer::timeout, this, &TfrmKiv::DescarregaPainel);
    ld->addWidget(cbCanal);
    ld->addWidget(reMensagem, 1);
    divisor->setStretchFactor(0, 0);
    divisor->setStretchFactor(1, 1);
    // Only the right side stretches, so the lists keep about 180 pixels when the window is
    // resized.
    divisor->setSizes({180, 520});

    auto* fundo = new QWidget(this);
    auto* lf = new QVBoxLayout(fundo);
    auto* linhaCanais = new QHBoxLayout;
    linhaCanais->setSpacing(2);
    grupoCanais = new QButtonGroup(this);
    grupoCanais->setExclusive(true);
    // All BotoesCanal buttons are created here. AtualizaCanais shows only those that have an open
    // channel, and the exclusive group keeps at most one of them checked.
    for (int i = 0; i < BotoesCanal; ++i) {
        auto* b = new QToolButton(fundo);
        // Names are padded to two digits: sbtnCanal00, sbtnCanal01 and so on.
        b->setObjectName(QStringLiteral("sbtnCanal%1").arg(i, 2, 10, QLatin1Char('0')));
        b->setCheckable(true);
        b->setAutoRaise(true);
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setIconSize(QSize(20, 20));
        auto* bv = new QFrame(fundo);
        bv->setObjectName(QStringLiteral("bvCanal%1").arg(i, 2, 10, QLatin1Char('0')));
        bv->setFrameShape(QFrame::VLine);
        bv->setFrameShadow(QFrame::Sunken);
        bv->setFixedWidth(2);
        grupoCanais->addButton(b, i);
        linhaCanais->addWidget(b);
        linhaCanais->addWidget(bv);
        sbtnCanal << b;
        bvCanal << bv;
        // The channel is found by the button's text, so that text must stay the channel's exact
        // name. An unknown name gives null, which EntraCanal ignores, and the lists are refreshed
        // all the same.
        connect(b, &QToolButton::clicked, this, [this, b] {
            TModeloKiv* m = ModeloKiv();
            if (!m)
                return;
            EntraCanal(m->Canais.ProcuraCanal(b->text()));
            AtualizaCanais();
            AtualizaClientes();
        });
    }
    // Text for button 0 until the first AtualizaCanais replaces it with the first open channel.
    sbtnCanal[0]->setText(CanalPrincipal);
    linhaCanais->addStretch(1);
    auto* linhaTexto = new QHBoxLayout;
    eMensagem = new QLineEdit(fundo);
    eMensagem->setObjectName(QStringLiteral("eMensagem"));
    eMensagem->setMaxLength(196);
    QFont negrito = eMensagem->font();
    negrito.setBold(true);
    eMensagem->setFont(negrito);
    btnEnviar = new QPushButton(QStringLiteral("&Enviar"), fundo);
    btnEnviar->setObjectName(QStringLiteral("btnEnviar"));
    linhaTexto->addWidget(eMensagem, 1);
    linhaTexto->addWidget(btnEnviar);
    lf->addLayout(linhaCanais);
    lf->addLayout(linhaTexto);

    auto* central = new QWidget(this);
    auto* lc = new QVBoxLayout(central);
    lc->setContentsMargins(4, 4, 4, 0);
    lc->addWidget(divisor, 1);
    lc->addWidget(fundo);
    setCentralWidget(central);

    // Red lamp for receiving, green for sending. They are wired to the link form's signals only if
    // that form exists when this window is built.
    lmpRecepcao = new TLampada(QColor(255, 0, 0), QColor(128, 0, 0), statusBar());
    lmpRecepcao->setToolTip(QStringLiteral("Recepção de Dados"));
    lmpEnvio = new TLampada(QColor(0, 255, 0), QColor(0, 128, 128), statusBar());
    lmpEnvio->setToolTip(QStringLiteral("Envio de Dados"));
    statusBar()->addPermanentWidget(lmpRecepcao);
    statusBar()->addPermanentWidget(lmpEnvio);
    if (TfrmComunicacao* c = ComunicacaoMensagens()) {
        connect(c, &TfrmComunicacao::LampadaRX, lmpRecepcao, &TLampada::Acende);
        connect(c, &TfrmComunicacao::LampadaTX, lmpEnvio, &TLampada::Acende);
    }

    montaMenus();

    connect(btnEnviar, &QPushButton::clicked, this, &TfrmKiv::Envia);
    connect(eMensagem, &QLineEdit::returnPressed, this, &TfrmKiv::Envia);
    connect(lvwCanais, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        if (TModeloKiv* m = ModeloKiv())
            EntraCanal(m->Canais.ProcuraCanal(item->text()));
    });
    // Sending to a peer opens the conversation with it.
    connect(lvwClientes, &QListWidget::itemDoubleClicked, this, [this] { AbreConversaParticular(clienteSelecionado()); });
    // The menu opens only over an item; its actions use the current item through
    // clienteSelecionado.
    connect(lvwClientes, &QWidget::customContextMenuRequested, this, [this](const QPoint& ponto) {
        if (lvwClientes->itemAt(ponto))
            pMenuMensagem->popup(lvwClientes->viewport()->mapToGlobal(ponto));
    });

    resize(760, 520);
    frmKiv = this;
    AtualizaCanais();
    AtualizaClientes();
    // The welcome line is created only when the model has a local client.
    if (const TModeloKiv* m = ModeloKiv())
        if (const TCliente* eu = m->Clientes.PegaClienteLocal())
            CriaMensagemLocal(true, QStringLiteral("Seja Bem Vindo ") + eu->Apelido + QLatin1Char('!'), CanalPrincipal);
}

TfrmKiv::~TfrmKiv() = default;

void TfrmKiv::montaBarra()
{
    auto* barra = addToolBar(QStringLiteral("Kiv"));
    barra->setObjectName(QStringLiteral("tbKiv"));
    barra->setMovable(false);
    barra->setIconSize(QSize(20, 20));
    sbtnCliente = botaoKiv(barra, QStringLiteral("sbtnCliente"), QStringLiteral("Estado"), iconeKiv(0));
    sbtnCliente->setToolTip(QStringLiteral("Estado do Usuário"));
    pmenuUsuario = new QMenu(this);
    pmenuUsuario->setObjectName(QStringLiteral("pmenuUsuario"));
    // The menu offers status codes 0, 2 and 3; IconeStatus maps each code to its icon.
    const std::pair<QString, quint8> estados[] = {
        {QStringLiteral("Conectado"), 0}, {QStringLiteral("Away"), 2}, {QStringLiteral("Desconectado"), 3}};
    for (const auto& estado : estados) {
        const quint8 status = estado.second;
        pmenuUsuario->addAction(iconeKiv(IconeStatus(status)), estado.first, this, [this, status] {
            MudaStatusKiv(status);
            // The toolbar button takes the icon of the new status after MudaStatusKiv runs.
            sbtnCliente->setIcon(icones_[IconeStatus(status)]);
        });
    }
    sbtnCliente->setMenu(pmenuUsuario);
    sbtnCliente->setPopupMode(QToolButton::InstantPopup);
    sbtnCriarCanal = botaoKiv(barra, QStringLiteral("sbtnCriarCanal"), QStringLiteral("Criar Canal"), iconeKiv(3));
    sbtnFecharCanal = botaoKiv(barra, QStringLiteral("sbtnFecharCanal"), QStringLiteral("Fechar Canal"), iconeKiv(2));
    barra->addSeparator();
    spbtnConfigurar = botaoKiv(barra, QStringLiteral("spbtnConfigurar"), QStringLiteral("Configuração"), QIcon());
    spbtnAjuda = botaoKiv(barra, QStringLiteral("spbtnAjuda"), QStringLiteral("Ajuda"), QIcon());
    spbtnAjuda->setToolTip(QStringLiteral("Para acessar a ajuda desta configuração"));
    connect(sbtnCriarCanal, &QToolButton::clicked, this, &TfrmKiv::CriaCanal);
    connect(sbtnFecharCanal, &QToolButton::clicked, this, [this] { FechaCanal(canalAtualKiv()); });
    connect(spbtnConfigurar, &QToolButton::clicked, this, [] { MostraConfiguracoesKiv(); });
    connect(spbtnAjuda, &QToolButton::clicked, this, [] { MostraAjuda(TopicoAjudaKiv); });
    spbtnAjuda->setContextMenuPolicy(Qt::CustomContextMenu);
    // A right-click on Ajuda does something only while Ctrl and Alt are both held.
    // queryKeyboardModifiers reads the keys at that moment.
    connect(spbtnAjuda, &QWidget::customContextMenuRequested, this, [this] {
        const Qt::KeyboardModifiers m = QGuiApplication::queryKeyboardModifiers();
        if (m.testFlag(Qt::ControlModifier) && m.testFlag(Qt::AltModifier))
            PedeEncerramentoEstacoes();
    });
}

void TfrmKiv::montaMenus()
{
    QMenu* kiv = menuBar()->addMenu(QStringLiteral("&KIV"));
    // F5 runs SolicitaAnuncios from anywhere in the window.
    acAtualizar = kiv->addAction(QStringLiteral("&Atualizar"), this, [] { SolicitaAnuncios(); });
    acAtualizar->setShortcut(QKeySequence(Qt::Key_F5));
    kiv->addAction(QStringLiteral("&Configurar"), this, [] { MostraConfiguracoesKiv(); });
    kiv->addSeparator();
    // Sair only hides the window, the same as the close button.
    kiv->addAction(QStringLiteral("&Sair"), this, &QWidget::hide);

    QMenu* mensagens = menuBar()->addMenu(QStringLiteral("&Mensagens"));
    acEnviar = mensagens->addAction(QStringLiteral("&Enviar"), this, &TfrmKiv::Envia);
    // The pane is rebuilt only when a message was actually removed.
    acApagarUltima = mensagens->addAction(QStringLiteral("&Apagar Última"), this, [this] {
        if (ApagaUltimaMensagemKiv())
            MostraMensagensCanal();
    });
    // The pane is cleared directly; there is nothing left to rebuild.
    acApagarTodas = mensagens->addAction(QStringLiteral("Apagar &Todas"), this, [this] {
        ApagaMensagensKiv();
        limpaPainel();
    });
    acSalvarLog = mensagens->addAction(QStringLiteral("&Salvar Log"));
    acSalvarLog->setEnabled(false);

    QMenu* ajuda = menuBar()->addMenu(QStringLiteral("Aju&da"));
    ajuda->addAction(QStringLiteral("&Sobre"), this, [] { MostraSobre(); });
    ajuda->addAction(QStringLiteral("&Ajuda"), this, [] { MostraAjuda(TopicoAjudaKiv); });

    pMenuMensagem = new QMenu(this);
    pMenuMensagem->setObjectName(QStringLiteral("pMenuMensagem"));
    // Both entries open the private conversation with the user of the current item.
    pMenuMensagem->addAction(QStringLiteral("Enviar Mensagem"), this, [this] {
        AbreConversaParticular(clienteSelecionado());
    });
    pMenuMensagem->addAction(QStringLiteral("Conversa Particular(PVT)"), this, [this] {
        AbreConversaParticular(clienteSelecionado());
    });
}

TCliente* TfrmKiv::clienteSelecionado() const
{
    // Items hold the client's address under Qt::UserRole, and the client is looked up again by it,
    // so a client that has left the model gives null.
    const QListWidgetItem* item = lvwClientes->currentItem();
    TModeloKiv* m = ModeloKiv();
    return item && m ? m->Clientes.ProcuraEndereco(item->data(Qt::UserRole).toString()) : nullptr;
}

void TfrmKiv::AtualizaClientes()
{
    // The list is cleared before the checks, so with no model or no current channel it stays
    // empty.
    lvwClientes->clear();
    const TModeloKiv* m = ModeloKiv();
    const TCanal* canal = canalAtualKiv();
    if (!m || !canal)
        return;
    for (int i = 0; i < m->Clientes.Count(); ++i) {
        const TCliente* c = m->Clientes.Item(i);
        // Only members of the current channel are listed, matched by address.
        if (!canal->Membros.contains(c->Endereco))
            continue;
        auto* item = new QListWidgetItem(icones_[IconeStatus(c->Status)], NomeEstacaoKiv(c), lvwClientes);
        item->setData(Qt::UserRole, c->Endereco);
        item->setToolTip(c->Endereco);
    }
}

void TfrmKiv::AtualizaCanais()
{
    const TModeloKiv* m = ModeloKiv();
    // Without a model nothing changes: the old lists and buttons stay as they were.
    if (!m)
        return;
    lvwCanais->clear();
    for (int i = 0; i < m->Canais.Count(); ++i) {
        const TCanal* c = m->Canais.Item(i);
        new QListWidgetItem(icones_[IconeCanal(c->Tipo)], c->Nome, lvwCanais);
    }
    for (int i = 0; i < BotoesCanal; ++i) {
        QToolButton* b = sbtnCanal[i];
        // Button i shows the i-th open channel. An open name that matches no channel hides its
        // button, while later buttons still show their own channels.
        const TCanal* c = i < m->CanaisAbertos.size() ? m->Canais.ProcuraCanal(m->CanaisAbertos.at(i)) : nullptr;
        if (!c) {
            b->setText(QString());
            b->setIcon(QIcon());
            b->setEnabled(false);
            b->setVisible(false);
            bvCanal[i]->setVisible(false);
            continue;
        }
        b->setText(c->Nome);
        b->setIcon(icones_[IconeCanal(c->Tipo)]);
        // The width is the text plus 20 pixels on each side: a name 60 pixels wide gives a
        // 100-pixel button.
        b->setFixedWidth(20 + b->fontMetrics().horizontalAdvance(c->Nome) + 20);
        b->setEnabled(true);
        b->setVisible(true);
        bvCanal[i]->setVisible(true);
        // The checked state follows CanalAtual by name.
        b->setChecked(c->Nome == m->CanalAtual);
    }
    // The header keeps its previous text when the current channel is not found.
    if (const TCanal* atual = canalAtualKiv()) {
        QString titulo = QStringLiteral("Canal: ") + atual->Nome + QLatin1Char(' ');
        if (!atual->Topico.isEmpty())
            titulo += QStringLiteral("- Tópico: ") + atual->Topico;
        cbCanal->setText(titulo);
    }
}

void TfrmKiv::MostraMensagensCanal()
{
    // Clears the pane and its pending lines, then queues every message the channel keeps.
    limpaPainel();
    const TCanal* canal = canalAtualKiv();
    if (!canal)
        return;
    for (const TMensagem& msg : canal->Mensagens)
        MostraMensagem(msg);
    // Writes the queued lines straight away instead of waiting for the timer.
    DescarregaPainel();
}

void TfrmKiv::MostraMensagem(const TMensagem& Mensagem)
{
    // The line and its font as they are now: a peer that changes its
    // nickname later does not rewrite what was said.
    QTextCharFormat formato;
    // The message's own font and colour; system messages are grey.
    formato.setFont(FonteQt(Mensagem.Fonte));
    formato.setForeground(Mensagem.Sistema ? CorAviso : CorQt(Mensagem.Fonte.Cor));
    // Queued, not drawn yet. Lines that arrive while the timer runs join the same batch and do not
    // restart it.
    pendentes_.emplace_back(MontaMensagem(Mensagem), formato);
    if (!descarga_.isActive())
        descarga_.start();
}

void TfrmKiv::DescarregaPainel()
{
    // A direct call makes a pending timer run unnecessary.
    descarga_.stop();
    if (pendentes_.empty())
        return;
    // The channel drops lines from its middle too (a station's oldest, or
    // those of stations listed later): the pane shows what the channel
    // keeps again once it holds twice as many lines as that, so that it
    // stays bounded without being rebuilt on every line.
    if (linhasPainel_ + pendentes_.size() > size_t(2 * TFiltroEstacoes::MaximoMensagensCanal)) {
        // With a channel limit of L, a pane holding 2L - 3 lines that receives 5 more is rebuilt
        // from the channel instead of being appended to.
        MostraMensagensCanal();
        return;
    }
    // Counts lines written since the last clear; only limpaPainel sets it back to zero.
    linhasPainel_ += pendentes_.size();
    // One edit for the whole run: one layout pass and one repaint, not one
    // per line.
    QTextDocument* doc = reMensagem->document();
    QTextCursor cursor(doc);
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    for (const auto& [linha, formato] : pendentes_) {
        // No block break before the first line, so an empty pane does not start with a blank line.
        if (!doc->isEmpty())
            cursor.insertBlock();
        cursor.insertText(linha, formato);
    }
    cursor.endEditBlock();
    pendentes_.clear();
    QScrollBar* barra = reMensagem->verticalScrollBar();
    // Scrolls to the bottom after every batch, even if the user had scrolled up.
    barra->setValue(barra->maximum());
    // When the core sets CopiaPainelKiv, it receives the whole document after every batch and
    // after every clear.
    if (const auto& copia = Servicos().Terminal.CopiaPainelKiv)
        copia(*doc);
}

void TfrmKiv::limpaPainel()
{
    descarga_.stop();
    // Lines still queued are dropped, so anything queued before a clear is never shown.
    pendentes_.clear();
    linhasPainel_ = 0;
    reMensagem->clear();
    if (const auto& copia = Servicos().Terminal.CopiaPainelKiv)
        copia(*reMensagem->document());
}

void TfrmKiv::EntraCanal(TCanal* Canal)
{
    // A null channel, such as one whose name was not found, is ignored.
    if (!Canal)
        return;
    EntraCanalKiv(Canal);
    // Focus moves to the input line only while the window is visible.
    if (isVisible())
        eMensagem->setFocus();
}

void TfrmKiv::FechaCanal(TCanal* Canal)
{
    // Only the refusal to close the main channel is reported; other outcomes pass silently.
    if (FechaCanalKiv(Canal) == FechamentoCanal::Principal)
        Mensagens().inform(QStringLiteral("Não é permitido fechar o canal principal!"));
}

void TfrmKiv::CriaCanal()
{
    QString nome;
    // Stops when there is no prompt, the prompt is cancelled or the name is blank.
    if (!PerguntaNomeCanal || !PerguntaNomeCanal(nome) || nome.trimmed().isEmpty())
        return;
    const TModeloKiv* m = ModeloKiv();
    // The name is checked using its first 32 characters, so a 40-character name clashes with an
    // existing channel named by those 32. The full name is still what CriaCanalKiv receives.
    if (m && m->Canais.ProcuraCanal(nome.left(32))) {
        Mensagens().inform(QStringLiteral("Já existe um canal com este nome."));
        return;
    }
    CriaCanalKiv(nome);
    if (isVisible())
        eMensagem->setFocus();
}

void TfrmKiv::AbreConversaParticular(const TCliente* Cliente)
{
    if (AbreConversaParticularKiv(Cliente) && isVisible())
        eMensagem->setFocus();
}

void TfrmKiv::Envia()
{
    const QString texto = eMensagem->text();
    const TModeloKiv* m = ModeloKiv();
    // With empty text, or no model, nothing is sent and the line is cleared below.
    if (!texto.isEmpty() && m) {
        const TCanal* canal = canalAtualKiv();
        const bool principal = canal && canal->Tipo == TCanal::Principal;
        // Any channel except the main one sends without asking. Answering No also ends at the
        // clearing below, so the text is dropped.
        if (!principal
            || Mensagens().ask(QStringLiteral("Esta mensagem será enviada para todos os usuários.\r\n\r\nDeseja "
                                              "realmente enviá-la?"),
                               MsgKind::Confirmation, MsgButton::Yes | MsgButton::No)
                   == MsgButton::Yes) {
            // An empty result means the message went; any other text is the reason it did not, and
            // it is shown to the user.
            const QString motivo = EnviaMensagemCanal(QString(), m->CanalAtual, texto);
            if (!motivo.isEmpty()) {
                // Nothing went: the text stays, to be sent when it can.
                Mensagens().inform(motivo);
                eMensagem->setFocus();
                return;
            }
        }
    }
    eMensagem->clear();
    eMensagem->setFocus();
}

void TfrmKiv::TrazJanela()
{
    // Already in front: a conversation in progress brings nothing up.
    if (ExisteJanelaModal() || (isVisible() && !isMinimized() && isActiveWindow()))
        return;
    // With AtivarVEK set to 1, the main program window is restored first.
    if (Vek && Vek->AtivarVEK == 1)
        RestauraJanelaPrincipal();
    show();
    // show alone does not undo a minimize, so showNormal is also called.
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

bool TfrmKiv::PedeEncerramentoEstacoes()
{
    // It ends the program on every trusted station that hears it: for one who
    // may close the program.
    if (!VerificaPermissao(DireitoFecharPrograma, AcaoAlterar))
        return false;
    // A false result is reported as no shutdown key being configured.
    if (!EncerraEstacoes()) {
        Mensagens().error(QStringLiteral("Nenhuma chave de encerramento está configurada (ChaveEncerramento): "
                                         "as outras estações recusariam o pedido."));
        return false;
    }
    return true;
}

void TfrmKiv::closeEvent(QCloseEvent* event)
{
    // The close is refused and the window hidden, so the window and its pane survive and frmKiv
    // stays set.
    event->ignore();
    hide();
}

void TfrmKiv::showEvent(QShowEvent* event)
{
    // Each show puts the cursor in the input line and rebuilds both lists from the model; the
    // message pane is left as it is.
    QMainWindow::showEvent(event);
    eMensagem->setFocus();
    AtualizaClientes();
    AtualizaCanais();
}
