/*
 * Implements the user maintenance window over the record object cadastro_, which navigates, edits,
 * saves, cancels and deletes users. User actions on a picker or a text field reach the edit copy
 * through alteraCampo. While the code itself fills the widgets, preenchendo_ makes those handlers
 * do nothing. Code, login, password, ramal and contact text is applied only when its field is
 * left, through a per-field "digitado" flag. confirmaCampoAtual applies any pending text before
 * navigation, Novo, Salvar or closing. CarregaValoresUsuario copies the record back into the
 * widgets. SetaComponentesUsuario then enables fields by type, and atualizaBotoes enables buttons
 * by state and permission. The list on the left is rebuilt from BuscaUsuarios.
 */
#include "core/users/ui/FrmUsuarios.h"

#include "core/db/BancoDados.h"
#include "core/db/XQuery.h"
#include "core/users/ListaUsuarios.h"
#include "core/users/NumeracaoUsuarios.h"
#include "core/users/Permissoes.h"
#include "core/users/Senha.h"
#include "core/users/ui/FiltroTeclas.h"
#include "core/users/ui/ProgressoUsuarios.h"
#include "core/util/Util.h"
#include "core/util/ui/UtilUi.h"
#include "platform/ErrorGuard.h"
#include "platform/Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

// Optional hook for the Ajuda button; when it is empty, the button does nothing.
std::function<void(int Topico)> AjudaUsuarios;

namespace {

// The topic handed to AjudaUsuarios.
constexpr int TopicoAjuda = 22;

// Items of a lookup picker: CODIGO in the item data, the description shown.
void preencheConsulta(QComboBox* combo, const QString& sql)
{
    combo->clear();
    TXQuery q(sql);
    for (q.open(); !q.eof(); q.next()) {
        // Column 1 is shown, and column 0 (CODIGO) is stored as item data, which selecionaDado
        // later matches.
        combo->addItem(q.field(1).asString(), q.field(0).asInteger());
    }
}

void selecionaDado(QComboBox* combo, int valor)
{
    // findData gives -1 when no item holds the value, so the picker shows no choice; callers pass
    // -1 on purpose for an empty record.
    combo->setCurrentIndex(combo->findData(valor));
}

// A shift's summary on screen, a time and its label to a line: beside the
// fields the whole summary would need a wider window.
void mostraResumoTurno(QLabel* rotulo, const QString& resumo)
{
    // Splits on runs of four spaces and drops empty pieces, so "A    B        C" becomes three
    // lines.
    rotulo->setText(resumo.split(QStringLiteral("    "), Qt::SkipEmptyParts).join(QLatin1Char('\n')));
}

QLineEdit* edit(const char* nome, int tamanho = 0)
{
    auto* e = new QLineEdit;
    e->setObjectName(QLatin1String(nome));
    // Zero leaves the default length limit of QLineEdit in place.
    if (tamanho > 0) {
        e->setMaxLength(tamanho);
    }
    return e;
}

} // namespace

