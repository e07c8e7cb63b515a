/*
 * Lists the groups of settings that TSelecaoReprog offers as check boxes and turns the user's
 * ticks back into queued groups. MontaProgPabxSelecionadas has Selecao build its items and adds
 * one row per item in the same order. RefazProgPabxSelecionadas depends on that order to copy each
 * tick back by index before Selecao rebuilds. MostraSelecionaReprog runs these steps in that
 * order, behind the permission check.
 */
#include "programming/ui/FrmProgsSelecionaReprog.h"

#include "core/users/Permissoes.h"
#include "platform/ErrorGuard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfrmProgsSelecionaReprog::TfrmProgsSelecionaReprog(TContextoComandos& C, QWidget* parent) : QDialog(parent), c_(C)
{
    setObjectName(QStringLiteral("frmProgsSelecionaReprog"));
    setWindowTitle(QStringLiteral("Seleciona Programações"));
    resize(620, 520);
    auto* titulo = new QLabel(QStringLiteral("Selecione as programações a enviar:"), this);
    auto* nota = new QLabel(QStringLiteral("Algumas programações já estão selecionadas, essas foram identificadas como "
                                           "alteradas comparando o arquivo salvo com as programações da central."),
                            this);
    nota->setWordWrap(true);
    lwProgs = new QListWidget(this);
    lwProgs->setObjectName(QStringLiteral("lwProgs"));
    // Top-to-bottom flow with wrapping lays the items out in columns that reflow when the window
    // is resized.
    lwProgs->setViewMode(QListView::ListMode);
    lwProgs->setFlow(QListView::TopToBottom);
    lwProgs->setWrapping(true);
    lwProgs->setResizeMode(QListView::Adjust);
    // Each column as wide as its longest caption: one size for all clipped them.
    lwProgs->setUniformItemSizes(false);
    bbtnOK = new QPushButton(QStringLiteral("&OK"), this);
    bbtnOK->setObjectName(QStringLiteral("bbtnOK"));
    bbtnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    bbtnCancelar->setObjectName(QStringLiteral("bbtnCancelar"));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(bbtnOK);
    botoes->addWidget(bbtnCancelar);
    auto* v = new QVBoxLayout(this);
    v->addWidget(titulo);
    v->addWidget(nota);
    v->addWidget(lwProgs, 1);
    v->addLayout(botoes);
    connect(bbtnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmProgsSelecionaReprog::MontaProgPabxSelecionadas()
{
    Selecao.MontaProgPabxSelecionadas(c_);
    lwProgs->clear();
    for (const TSelecaoReprog::Item& i : Selecao.Itens) {
        auto* item = new QListWidgetItem(i.Legenda, lwProgs);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(i.Marcado ? Qt::Checked : Qt::Unchecked);
    }
}

void TfrmProgsSelecionaReprog::RefazProgPabxSelecionadas(const TComandosRamais& Ramais)
{
    // Row k is item k; the bound on both sizes stops at the shorter of the two.
    for (int k = 0; k < Selecao.Itens.size() && k < lwProgs->count(); ++k)
        Selecao.Itens[k].Marcado = lwProgs->item(k)->checkState() == Qt::Checked;
    Selecao.RefazProgPabxSelecionadas(c_, Ramais);
}

void MostraSelecionaReprog(TContextoComandos& C, const TComandosRamais& Ramais,
                           const std::function<int(TfrmProgsSelecionaReprog&)>& Executa,
                           const std::function<void()>& MostraLista)
{
    // Without the alter right, NegaAcao is called before any window is built.
    if (!VerificaPermissao(DireitoProgramacao, AcaoAlterar))
        NegaAcao();
    TfrmProgsSelecionaReprog janela(C);
    janela.MontaProgPabxSelecionadas();
    // Executa replaces exec when given, for example a test that returns Accepted without showing
    // the window.
    if ((Executa ? Executa(janela) : janela.exec()) != QDialog::Accepted)
        return;
    // The desktop list is emptied before the ticked groups are queued, so it ends up holding only
    // this selection.
    C.Fila.LimpaDesktop();
    janela.RefazProgPabxSelecionadas(Ramais);
    if (MostraLista)
        MostraLista();
}
