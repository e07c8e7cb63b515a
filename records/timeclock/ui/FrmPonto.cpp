/*
 * Builds and runs the time-clock dialog: a searchable list of users on top and, below it, the days
 * of the selected user under the period filter, with totals in a status bar. Data flows one way.
 * AtualizaUsuarios reloads usuarios_, restores the previous user and then calls AtualizaPontos.
 * That method reads the filter through Filtro, reloads pontos_ and the totals, and restores the
 * previous day. The action buttons work on the selected user or day and end by calling
 * AtualizaPontos, so the grid shows what they changed. janelaAberta lets MostraPonto and
 * JanelaPonto find the open window.
 */
#include "records/timeclock/ui/FrmPonto.h"
#include "core/app/Servicos.h"
#include "core/app/ui/FrmVEK.h"
#include "core/app/ui/GradeSomenteLeitura.h"
#include "core/db/BancoDados.h"
#include "core/state/Vek.h"
#include "core/users/Permissoes.h"
#include "platform/Clock.h"
#include "platform/ErrorGuard.h"
#include "records/timeclock/FiltroPontos.h"
#include "records/timeclock/Pontos.h"
#include "records/timeclock/RecalculaPontos.h"
#include "records/timeclock/UsuariosPonto.h"
#include "records/timeclock/ui/FiltrosPonto.h"
#include "records/timeclock/ui/FrmDigitarPonto.h"
#include "records/timeclock/ui/FrmPontoConf.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Set by the constructor; the QPointer turns null once the dialog is destroyed, which for
// MostraPonto's stack dialog is when exec returns.
QPointer<TfrmPonto> janelaAberta;

QTableWidget* grade(QWidget* pai, const QStringList& colunas)
{
    QTableWidget* g = GradeSomenteLeitura(pai, colunas);
    // Every grid made here gets 22-pixel rows.
    g->verticalHeader()->setDefaultSectionSize(22);
    return g;
}

} // namespace

