/*
 * Edits which PBX extensions receive the broadcast message, starts and stops it, and shows its
 * progress and the log of extensions it reached. Two grids are filled from RamaisDifusao(false)
 * and RamaisDifusao(true); ">>" and "<<" send the selected row to alteraRamal, which programs the
 * receive flag and then refills both grids. On show the dialog reads the status and lists,
 * collapses the left panel and starts a one-second timer that refreshes the status label and the
 * log. done stops that timer and calls AplicaRecebeDifusao before closing.
 */
#include "terminal/ui/FrmDifusao.h"
#include "core/app/ui/FrmVEK.h"
#include "core/users/Permissoes.h"
#include "platform/ErrorGuard.h"
#include "programming/NumeracaoPabx.h"
#include "programming/ProgramacoesEdicao.h"
#include "terminal/live/Qor.h"
#include "terminal/voz/Difusao.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Builds a read-only grid with one column per title and no rows, selecting one whole row at a
// time; callers set the row count.
QTableWidget* novaGrade(QWidget* pai, const QString& nome, const QStringList& titulos)
{
    auto* g = new QTableWidget(0, int(titulos.size()), pai);
    g->setObjectName(nome);
    g->setHorizontalHeaderLabels(titulos);
    g->verticalHeader()->hide();
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

QString nomeUsuario(quint16 ramal)
{
    // An extension number at or above Pabx::Ramais yields an empty name instead of indexing past
    // the Ramais table.
    return ramal < Pabx::Ramais ? ProgramacoesEdicao.Ramais[ramal].fsNomeUsuario.texto() : QString();
}

// One row per extension; without any, one empty row and the arrow off.
void preencheRamais(QTableWidget* g, QPushButton* seta, const QList<quint16>& ramais)
{
    g->clearContents();
    // An empty list still gets one row, left without items, so a click on it finds no item and
    // alteraRamal does nothing.
    g->setRowCount(std::max<int>(1, int(ramais.size())));
    for (int i = 0; i < ramais.size(); ++i) {
        g->setItem(i, 0, new QTableWidgetItem(RamalFlexivel(ramais[i])));
        g->setItem(i, 1, new QTableWidgetItem(nomeUsuario(ramais[i])));
    }
    seta->setEnabled(!ramais.isEmpty());
    // A row is selected only when none is current, so a refill keeps a selection the user already
    // made.
    if (!ramais.isEmpty() && g->currentRow() < 0)
        g->setCurrentCell(0, 0);
}

QLabel* titulo(const QString& texto, QWidget* pai)
{
    auto* l = new QLabel(texto, pai);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// A broadcast command needs the link and the firmware.
bool podeAlterarDifusao()
{
    // Each refusal is shown as its own error, and the command is allowed only when the list is
    // empty.
    const QStringList recusas = RecusasDifusao();
    for (const QString& r : recusas)
        Mensagens().error(r);
    return recusas.isEmpty();
}

} // namespace

TfrmDifusao::TfrmDifusao(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDifusao"));
    setWindowTitle(QStringLiteral("Difusão"));

    auto* topo = new QHBoxLayout;
    topo->addWidget(titulo(QStringLiteral("Difusão atual:"), this));
    lbPorcentagem = new QLabel(this);
    lbPorcentagem->setObjectName(QStringLiteral("lbPorcentagem"));
    topo->addWidget(lbPorcentagem, 1);

    const QStringList colunas{QStringLiteral("Ramal"), QStringLiteral("Usuário")};
    pnlDisponiveis = new QWidget(this);
    auto* ld = new QVBoxLayout(pnlDisponiveis);
    ld->setContentsMargins(0, 0, 0, 0);
    ld->addWidget(titulo(QStringLiteral("Ramais/Aptos sem difusão programada:"), pnlDisponiveis));
    auto* ldGrade = new QHBoxLayout;
    stgRamaisDisponiveis = novaGrade(pnlDisponiveis, QStringLiteral("stgRamaisDisponiveis"), colunas);
    ldGrade->addWidget(stgRamaisDisponiveis, 1);
    auto* setas = new QVBoxLayout;
    btnAdicionarRamal = new QPushButton(QStringLiteral(">>"), pnlDisponiveis);
    btnAdicionarRamal->setObjectName(QStringLiteral("btnAdicionarRamal"));
    btnRemoverRamal = new QPushButton(QStringLiteral("<<"), pnlDisponiveis);
    btnRemoverRamal->setObjectName(QStringLiteral("btnRemoverRamal"));
    setas->addStretch();
    setas->addWidget(btnAdicionarRamal);
    setas->addWidget(btnRemoverRamal);
    setas->addStretch();
    ldGrade->addLayout(setas);
    ld->addLayout(ldGrade, 1);
    // This button sits inside the panel it hides, so it disappears with the panel, and "<< Mais"
    // takes its place.
    btnEscondePainel = new QPushButton(QStringLiteral("Menos >>"), pnlDisponiveis);
    btnEscondePainel->setObjectName(QStringLiteral("btnEscondePainel"));
    ld->addWidget(btnEscondePainel, 0, Qt::AlignLeft);

    auto* pnlRecebendo = new QWidget(this);
    auto* lr = new QVBoxLayout(pnlRecebendo);
    lr->setContentsMargins(0, 0, 0, 0);
    lr->addWidget(titulo(QStringLiteral("Ramais/Aptos com difusão programada:"), pnlRecebendo));
    stgRamaisRecebendo = novaGrade(pnlRecebendo, QStringLiteral("stgRamaisRecebendo"), colunas);
    lr->addWidget(stgRamaisRecebendo, 1);
    auto* botoes = new QHBoxLayout;
    btnMostraPainel = new QPushButton(QStringLiteral("<< Mais"), pnlRecebendo);
    btnMostraPainel->setObjectName(QStringLiteral("btnMostraPainel"));
    btnParar = new QPushButton(QStringLiteral("Parar"), pnlRecebendo);
    btnParar->setObjectName(QStringLiteral("btnParar"));
    btnIniciar = new QPushButton(QStringLiteral("Iniciar"), pnlRecebendo);
    btnIniciar->setObjectName(QStringLiteral("btnIniciar"));
    botoes->addWidget(btnMostraPainel);
    botoes->addStretch();
    botoes->addWidget(btnParar);
    botoes->addWidget(btnIniciar);
    lr->addLayout(botoes);

    auto* listas = new QHBoxLayout;
    listas->addWidget(pnlDisponiveis, 1);
    listas->addWidget(pnlRecebendo, 1);

    dbgRamaisReceberam = novaGrade(this, QStringLiteral("dbgRamaisReceberam"),
                                   {QStringLiteral("Ramal"), QStringLiteral("Usuário"), QStringLiteral("Data"),
                                    QStringLiteral("Hora")});
    // The log only reports who was reached, so no row can be selected.
    dbgRamaisReceberam->setSelectionMode(QAbstractItemView::NoSelection);

    auto* l = new QVBoxLayout(this);
    l->addLayout(topo);
    l->addLayout(listas, 1);
    l->addWidget(titulo(QStringLiteral("Ramais/Aptos que já receberam difusão:"), this));
    l->addWidget(dbgRamaisReceberam, 1);
    resize(380, 460);

    // The row is read when the button is clicked and is -1 when nothing is selected; alteraRamal
    // then finds no item and stops.
    connect(btnAdicionarRamal, &QPushButton::clicked, this,
            [this] { AdicionaRamalDifusao(stgRamaisDisponiveis->currentRow()); });
    connect(btnRemoverRamal, &QPushButton::clicked, this,
            [this] { RemoveRamalDifusao(stgRamaisRecebendo->currentRow()); });
    connect(btnIniciar, &QPushButton::clicked, this, [this] { IniciarPararDifusao(true); });
    connect(btnParar, &QPushButton::clicked, this, [this] { IniciarPararDifusao(false); });
    connect(btnMostraPainel, &QPushButton::clicked, this, [this] { MostrarPainelRamais(true); });
    connect(btnEscondePainel, &QPushButton::clicked, this, [this] { MostrarPainelRamais(false); });
    // The timer runs only between showEvent and done, so the log is not reread while the dialog is
    // closed.
    tmAtualiza.setInterval(1000);
    connect(&tmAtualiza, &QTimer::timeout, this, [this] {
        MostraStatusDifusao();
        MostraRamaisReceberam();
    });
}

void TfrmDifusao::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    MostraStatusDifusao();
    MostraListaRamaisDisponiveis();
    MostraListaRamaisRecebendo();
    // The panel is hidden directly, without the resize done by MostrarPainelRamais, so every
    // opening starts collapsed at the window's current width.
    pnlDisponiveis->hide();
    btnMostraPainel->show();
    MostraRamaisReceberam();
    tmAtualiza.start();
}

