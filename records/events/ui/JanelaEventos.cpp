/*
 * The dialog that the events and access windows both derive from. It builds the event table over
 * TModeloEventos and the period, order, names and extension controls, each initialised from the
 * single filter returned by filtro(). Every control writes its own field of that filter and then
 * calls AtualizaEventos, which reopens the model with the whole filter. Subclasses place the
 * controls through the grupo* and colunaBotoes helpers. Removal and saving go through guard, so a
 * failure shows the given message. The free functions at the end keep at most one window of each
 * kind, check the right each time one is opened, and refresh only the visible windows.
 */
#include "records/events/ui/JanelaEventos.h"
#include "core/app/ui/FrmVEK.h"
#include "core/db/BancoDados.h"
#include "core/db/ValidaCampo.h"
#include "core/state/Vek.h"
#include "core/users/ListaUsuarios.h"
#include "core/users/NumeracaoUsuarios.h"
#include "core/users/Permissoes.h"
#include "core/util/ui/LimiteDigitacao.h"
#include "platform/ErrorGuard.h"
#include "programming/NumeracaoPabx.h"
#include "records/events/Eventos.h"
#include "records/events/FiltroEventos.h"
#include "records/events/ui/FrmAcessos.h"
#include "records/events/ui/FrmEventos.h"

#include <QPointer>

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>

TRConfEventos& TJanelaEventos::filtro()
{
    // With no Vek, the controls still read and write this function-local default, which lasts for
    // the whole run.
    static TRConfEventos semVek;
    return Vek ? Vek->ConfEventos : semVek;
}