TfrmPonto::TfrmPonto(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Controle de Pontos"));
    janelaAberta = this;
    eLocalizar = new QLineEdit(this);
    ckbBusca = new QCheckBox(QStringLiteral("Localizar ao digitar"), this);
    dbgListaUsuarios = grade(this, {QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("Tipo"),
                                    QStringLiteral("Categoria"), QStringLiteral("Turno")});
    dbgListaUsuarios->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    dbgListaPontos = grade(this, {QStringLiteral("CODIGO"), QStringLiteral("Data"), QStringLiteral("Semana"),
                                  QStringLiteral("Entrada1"), QStringLiteral("Saída1"), QStringLiteral("Entrada2"),
                                  QStringLiteral("Saída2"), QStringLiteral("Extra1"), QStringLiteral("Extra2"),
                                  QStringLiteral("Total"), QStringLiteral("Créditos"), QStringLiteral("Débitos"),
                                  QStringLiteral("Adiantado"), QStringLiteral("Atrasado"), QStringLiteral("Turno")});
    // The CODIGO column is filled but hidden; the selected day is read from pontos_ by row, not
    // from this cell.
    dbgListaPontos->setColumnHidden(0, true);

    auto* filtros = filtros_ = new TFiltrosPonto(this);
    rbtnDia = filtros->rbtnDia;
    rbtnSemana = filtros->rbtnSemana;
    rbtnMes = filtros->rbtnMes;
    rbtnDe = filtros->rbtnDe;
    // Weekly is the period the window opens with.
    rbtnSemana->setChecked(true);
    eDe = filtros->eDe;
    eAte = filtros->eAte;
    ckbAtrasado = filtros->ckbAtrasado;
    ckbAdiantado = filtros->ckbAdiantado;

    auto* barra = new QStatusBar(this);
    barra->setSizeGripEnabled(false);
    stbDias = new QLabel(QStringLiteral("Total dias:"), barra);
    stbHoras = new QLabel(QStringLiteral("Total horas:"), barra);
    barra->addWidget(stbDias, 1);
    barra->addWidget(stbHoras, 1);

    bbtnSair = new QPushButton(QStringLiteral("Sai&r"), this);
    bbtnAjuda = new QPushButton(QStringLiteral("&Ajuda"), this);
    bbtnAtualizar = new QPushButton(QStringLiteral("A&tualizar"), this);
    bbtnLocalizar = new QPushButton(QStringLiteral("&Localizar..."), this);
    bbtnDigitar = new QPushButton(QStringLiteral("&Digitar"), this);
    btnConfigurar = new QPushButton(QStringLiteral("Confi&gurar"), this);
    bbtnImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    bbtnCalcular = new QPushButton(QStringLiteral("Calc&ular"), this);
    bbtnCriar = new QPushButton(QStringLiteral("I&nserir"), this);
    bbtnApagar = new QPushButton(QStringLiteral("A&pagar"), this);
    // The time sheet is there when the reports are part of the program.
    bbtnImprimir->setEnabled(bool(Servicos().Tarifacao.ImprimePontosUsuario));
    auto* pnBotoes = new QVBoxLayout;
    for (QPushButton* b : {bbtnLocalizar, bbtnAtualizar, bbtnDigitar, bbtnCriar, bbtnApagar, bbtnCalcular, bbtnImprimir,
                           btnConfigurar, bbtnAjuda, bbtnSair})
        pnBotoes->addWidget(b);
    pnBotoes->addStretch();

    auto* busca = new QHBoxLayout;
    busca->addWidget(new QLabel(QStringLiteral("Localizar:"), this));
    busca->addWidget(eLocalizar, 1);
    busca->addWidget(ckbBusca);
    auto* esquerda = new QVBoxLayout;
    esquerda->addLayout(busca);
    esquerda->addWidget(dbgListaUsuarios, 2);
    esquerda->addWidget(filtros);
    esquerda->addWidget(dbgListaPontos, 3);
    esquerda->addWidget(barra);
    auto* tudo = new QHBoxLayout(this);
    tudo->addLayout(esquerda, 1);
    tudo->addLayout(pnBotoes);
    resize(1100, 680);

    tmAtualiza = new QTimer(this);
    // A single-shot timer that is restarted on every keystroke, so a search-as-you-type query runs
    // once, 800 ms after the last key. For example, typing "Ana" quickly gives one query, not
    // three.
    tmAtualiza->setSingleShot(true);
    tmAtualiza->setInterval(800);
    connect(tmAtualiza, &QTimer::timeout, this, [this] { AtualizaUsuarios(); });
    connect(eLocalizar, &QLineEdit::textEdited, this, [this] {
        if (ckbBusca->isChecked())
            tmAtualiza->start();
    });
    // Enter and the Localizar button search at once; AtualizaUsuarios also stops any pending timer
    // run.
    connect(eLocalizar, &QLineEdit::returnPressed, this, [this] { AtualizaUsuarios(); });
    connect(bbtnLocalizar, &QPushButton::clicked, this, [this] { AtualizaUsuarios(); });
    // Choosing another user, and every filter control below, reloads the days.
    connect(dbgListaUsuarios, &QTableWidget::itemSelectionChanged, this, [this] { AtualizaPontos(); });
    connect(bbtnAtualizar, &QPushButton::clicked, this, [this] { AtualizaPontos(); });
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{rbtnDia, rbtnSemana, rbtnMes, rbtnDe, ckbAtrasado, ckbAdiantado})
        connect(b, &QAbstractButton::clicked, this, [this] { AtualizaPontos(); });
    for (QLineEdit* e : {eDe, eAte})
        connect(e, &QLineEdit::editingFinished, this, [this] { AtualizaPontos(); });
    connect(bbtnDigitar, &QPushButton::clicked, this, [this] { Digita(); });
    connect(bbtnCriar, &QPushButton::clicked, this, [this] { Cria(); });
    connect(bbtnApagar, &QPushButton::clicked, this, [this] { Apaga(); });
    connect(bbtnCalcular, &QPushButton::clicked, this, [this] { Calcula(); });
    connect(bbtnImprimir, &QPushButton::clicked, this, [this] { Imprime(); });
    connect(btnConfigurar, &QPushButton::clicked, this, [] { MostraPontoConf(); });
    connect(bbtnAjuda, &QPushButton::clicked, this, [] { MostraAjuda(20); });
    connect(bbtnSair, &QPushButton::clicked, this, &QDialog::close);

    // Without the change right, the four buttons that write punches are disabled. Configurar stays
    // enabled because MostraPontoConf makes its own permission check.
    const bool pode = VerificaPermissao(DireitoConfiguracoes, AcaoAlterar);
    for (QPushButton* b : {bbtnDigitar, bbtnCalcular, bbtnCriar, bbtnApagar})
        b->setEnabled(pode);
}

void TfrmPonto::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The user list is loaded on each show, not in the constructor, so reopening the window shows
    // current data.
    AtualizaUsuarios();
}

