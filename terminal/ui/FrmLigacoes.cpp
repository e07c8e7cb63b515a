/*
 * Builds the modal dialog that lists the calls in progress and keeps it current while it is open.
 * Two QTimers drive it: one redraws the table from the call list every second, and the other
 * prices every call, first one second after the dialog shows and then every six seconds. showEvent
 * starts both timers and done stops them, so nothing ticks while the dialog is closed. The
 * constructor fills the table once, so it has rows before the first tick. MostraTelaLigacoes
 * checks the right, then runs the dialog on the stack.
 */
#include "terminal/ui/FrmLigacoes.h"
#include "billing/Tarifador.h"
#include "calls/ListaChamadas.h"
#include "calls/ServicosChamada.h"
#include "core/app/Ajuda.h"
#include "core/users/Permissoes.h"
#include "platform/Clock.h"
#include "platform/ErrorGuard.h"
#include "terminal/live/AvisosTerminal.h"
#include "terminal/live/TextosTerminal.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

TfrmLigacoes::TfrmLigacoes(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLigacoes"));
    setWindowTitle(QStringLiteral("Ligações em Andamento"));
    resize(800, 360);
    auto* layout = new QVBoxLayout(this);
    stgLigacoes = new QTableWidget(this);
    stgLigacoes->setObjectName(QStringLiteral("stgLigacoes"));
    stgLigacoes->setColumnCount(ColunasLigacoes);
    stgLigacoes->setHorizontalHeaderLabels({QStringLiteral("Tipo"), QStringLiteral("Ramal/Usuário"),
                                            QStringLiteral("Linha"), QStringLiteral("Número/Contato"),
                                            QStringLiteral("Local"), QStringLiteral("Início"),
                                            QStringLiteral("Duração"), QStringLiteral("Valor")});
    stgLigacoes->setSelectionBehavior(QAbstractItemView::SelectRows);
    stgLigacoes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    stgLigacoes->verticalHeader()->setDefaultSectionSize(20);
    stgLigacoes->verticalHeader()->setMinimumWidth(12);
    // Columns size to their text and the last one takes the remaining width, so Valor stretches
    // with the dialog.
    stgLigacoes->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    stgLigacoes->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(stgLigacoes);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    auto* sair = new QPushButton(QStringLiteral("Sai&r"), this);
    auto* ajuda = new QPushButton(QStringLiteral("&Ajuda"), this);
    ok->setObjectName(QStringLiteral("bbtnOk"));
    sair->setObjectName(QStringLiteral("bbtnSair"));
    for (QPushButton* b : {ok, sair, ajuda})
        botoes->addWidget(b);
    layout->addLayout(botoes);
    sbStatus = new QStatusBar(this);
    sbStatus->setSizeGripEnabled(false);
    layout->addWidget(sbStatus);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
    connect(ajuda, &QPushButton::clicked, this, [] {
        MostraAjuda(11, [](const QUrl& u) { return QDesktopServices::openUrl(u); });
    });

    // The pricing timer starts at one second so the first prices appear soon after opening. Its
    // first timeout moves it to six seconds, and showEvent sets it back to one second for the next
    // opening.
    tmLigacoes.setInterval(1000);
    tmTarifacao.setInterval(1000);
    connect(&tmLigacoes, &QTimer::timeout, this, [this] { AtualizaLigacoes(); });
    connect(&tmTarifacao, &QTimer::timeout, this, [this] {
        tmTarifacao.setInterval(6000);
        TarifaLigacoes();
    });
    // One fill here, so the table is not empty before the first timer tick after showing.
    AtualizaLigacoes();
}

void TfrmLigacoes::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    tmTarifacao.setInterval(1000);
    tmLigacoes.start();
    tmTarifacao.start();
}

void TfrmLigacoes::done(int r)
{
    // OK, Sair and the window's close box all end in done, so stopping the timers here covers
    // every way out.
    tmLigacoes.stop();
    tmTarifacao.stop();
    QDialog::done(r);
}

void TfrmLigacoes::AtualizaLigacoes()
{
    // A timer: failures go to the trace and the status bar, never to a box.
    ProtegeTerminal(QStringLiteral("Erro ao atualizar lista de ligações.\r\nErro: "), [this] {
        // With no call list, this empty static list is used, so the table simply shows no rows.
        static const TListaChamadas nenhuma;
        const QList<QStringList> linhas = LinhasLigacoes(ListaChamadas ? *ListaChamadas : nenhuma, Clock::now());
        // setRowCount drops extra rows and adds empty ones: with 3 calls and then 2, the third row
        // goes. Existing items are reused and only their text changes, so a tick does not rebuild
        // every cell.
        stgLigacoes->setRowCount(int(linhas.size()));
        for (int r = 0; r < linhas.size(); ++r) {
            // The fixed first column is blank, not a row count.
            if (!stgLigacoes->verticalHeaderItem(r))
                stgLigacoes->setVerticalHeaderItem(r, new QTableWidgetItem);
            for (int c = 0; c < linhas[r].size(); ++c) {
                QTableWidgetItem* item = stgLigacoes->item(r, c);
                if (!item) {
                    item = new QTableWidgetItem;
                    stgLigacoes->setItem(r, c, item);
                }
                item->setText(linhas[r][c]);
            }
        }
    });
}

void TfrmLigacoes::TarifaLigacoes()
{
    // Without an active pricer or a call list nothing is priced; the table tick still runs.
    if (!Tarifador || !Tarifador->Ativo || !ListaChamadas)
        return;
    // The call services are read once, outside the loop. Each of their two hooks is optional and
    // skipped when empty, so pricing can run without the refresh of call data.
    const TServicosChamada& s = ServicosChamada();
    ProtegeTerminal(QStringLiteral("Erro ao tarifar as ligações.\r\nErro: "), [&] {
        for (int i = 0; i < ListaChamadas->Count(); ++i) {
            TChamada& c = *ListaChamadas->PegaChamada(i);
            if (s.AtualizaDadosChamada)
                s.AtualizaDadosChamada(c);
            if (s.TarifaLigacao)
                s.TarifaLigacao(c);
        }
    });
}

void MostraTelaLigacoes()
{
    guard(QStringLiteral("Erro ao abrir as ligações em andamento.\r\nErro: "), [] {
        if (!VerificaPermissao(5, 0))
            NegaAcao();
        // On the stack: exec blocks until the dialog closes, and the object, with its timers, is
        // destroyed when the lambda ends.
        TfrmLigacoes janela;
        janela.exec();
    });
}