TfrmUsuarios::TfrmUsuarios(QWidget* parent)
    : QDialog(parent)
    , pnOpcoes(new QWidget)
    , lcbTipo(new QComboBox)
    , DBnavUsuarios(new QWidget)
    , pnDados(new QWidget)
    , sbtnLocalizar(new QToolButton)
    , leLocalizar(edit("leLocalizar", 64))
    , cmbLocalizar(new QComboBox)
    , dbgListaUsuarios(new QTableView)
    , pnCampos(new QWidget)
    , eCodigo(edit("eCodigo", 4))
    , eNome(edit("eNome", 40))
    , lcbCategoria(new QComboBox)
    , eLogin(edit("eLogin", 15))
    // Not cut to the limit: a longer password is refused when the field is left.
    , eSenha(edit("eSenha"))
    , leRamal(edit("leRamal"))
    , ckbContato(new QCheckBox(QStringLiteral("Relacionar usuário com contato da agenda")))
    , leCodUsuario(edit("leCodUsuario", 6))
    , lcbTurno(new QComboBox)
    , lbHorarios(new QLabel(QStringLiteral("Horários")))
    , bbtnSair(new QPushButton(QStringLiteral("Sai&r")))
    , bbtnNovo(new QPushButton(QStringLiteral("&Novo")))
    , bbtnApagar(new QPushButton(QStringLiteral("Apagar")))
    , bbtnSalvar(new QPushButton(QStringLiteral("&Salvar")))
    , bbtnCancelar(new QPushButton(QStringLiteral("Cancelar")))
    , bbtnAjuda(new QPushButton(QStringLiteral("&Ajuda")))
    , lista_(new QStandardItemModel(this))
{
    setObjectName(QStringLiteral("frmUsuarios"));
    setWindowTitle(QStringLiteral("Cadastro de Usuários"));
    resize(780, 520);
    // cadastro_ reports progress through the users' progress window.
    cadastro_.Progresso = JanelaProgressoUsuarios();

    pnOpcoes->setObjectName(QStringLiteral("pnOpcoes"));
    lcbTipo->setObjectName(QStringLiteral("lcbTipo"));
    DBnavUsuarios->setObjectName(QStringLiteral("DBnavUsuarios"));
    pnDados->setObjectName(QStringLiteral("pnDados"));
    sbtnLocalizar->setObjectName(QStringLiteral("sbtnLocalizar"));
    sbtnLocalizar->setText(QStringLiteral("Localizar..."));
    cmbLocalizar->setObjectName(QStringLiteral("cmbLocalizar"));
    cmbLocalizar->addItems({QStringLiteral("Código (0..9)"), QStringLiteral("Nome   (abc)"),
                            QStringLiteral("Categoria (0..9)"), QStringLiteral("Ramal (0..9)"),
                            QStringLiteral("Login  (abc)")});
    // No search kind is chosen at first, and -1 goes to BuscaUsuarios as such.
    cmbLocalizar->setCurrentIndex(-1);
    dbgListaUsuarios->setObjectName(QStringLiteral("dbgListaUsuarios"));
    dbgListaUsuarios->setModel(lista_);
    dbgListaUsuarios->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgListaUsuarios->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgListaUsuarios->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgListaUsuarios->verticalHeader()->hide();
    dbgListaUsuarios->setWordWrap(false);
    dbgListaUsuarios->horizontalHeader()->setStretchLastSection(false);
    // Each column as wide as its widest text, whatever is listed; the name takes what is left.
    dbgListaUsuarios->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    pnCampos->setObjectName(QStringLiteral("pnCampos"));
    lcbCategoria->setObjectName(QStringLiteral("lcbCategoria"));
    eSenha->setEchoMode(QLineEdit::Password);
    // The longest password shows whole, none of it scrolled past the edge.
    const QChar marca(style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, eSenha));
    // Text of TamanhoMaximoSenha + 1 mask characters, measured in the field's font, plus 16 pixels
    // of margin.
    eSenha->setMinimumWidth(eSenha->fontMetrics().horizontalAdvance(QString(TamanhoMaximoSenha + 1, marca)) + 16);
    ckbContato->setObjectName(QStringLiteral("ckbContato"));
    // The checkbox and the contact code stay hidden until a record with Contato set is loaded or
    // the box is ticked.
    ckbContato->hide();
    leCodUsuario->hide();
    lcbTurno->setObjectName(QStringLiteral("lcbTurno"));
    lbHorarios->setObjectName(QStringLiteral("lbHorarios"));
    // Never wider than the fields above it, so that it never widens the window.
    lbHorarios->setWordWrap(true);
    bbtnSair->setObjectName(QStringLiteral("bbtnSair"));
    bbtnNovo->setObjectName(QStringLiteral("bbtnNovo"));
    bbtnApagar->setObjectName(QStringLiteral("bbtnApagar"));
    bbtnSalvar->setObjectName(QStringLiteral("bbtnSalvar"));
    bbtnCancelar->setObjectName(QStringLiteral("bbtnCancelar"));
    bbtnAjuda->setObjectName(QStringLiteral("bbtnAjuda"));
    // Both buttons stay off until an edit starts; atualizaBotoes takes over after that.
    bbtnSalvar->setEnabled(false);
    bbtnCancelar->setEnabled(false);
    // The code is reached with the mouse only, never by Tab.
    eCodigo->setFocusPolicy(Qt::ClickFocus);

    new TFiltroTeclas(eCodigo, FiltraTeclaNumerica);
    new TFiltroTeclas(eNome, FiltraTeclaSimbolos);
    new TFiltroTeclas(eLogin, FiltraTeclaSimbolos);
    // The logon and the password change drop symbols: a password holding one could never be typed.
    new TFiltroTeclas(eSenha, FiltraTeclaSimbolos);
    // The ramal accepts digits and '*'.
    new TFiltroTeclas(leRamal, [](QChar c) { return c == u'*' ? c : FiltraTeclaNumerica(c); });
    new TFiltroTeclas(leCodUsuario, FiltraTeclaNumerica);
    new TFiltroTeclas(leLocalizar, [this](QChar c) {
        const int tipo = cmbLocalizar->currentIndex();
        // The search kind is read on every key, so the filter follows the current choice; changing
        // the kind also clears the text.
        return tipo == BuscaCodigo || tipo == BuscaCategoria || tipo == BuscaRamal ? FiltraTeclaNumerica(c) : c;
    });

    // Top panel: type and navigator.
    auto* navegador = new QHBoxLayout(DBnavUsuarios);
    navegador->setContentsMargins(0, 0, 0, 0);
    navegador->setSpacing(1);
    // Each tooltip is also the key that BotaoNavegador looks up, so the connects below depend on
    // these exact texts.
    const struct {
        const char* texto;
        const char* dica;
    } botoes[] = {{"|<", "Primeiro"}, {"<", "Anterior"}, {">", "Proximo"}, {">|", "Ultimo"}, {"+", "Novo"},
                  {"-", "Apagar"},    {"^", "Editar"},   {"\u2713", "Salvar"}, {"x", "Cancelar"}, {"\u21bb", "Atualizar"}};
    for (const auto& b : botoes) {
        auto* botao = new QToolButton;
        botao->setText(QString::fromUtf8(b.texto));
        botao->setToolTip(QString::fromUtf8(b.dica));
        // Each button's object name is "nav" plus its tooltip, for example "navSalvar".
        botao->setObjectName(QStringLiteral("nav") + QString::fromUtf8(b.dica));
        botao->setMinimumWidth(26);
        navegador->addWidget(botao);
        navegador_ << botao;
    }
    auto* opcoes = new QHBoxLayout(pnOpcoes);
    auto* rotuloTipo = new QLabel(QStringLiteral("Tipo:"));
    rotuloTipo->setBuddy(lcbTipo);
    opcoes->addWidget(new QLabel(QStringLiteral("Selecione o tipo de usuário VEK:")));
    opcoes->addWidget(rotuloTipo);
    opcoes->addWidget(lcbTipo, 1);
    opcoes->addSpacing(12);
    opcoes->addWidget(DBnavUsuarios);

    // Data panel: search and list on the left, fields on the right.
    auto* busca = new QHBoxLayout;
    auto* rotuloLocalizar = new QLabel(QStringLiteral("Localizar:"));
    rotuloLocalizar->setBuddy(leLocalizar);
    rotuloLocalizar->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    busca->addWidget(rotuloLocalizar);
    busca->addWidget(leLocalizar, 1);
    busca->addWidget(cmbLocalizar);
    busca->addWidget(sbtnLocalizar);
    auto* esquerda = new QVBoxLayout;
    esquerda->addLayout(busca);
    esquerda->addWidget(dbgListaUsuarios, 1);

    auto* campos = new QFormLayout(pnCampos);
    // Each label is stored in rotulos_ under its field, so habilita and the contact toggles can
    // dim or hide it with the field.
    const auto linha = [&](const char* rotulo, QWidget* campo) {
        auto* r = new QLabel(QString::fromUtf8(rotulo));
        r->setBuddy(campo);
        rotulos_.insert(campo, r);
        campos->addRow(r, campo);
        return r;
    };
    linha("Código:", eCodigo);
    linha("Nome:", eNome);
    linha("Categoria:", lcbCategoria);
    linha("Login:", eLogin);
    linha("Senha:", eSenha);
    linha("Ramal:", leRamal);
    campos->addRow(ckbContato);
    // The contact code's label starts hidden, like the field itself.
    linha("Cod:", leCodUsuario)->hide();
    linha("Turno:", lcbTurno);
    campos->addRow(lbHorarios);

    auto* dados = new QHBoxLayout(pnDados);
    // The fields take what they need; the list has the rest, to show whole names.
    dados->addLayout(esquerda, 1);
    dados->addWidget(pnCampos, 0);

    auto* rodape = new QHBoxLayout;
    rodape->addWidget(bbtnAjuda);
    rodape->addStretch();
    for (QPushButton* b : {bbtnNovo, bbtnApagar, bbtnSalvar, bbtnCancelar, bbtnSair}) {
        rodape->addWidget(b);
    }
    auto* layout = new QVBoxLayout(this);
    pnOpcoes->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    layout->addWidget(pnOpcoes);
    layout->addWidget(pnDados, 1);
    // Keeps the top panel up while the data panel is hidden.
    layout->addStretch(0);
    layout->addLayout(rodape);

    // Navigator.
    connect(BotaoNavegador("Primeiro"), &QToolButton::clicked, this, [this] { navega([this] { return cadastro_.Primeiro(); }); });
    connect(BotaoNavegador("Anterior"), &QToolButton::clicked, this, [this] { navega([this] { return cadastro_.Anterior(); }); });
    connect(BotaoNavegador("Proximo"), &QToolButton::clicked, this, [this] { navega([this] { return cadastro_.Proximo(); }); });
    connect(BotaoNavegador("Ultimo"), &QToolButton::clicked, this, [this] { navega([this] { return cadastro_.Ultimo(); }); });
    connect(BotaoNavegador("Atualizar"), &QToolButton::clicked, this, [this] {
        navega([this] { return cadastro_.Atualiza(); });
        // Atualizar reloads the record and also rebuilds the list.
        AtualizaListaUsuarios();
    });
    connect(BotaoNavegador("Novo"), &QToolButton::clicked, this, [this] { novo(); });
    connect(BotaoNavegador("Apagar"), &QToolButton::clicked, this, [this] { apaga(); });
    // An empty change only puts the record into edit, with its checks in alteraCampo.
    connect(BotaoNavegador("Editar"), &QToolButton::clicked, this, [this] { alteraCampo([](TUsuario&) {}); });
    connect(BotaoNavegador("Salvar"), &QToolButton::clicked, this, [this] { salva(); });
    connect(BotaoNavegador("Cancelar"), &QToolButton::clicked, this, [this] { cancela(); });

    // Buttons.
    connect(bbtnNovo, &QPushButton::clicked, this, [this] { novo(); });
    connect(bbtnApagar, &QPushButton::clicked, this, [this] { apaga(); });
    connect(bbtnSalvar, &QPushButton::clicked, this, [this] { salva(); });
    connect(bbtnCancelar, &QPushButton::clicked, this, [this] { cancela(); });
    // QDialog::close rejects, which goes through done and its check for unsaved changes.
    connect(bbtnSair, &QPushButton::clicked, this, &QDialog::close);
    connect(bbtnAjuda, &QPushButton::clicked, this, [] {
        if (AjudaUsuarios) {
            guard(QStringLiteral("Erro no help VEK.\r\nErro: "), [] { AjudaUsuarios(TopicoAjuda); });
        }
    });

    // Search and list.
    connect(sbtnLocalizar, &QToolButton::clicked, this, [this] { AtualizaListaUsuarios(); });
    connect(leLocalizar, &QLineEdit::returnPressed, this, [this] { AtualizaListaUsuarios(); });
    // The text is cleared when the kind changes, so text typed under the old filter never reaches
    // a numeric search.
    connect(cmbLocalizar, &QComboBox::activated, this, [this] { leLocalizar->clear(); });
    connect(dbgListaUsuarios, &QTableView::clicked, this, [this](const QModelIndex& indice) {
        // The code comes from the item data in column 0, not from the shown text.
        const int codigo = lista_->item(indice.row(), 0)->data(Qt::UserRole).toInt();
        navega([this, codigo] { return cadastro_.VaiPara(codigo); });
    });

    // Fields: only what the user does counts, never the filling.
    connect(lcbTipo, &QComboBox::activated, this, [this](int i) {
        // The item data holds the type code; IntParaTipo turns anything outside 1 to 4 into 0.
        alteraCampo([&](TUsuario& u) { u.Tipo = IntParaTipo(lcbTipo->itemData(i).toInt()); });
    });
    connect(lcbCategoria, &QComboBox::activated, this, [this](int i) {
        alteraCampo([&](TUsuario& u) { u.Categoria = IntParaCategoria(lcbCategoria->itemData(i).toInt()); });
    });
    connect(lcbTurno, &QComboBox::activated, this, [this](int i) {
        alteraCampo([&](TUsuario& u) { u.Turno = lcbTurno->itemData(i).toInt(); });
        // The summary follows the shift now in the edit copy.
        guard(QString(), [this] { mostraResumoTurno(lbHorarios, ResumoTurno(QString::number(cadastro_.Registro().Turno))); });
    });
    connect(eCodigo, &QLineEdit::textEdited, this, [this](const QString& t) {
        // Marks the code for ConfirmaCodigo when the field is left.
        codigoDigitado_ = true;
        // Empty text becomes -1, which CarregaValoresUsuario shows as a blank field.
        alteraCampo([&](TUsuario& u) { u.Codigo = t.isEmpty() ? -1 : t.toInt(); });
    });
    connect(eCodigo, &QLineEdit::editingFinished, this, [this] { aplicaCodigo(); });
    connect(eNome, &QLineEdit::textEdited, this, [this](const QString& t) { alteraCampo([&](TUsuario& u) { u.Nome = t; }); });
    connect(eLogin, &QLineEdit::textEdited, this, [this](const QString& t) {
        loginDigitado_ = true;
        alteraCampo([&](TUsuario& u) { u.Login = t; });
    });
    connect(eLogin, &QLineEdit::editingFinished, this, [this] { aplicaLogin(); });
    // Only flagged here; aplicaSenha reads the text when the field is left or the record is saved.
    connect(eSenha, &QLineEdit::textEdited, this, [this] { senhaDigitada_ = true; });
    connect(eSenha, &QLineEdit::editingFinished, this, [this] { aplicaSenha(); });
    connect(leRamal, &QLineEdit::textEdited, this, [this] { ramalDigitado_ = true; });
    connect(leRamal, &QLineEdit::editingFinished, this, [this] { aplicaRamal(); });
    connect(ckbContato, &QCheckBox::clicked, this, [this](bool marcado) {
        alteraCampo([&](TUsuario& u) { u.Contato = marcado; });
        // Visibility follows the record after the change, so a refused edit keeps the field as it
        // was.
        leCodUsuario->setVisible(cadastro_.Registro().Contato);
        rotulos_.value(leCodUsuario)->setVisible(cadastro_.Registro().Contato);
    });
    connect(leCodUsuario, &QLineEdit::textEdited, this, [this] { contatoDigitado_ = true; });
    connect(leCodUsuario, &QLineEdit::editingFinished, this, [this] { aplicaContato(); });

    // Pickers, record and list are loaded at construction, before the window is first shown.
    abreTabelas();
}

