/*
 * Shows one window listing the messages and reminders the current reader may see, with an editor
 * below it for the one held in atual_. A click, a navigator button, Novo or closing first calls
 * VerificaAlteracoesRecado to settle unsaved edits. AbreRecado then loads into atual_, and Mostra
 * copies it into the widgets with preenchendo_ set so their change signals stay quiet. The first
 * real edit reaches Alterou, which sets editando_, and Estados turns that into button states.
 * Salvar reads the widgets back through Coleta, checks the required fields, stores and rebuilds
 * the grid. MostraRecados creates a single window kept in janelaRecados, which pauses the reminder
 * timer through LigaLembretes while it is shown.
 */
#include "records/contacts/ui/FrmRecados.h"
#include "core/app/Ajuda.h"

#include "core/users/ListaUsuarios.h"
#include "platform/Clock.h"
#include "platform/ErrorGuard.h"
#include "platform/Messages.h"
#include "platform/VekError.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {
// A QPointer becomes null once the window is destroyed, so MostraRecados then builds a new one.
QPointer<TfrmRecados> janelaRecados;
// Held here so that a window created later still receives a callback given to DefineLigaLembretes
// before it existed.
std::function<void(bool)> ligaLembretes;

// Empty when there is no code, no user list, or no user with that code.
QString LoginDe(const std::optional<qint32>& codigo)
{
    if (!codigo || !ListaUsuarios)
        return QString();
    const TUsuario* u = ListaUsuarios->LocalizaCodigo(*codigo);
    return u ? u->Login : QString();
}

// The user code a combo holds; none on its blank line.
std::optional<qint32> UsuarioDoCombo(const QComboBox* c)
{
    const QVariant v = c->currentData();
    // The blank first item carries no data, so an invalid variant means no user.
    if (!v.isValid())
        return std::nullopt;
    return v.toInt();
}

// The users who read messages (logon types 1 and 3) as the list holds them
// now, after a blank line; a code the message holds stays offered even when
// its user is no longer listed, so that saving never drops it. The default
// user of a failed logon is none of them.
void PreencheUsuarios(QComboBox* c, const std::optional<qint32>& codigo)
{
    c->clear();
    c->addItem(QString());
    if (ListaUsuarios)
        for (int i = 0; i < ListaUsuarios->Count(); ++i)
            if (const TUsuario* u = ListaUsuarios->PegaUsuario(i);
                (u->Tipo == 1 || u->Tipo == 3) && u->Codigo != CodigoUsuarioPadrao)
                c->addItem(u->Login, u->Codigo);
    // For example, a message from user 42 who is no longer listed: findData gives -1 and LoginDe
    // gives an empty string, so an item labelled "42" holding 42 is added and then selected below.
    if (codigo && c->findData(*codigo) < 0) {
        const QString login = LoginDe(codigo);
        c->addItem(login.isEmpty() ? QString::number(*codigo) : login, *codigo);
    }
    // With no code, index 0 selects the blank line. With a code, the item is always found, because
    // it was added just above when it was missing.
    c->setCurrentIndex(codigo ? c->findData(*codigo) : 0);
}
}

