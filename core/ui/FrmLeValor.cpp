/*
 * Asks for one typed value in a reused modal dialog. LeValor creates the global window on first
 * use, resets its title, label and field, and runs it modally. It copies the text out only when OK
 * ended the dialog. Both buttons and closing the window end it with code 1 or 2.
 */
#include "FrmLeValor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QPointer<TfrmLeValor> frmLeValor;

namespace {
constexpr int kOK = 1;
constexpr int kCancelar = 2;
} // namespace

TfrmLeValor::TfrmLeValor() : lbEscrita(new QLabel(QStringLiteral("Digite o valor "))), edValor(new QLineEdit)
{
    setObjectName(QStringLiteral("frmLeValor"));
    setWindowTitle(QStringLiteral("VEK"));
    lbEscrita->setObjectName(QStringLiteral("lbEscrita"));
    edValor->setObjectName(QStringLiteral("edValor"));
    lbEscrita->setBuddy(edValor);

    auto* ok = new QPushButton(QStringLiteral("&OK"));
    ok->setObjectName(QStringLiteral("btOK"));
    auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"));
    cancelar->setObjectName(QStringLiteral("btCancelar"));
    connect(ok, &QPushButton::clicked, this, [this] { done(kOK); });
    connect(cancelar, &QPushButton::clicked, this, [this] { done(kCancelar); });

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(ok);
    botoes->addWidget(cancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbEscrita);
    layout->addWidget(edValor);
    layout->addLayout(botoes);
}

void TfrmLeValor::reject()
{
    done(kCancelar);
}

int LeValor(const QString& Titulo, const QString& Rotulo, QString& Valor)
{
    if (!frmLeValor)
        frmLeValor = new TfrmLeValor;
    frmLeValor->setWindowTitle(Titulo);
    frmLeValor->lbEscrita->setText(Rotulo);
    // Cleared on every call, so text typed at an earlier prompt is never offered again.
    frmLeValor->edValor->clear();
    frmLeValor->edValor->setFocus();
    // Local guard: if the window is deleted while exec runs, the answer is Cancelar and the field
    // is never read.
    const QPointer<TfrmLeValor> janela = frmLeValor;
    const int resultado = janela->exec();
    if (!janela)
        return kCancelar;
    if (resultado == kOK)
        Valor = janela->edValor->text();
    return resultado;
}