TfrmUsuarios::~TfrmUsuarios()
{
    // The record goes with the window.
    DesligaCamposDaJanela(this);
}

void TfrmUsuarios::abreTabelas()
{
    // With no database open, the window opens with empty pickers and list.
    if (!BancoAberto()) {
        return;
    }
    guard(QStringLiteral("Erro ao abrir tabela de usuários.Erro: "), [this] {
        // Filling the pickers must not count as a user's choice.
        preenchendo_ = true;
        preencheConsulta(lcbTipo, QStringLiteral("SELECT CODIGO, DECRICAO FROM TIPOSUSUARIO ORDER BY CODIGO"));
        preencheConsulta(lcbCategoria, QStringLiteral("SELECT CODIGO, DESCRICAO FROM CATEGORIASUSUARIO ORDER BY CODIGO"));
        lcbTurno->clear();
        for (const int turno : TurnosPonto()) {
            lcbTurno->addItem(QString::number(turno), turno);
        }
        preenchendo_ = false;
        cadastro_.Abre();
        AtualizaListaUsuarios();
        CarregaValoresUsuario();
    });
    // Reset again because the guarded code may have thrown while the flag was set.
    preenchendo_ = false;
}

QToolButton* TfrmUsuarios::BotaoNavegador(const QString& Dica) const
{
    // Linear search by tooltip; gives nullptr when no tooltip matches.
    for (QToolButton* b : navegador_) {
        if (b->toolTip() == Dica) {
            return b;
        }
    }
    return nullptr;
}