TfrmRecados::TfrmRecados(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral("Recados/Lembretes"));
    setObjectName(QStringLiteral("frmRecados"));
    resize(760, 560);

    // Column 0 of each row also carries the message code under Qt::UserRole, which the cell click
    // and Navega read back.
    grade = new QTableWidget(0, 7);
    grade->setHorizontalHeaderLabels({QStringLiteral("Tipo"), QStringLiteral("Assunto"), QStringLiteral("De"),
                                      QStringLiteral("Para"), QStringLiteral("Data"), QStringLiteral("Hora"),
                                      QStringLiteral("Lido")});
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->verticalHeader()->hide();
    grade->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);

    edAssunto = new QLineEdit;
    edAssunto->setMaxLength(64);
    cbTipo = new QComboBox;
    cbTipo->addItems({QStringLiteral("Recado"), QStringLiteral("Lembrete")});
    cbDe = new QComboBox;
    cbPara = new QComboBox;
    edData = new QDateEdit;
    edData->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edData->setCalendarPopup(true);
    edHora = new QTimeEdit;
    edHora->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    ckLembrete = new QCheckBox(QStringLiteral("Mostrar Lembrete"));
    ckLido = new QCheckBox(QStringLiteral("Já Lido"));
    ckTodos = new QCheckBox(QStringLiteral("Para Todos"));
    mmTexto = new QPlainTextEdit;

    auto* f = new QGridLayout;
    f->addWidget(new QLabel(QStringLiteral("Assunto:")), 0, 0);
    f->addWidget(edAssunto, 0, 1, 1, 3);
    f->addWidget(new QLabel(QStringLiteral("Tipo:")), 1, 0);
    f->addWidget(cbTipo, 1, 1);
    f->addWidget(new QLabel(QStringLiteral("De:")), 2, 0);
    f->addWidget(cbDe, 2, 1);
    f->addWidget(new QLabel(QStringLiteral("Para:")), 3, 0);
    f->addWidget(cbPara, 3, 1);
    f->addWidget(ckTodos, 3, 2);
    auto* horario = new QGridLayout;
    horario->addWidget(new QLabel(QStringLiteral("Horário: Data:")), 0, 0);
    horario->addWidget(edData, 0, 1);
    horario->addWidget(new QLabel(QStringLiteral("Hora:")), 0, 2);
    horario->addWidget(edHora, 0, 3);
    f->addLayout(horario, 1, 2, 1, 2);
    f->addWidget(ckLembrete, 2, 2);
    f->addWidget(ckLido, 2, 3);
    f->addWidget(mmTexto, 4, 0, 1, 4);

    btPrimeiro = new QPushButton(QStringLiteral("|<"));
    btPrimeiro->setToolTip(QStringLiteral("Primeiro"));
    btAnterior = new QPushButton(QStringLiteral("<"));
    btAnterior->setToolTip(QStringLiteral("Anterior"));
    btProximo = new QPushButton(QStringLiteral(">"));
    btProximo->setToolTip(QStringLiteral("Próximo"));
    btUltimo = new QPushButton(QStringLiteral(">|"));
    btUltimo->setToolTip(QStringLiteral("Último"));
    btNovo = new QPushButton(QStringLiteral("&Novo"));
    btSalvar = new QPushButton(QStringLiteral("&Salvar"));
    btCancelar = new QPushButton(QStringLiteral("&Cancelar"));
    btApagar = new QPushButton(QStringLiteral("A&pagar"));
    btAjuda = new QPushButton(QStringLiteral("Aj&uda"));
    auto* btSair = new QPushButton(QStringLiteral("Sai&r"));
    auto* b = new QHBoxLayout;
    // The step each button passes to Navega. It is copied into each lambda so every button keeps
    // its own value.
    const std::pair<QPushButton*, int> navegador[] = {{btPrimeiro, -2}, {btAnterior, -1}, {btProximo, 1}, {btUltimo, 2}};
    for (const auto& [x, passo] : navegador) {
        x->setMaximumWidth(36);
        b->addWidget(x);
        connect(x, &QPushButton::clicked, this, [this, passo = passo] { Navega(passo); });
    }
    for (QPushButton* x : {btNovo, btSalvar, btCancelar, btApagar, btAjuda, btSair})
        b->addWidget(x);
    // MostraAjuda receives AbreUrl at each click, so replacing the field later takes effect on the
    // next click.
    AbreUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    connect(btAjuda, &QPushButton::clicked, this, [this] { MostraAjuda(17, AbreUrl); });
    lbStatus = new QLabel(QStringLiteral(" Nenhum Recado"));
    lbStatus->setFrameShape(QFrame::StyledPanel);

    auto* v = new QVBoxLayout(this);
    v->addWidget(grade, 1);
    v->addLayout(f);
    v->addLayout(b);
    v->addWidget(lbStatus);

    // Clicking the row already shown does nothing. Otherwise the current message stays if the
    // question on unsaved edits is refused or cancelled.
    connect(grade, &QTableWidget::cellClicked, this, [this](int l) {
        const qint32 codigo = grade->item(l, 0)->data(Qt::UserRole).toInt();
        if (codigo != atual_.Recado.CODIGO && VerificaAlteracoesRecado())
            AbreRecado(codigo);
    });
    // textEdited and activated fire only on user action, so Mostra's own setText and
    // setCurrentIndex never mark a change. The memo, date and time signals also fire on
    // programmatic changes, so their lambdas test preenchendo_ themselves.
    connect(edAssunto, &QLineEdit::textEdited, this, &TfrmRecados::Alterou);
    connect(mmTexto, &QPlainTextEdit::textChanged, this, [this] { if (!preenchendo_) Alterou(); });
    for (QComboBox* c : {cbTipo, cbDe})
        connect(c, &QComboBox::activated, this, &TfrmRecados::Alterou);
    // A change of type both marks an edit and enables or disables the reminder fields.
    connect(cbTipo, &QComboBox::activated, this, &TfrmRecados::AjustaTipo);
    connect(cbPara, &QComboBox::activated, this, [this] {
        // An addressee is no longer all users.
        ckTodos->setChecked(false);
        Alterou();
    });
    // Checking "all users" blanks the addressee, so Coleta stores no PARA.
    connect(ckTodos, &QCheckBox::clicked, this, [this](bool todos) {
        if (todos)
            cbPara->setCurrentIndex(0);
        Alterou();
    });
    for (QCheckBox* c : {ckLembrete, ckLido})
        connect(c, &QCheckBox::clicked, this, &TfrmRecados::Alterou);
    connect(edData, &QDateEdit::dateChanged, this, [this] { if (!preenchendo_) Alterou(); });
    connect(edHora, &QTimeEdit::timeChanged, this, [this] { if (!preenchendo_) Alterou(); });
    connect(btNovo, &QPushButton::clicked, this, [this] {
        if (VerificaAlteracoesRecado())
            Novo();
    });
    connect(btSalvar, &QPushButton::clicked, this, &TfrmRecados::Salvar);
    connect(btCancelar, &QPushButton::clicked, this, &TfrmRecados::Cancelar);
    connect(btApagar, &QPushButton::clicked, this, &TfrmRecados::Apagar);
    connect(btSair, &QPushButton::clicked, this, &QWidget::close);
    // Starts with the default-constructed atual_, which shows a blank form.
    Mostra();
}

