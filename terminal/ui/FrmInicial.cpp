/*
 * Shows a progress window that stays on top while the program starts. A single instance is held in
 * a QPointer inside inicial(): MostraTelaInicial creates it or reuses it, AtualizaTelaInicial sets
 * its text and bar, and FechaTelaInicial deletes it. After deletion the pointer reads null, so
 * later updates do nothing.
 */
#include "terminal/ui/FrmInicial.h"
#include "core/ui/FundoJanela.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace {

QPointer<TfrmInicial>& inicial()
{
    static QPointer<TfrmInicial> j;
    return j;
}

} // namespace

TfrmInicial::TfrmInicial(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmInicial"));
    setWindowTitle(QStringLiteral("Aguarde..."));
    auto* raiz = new QVBoxLayout(this);
    auto* linha = new QHBoxLayout;
    auto* figura = new QLabel(this);
    figura->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    lbIniciar = new QLabel(QStringLiteral("Criando icones..."), this);
    lbIniciar->setObjectName(QStringLiteral("lbIniciar"));
    // The label is as wide as the longer message plus 8 pixels, so the fixed-width window does not
    // reflow as the text changes.
    lbIniciar->setMinimumWidth(lbIniciar->fontMetrics().horizontalAdvance(QStringLiteral("Atualizando configuração...")) + 8);
    linha->addWidget(figura);
    linha->addWidget(lbIniciar, 1);
    raiz->addLayout(linha);
    psbIniciar = new QProgressBar(this);
    psbIniciar->setObjectName(QStringLiteral("psbIniciar"));
    psbIniciar->setRange(0, 100);
    raiz->addWidget(psbIniciar);
    setFixedWidth(320);
}

TfrmInicial* JanelaInicial()
{
    return inicial().data();
}

void MostraTelaInicial()
{
    // The window is created and centred on the primary screen only once; later calls reuse it with
    // the bar reset to 0.
    if (!inicial()) {
        inicial() = new TfrmInicial;
        inicial()->adjustSize();
        if (const QScreen* s = QGuiApplication::primaryScreen())
            inicial()->move(s->availableGeometry().center() - inicial()->rect().center());
    }
    inicial()->psbIniciar->setValue(0);
    // The caller works without returning to the event loop.
    MostraJanelaEspera(inicial());
}

void AtualizaTelaInicial(int Posicao, const QString& Texto)
{
    TfrmInicial* j = inicial().data();
    if (!j)
        return;
    j->lbIniciar->setText(Texto);
    // Out-of-range positions are clamped: 150 shows 100 and -5 shows 0.
    j->psbIniciar->setValue(qBound(0, Posicao, 100));
    RepintaJanelaEspera(j);
}

void FechaTelaInicial()
{
    // Deleting the window clears the QPointer, so a second call deletes null, which does nothing.
    delete inicial().data();
}