void TfrmPonto::AtualizaUsuarios()
{
    // Stops a pending debounced search so the same query does not run a second time after this
    // one.
    tmAtualiza->stop();
    if (!BancoAberto())
        return;
    // Remembers the selected user's code so the same user is selected again after the reload; -1
    // when nobody was selected.
    const qint32 antes = usuarioSelecionado() ? usuarioSelecionado()->Codigo : -1;
    if (!guard(QStringLiteral("Erro ao listar usuarios pontos.\r\nErro: "),
               [this] { usuarios_ = BuscaUsuariosPonto(eLocalizar->text()); }))
        usuarios_.clear();
    // Blocks itemSelectionChanged while the rows are rebuilt, so AtualizaPontos is not run for
    // each row; it is called once at the end.
    const QSignalBlocker b(dbgListaUsuarios);
    dbgListaUsuarios->setRowCount(int(usuarios_.size()));
    // Row 0 is the fallback when the previous user is not in the new result, and -1 (no current
    // row) when the result is empty. Example: if user 42 was row 5 and is now row 1, row 1 is
    // selected; if 42 is gone, row 0 is selected.
    int linha = usuarios_.empty() ? -1 : 0;
    for (int i = 0; i < int(usuarios_.size()); ++i) {
        const TUsuario& u = usuarios_[size_t(i)];
        const QStringList textos{QString::number(u.Codigo), u.Nome, NomeTipo(u.Tipo), NomeCategoria(u.Categoria),
                                 QString::number(u.Turno)};
        for (int c = 0; c < textos.size(); ++c)
            dbgListaUsuarios->setItem(i, c, new QTableWidgetItem(textos[c]));
        if (u.Codigo == antes)
            linha = i;
    }
    dbgListaUsuarios->setCurrentCell(linha, 1);
    dbgListaUsuarios->resizeColumnToContents(0);
    dbgListaUsuarios->resizeColumnToContents(2);
    AtualizaPontos();
}

const TUsuario* TfrmPonto::usuarioSelecionado() const
{
    const int linha = dbgListaUsuarios->currentRow();
    // currentRow is -1 with no selection, so the range check guards the index. The pointer is into
    // usuarios_ and is only valid until the next AtualizaUsuarios replaces the vector.
    return linha >= 0 && linha < int(usuarios_.size()) ? &usuarios_[size_t(linha)] : nullptr;
}

TRConfPontos TfrmPonto::Filtro() const
{
    const TUsuario* u = usuarioSelecionado();
    // With no user selected, the filter is built for user code 0.
    return filtros_->Filtro(u ? u->Codigo : 0);
}

void TfrmPonto::AtualizaPontos()
{
    // Without a selected user the day grid and the status bar are left as they are.
    if (usuarios_.empty() || !usuarioSelecionado())
        return;
    const TRConfPontos f = Filtro();
    if (Vek)
        Vek->ConfPontos = f;
    const QDate hoje = Clock::today();
    // The previously selected day's CODIGO, so the same day stays selected after the reload; 0
    // when none.
    const qint32 antes = PontoSelecionado();
    QString horas;
    if (!guard(QStringLiteral("Erro ao listar pontos.\r\nErro: "), [&] {
            pontos_ = LePontosFiltro(f, hoje);
            horas = TotalHorasPonto(QStringLiteral("TOTAL_DIA"), f, hoje);
        }))
        pontos_.clear();
    const QSignalBlocker b(dbgListaPontos);
    dbgListaPontos->setRowCount(int(pontos_.size()));
    // The last row is the default current row; a previously selected day that is still in the list
    // takes precedence.
    int atual = pontos_.empty() ? -1 : int(pontos_.size()) - 1;
    for (int i = 0; i < int(pontos_.size()); ++i) {
        const TPonto& p = pontos_[size_t(i)];
        QStringList textos{QString::number(p.CODIGO), p.DATA.toString(QStringLiteral("dd/MM/yyyy")),
                           NomeDiaSemana(DiaSemanaPonto(p.DATA))};
        // The header has six time columns (Entrada1 to Extra2) between Semana and Total, which the
        // Slots fill in order. Three leading texts, six slots and six trailing texts give the 15
        // columns.
        for (const QTime& s : p.Slots)
            textos << TextoHoraPonto(s);
        textos << TextoSegundosPonto(p.TOTAL_DIA) << TextoSegundosPonto(p.CREDITO) << TextoSegundosPonto(p.DEBITO)
               << TextoFlagPonto(p.ADIANTADO) << TextoFlagPonto(p.ATRASADO) << QString::number(p.TURNO);
        for (int c = 0; c < textos.size(); ++c)
            dbgListaPontos->setItem(i, c, new QTableWidgetItem(textos[c]));
        if (p.CODIGO == antes)
            atual = i;
    }
    dbgListaPontos->resizeColumnsToContents();
    dbgListaPontos->setCurrentCell(atual, 1);
    // For example, with 3 days the bar shows "Total dias: 3"; with none it shows "Total dias:
    // Nenhum".
    stbDias->setText(pontos_.empty() ? QStringLiteral("Total dias: Nenhum")
                                     : QStringLiteral("Total dias: %1").arg(pontos_.size()));
    stbHoras->setText(horas.isEmpty() ? QStringLiteral("Total horas: Nenhuma") : QStringLiteral("Total horas: ") + horas);
}

