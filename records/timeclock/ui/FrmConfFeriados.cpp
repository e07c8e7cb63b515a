/*
 * Wraps the holiday grid in a modal dialog. The buttons forward to the grid's own slots, "&OK"
 * reloads the holiday list before accepting, and hiding the dialog confirms any edit in progress.
 * MostraConfFeriados checks the configuration right and runs the dialog inside guard.
 */
#include "records/timeclock/ui/FrmConfFeriados.h"
#include "billing/Feriados.h"
#include "billing/ui/GradeFeriados.h"
#include "core/app/ui/FrmVEK.h"
#include "core/users/Permissoes.h"
#include "platform/ErrorGuard.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmConfFeriados::TfrmConfFeriados(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Configura Tarifação"));
    dbgFeriados = new TGradeFeriados(this);
    bbtnNovo = new QPushButton(QStringLiteral("&Novo"), this);
    bbtnApagar = new QPushButton(QStringLiteral("A&pagar"), this);
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    bbtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {bbtnNovo, bbtnApagar})
        botoes->addWidget(b);
    botoes->addStretch();
    for (QPushButton* b : {btnOK, bbtnCancelar})
        botoes->addWidget(b);
    auto* tudo = new QVBoxLayout(this);
    tudo->addWidget(new QLabel(QStringLiteral("Lista de feriados cadastrados."), this));
    tudo->addWidget(dbgFeriados, 1);
    tudo->addLayout(botoes);
    resize(460, 420);

    connect(bbtnNovo, &QPushButton::clicked, dbgFeriados, &TGradeFeriados::Novo);
    connect(bbtnApagar, &QPushButton::clicked, dbgFeriados, &TGradeFeriados::Apaga);
    // What is in edit and not stored yet goes; stored rows stay.
    connect(bbtnCancelar, &QPushButton::clicked, dbgFeriados, &TGradeFeriados::Lista);
    connect(btnOK, &QPushButton::clicked, this, [this] {
        CarregaFeriados();
        accept();
    });
    dbgFeriados->Lista();
}

void TfrmConfFeriados::hideEvent(QHideEvent* e)
{
    // Only hides the program causes, such as accept, reject or close, confirm the edit; a hide
    // caused by the window system, such as minimizing, leaves the edit open.
    if (!e->spontaneous())
        dbgFeriados->ConfirmaEdicao();
    QDialog::hideEvent(e);
}

void MostraConfFeriados()
{
    guard(QString(), [] {
        if (!VerificaPermissao(DireitoConfiguracoes, AcaoAlterar))
            NegaAcao();
        // The dialog is parented on the active window when there is one, otherwise on the main
        // window.
        QWidget* pai = QApplication::activeWindow() ? QApplication::activeWindow() : frmVEK.data();
        TfrmConfFeriados janela(pai);
        janela.exec();
    });
}