TJanelaEventos::TJanelaEventos(const QList<TModeloEventos::Coluna>& Colunas, bool Acessos, QWidget* parent)
    : QDialog(parent), acessos_(Acessos)
{
    Modelo = new TModeloEventos(Colunas, Acessos, this);
    dbgEventos = new QTableView(this);
    dbgEventos->setObjectName(QStringLiteral("dbgEventos"));
    dbgEventos->setModel(Modelo);
    dbgEventos->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgEventos->setSelectionMode(QAbstractItemView::ExtendedSelection);
    dbgEventos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgEventos->verticalHeader()->hide();
    dbgEventos->horizontalHeader()->setStretchLastSection(true);
    dbgEventos->horizontalHeader()->setDefaultSectionSize(130);
    dbgEventos->verticalHeader()->setDefaultSectionSize(24);
    dbgEventos->setWordWrap(false);
    dbgEventos->setAlternatingRowColors(true);

    ckbRamal = new QCheckBox(this);
    eRamal = new QLineEdit(this);
    eRamal->setObjectName(QStringLiteral("eRamal"));
    // The validator only filters characters; the length limit comes next.
    aceitaSoNumero(eRamal);
    // Limits the typing only: a tag number kept in the filter shows whole.
    LimitaDigitacao(eRamal, 5);
    eRamal->setMinimumWidth(70);
    eRamal->setMaximumWidth(90);

    const TRConfEventos& f = filtro();
    rbtnDia = new QRadioButton(QStringLiteral("Dia Atual"), this);
    rbtnSemana = new QRadioButton(QStringLiteral("Semana Atual"), this);
    rbtnMes = new QRadioButton(QStringLiteral("Mês Atual"), this);
    rbtnDe = new QRadioButton(QStringLiteral("De:"), this);
    eDe = new QLineEdit(f.PeriodoDe, this);
    eAte = new QLineEdit(f.PeriodoAte, this);
    for (QLineEdit* e : {eDe, eAte}) {
        e->setMaxLength(10);
        // A whole date shows, whatever the font.
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")) + 16);
    }
    QRadioButton* periodos[] = {rbtnDia, rbtnSemana, rbtnMes, rbtnDe};
    rbtnCrescente = new QRadioButton(QStringLiteral("Crescente"), this);
    rbtnDecrescente = new QRadioButton(QStringLiteral("Decrescente"), this);
    rbtnNomesAg = new QRadioButton(this);
    rbtnNenhum = new QRadioButton(QStringLiteral("Nenhum"), this);
    // Three choices apart: each its own group.
    const auto grupo = [this](std::initializer_list<QRadioButton*> botoes) {
        auto* g = new QButtonGroup(this);
        for (QRadioButton* b : botoes)
            g->addButton(b);
    };
    grupo({rbtnDia, rbtnSemana, rbtnMes, rbtnDe});
    grupo({rbtnCrescente, rbtnDecrescente});
    grupo({rbtnNomesAg, rbtnNenhum});
    // Out-of-range values are clamped: a stored 7 checks "De:", and a stored -1 checks "Dia
    // Atual".
    periodos[std::clamp(f.ExibirPeriodo, 0, 3)]->setChecked(true);
    (f.OrdemCrescente ? rbtnCrescente : rbtnDecrescente)->setChecked(true);
    (f.ExibirNomesAg ? rbtnNomesAg : rbtnNenhum)->setChecked(true);
    // An ExibirRamal other than 0xFFFF is shown through RamalFlexivel. Otherwise a non-zero
    // ExibirTag is shown as its number, and otherwise the field stays empty.
    eRamal->setText(f.ExibirRamal != 0xFFFF ? RamalFlexivel(f.ExibirRamal)
                    : f.ExibirTag != 0      ? QString::number(f.ExibirTag)
                                            : QString());
    ckbRamal->setChecked(f.ExibirSomenteRamal);

    btnSair = new QPushButton(QStringLiteral("Sai&r"), this);
    btnRemover = new QPushButton(QStringLiteral("Re&mover"), this);
    btnSalvar = new QPushButton(QStringLiteral("&Salvar"), this);
    btnAjuda = new QPushButton(QStringLiteral("&Ajuda"), this);
    btnRemoverTudo = new QPushButton(QStringLiteral("Rem. Tudo"), this);

    const auto periodo = [this] {
        // The period is stored as an index: 0 day, 1 week, 2 month, 3 typed range.
        filtro().ExibirPeriodo = rbtnDia->isChecked() ? 0 : rbtnSemana->isChecked() ? 1 : rbtnMes->isChecked() ? 2 : 3;
        AtualizaEventos();
    };
    for (QRadioButton* r : periodos)
        connect(r, &QRadioButton::toggled, this, [periodo](bool on) { if (on) periodo(); });
    // Only rbtnCrescente is connected. Checking Decrescente toggles it off, which stores false.
    connect(rbtnCrescente, &QRadioButton::toggled, this, [this](bool on) {
        filtro().OrdemCrescente = on;
        AtualizaEventos();
    });
    // Likewise, checking "Nenhum" unchecks rbtnNomesAg and stores false.
    connect(rbtnNomesAg, &QRadioButton::toggled, this, [this](bool on) {
        filtro().ExibirNomesAg = on;
        AtualizaEventos();
    });
    const auto data = [this](QLineEdit* e, const QString& nome, QString TRConfEventos::*campo) {
        QString v = e->text();
        // Non-empty text that fails ValidaCampoMsg is cleared, and an empty field stands for no
        // bound. The list is reopened only when the stored text really changes, so leaving a field
        // untouched sends no query.
        if (!v.isEmpty() && !ValidaCampoMsg(nome, v, 1, 0, true))
            v.clear();
        e->setText(v);
        if (filtro().*campo != v) {
            filtro().*campo = v;
            AtualizaEventos();
        }
    };
    // The data lambda is captured by copy, so the connections still hold it after the constructor
    // returns.
    connect(eDe, &QLineEdit::editingFinished, this, [=, this] { data(eDe, QStringLiteral("De"), &TRConfEventos::PeriodoDe); });
    connect(eAte, &QLineEdit::editingFinished, this, [=, this] { data(eAte, QStringLiteral("Até"), &TRConfEventos::PeriodoAte); });
    connect(ckbRamal, &QCheckBox::clicked, this, [this](bool on) { marcaRamal(on); });
    connect(btnSair, &QPushButton::clicked, this, &QDialog::close);
    connect(btnRemover, &QPushButton::clicked, this, [this] { Remove(false); });
    connect(btnRemoverTudo, &QPushButton::clicked, this, [this] { Remove(true); });
    connect(btnSalvar, &QPushButton::clicked, this, [this] { salva(); });
    connect(btnAjuda, &QPushButton::clicked, this, [this] { MostraAjuda(ajuda_); });
    // Only the starting size; the subclass layout takes over from here.
    resize(860, 560);
}