qint32 TfrmPonto::PontoSelecionado() const
{
    const int linha = dbgListaPontos->currentRow();
    // 0 stands for no selection, so callers test the code for truth.
    return linha >= 0 && linha < int(pontos_.size()) ? pontos_[size_t(linha)].CODIGO : 0;
}

void TfrmPonto::Digita()
{
    // Acts only when a day is selected. The grid is reloaded after the entry dialog returns, so
    // any change made there is shown.
    if (const qint32 codigo = PontoSelecionado()) {
        MostraDigitarPonto(codigo);
        AtualizaPontos();
    }
}

void TfrmPonto::Cria()
{
    // The new day belongs to the user chosen here, with that user's shift.
    const TUsuario* u = usuarioSelecionado();
    if (!u)
        return;
    MostraCriarPonto(u->Codigo, u->Turno);
    AtualizaPontos();
}

void TfrmPonto::Apaga()
{
    const qint32 codigo = PontoSelecionado();
    if (!codigo)
        return;
    // The grid is reloaded whether or not the delete succeeded.
    guard(QStringLiteral("Erro ao apagar o ponto.\r\nErro: "), [&] { ApagaPonto(codigo); });
    AtualizaPontos();
}

void TfrmPonto::Calcula()
{
    // The change right is checked again here. Calcula goes on only when the guarded check
    // succeeds; otherwise it returns before asking anything.
    if (!guard(QString(), [] {
            if (!VerificaPermissao(DireitoConfiguracoes, AcaoAlterar))
                NegaAcao();
        }))
        return;
    const MsgButton r = Mensagens().askDefault(
        QStringLiteral("Deseja realmente calcular todos os pontos do usuário selecionado?\r\n\r\n"
                       "Aviso: Esta operação pode demorar alguns instantes!"),
        MsgKind::Confirmation, MsgButton::Yes | MsgButton::No | MsgButton::Cancel, MsgButton::No);
    // No is the default button; only an explicit Yes recalculates, so No and Cancel both leave.
    if (r != MsgButton::Yes)
        return;
    TRConfPontos f = Filtro();
    // Progress goes to frmVEK's user progress window when frmVEK exists, otherwise to a default
    // JanelaProgresso.
    RecalculaPontos(f.Usuario, f, Clock::today(), frmVEK ? frmVEK->ProgressoUsuarios() : JanelaProgresso{});
    // Show what was just written.
    AtualizaPontos();
}

void TfrmPonto::Imprime()
{
    // The sheet's preview is modal: a second click while it is open does nothing.
    if (imprimindo_ || !usuarioSelecionado() || !Servicos().Tarifacao.ImprimePontosUsuario)
        return;
    // Set around the report call, so Imprime returns at once if it is entered again while the
    // preview is open.
    imprimindo_ = true;
    const TRConfPontos f = Filtro();
    guard(QStringLiteral("Erro ao Visualizar o Relatório.\r\nErro: "),
          [&] { Servicos().Tarifacao.ImprimePontosUsuario(f); });
    imprimindo_ = false;
}

TfrmPonto* JanelaPonto()
{
    return janelaAberta.data();
}

void MostraPonto()
{
    guard(QString(), [] {
        if (!VerificaPermissao(DireitoEventos, AcaoAbrir))
            NegaAcao();
        // A window that is already open is raised and focused instead of opening a second one.
        if (janelaAberta) {
            janelaAberta->raise();
            janelaAberta->activateWindow();
            return;
        }
        // Runs modally on the stack with frmVEK as parent; janelaAberta points to it only while
        // exec runs.
        TfrmPonto janela(frmVEK.data());
        janela.exec();
    });
}