int TfrmRecados::Linhas() const
{
    return grade->rowCount();
}

void TfrmRecados::AtualizarGridRecados()
{
    guard(QStringLiteral("Erro no campo Atualizar dos recados\r\nErro: "), [this] {
        // The reader is taken once, so every message is filtered against the same user.
        const TLeitorRecados leitor = LeitorRecadosAtual();
        QList<TRecado> lista;
        for (int i = 0; i < ListaRecados().Count(); ++i)
            if (const TRecado* r = ListaRecados().PegaRecado(i); RecadoVisivel(*r, leitor))
                lista << *r;
        // Unread messages come first, then newer dates, then later hours. For example, an unread
        // one from yesterday sorts above a read one from today. stable_sort keeps the list order
        // among ties.
        std::stable_sort(lista.begin(), lista.end(), [](const TRecado& a, const TRecado& b) {
            if (a.LIDO != b.LIDO)
                return !a.LIDO;
            if (a.DATA != b.DATA)
                return a.DATA > b.DATA;
            return a.HORA > b.HORA;
        });
        // The grid is rebuilt from scratch each time, and the row of atual_ is selected again as
        // it is met.
        grade->setRowCount(0);
        const QColor cinza(Qt::gray);
        for (const TRecado& r : lista) {
            const int l = grade->rowCount();
            grade->insertRow(l);
            const QString para = r.TODOS ? QStringLiteral("Todos") : LoginDe(r.PARA);
            // Only types 0 and 1 have names; any other type shows as its number.
            const QStringList c = {r.TIPO == 0 ? QStringLiteral("Recado") : r.TIPO == 1 ? QStringLiteral("Lembrete") : QString::number(r.TIPO),
                                   r.ASSUNTO, LoginDe(r.DE), para, r.DATA.toString(QStringLiteral("dd/MM/yyyy")),
                                   r.HORA.toString(QStringLiteral("HH:mm:ss")), r.LIDO ? QStringLiteral("X") : QString()};
            for (int k = 0; k < c.size(); ++k) {
                auto* item = new QTableWidgetItem(c[k]);
                // Read messages are greyed in every column.
                if (r.LIDO)
                    item->setForeground(cinza);
                grade->setItem(l, k, item);
            }
            grade->item(l, 0)->setData(Qt::UserRole, r.CODIGO);
            if (r.CODIGO == atual_.Recado.CODIGO)
                grade->selectRow(l);
        }
        // With nothing listed, the navigator is disabled.
        for (QPushButton* x : {btPrimeiro, btAnterior, btProximo, btUltimo})
            x->setEnabled(!lista.isEmpty());
        // The count is padded to two digits: 5 gives "05 recados".
        lbStatus->setText(lista.isEmpty() ? QStringLiteral(" Nenhum Recado")
                                          : QStringLiteral("%1 recados").arg(lista.size(), 2, 10, QLatin1Char('0')));
    });
}

