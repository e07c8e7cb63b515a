/*
 * Keeps departments and the extensions assigned to each, in two grids of one window that does not
 * block. Each department row stores its code in Qt::UserRole of column 0, and DepartamentoAtual
 * reads it back; every action starts from that value. Changing the department selection reloads
 * the extensions grid. Each add or delete writes through the department functions and then reloads
 * the grid it changed. Every button runs inside acao, which checks right 9 with action 1 before
 * acting.
 */
#include "billing/ui/FrmDepartamentos.h"
#include "billing/Departamentos.h"
#include "billing/ui/EdicaoRegistro.h"
#include "calls/TextosChamada.h"
#include "core/app/ui/FrmVEK.h"
#include "core/db/ValidaCampo.h"
#include "core/ui/FrmLeValor.h"
#include "core/users/Permissoes.h"
#include "platform/ErrorGuard.h"
#include "programming/NumeracaoPabx.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

// Guarded pointer that becomes null when the dialog is deleted, which lets MostraDepartamentos
// build a new one.
QPointer<TfrmDepartamentos> frmDepartamentos;

namespace {
// The buttons' own refusals, shown as they are.
template <class F>
void acao(F&& f)
{
    guard(QString(), [&] {
        // Each button needs right 9 with action 1, while opening the window asks only action 0.
        if (!VerificaPermissao(9, 1))
            NegaAcao();
        f();
    });
}

void invalida()
{
    Mensagens().error(QStringLiteral("Operação Invalida!"));
}
} // namespace

TfrmDepartamentos::TfrmDepartamentos(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDepartamentos"));
    setWindowTitle(QStringLiteral("Departamentos"));
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(new QLabel(QStringLiteral("Tela para cadastramentos de um ramal em um departamento."), this));
    auto* grupos = new QHBoxLayout;
    auto* gDepto = new QGroupBox(QStringLiteral(" Departamento "), this);
    auto* gRamais = new QGroupBox(QStringLiteral(" Usuários Incluídos "), this);
    dbgDepartamentos = GradeRegistros(gDepto, {QStringLiteral("Departamento")});
    dbgRamais = GradeRegistros(gRamais, {QStringLiteral("Ramal"), QStringLiteral("Usuário")});
    btnIncluirDepto = new QPushButton(QStringLiteral("&Incluir"), gDepto);
    btnIncluirDepto->setToolTip(QStringLiteral("Cadastra um departamento."));
    btnExcluirDepto = new QPushButton(QStringLiteral("&Excluir"), gDepto);
    btnExcluirDepto->setToolTip(QStringLiteral("Exclui o departamento selecionado."));
    btnIncluirRamal = new QPushButton(QStringLiteral("I&ncluir"), gRamais);
    btnIncluirRamal->setToolTip(QStringLiteral("Cadastra um ramal."));
    btnExcluirRamal = new QPushButton(QStringLiteral("E&xcluir"), gRamais);
    btnExcluirRamal->setToolTip(QStringLiteral("Exclui o ramal selecionado."));
    for (auto [g, grid, a, b] : {std::tuple{gDepto, dbgDepartamentos, btnIncluirDepto, btnExcluirDepto},
                                 std::tuple{gRamais, dbgRamais, btnIncluirRamal, btnExcluirRamal}}) {
        auto* l = new QVBoxLayout(g);
        l->addWidget(grid);
        auto* botoes = new QHBoxLayout;
        botoes->addWidget(a);
        botoes->addWidget(b);
        botoes->addStretch();
        l->addLayout(botoes);
        grupos->addWidget(g);
    }
    raiz->addLayout(grupos);
    auto* rodape = new QHBoxLayout;
    btnAjuda = new QPushButton(QStringLiteral("&Ajuda"), this);
    btnSair = new QPushButton(QStringLiteral("Sai&r"), this);
    rodape->addStretch();
    rodape->addWidget(btnAjuda);
    rodape->addWidget(btnSair);
    raiz->addLayout(rodape);
    resize(620, 400);

    // A new department selection reloads the extensions grid; AtualizaDepartamentos blocks this
    // signal while filling and then calls the reload once itself.
    connect(dbgDepartamentos, &QTableWidget::itemSelectionChanged, this, [this] { AtualizaRamaisDepto(); });
    connect(btnIncluirDepto, &QPushButton::clicked, this, [this] { IncluiDepartamentoClick(); });
    connect(btnExcluirDepto, &QPushButton::clicked, this, [this] { ExcluiDepartamentoClick(); });
    connect(btnIncluirRamal, &QPushButton::clicked, this, [this] { IncluiRamalClick(); });
    connect(btnExcluirRamal, &QPushButton::clicked, this, [this] { ExcluiRamalClick(); });
    connect(btnAjuda, &QPushButton::clicked, this, [] { MostraAjuda(19); });
    connect(btnSair, &QPushButton::clicked, this, &QDialog::close);
}

void TfrmDepartamentos::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Reloads on every show and keeps the department that was current; on the first show the grid
    // is empty, so -1 selects the first row.
    AtualizaDepartamentos(DepartamentoAtual());
}

qint32 TfrmDepartamentos::DepartamentoAtual() const
{
    // Reads the code that AtualizaDepartamentos put in Qt::UserRole of column 0; with no current
    // row or no item it yields -1.
    const QTableWidgetItem* i = dbgDepartamentos->currentRow() >= 0 ? dbgDepartamentos->item(dbgDepartamentos->currentRow(), 0) : nullptr;
    return i ? i->data(Qt::UserRole).toInt() : -1;
}