void TJanelaEventos::aceitaSoNumero(QLineEdit* Campo)
{
    // Backspace and Enter pass as ever; of the characters, digits and '*'.
    Campo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9*]*")), Campo));
}

QGroupBox* TJanelaEventos::grupoPeriodo()
{
    auto* g = new QGroupBox(this);
    auto* l = new QGridLayout(g);
    l->addWidget(rbtnDia, 0, 0);
    l->addWidget(rbtnSemana, 1, 0);
    l->addWidget(rbtnMes, 2, 0);
    l->addWidget(rbtnDe, 0, 1);
    l->addWidget(eDe, 0, 2);
    l->addWidget(eAte, 1, 2);
    return g;
}

QGroupBox* TJanelaEventos::grupoOrdem()
{
    auto* g = new QGroupBox(this);
    auto* l = new QVBoxLayout(g);
    l->addWidget(rbtnCrescente);
    l->addWidget(rbtnDecrescente);
    return g;
}

QGroupBox* TJanelaEventos::grupoNomes(const QString& Agenda)
{
    rbtnNomesAg->setText(Agenda);
    auto* g = new QGroupBox(QStringLiteral(" Nomes "), this);
    auto* l = new QVBoxLayout(g);
    l->addWidget(rbtnNomesAg);
    l->addWidget(rbtnNenhum);
    return g;
}

QVBoxLayout* TJanelaEventos::colunaBotoes()
{
    auto* l = new QVBoxLayout;
    for (QPushButton* b : {btnSair, btnRemover, btnSalvar, btnAjuda, btnRemoverTudo})
        l->addWidget(b);
    l->addStretch();
    return l;
}

void TJanelaEventos::prendeRamal()
{
    TRConfEventos& f = filtro();
    // When the user is not held to his own extension, the field stays editable and the hold flag
    // is cleared.
    if (!PrendeEventosAoRamalProprio(f)) {
        f.SomenteRamalProprio = false;
        eRamal->setEnabled(true);
        return;
    }
    // While held, the field shows the filter's extension, cannot be edited, and the "only
    // extension" box stays ticked.
    eRamal->setText(f.ExibirRamal != 0xFFFF ? RamalFlexivel(f.ExibirRamal) : QString());
    eRamal->setEnabled(false);
    ckbRamal->setChecked(true);
}

void TJanelaEventos::limitaRamalAoModelo()
{
    // A count of 0 or less leaves the 5-digit limit set in the constructor.
    if (const int digitos = DigitosRamalUsuario(); digitos > 0)
        LimitaDigitacao(eRamal, digitos);
}

void TJanelaEventos::marcaRamal(bool Ligado)
{
    guard(QString(), [&] {
        // Without right 10 (sub-right 0), unticking puts the box and the filter back on before
        // NegaAcao.
        if (!Ligado && !VerificaPermissao(10, 0)) {
            ckbRamal->setChecked(true);
            filtro().ExibirSomenteRamal = true;
            NegaAcao();
        }
        filtro().ExibirSomenteRamal = Ligado;
        AtualizaEventos();
    });
}

void TJanelaEventos::ramalEditado(bool AceitaTag)
{
    TRConfEventos& f = filtro();
    // Rejected text is replaced by the filter's current extension or tag, shown the same way as in
    // the constructor. The list is reopened in every case.
    if (!AplicaRamalTag(f, eRamal->text(), AceitaTag))
        eRamal->setText(f.ExibirRamal != 0xFFFF ? RamalFlexivel(f.ExibirRamal)
                        : f.ExibirTag != 0      ? QString::number(f.ExibirTag)
                                                : QString());
    AtualizaEventos();
}

void TJanelaEventos::AtualizaEventos()
{
    // With no open database the model is closed instead of queried, so the table empties rather
    // than raising an error.
    if (!BancoAberto()) {
        Modelo->Fecha();
        return;
    }
    guard(QStringLiteral("Erro ao abrir lista de eventos.\r\nErro: "), [this] { Modelo->Abre(filtro()); });
}

