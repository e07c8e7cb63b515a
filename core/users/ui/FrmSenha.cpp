/*
 * Implements the logged-on user's password change: the current password and the new one go to
 * TrocaSenha. Any exception from TrocaSenha becomes a message, and the window stays open for
 * another try; only success accepts. A single window is kept in frmSenha, created on first use and
 * shown modally each time. Every showing empties both fields, so no typed password carries over
 * from one opening to the next.
 */
#include "core/users/ui/FrmSenha.h"

#include "core/users/Logon.h"
#include "core/users/ui/FiltroTeclas.h"
#include "core/util/Util.h"
#include "platform/ErrorGuard.h"
#include "platform/Messages.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The QPointer goes null if the window is deleted, so MostraTrocaSenha makes a new one.
QPointer<TfrmSenha> frmSenha;

TfrmSenha::TfrmSenha(QWidget* parent)
    : QDialog(parent)
    , eSenha(new QLineEdit)
    , eNovaSenha(new QLineEdit)
    , bbtnOK(new QPushButton(QStringLiteral("&OK")))
    , bbtnCancelar(new QPushButton(QStringLiteral("&Cancelar")))
{
    setObjectName(QStringLiteral("frmSenha"));
    setWindowTitle(QStringLiteral("Troca de Senha"));
    eSenha->setObjectName(QStringLiteral("eSenha"));
    eNovaSenha->setObjectName(QStringLiteral("eNovaSenha"));
    bbtnOK->setObjectName(QStringLiteral("bbtnOK"));
    bbtnCancelar->setObjectName(QStringLiteral("bbtnCancelar"));
    // The current password is capped at 32 characters.
    eSenha->setMaxLength(32);
    // No cut here: a password longer than the limit is refused by name, never shortened.
    eSenha->setEchoMode(QLineEdit::Password);
    eNovaSenha->setEchoMode(QLineEdit::Password);
    // The logon and the stored passwords drop the same symbols, so both fields use that filter.
    new TFiltroTeclas(eSenha, FiltraTeclaSimbolos);
    new TFiltroTeclas(eNovaSenha, FiltraTeclaSimbolos);
    // Only the new-password field submits on Enter; the current-password field keeps the dialog's
    // usual key handling.
    eNovaSenha->installEventFilter(this);

    auto* rotuloSenha = new QLabel(QStringLiteral("Digite a senha do usuário atual."));
    rotuloSenha->setBuddy(eSenha);
    auto* rotuloNova = new QLabel(QStringLiteral("Digite a nova senha;"));
    rotuloNova->setBuddy(eNovaSenha);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(bbtnOK);
    botoes->addWidget(bbtnCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rotuloSenha);
    layout->addWidget(eSenha);
    layout->addWidget(rotuloNova);
    layout->addWidget(eNovaSenha);
    layout->addLayout(botoes);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(bbtnOK, &QPushButton::clicked, this, [this] { bbtnOKClick(); });
    connect(bbtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmSenha::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    eSenha->clear();
    eNovaSenha->clear();
    // Focus starts on the current password at each showing.
    eSenha->setFocus();
}

bool TfrmSenha::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == eNovaSenha && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            bbtnOK->click();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void TfrmSenha::bbtnOKClick()
{
    try {
        // A refusal arrives as an exception, the same as a failure.
        TrocaSenha(eSenha->text(), eNovaSenha->text());
    } catch (...) {
        // Refusals and failures alike: the message alone, and the window stays.
        Mensagens().inform(exceptionMessage(std::current_exception()));
        return;
    }
    // Reached only when TrocaSenha returned normally.
    accept();
}

void MostraTrocaSenha()
{
    if (!frmSenha) {
        // Built without a parent and kept for later openings.
        frmSenha = new TfrmSenha;
    }
    frmSenha->exec();
}