// LeRecado runs under guard, so a failure leaves d empty and returns false with atual_ untouched.
// Visibility is checked again for the current reader. Any pending edit is dropped without asking,
// so callers settle it first.
bool TfrmRecados::AbreRecado(qint32 codigo)
{
    std::optional<TDadosRecado> d;
    guard(QStringLiteral("Erro ao mostrar tela de recados.\r\nErro: "), [&] { d = LeRecado(codigo); });
    if (!d || !RecadoVisivel(d->Recado, LeitorRecadosAtual()))
        return false;
    atual_ = *d;
    editando_ = false;
    Mostra();
    return true;
}

void TfrmRecados::Mostra()
{
    // Set while the widgets are filled, so that Alterou and the change lambdas ignore the
    // resulting signals.
    preenchendo_ = true;
    const TRecado& r = atual_.Recado;
    edAssunto->setText(r.ASSUNTO);
    // Any type other than 0 shows as Lembrete.
    cbTipo->setCurrentIndex(r.TIPO == 0 ? 0 : 1);
    // Users added since the window was made are offered too.
    PreencheUsuarios(cbDe, r.DE);
    // A message for all users shows a blank addressee.
    PreencheUsuarios(cbPara, r.TODOS ? std::nullopt : r.PARA);
    // A blank message shows today at midnight. Coleta then stores these values, so a new message
    // saved untouched gets them.
    edData->setDate(r.DATA.isValid() ? r.DATA : Clock::today());
    edHora->setTime(r.HORA.isValid() ? r.HORA : QTime(0, 0));
    ckLembrete->setChecked(r.LEMBRETE);
    ckLido->setChecked(r.LIDO);
    ckTodos->setChecked(r.TODOS);
    mmTexto->setPlainText(atual_.TEXTO);
    preenchendo_ = false;
    AjustaTipo();
    Estados();
}

void TfrmRecados::AjustaTipo()
{
    // Date, time and "show reminder" apply only to reminders. Coleta also clears LEMBRETE when the
    // type is 0.
    const bool lembrete = cbTipo->currentIndex() != 0;
    for (QWidget* w : std::initializer_list<QWidget*>{ckLembrete, edData, edHora})
        w->setEnabled(lembrete);
}