void TJanelaEventos::Remove(bool Tudo)
{
    guard(QStringLiteral("Erro ao remover evento da tabela.\r\nErro: "), [&] {
        if (!VerificaPermissao(10, 3))
            NegaAcao();
        if (Modelo->rowCount() == 0)
            return;
        QList<int> linhas;
        if (Tudo) {
            // The model may hold only part of the result. Fetching to the end makes "Rem. Tudo"
            // cover every row the filter matches, not just the rows already loaded.
            while (Modelo->canFetchMore({}))
                Modelo->fetchMore({});
            for (int i = 0; i < Modelo->rowCount(); ++i)
                linhas << i;
        } else {
            for (const QModelIndex& i : dbgEventos->selectionModel()->selectedRows())
                linhas << i.row();
            // With nothing selected, the row of the current index is used, so one row can be
            // removed without selecting it.
            if (linhas.isEmpty() && dbgEventos->currentIndex().isValid())
                linhas << dbgEventos->currentIndex().row();
        }
        if (linhas.isEmpty())
            return;
        // One row gives the singular question; two or more give the plural.
        const QString pergunta = linhas.size() < 2 ? QStringLiteral("Deseja realmente excluir o evento selecionado?")
                                                   : QStringLiteral("Deseja realmente excluir os eventos selecionados?");
        if (!Mensagens().confirmDestructive(pergunta))
            return;
        QList<qint32> codigos;
        // All codes are read from the model before any deletion. The list is then reopened only
        // once, after the last ApagaEvento.
        for (int l : linhas)
            codigos << Modelo->Linha(l).CODIGO;
        for (qint32 c : codigos)
            ApagaEvento(c);
        AtualizaEventos();
    });
}

void TJanelaEventos::salva()
{
    // The suffix is added by hand below, because the dialog does not do it.
    QString arquivo = QFileDialog::getSaveFileName(this, QString(), QString(), QStringLiteral("Somente leitura(.*txt) (*.txt)"));
    if (arquivo.isEmpty())
        return;
    // A name containing ".txt" anywhere is kept as typed; "lista" becomes "lista.txt".
    if (!arquivo.contains(QStringLiteral(".txt")))
        arquivo += QStringLiteral(".txt");
    guard(QStringLiteral("Erro ao salvar a lista de eventos.\r\nErro: "), [&] { SalvaListaEventos(filtro(), arquivo); });
}

namespace {
// The permission is checked on every call, even when the window already exists. WA_DeleteOnClose
// destroys the window on close, which nulls the QPointer, so the next call builds a fresh window
// parented to frmVEK. An open window is only raised and activated.
template <class Janela>
void mostraJanelaEventos(QPointer<Janela>& janela, int direito)
{
    guard(QStringLiteral("Erro ao iniciar tela eventos formcreate.\r\nErro: "), [&] {
        if (!VerificaPermissao(quint8(direito), 0))
            NegaAcao();
        if (!janela) {
            janela = new Janela(frmVEK.data());
            janela->setAttribute(Qt::WA_DeleteOnClose);
        }
        janela->show();
        janela->raise();
        janela->activateWindow();
    });
}

QPointer<TfrmEventos>& janelaEventos()
{
    // A function-local static, one per window kind, kept for the whole run.
    static QPointer<TfrmEventos> j;
    return j;
}

QPointer<TfrmAcessos>& janelaAcessos()
{
    static QPointer<TfrmAcessos> j;
    return j;
}
} // namespace

void MostraEventos()
{
    mostraJanelaEventos(janelaEventos(), 11);
}

void MostraAcessos()
{
    mostraJanelaEventos(janelaAcessos(), 10);
}

// Hidden or closed windows are skipped; a window refreshes itself again when shown.
void AtualizaJanelasEventos()
{
    if (janelaEventos() && janelaEventos()->isVisible())
        janelaEventos()->AtualizaEventos();
    if (janelaAcessos() && janelaAcessos()->isVisible())
        janelaAcessos()->AtualizaEventos();
}
