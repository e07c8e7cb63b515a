/*
 * Installs one application-wide event filter that claims Ctrl+Left and Ctrl+Right for the widgets
 * Cobre accepts. The shortcut override is accepted so no window shortcut fires. The key press
 * commits a line edit's acceptable text through editingFinished, then calls Navega with true for
 * Right.
 */
#include "programming/ui/NavegacaoTeclado.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

TNavegacaoTeclado::TNavegacaoTeclado(QWidget* Dono, std::function<bool(const QWidget*)> Cobre,
                                     std::function<void(bool)> Navega)
    : QObject(Dono), cobre_(std::move(Cobre)), navega_(std::move(Navega))
{
    qApp->installEventFilter(this);
}

bool TNavegacaoTeclado::eventFilter(QObject* Objeto, QEvent* Evento)
{
    const QEvent::Type tipo = Evento->type();
    if (tipo != QEvent::KeyPress && tipo != QEvent::ShortcutOverride)
        return false;
    const auto* k = static_cast<QKeyEvent*>(Evento);
    // The keypad flag is ignored, so keypad arrows count too; any other extra modifier lets the
    // key through.
    if ((k->key() != Qt::Key_Left && k->key() != Qt::Key_Right) ||
        (k->modifiers() & ~Qt::KeypadModifier) != Qt::ControlModifier)
        return false;
    auto* controle = qobject_cast<QWidget*>(Objeto);
    if (!controle || !cobre_(controle))
        return false;
    if (tipo == QEvent::ShortcutOverride) {
        // Ours: no shortcut of the window may take it either.
        Evento->accept();
        return true;
    }
    if (auto* campo = qobject_cast<QLineEdit*>(controle); campo && campo->hasAcceptableInput())
        emit campo->editingFinished();
    navega_(k->key() == Qt::Key_Right);
    return true;
}