void TfrmDifusao::done(int r)
{
    tmAtualiza.stop();
    // This runs after the timer stops and for every close result, accepted or rejected.
    AplicaRecebeDifusao();
    QDialog::done(r);
}

void TfrmDifusao::MostraStatusDifusao()
{
    // With no Qor, or no status from StatusDifusao below, the label keeps its previous text and
    // colour.
    if (!Qor)
        return;
    const auto s = StatusDifusao(Qor->Voz.EstadoDifusao, Qor->Voz.TotalDifusao, Qor->Voz.DifusaoConcluida);
    if (!s)
        return;
    // s->Cor indexes this table, so it must be 0, 1 or 2: 0 gives blue, 1 green and 2 red.
    static const char* cores[] = {"blue", "green", "red"};
    lbPorcentagem->setText(s->Texto);
    lbPorcentagem->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(cores[s->Cor])));
}

void TfrmDifusao::MostraListaRamaisDisponiveis()
{
    preencheRamais(stgRamaisDisponiveis, btnAdicionarRamal, RamaisDifusao(false));
}

void TfrmDifusao::MostraListaRamaisRecebendo()
{
    preencheRamais(stgRamaisRecebendo, btnRemoverRamal, RamaisDifusao(true));
}

void TfrmDifusao::MostraRamaisReceberam()
{
    // Refreshed every second: a failure leaves the grid as it was, with no box.
    QList<TRamalDifusao> linhas;
    try {
        linhas = LeRamaisDifusao();
    } catch (...) {
        return;
    }
    // The row count follows the log, growing or shrinking, and every cell gets a fresh item in the
    // header's column order.
    dbgRamaisReceberam->setRowCount(int(linhas.size()));
    for (int i = 0; i < linhas.size(); ++i) {
        const TRamalDifusao& r = linhas[i];
        const QString textos[] = {RamalFlexivel(r.Ramal), nomeUsuario(r.Ramal), r.Data, r.Hora};
        for (int c = 0; c < 4; ++c)
            dbgRamaisReceberam->setItem(i, c, new QTableWidgetItem(textos[c]));
    }
}