void TfrmUsuarios::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    if (!ListaUsuarios || ListaUsuarios->Vazia()) {
        // With no users at all, the ramal field starts empty.
        leRamal->clear();
    }
    // The permission is read again at every showing; if the check throws, podeAlterar_ keeps its
    // earlier value.
    guard(QString(), [this] { podeAlterar_ = VerificaPermissaoUsuarios(AcaoAlterar); });
    pnOpcoes->setEnabled(podeAlterar_);
    pnCampos->setEnabled(podeAlterar_);
    const int digitos = DigitosRamalUsuario();
    // A digit count of zero or less gives an 8-character limit; 4, for example, limits the ramal
    // to 4 characters.
    leRamal->setMaxLength(digitos > 0 ? digitos : 8);
    atualizaBotoes();
}

template <class F>
void TfrmUsuarios::alteraCampo(F&& altera)
{
    // Signals that come from the code's own filling are ignored.
    if (preenchendo_) {
        return;
    }
    guard(QString(), [&] {
        // The edit copy comes from Edicao() only once Edita has agreed.
        if (!cadastro_.Edita()) {
            // Refused (last administrator): the field shows the record again.
            CarregaValoresUsuario();
            return;
        }
        altera(cadastro_.Edicao());
    });
    // The type may have changed, so the data panel and the enabled fields follow it.
    SetaComponentesUsuario(cadastro_.Registro().Tipo);
    atualizaBotoes();
}

