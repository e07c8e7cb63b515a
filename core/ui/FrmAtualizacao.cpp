/*
 * Keeps one progress window in a guarded global pointer. MostraAtualizacao creates it on first
 * use, updates its caption, text and bar, and shows and centres it only while it is hidden.
 * FechaAtualizacao deletes it, which clears the pointer so the next call builds a fresh window.
 */
#include "FrmAtualizacao.h"
#include "FundoJanela.h"
#include "JanelaFixa.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

QPointer<TfrmAtualizacao> frmAtualizacao;

TfrmAtualizacao::TfrmAtualizacao() : lTexto(new QLabel), pgbStatus(new QProgressBar)
{
    setObjectName(QStringLiteral("frmAtualizacao"));
    FixaJanela(this);
    lTexto->setObjectName(QStringLiteral("lTexto"));
    pgbStatus->setObjectName(QStringLiteral("pgbStatus"));
    pgbStatus->setRange(0, 100);
    pgbStatus->setTextVisible(false);
    pgbStatus->setMinimumWidth(320);

    auto* marcas = new QHBoxLayout;
    marcas->addWidget(new QLabel(QStringLiteral("0%")), 0, Qt::AlignLeft);
    marcas->addWidget(new QLabel(QStringLiteral("50%")), 0, Qt::AlignHCenter);
    marcas->addWidget(new QLabel(QStringLiteral("100%")), 0, Qt::AlignRight);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lTexto);
    layout->addWidget(pgbStatus);
    layout->addLayout(marcas);
    // Fixed size, so the window grows or shrinks to fit the text of each call.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void MostraAtualizacao(const QString& Texto, int Posicao)
{
    if (!frmAtualizacao)
        frmAtualizacao = new TfrmAtualizacao;
    frmAtualizacao->setWindowTitle(Texto);
    frmAtualizacao->lTexto->setText(Texto);
    // Set and sized before it is shown: the callers run long jobs without an event loop.
    frmAtualizacao->pgbStatus->setValue(qBound(0, Posicao, 100));
    frmAtualizacao->layout()->activate();
    if (!frmAtualizacao->isVisible()) {
        frmAtualizacao->show();
        CentraJanela(frmAtualizacao);
    }
    MostraJanelaEspera(frmAtualizacao);
}

void FechaAtualizacao()
{
    // With no window, the guarded pointer gives nullptr and the delete does nothing.
    delete frmAtualizacao.data();
}