void TfrmDifusao::MostrarPainelRamais(bool mostrar)
{
    // Asking for the current state does nothing, so repeated clicks cannot keep widening or
    // narrowing the window.
    if (pnlDisponiveis->isVisible() == mostrar)
        return;
    // The width is measured before the panel is shown or hidden. For example, a size hint of 200
    // gives 260, so the window grows by 260 on "Mais" and shrinks by 260 on "Menos".
    const int largura = std::max(pnlDisponiveis->sizeHint().width(), 260);
    pnlDisponiveis->setVisible(mostrar);
    btnMostraPainel->setVisible(!mostrar);
    resize(width() + (mostrar ? largura : -largura), height());
}

void TfrmDifusao::alteraRamal(QTableWidget* lista, int linha, bool recebe)
{
    // The grids are refilled after guard returns, whatever the lambda did, so they always reflect
    // what the PBX lists now.
    guard(QStringLiteral("Erro ao efetuar programação ramal permissão difusão.\r\nErro: "), [&] {
        const QTableWidgetItem* item = lista->item(linha, 0);
        // Empty rows, a missing selection and link or firmware refusals all stop here, before the
        // permission check.
        if (!item || item->text().isEmpty() || !podeAlterarDifusao())
            return;
        // The flag is programmed into the PBX at once: not for one who may only look at the programming.
        if (!VerificaPermissao(DireitoProgramacao, AcaoAlterar))
            NegaAcao();
        // The grid shows the RamalFlexivel text, and RamalFisico turns it back into the number
        // passed to ProgramaRecebeDifusao.
        const quint16 ramal = RamalFisico(item->text());
        // Door phones can be removed from the broadcast but never added to it.
        if (recebe && RamalPorteiro(ramal)) {
            Mensagens().inform(QStringLiteral("Porteiros Eletrônicos nao podem receber difusão de mensagens."));
            return;
        }
        ProgramaRecebeDifusao(ramal, recebe);
    });
    MostraListaRamaisDisponiveis();
    MostraListaRamaisRecebendo();
}

void TfrmDifusao::AdicionaRamalDifusao(int linha)
{
    alteraRamal(stgRamaisDisponiveis, linha, true);
}

void TfrmDifusao::RemoveRamalDifusao(int linha)
{
    alteraRamal(stgRamaisRecebendo, linha, false);
}

void TfrmDifusao::IniciarPararDifusao(bool iniciar)
{
    guard(QStringLiteral("Erro ao iniciar difusão.\r\nErro: "), [&] {
        // Start and stop share this path; when there are refusals, nothing is sent to the PBX.
        if (podeAlterarDifusao())
            IniciaPararDifusao(iniciar);
    });
}

void MostraTelaDifusao()
{
    guard(QStringLiteral("Erro ao abrir difusão.\r\nErro: "), [] {
        // Permission is checked before the window is built. The window lives on the stack with
        // frmVEK as parent and is destroyed when exec returns.
        if (!VerificaPermissao(DireitoProgramacao, AcaoAbrir))
            NegaAcao();
        TfrmDifusao janela(frmVEK);
        janela.exec();
    });
}