// Typed text counts when its field is left; a button that does not take the
// focus (the navigator's) applies it first.
void TfrmUsuarios::confirmaCampoAtual()
{
    aplicaCodigo();
    aplicaLogin();
    aplicaSenha();
    aplicaRamal();
    aplicaContato();
}

void TfrmUsuarios::aplicaCodigo()
{
    // std::exchange clears the flag and returns its old value, so a change is applied once even
    // when editingFinished and confirmaCampoAtual both reach it.
    if (!std::exchange(codigoDigitado_, false)) {
        return;
    }
    guard(QString(), [this] { cadastro_.ConfirmaCodigo(); });
    // Reloads to show the code as the record took it.
    CarregaValoresUsuario();
}

void TfrmUsuarios::aplicaLogin()
{
    if (!std::exchange(loginDigitado_, false)) {
        return;
    }
    bool livre = true;
    // livre is false when the login is already taken; the record is shown again and focus goes
    // back to the login field.
    guard(QStringLiteral("Erro ao verifica se login já existe.\r\nErro: "), [&] { livre = cadastro_.ConfirmaLogin(); });
    if (!livre) {
        CarregaValoresUsuario();
        eLogin->setFocus();
    }
}

bool TfrmUsuarios::aplicaSenha()
{
    if (!std::exchange(senhaDigitada_, false)) {
        // Nothing typed counts as success, so salva goes on.
        return true;
    }
    // The record gets the typed text; guard reports a refusal as false.
    if (!guard(QString(), [this] { cadastro_.DefineSenha(eSenha->text()); })) {
        // Refused: the field goes empty so that nothing on screen looks stored.
        preenchendo_ = true;
        eSenha->clear();
        preenchendo_ = false;
        eSenha->setFocus();
        atualizaBotoes();
        return false;
    }
    atualizaBotoes();
    return true;
}