void TfrmRecados::Estados()
{
    // Code 0 means a message not yet stored, which cannot be deleted.
    const bool temRecado = atual_.Recado.CODIGO != 0;
    btNovo->setEnabled(!editando_);
    btApagar->setEnabled(!editando_ && temRecado);
    btSalvar->setEnabled(editando_);
    btCancelar->setEnabled(editando_);
}

void TfrmRecados::Alterou()
{
    // Only the first edit is handled; later edits, and signals raised while filling, change
    // nothing.
    if (preenchendo_ || editando_)
        return;
    // A message not yet stored is always editable. For a stored one the reader needs permission; a
    // refusal refills the widgets from atual_, undoing the change.
    if (atual_.Recado.CODIGO != 0 && !UsuarioPodeAlterarRecado(atual_.Recado, LeitorRecadosAtual())) {
        Mensagens().inform(QStringLiteral("Você não pode alterar este recado!"));
        Mostra();
        return;
    }
    editando_ = true;
    Estados();
}

void TfrmRecados::Coleta()
{
    TRecado& r = atual_.Recado;
    r.ASSUNTO = edAssunto->text();
    // The combo holds two items, so TIPO is stored as 0 or 1.
    r.TIPO = quint8(cbTipo->currentIndex());
    r.DE = UsuarioDoCombo(cbDe);
    r.TODOS = ckTodos->isChecked();
    r.PARA = r.TODOS ? std::nullopt : UsuarioDoCombo(cbPara);
    r.DATA = edData->date();
    r.HORA = edHora->time();
    r.LEMBRETE = r.TIPO != 0 && ckLembrete->isChecked();
    r.LIDO = ckLido->isChecked();
    atual_.TEXTO = mmTexto->toPlainText();
}

// Asks nothing. The button's handler calls VerificaAlteracoesRecado first. editando_ is set after
// Mostra, whose own Estados call ran with the old state.
void TfrmRecados::Novo()
{
    atual_ = RecadoPadrao(LeitorRecadosAtual(), Clock::now());
    Mostra();
    editando_ = true;
    Estados();
    edAssunto->setFocus();
}

bool TfrmRecados::Salvar()
{
    Coleta();
    const TLeitorRecados leitor = LeitorRecadosAtual();
    // Nobody signs a message for someone else.
    if (leitor.Usuario && atual_.Recado.CODIGO == 0)
        atual_.Recado.DE = *leitor.Usuario;
    if (const QStringList faltam = CamposFaltandoRecado(atual_, leitor); !faltam.isEmpty()) {
        Mensagens().error(QStringLiteral("Você não preencheu todos os campos obrigatórios!\r\n"
                                         "Este cadastro está incompleto e não pode ser salvo!"));
        // Focus goes to the first missing field. A name not in this map gives nullptr, and focus
        // stays where it is.
        const QMap<QString, QWidget*> campos = {{QStringLiteral("Assunto"), edAssunto}, {QStringLiteral("Data"), edData},
                                                {QStringLiteral("Hora"), edHora}, {QStringLiteral("De"), cbDe},
                                                {QStringLiteral("Para"), cbPara}};
        if (QWidget* w = campos.value(faltam.first()))
            w->setFocus();
        return false;
    }
    const bool ok = guard(QStringLiteral("Erro ao salvar o recado.\r\nErro: "), [this] { SalvaRecado(atual_); });
    // After a failure editando_ stays set, so the user can correct and save again.
    if (!ok)
        return false;
    editando_ = false;
    Mostra();
    AtualizarGridRecados();
    return true;
}

void TfrmRecados::Cancelar()
{
    editando_ = false;
    // Shows the stored version again. A new message, or one that can no longer be opened for this
    // reader, leaves a blank form.
    if (atual_.Recado.CODIGO == 0 || !AbreRecado(atual_.Recado.CODIGO)) {
        atual_ = {};
        Mostra();
    }
}