void TfrmDepartamentos::AtualizaDepartamentos(qint32 Selecionar)
{
    guard(QStringLiteral("Erro ao abrir departamentos.\r\nErro: "), [&] {
        const auto lista = Departamentos();
        // Without the blocker, each row change and setCurrentCell would fire itemSelectionChanged
        // and reload the extensions midway through filling.
        QSignalBlocker b(dbgDepartamentos);
        dbgDepartamentos->setRowCount(int(lista.size()));
        // The row whose code equals Selecionar becomes current, otherwise the first; e.g. codes 3,
        // 7, 9 with Selecionar 7 select row 1, with -1 row 0, and an empty list leaves no current
        // row.
        int atual = lista.empty() ? -1 : 0;
        for (int i = 0; i < int(lista.size()); ++i) {
            auto* item = new QTableWidgetItem(lista[size_t(i)].Nome);
            item->setData(Qt::UserRole, lista[size_t(i)].Codigo);
            dbgDepartamentos->setItem(i, 0, item);
            if (lista[size_t(i)].Codigo == Selecionar)
                atual = i;
        }
        dbgDepartamentos->setCurrentCell(atual, 0);
    });
    // Runs after the guard, so the extensions grid follows the selection even when loading the
    // departments failed.
    AtualizaRamaisDepto();
}

void TfrmDepartamentos::AtualizaRamaisDepto()
{
    guard(QStringLiteral("Erro ao abrir ramais do departamento.\r\nErro: "), [&] {
        const auto ramais = RamaisDepartamento(DepartamentoAtual());
        dbgRamais->setRowCount(int(ramais.size()));
        for (int i = 0; i < int(ramais.size()); ++i) {
            // The extension is shown through RamalFlexivel, while Qt::UserRole keeps the row's own
            // code, which ExcluiRamalClick passes on.
            auto* numero = new QTableWidgetItem(RamalFlexivel(ramais[size_t(i)].Ramal));
            numero->setData(Qt::UserRole, ramais[size_t(i)].Codigo);
            dbgRamais->setItem(i, 0, numero);
            dbgRamais->setItem(i, 1, new QTableWidgetItem(MostraNomeOuRamal(ramais[size_t(i)].Ramal)));
        }
        dbgRamais->setCurrentCell(ramais.empty() ? -1 : 0, 0);
    });
}

void TfrmDepartamentos::IncluiDepartamentoClick()
{
    acao([&] {
        QString nome;
        // Any result of LeValor other than 1 leaves everything unchanged.
        if (LeValor(QStringLiteral("Cadastro de Departamento"), QStringLiteral("Digite o nome do departamento"), nome) != 1)
            return;
        // The code returned by IncluiDepartamento is passed as Selecionar, so the new department
        // becomes current and its extensions are shown.
        AtualizaDepartamentos(IncluiDepartamento(nome));
    });
}

void TfrmDepartamentos::ExcluiDepartamentoClick()
{
    acao([&] {
        const qint32 codigo = DepartamentoAtual();
        if (codigo < 0)
            return invalida();
        // Rules of this department would silently stop applying.
        if (const int regras = RegrasDoDepartamento(codigo); regras > 0
            && !Mensagens().confirmDestructive(
                QStringLiteral("Este departamento é usado por %1 controle(s) de chamadas, que deixarão "
                               "de valer.\r\nDeseja excluir o departamento mesmo assim?")
                    .arg(regras)))
            return;
        ApagaDepartamento(codigo);
        // The default -1 matches no code, so after the removal the first department becomes
        // current.
        AtualizaDepartamentos();
    });
}

void TfrmDepartamentos::IncluiRamalClick()
{
    acao([&] {
        const qint32 depto = DepartamentoAtual();
        if (depto < 0)
            return invalida();
        QString ramal;
        if (LeValor(QStringLiteral("Cadastro de Ramal"), QStringLiteral("Digite o ramal desejado"), ramal) != 1)
            return;
        // An empty or unknown extension puts no row in.
        if (!ValidaCampoMsg(QStringLiteral("Ramal"), ramal, 4, 0, true) || ramal.trimmed().isEmpty())
            return;
        // RamalFisico turns the trimmed text into the stored number, which the grid turns back
        // with RamalFlexivel. Only the extensions grid is reloaded, since the department list did
        // not change.
        IncluiRamalDepartamento(depto, RamalFisico(ramal.trimmed()));
        AtualizaRamaisDepto();
    });
}

void TfrmDepartamentos::ExcluiRamalClick()
{
    acao([&] {
        const QTableWidgetItem* i = dbgRamais->currentRow() >= 0 ? dbgRamais->item(dbgRamais->currentRow(), 0) : nullptr;
        if (!i)
            return invalida();
        // Passes the row code kept in Qt::UserRole, not the extension number.
        ApagaRamalDepartamento(i->data(Qt::UserRole).toInt());
        AtualizaRamaisDepto();
    });
}

void MostraDepartamentos()
{
    guard(QStringLiteral("Erro ao abrir departamentos.\r\nErro: "), [] {
        if (!VerificaPermissao(9, 0))
            NegaAcao();
        // Reuses the live window and brings it forward; a new one is made only when none exists or
        // the last one was deleted.
        if (!frmDepartamentos)
            frmDepartamentos = new TfrmDepartamentos;
        frmDepartamentos->show();
        frmDepartamentos->raise();
        frmDepartamentos->activateWindow();
    });
}