void TfrmUsuarios::aplicaRamal()
{
    if (!std::exchange(ramalDigitado_, false)) {
        return;
    }
    guard(QStringLiteral("Erro carregar ramal do usuário.\r\nErro: "), [this] { cadastro_.DefineRamal(leRamal->text()); });
    preenchendo_ = true;
    // Shows the ramal as the record now holds it, which may differ from what was typed.
    leRamal->setText(RamalUsuarioParaTexto(cadastro_.Registro().Ramal));
    preenchendo_ = false;
    atualizaBotoes();
}

void TfrmUsuarios::aplicaContato()
{
    if (!std::exchange(contatoDigitado_, false)) {
        return;
    }
    bool existe = true;
    guard(QStringLiteral("Erro ao carregar opção código contato do usuário.\r\nErro: "),
          [&] { existe = cadastro_.DefineContato(leCodUsuario->text()); });
    if (!existe) {
        // A contact code the record did not take is cleared from the field.
        leCodUsuario->clear();
    }
    atualizaBotoes();
}

void TfrmUsuarios::navega(const std::function<bool()>& passo)
{
    // Pending text is applied to the record being left, before the step.
    confirmaCampoAtual();
    // The step's result is not used; the widgets are reloaded either way.
    guard(QString(), [&] { passo(); });
    CarregaValoresUsuario();
}

void TfrmUsuarios::novo()
{
    confirmaCampoAtual();
    bool inseriu = false;
    guard(QString(), [&] { inseriu = cadastro_.Novo(); });
    if (inseriu) {
        // A new record starts with the fields that CarregaValoresUsuario leaves alone while
        // editing emptied here.
        preenchendo_ = true;
        leRamal->clear();
        eSenha->clear();
        lbHorarios->clear();
        ckbContato->setChecked(false);
        leCodUsuario->clear();
        leCodUsuario->hide();
        rotulos_.value(leCodUsuario)->hide();
        preenchendo_ = false;
    }
    CarregaValoresUsuario();
    // The data panel is hidden while the new record has no type from 1 to 4, so focus goes to the
    // type picker instead.
    if (pnDados->isVisible()) {
        eNome->setFocus();
    } else {
        lcbTipo->setFocus();
    }
}

void TfrmUsuarios::salva()
{
    // A refused password is not saved as the old one behind the person's back.
    if (!aplicaSenha()) {
        return;
    }
    // Applies the other fields; the password is not applied twice because its flag is already
    // clear.
    confirmaCampoAtual();
    // The list is rebuilt only when the save went through.
    if (guard(QString(), [this] { cadastro_.Salva(); })) {
        AtualizaListaUsuarios();
    }
    CarregaValoresUsuario();
}

void TfrmUsuarios::cancela()
{
    // Flags are cleared before the cancel, so a later editingFinished (such as focus leaving the
    // field) cannot apply discarded text.
    codigoDigitado_ = loginDigitado_ = senhaDigitada_ = ramalDigitado_ = contatoDigitado_ = false;
    cadastro_.Cancela();
    CarregaValoresUsuario();
}

