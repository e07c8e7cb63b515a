#pragma once
#include <QObject>
#include <functional>

class QWidget;

// Whether the user logged on may change the programming (right 0, action 1).
bool PodeAlterarProgramacao();
// The refusal of a change shown to such a user (an error box); false, so that
// a caller may return it.
bool RecusaAlteracao();
// Whether a change made at Controle goes on: the control only changes what
// is shown, or the user may program; otherwise the refusal is shown.
bool AlteracaoPermitida(const QWidget* Controle);

// A window that a user may look at but not change: while Ativo holds, every
// key typed and every edit made with the mouse anywhere in the window is
// refused and shown, including in grids, cell editors, drop-down lists and
// controls created after the window. Leaving, stepping, scrolling and
// switching pages still work; controls marked with MarcaConsulta (they only
// change what is shown) still take clicks.
class TSomenteConsulta : public QObject {
    Q_OBJECT
public:
    TSomenteConsulta(QWidget* Janela, std::function<bool()> Ativo);
    ~TSomenteConsulta() override;

    // The control only changes what is shown (a page's navigation, the
    // window's own buttons).
    static void MarcaConsulta(QWidget* Controle);
    static bool Consulta(const QWidget* Controle);

protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
    bool dentro(const QWidget* w) const;
    QWidget* janela_;
    std::function<bool()> ativo_;
};
