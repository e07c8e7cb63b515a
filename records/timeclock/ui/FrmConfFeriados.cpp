#include "records/timeclock/ui/FrmConfFeriados.h"
#include "billing/Feriados.h"
#include "core/app/ui/FrmVEK.h"
#include "core/db/BancoDados.h"
#include "core/users/Permissoes.h"
#include "platform/ErrorGuard.h"
#include "records/timeclock/FiltroPontos.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TfrmConfFeriados::TfrmConfFeriados(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Configura Tarifação"));
    dbgFeriados = new QTableWidget(0, 2, this);
    dbgFeriados->setHorizontalHeaderLabels({QStringLiteral("Data"), QStringLiteral("Descrição")});
    dbgFeriados->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgFeriados->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgFeriados->verticalHeader()->hide();
    dbgFeriados->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    dbgFeriados->setColumnWidth(0, 100);
    bbtnNovo = new QPushButton(QStringLiteral("&Novo"), this);
    bbtnApagar = new QPushButton(QStringLiteral("A&pagar"), this);
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    bbtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {bbtnNovo, bbtnApagar}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    botoes->addStretch();
    for (QPushButton* b : {btnOK, bbtnCancelar}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    auto* tudo = new QVBoxLayout(this);
    tudo->addWidget(new QLabel(QStringLiteral("Lista de feriados cadastrados."), this));
    tudo->addWidget(dbgFeriados, 1);
    tudo->addLayout(botoes);
    resize(460, 420);

    connect(dbgFeriados, &QTableWidget::cellChanged, this, [this](int linha) {
        if (!preenchendo_)
            SalvaLinha(linha);
    });
    connect(bbtnNovo, &QPushButton::clicked, this, [this] { Novo(); });
    connect(bbtnApagar, &QPushButton::clicked, this, [this] { Apaga(); });
    connect(bbtnCancelar, &QPushButton::clicked, this, [this] { Cancela(); });
    connect(btnOK, &QPushButton::clicked, this, [this] {
        CarregaFeriados();
        accept();
    });
    if (BancoAberto())
        Lista();
}

void TfrmConfFeriados::Lista()
{
    if (!guard(QStringLiteral("Erro ao listar feriados.\r\nErro: "), [this] {
            feriados_.clear();
            for (const TFeriado& f : LeFeriados())
                feriados_.push_back({f, f.first});
        }))
        feriados_.clear();
    preenchendo_ = true;
    dbgFeriados->setRowCount(int(feriados_.size()));
    for (int i = 0; i < int(feriados_.size()); ++i) {
        dbgFeriados->setItem(i, 0, new QTableWidgetItem(feriados_[size_t(i)].Feriado.first.toString(QStringLiteral("dd/MM/yyyy"))));
        dbgFeriados->setItem(i, 1, new QTableWidgetItem(feriados_[size_t(i)].Feriado.second));
    }
    preenchendo_ = false;
}

void TfrmConfFeriados::Novo()
{
    feriados_.push_back({});
    preenchendo_ = true;
    const int linha = dbgFeriados->rowCount();
    dbgFeriados->insertRow(linha);
    dbgFeriados->setItem(linha, 0, new QTableWidgetItem);
    dbgFeriados->setItem(linha, 1, new QTableWidgetItem);
    preenchendo_ = false;
    dbgFeriados->setCurrentCell(linha, 0);
    dbgFeriados->editItem(dbgFeriados->item(linha, 0));
}

bool TfrmConfFeriados::SalvaLinha(int linha)
{
    if (linha < 0 || linha >= int(feriados_.size()))
        return false;
    Linha& l = feriados_[size_t(linha)];
    const QString data = dbgFeriados->item(linha, 0) ? dbgFeriados->item(linha, 0)->text() : QString();
    l.Feriado.second = dbgFeriados->item(linha, 1) ? dbgFeriados->item(linha, 1)->text() : QString();
    l.Feriado.first = LeDataFiltro(data);
    if (!l.Feriado.first.isValid()) {
        if (!data.trimmed().isEmpty())
            Mensagens().error(QStringLiteral("Data inválida: ") + data);
        return false;
    }
    if (!guard(QStringLiteral("Erro ao salvar feriado.\r\nErro: "), [&] { GravaFeriado(l.Original, l.Feriado); }))
        return false;
    l.Original = l.Feriado.first;
    return true;
}

void TfrmConfFeriados::Apaga()
{
    const int linha = dbgFeriados->currentRow();
    if (linha < 0 || linha >= int(feriados_.size()))
        return;
    const Linha f = feriados_[size_t(linha)];
    if (f.Original.isValid()) {
        if (!Mensagens().confirmDestructive(QStringLiteral("Deseja realmente apagar o feriado de %1?")
                                     .arg(f.Original.toString(QStringLiteral("dd/MM/yyyy")))))
            return;
        if (!guard(QStringLiteral("Erro ao apagar feriado.\r\nErro: "), [&] { ApagaFeriado(f.Original); }))
            return;
    }
    Lista();
}

void TfrmConfFeriados::Cancela()
{
    Lista();
}

void MostraConfFeriados()
{
    guard(QString(), [] {
        if (!VerificaPermissao(DireitoConfiguracoes, AcaoAlterar))
            NegaAcao();
        QWidget* pai = QApplication::activeWindow() ? QApplication::activeWindow() : frmVEK.data();
        TfrmConfFeriados janela(pai);
        janela.exec();
    });
}
