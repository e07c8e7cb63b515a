#pragma once
#include <QObject>
#include <functional>

class QWidget;

// Ctrl + Left / Right typed in the controls that Cobre accepts step to the
// previous / next object of a window. The keys are taken at the application,
// before any control sees them: line edits and check boxes would otherwise
// keep them (word jumps, focus moves). A text being typed in the control is
// applied first, as leaving the field would, so that stepping loses nothing.
class TNavegacaoTeclado : public QObject {
public:
    TNavegacaoTeclado(QWidget* Dono, std::function<bool(const QWidget*)> Cobre, std::function<void(bool)> Navega);

protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
    std::function<bool(const QWidget*)> cobre_;
    std::function<void(bool)> navega_;
};
