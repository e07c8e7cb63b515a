#include "programming/ui/FrmSeletores.h"

#include "programming/ui/FrmEdicaoTabela.h"
#include "platform/ErrorGuard.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfrmSeletor::TfrmSeletor(const QString& Titulo, const QList<Seletores::Item>& Itens, bool ComTodos, QWidget* parent)
    : QDialog(parent), itens_(Itens)
{
    setWindowTitle(Titulo);
    lwProgs = new QListWidget(this);
    lwProgs->setObjectName(QStringLiteral("lwProgs"));
    for (const Seletores::Item& i : itens_) {
        auto* item = new QListWidgetItem(i.Legenda, lwProgs);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(i.Marcado ? Qt::Checked : Qt::Unchecked);
    }
    auto botao = [this](const char* Nome, const QString& Legenda, const QString& Dica) {
        return BotaoDialogoTabela(this, Nome, Legenda, Dica);
    };
    auto* h = new QHBoxLayout;
    h->addStretch();
    btnOK = botao("btnOK", QStringLiteral("&OK"),
                  ComTodos ? QStringLiteral("Programa ramais selecionadas") : QStringLiteral("Salva as alterações realizadas"));
    h->addWidget(btnOK);
    if (ComTodos) {
        btnTodos = botao("btnTodos", QStringLiteral("&Todos"), QStringLiteral("Programa todos os ramais iguais"));
        h->addWidget(btnTodos);
        connect(btnTodos, &QPushButton::clicked, this, [this] {
            como_ = Seletores::Saida::Todos;
            accept();
        });
    }
    btnCancelar = botao("btnCancelar", QStringLiteral("&Cancelar"),
                        QStringLiteral("Cancela as alterações realizadas que não foram enviadas a central"));
    h->addWidget(btnCancelar);
    auto* v = new QVBoxLayout(this);
    v->addWidget(lwProgs, 1);
    v->addLayout(h);
    resize(300, 420);
    connect(btnOK, &QPushButton::clicked, this, [this] {
        como_ = Seletores::Saida::OK;
        accept();
    });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

QList<Seletores::Item> TfrmSeletor::Itens() const
{
    QList<Seletores::Item> r = itens_;
    // Ticks are copied back by row; items beyond the shorter of the two lists keep their original
    // state.
    for (int i = 0; i < r.size() && i < lwProgs->count(); ++i)
        r[i].Marcado = lwProgs->item(i)->checkState() == Qt::Checked;
    return r;
}

void SelecionaRamaisPermissao(TContextoComandos& C, int Tipo, QWidget* Pai)
{
    guard(QStringLiteral("Erro ao selecionar ramais.\r\nErro: "), [&] {
        TfrmSeletor d(QStringLiteral("Seleciona Ramais"), Seletores::ItensRamaisPermissao(C, Tipo), false, Pai);
        if (d.exec() == QDialog::Accepted)
            Seletores::AplicaRamaisPermissao(C, Tipo, d.Itens());
    });
}

void SelecionaTroncosPermissao(TContextoComandos& C, int Tipo, QWidget* Pai)
{
    guard(QStringLiteral("Erro ao selecionar troncos.\r\nErro: "), [&] {
        const QList<Seletores::Item> itens = Seletores::ItensTroncosPermissao(C, Tipo);
        // With no trunks, no window is shown.
        if (itens.isEmpty())
            return;
        TfrmSeletor d(QStringLiteral("Seleciona Troncos"), itens, false, Pai);
        if (d.exec() == QDialog::Accepted)
            Seletores::AplicaTroncosPermissao(C, Tipo, d.Itens());
    });
}

std::array<bool, Pabx::Ramais> SelecionaRamaisFaixaDe(const TRProgramacoes& Edicao, QWidget* Pai)
{
    // Zero-initialised, so if the items cannot be built no extension is selected.
    std::array<bool, Pabx::Ramais> selecao{};
    QList<Seletores::Item> itens;
    if (!guard(QStringLiteral("Erro ao montar a programação de faixa ramais.\r\nErro: "),
               [&] { itens = Seletores::ItensFaixa(Edicao); }))
        return selecao;
    TfrmSeletor d(QStringLiteral("Seleciona Ramais"), itens, true, Pai);
    // The exec result is not checked: a cancel leaves Como() at Cancelar, and SelecaoFaixa
    // receives that.
    d.exec();
    guard(QStringLiteral("Erro ao selecionar ramais para programação de faixa.\r\nErro: "),
          [&] { selecao = Seletores::SelecaoFaixa(d.Itens(), d.Como()); });
    return selecao;
}
