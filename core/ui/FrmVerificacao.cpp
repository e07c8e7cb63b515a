/*
 * Shows a waiting window with a bar that a 100 ms timer moves by itself. MostraVerificacao creates
 * the global window once, sets its text, shows and centres it when hidden, and starts the timer.
 * Each tick advances the bar, and after enough laps the window closes on its own. FechaVerificacao
 * clears the global before deleting the window, so a later call builds a new one.
 */
#include "FrmVerificacao.h"
#include "FundoJanela.h"
#include "JanelaFixa.h"

#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

QPointer<TfrmVerificacao> frmVerificacao;

TfrmVerificacao::TfrmVerificacao()
    : lTexto(new QLabel(QStringLiteral("Verificando"))), pgbStatus(new QProgressBar), tmBarra(new QTimer(this))
{
    setObjectName(QStringLiteral("frmVerificacao"));
    setWindowTitle(QStringLiteral("Verificando"));
    FixaJanela(this);
    lTexto->setObjectName(QStringLiteral("lTexto"));
    pgbStatus->setObjectName(QStringLiteral("pgbStatus"));
    pgbStatus->setRange(0, 100);
    pgbStatus->setTextVisible(false);
    pgbStatus->setMinimumWidth(320);
    tmBarra->setObjectName(QStringLiteral("tmBarra"));
    tmBarra->setInterval(100);
    connect(tmBarra, &QTimer::timeout, this, &TfrmVerificacao::tmBarraTimer);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lTexto);
    layout->addWidget(pgbStatus);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TfrmVerificacao::tmBarraTimer()
{
    tmBarra->setInterval(100);
    // Posicao climbs to 100, and the tick after that wraps it to 0 and counts a lap.
    // MostraVerificacao resets neither counter, so laps add up across calls on the same window.
    if (Posicao > 99) {
        Posicao = 0;
        ++Voltas;
    } else {
        ++Posicao;
    }
    // Once Voltas passes 3, the window closes instead of drawing the bar.
    if (Voltas > 3) {
        FechaVerificacao();
        return;
    }
    pgbStatus->setValue(Posicao);
    RepintaJanelaEspera(this);
}

void MostraVerificacao(const QString& Texto)
{
    if (!frmVerificacao)
        frmVerificacao = new TfrmVerificacao;
    frmVerificacao->lTexto->setText(Texto);
    // Sized for the text now: the caller goes on working without an event loop.
    frmVerificacao->layout()->activate();
    if (!frmVerificacao->isVisible()) {
        frmVerificacao->show();
        CentraJanela(frmVerificacao);
    }
    frmVerificacao->tmBarra->start();
    MostraJanelaEspera(frmVerificacao);
}

void FechaVerificacao()
{
    TfrmVerificacao* janela = frmVerificacao.data();
    if (!janela)
        return;
    // Cleared first, so any MostraVerificacao from here on creates a new window instead of reusing
    // this closing one.
    frmVerificacao = nullptr;
    janela->tmBarra->stop();
    janela->hide();
    // Later: this may run inside the window's own timer.
    janela->deleteLater();
}