void TfrmRecados::Apagar()
{
    // Deletion asks for no confirmation.
    if (atual_.Recado.CODIGO == 0)
        return;
    if (!UsuarioPodeAlterarRecado(atual_.Recado, LeitorRecadosAtual())) {
        Mensagens().inform(QStringLiteral("Você não pode alterar este recado!"));
        return;
    }
    guard(QStringLiteral("Erro ao apagar o recado.\r\nErro: "), [this] { ApagaRecado(atual_.Recado.CODIGO); });
    // The form is cleared and the grid rebuilt after the delete.
    atual_ = {};
    editando_ = false;
    Mostra();
    AtualizarGridRecados();
}

// True means the caller may go on: nothing was being edited, the save succeeded, or the changes
// were discarded. Cancelling the question, or a failed save, keeps the edit and returns false.
bool TfrmRecados::VerificaAlteracoesRecado()
{
    if (!editando_)
        return true;
    switch (Mensagens().ask(QStringLiteral("Existem alterações não salvas!\r\nDeseja Salvá-las?"), MsgKind::Confirmation,
                            MsgButton::Yes | MsgButton::No | MsgButton::Cancel)) {
    case MsgButton::Yes:
        return Salvar();
    case MsgButton::No:
        Cancelar();
        return true;
    default:
        return false;
    }
}

void TfrmRecados::Navega(int passo)
{
    if (!VerificaAlteracoesRecado())
        return;
    // NavegaRecado picks the target among the messages this reader sees. With none, the window
    // stays where it is.
    const std::optional<qint32> codigo = NavegaRecado(ListaRecados(), LeitorRecadosAtual(), atual_.Recado.CODIGO, passo);
    if (!codigo || !AbreRecado(*codigo))
        return;
    // Keeps the grid selection on the message just opened.
    for (int l = 0; l < grade->rowCount(); ++l)
        if (grade->item(l, 0)->data(Qt::UserRole).toInt() == *codigo)
            grade->selectRow(l);
}

void TfrmRecados::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // The reminder check waits while the window is shown, and the grid is rebuilt on every show.
    if (LigaLembretes)
        LigaLembretes(false);
    AtualizarGridRecados();
}

void TfrmRecados::closeEvent(QCloseEvent* e)
{
    // Refusing the question keeps the window open and the reminder check paused.
    if (!VerificaAlteracoesRecado()) {
        e->ignore();
        return;
    }
    if (LigaLembretes)
        LigaLembretes(true);
    QWidget::closeEvent(e);
}

void MostraRecados(int codigo)
{
    guard(QStringLiteral("Erro ao mostrar tela de recados.\r\nErro: "), [&] {
        if (!janelaRecados) {
            janelaRecados = new TfrmRecados;
            janelaRecados->LigaLembretes = ligaLembretes;
        }
        TfrmRecados* f = janelaRecados;
        // Reached from the reminder timer: no question here.
        if (codigo != -1 && !f->Editando())
            f->AbreRecado(codigo);
        if (f->isVisible()) {
            f->raise();
            f->activateWindow();
        } else {
            // A reminder is read before the program goes on; from the menu the
            // window stays beside the others.
            f->setWindowModality(codigo != -1 ? Qt::ApplicationModal : Qt::NonModal);
            f->show();
        }
        // Rebuilt here too, so that a window already visible, which gets no show event, is
        // refreshed.
        f->AtualizarGridRecados();
    });
}

void DefineLigaLembretes(std::function<void(bool)> liga)
{
    ligaLembretes = std::move(liga);
    // A window that already exists gets the new callback at once.
    if (janelaRecados)
        janelaRecados->LigaLembretes = ligaLembretes;
}

TfrmRecados* RecadosAberto()
{
    // Null when no window exists.
    return janelaRecados;
}