void TfrmUsuarios::apaga()
{
    // With no rows there is nothing to delete, and Apagar is turned off at once.
    if (cadastro_.Vazio()) {
        Mensagens().error(MsgNadaParaApagar);
        bbtnApagar->setEnabled(false);
        return;
    }
    bool apagou = false;
    guard(QString(), [&] { apagou = cadastro_.Apaga(); });
    if (apagou) {
        AtualizaListaUsuarios();
        // After the last user is deleted, the ramal field is cleared, as at showing.
        if (!ListaUsuarios || ListaUsuarios->Vazia()) {
            leRamal->clear();
        }
    }
    CarregaValoresUsuario();
}

void TfrmUsuarios::AtualizaListaUsuarios()
{
    guard(QStringLiteral("Erro ao listar de usuarios.\r\nErro: "), [this] {
        // clear() also drops the header labels, so they are set again on each rebuild.
        lista_->clear();
        lista_->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("Categoria"),
                                           QStringLiteral("Ramal"), QStringLiteral("Login"), QStringLiteral("Tipo")});
        if (!BancoAberto()) {
            return;
        }
        for (const LinhaUsuario& l : BuscaUsuarios(cmbLocalizar->currentIndex(), leLocalizar->text())) {
            auto* codigo = new QStandardItem(QString::number(l.Codigo));
            // The code is stored as data, so clicks and the record-following selection compare
            // numbers rather than text.
            codigo->setData(l.Codigo, Qt::UserRole);
            lista_->appendRow({codigo, new QStandardItem(l.Nome), new QStandardItem(NomeCategoria(l.Categoria)),
                               new QStandardItem(RamalUsuarioParaTexto(l.Ramal)), new QStandardItem(l.Login),
                               new QStandardItem(NomeTipo(l.Tipo))});
        }
        dbgListaUsuarios->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    });
}

void TfrmUsuarios::CarregaValoresUsuario()
{
    const TUsuario& u = cadastro_.Registro();
    preenchendo_ = true;
    // vazio means no rows and no insert under way; then the code, type and category show blank.
    const bool vazio = cadastro_.Vazio() && !cadastro_.Editando();
    eCodigo->setText(vazio || u.Codigo < 0 ? QString() : QString::number(u.Codigo));
    eNome->setText(u.Nome);
    eLogin->setText(u.Login);
    selecionaDado(lcbTipo, vazio ? -1 : u.Tipo);
    selecionaDado(lcbCategoria, vazio ? -1 : u.Categoria);
    selecionaDado(lcbTurno, u.Turno);
    // While editing, ramal, password, contact and shift summary keep what was entered.
    if (!cadastro_.Editando()) {
        leRamal->setText(RamalUsuarioParaTexto(u.Ramal));
        // The stored hash is never shown: the field takes a new password only.
        eSenha->clear();
        ckbContato->setChecked(u.Contato);
        leCodUsuario->setText(u.Contato ? QString::number(u.CodigoContato) : QString());
        leCodUsuario->setVisible(u.Contato);
        rotulos_.value(leCodUsuario)->setVisible(u.Contato);
        QString resumo;
        guard(QString(), [&] { resumo = ResumoTurno(QString::number(u.Turno)); });
        mostraResumoTurno(lbHorarios, resumo);
    }
    preenchendo_ = false;
    // Runs after preenchendo_ is cleared, to enable fields for the loaded type.
    SetaComponentesUsuario(u.Tipo);
    // The list follows the record.
    for (int i = 0; i < lista_->rowCount(); ++i) {
        // No row matches when the record is filtered out of the list or not yet saved; the
        // selection then stays as it was.
        if (lista_->item(i, 0)->data(Qt::UserRole).toInt() == u.Codigo) {
            dbgListaUsuarios->selectRow(i);
            break;
        }
    }
    atualizaBotoes();
}

void TfrmUsuarios::habilita(QWidget* campo, bool ligado)
{
    campo->setEnabled(ligado);
    // Fields added without linha (ckbContato, lbHorarios) have no label in rotulos_, so value()
    // gives nullptr.
    if (QLabel* r = rotulos_.value(campo)) {
        r->setEnabled(ligado);
    }
}

void TfrmUsuarios::SetaComponentesUsuario(int Tipo)
{
    // Type 0, or any number outside 1 to 4, hides the data panel.
    if (Tipo < 1 || Tipo > 4) {
        // Nothing to fill until a type is chosen.
        pnDados->setVisible(false);
        return;
    }
    pnDados->setVisible(true);
    // All fields are enabled first, so a change of type never leaves one disabled from the type
    // before.
    for (QWidget* campo : {static_cast<QWidget*>(eCodigo), static_cast<QWidget*>(eNome), static_cast<QWidget*>(lcbCategoria),
                           static_cast<QWidget*>(eLogin), static_cast<QWidget*>(eSenha), static_cast<QWidget*>(leRamal),
                           static_cast<QWidget*>(ckbContato), static_cast<QWidget*>(leCodUsuario),
                           static_cast<QWidget*>(lcbTurno), static_cast<QWidget*>(lbHorarios)}) {
        habilita(campo, true);
    }
    switch (Tipo) {
    // Type 2 does not log on, so category, login, password and contact are off.
    case 2:
        for (QWidget* c : {static_cast<QWidget*>(lcbCategoria), static_cast<QWidget*>(eLogin), static_cast<QWidget*>(eSenha),
                           static_cast<QWidget*>(leCodUsuario), static_cast<QWidget*>(ckbContato)}) {
            habilita(c, false);
        }
        break;
    // Type 3 logs on but does not punch the clock, so ramal and shift are off.
    case 3:
        habilita(leRamal, false);
        habilita(lcbTurno, false);
        break;
    // Type 4 neither logs on nor has a ramal; only code, name and shift stay on.
    case 4:
        for (QWidget* c : {static_cast<QWidget*>(lcbCategoria), static_cast<QWidget*>(eLogin), static_cast<QWidget*>(eSenha),
                           static_cast<QWidget*>(leRamal), static_cast<QWidget*>(leCodUsuario),
                           static_cast<QWidget*>(ckbContato)}) {
            habilita(c, false);
        }
        break;
    default:
        break;
    }
}

void TfrmUsuarios::atualizaBotoes()
{
    const bool editando = cadastro_.Editando();
    const bool navegando = cadastro_.Estado() == EstadoCadastro::Navegando;
    if (podeAlterar_) {
        bbtnNovo->setEnabled(navegando || editando);
        bbtnApagar->setEnabled(navegando || editando);
        bbtnSalvar->setEnabled(editando);
        bbtnCancelar->setEnabled(editando);
    } else {
        for (QPushButton* b : {bbtnNovo, bbtnApagar, bbtnSalvar, bbtnCancelar}) {
            b->setEnabled(false);
        }
    }
    const int posicao = cadastro_.Posicao();
    const bool temLinhas = !cadastro_.Vazio();
    // While editing, navigation stays on at either end. Otherwise, at position 0 of 5 rows,
    // Primeiro and Anterior are off; at position 4 of 5, Proximo and Ultimo are off.
    BotaoNavegador("Primeiro")->setEnabled(temLinhas && (editando || posicao > 0));
    BotaoNavegador("Anterior")->setEnabled(temLinhas && (editando || posicao > 0));
    BotaoNavegador("Proximo")->setEnabled(temLinhas && (editando || posicao < cadastro_.Total() - 1));
    BotaoNavegador("Ultimo")->setEnabled(temLinhas && (editando || posicao < cadastro_.Total() - 1));
    BotaoNavegador("Novo")->setEnabled(podeAlterar_);
    BotaoNavegador("Apagar")->setEnabled(podeAlterar_ && (temLinhas || editando));
    BotaoNavegador("Editar")->setEnabled(podeAlterar_ && navegando && temLinhas);
    BotaoNavegador("Salvar")->setEnabled(podeAlterar_ && editando);
    BotaoNavegador("Cancelar")->setEnabled(podeAlterar_ && editando);
    // Atualizar works only while navigating, never during an edit or insert.
    BotaoNavegador("Atualizar")->setEnabled(navegando);
}

void TfrmUsuarios::done(int resultado)
{
    confirmaCampoAtual();
    bool segue = false;
    // A false answer (changes kept, or a failure) leaves the window open on the record.
    guard(QString(), [&] { segue = cadastro_.VerificaAlteracoes(); });
    if (!segue) {
        CarregaValoresUsuario();
        return;
    }
    guard(QString(), [] {
        if (BancoAberto()) {
            // ListaUsuarios is reloaded from the table, so the rest of the program sees what was
            // saved here.
            CarregaUsuarios();
        }
    });
    QDialog::done(resultado);
}

void MostraUsuarios(int Codigo)
{
    // Opening needs the open right for users.
    if (!VerificaPermissaoUsuarios(AcaoAbrir)) {
        NegaAcao();
    }
    TfrmUsuarios janela;
    // -1 opens on the record where cadastro_ stands after Abre.
    if (Codigo != -1) {
        janela.Cadastro().VaiPara(Codigo);
        // VaiPara moves only the record, so the widgets are loaded here before the window shows.
        janela.CarregaValoresUsuario();
    }
    janela.exec();
}
