#include "TeclaEnter.h"

#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

namespace {

// Qt's dialogs choose their own default and auto-default buttons.
bool DialogoDoQt(const QWidget* Janela)
{
    for (const char* classe : {"QMessageBox", "QFileDialog", "QFontDialog", "QColorDialog", "QInputDialog",
                               "QProgressDialog", "QErrorMessage", "QWizard", "QAbstractPrintDialog",
                               "QPrintPreviewDialog", "QPageSetupDialog"})
        if (Janela->inherits(classe))
            return true;
    return false;
}

// The dialog a button belongs to, as Qt looks for it.
bool EmDialogo(const QWidget* Botao)
{
    for (const QWidget* w = Botao; w && !w->isWindow();) {
        w = w->parentWidget();
        if (qobject_cast<const QDialog*>(w))
            return true;
    }
    return false;
}

bool EhEnter(const QKeyEvent* Tecla)
{
    return (Tecla->key() == Qt::Key_Return && Tecla->modifiers() == Qt::NoModifier) ||
           (Tecla->key() == Qt::Key_Enter && (Tecla->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier);
}

class FiltroTeclaEnter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override
    {
        if (Evento->type() == QEvent::Polish) {
            // Polished before it shows, so before a dialog picks a default among
            // its auto-default buttons.
            if (auto* b = qobject_cast<QPushButton*>(Objeto); b && !DialogoDoQt(b->window()))
                b->setAutoDefault(false);
        } else if (Evento->type() == QEvent::KeyPress) {
            // Keys reach a button only when it has the focus.
            auto* b = qobject_cast<QPushButton*>(Objeto);
            if (b && !b->isDefault() && !b->autoDefault() && EmDialogo(b) && EhEnter(static_cast<QKeyEvent*>(Evento))) {
                // A button that is not auto-default lets Enter pass on to its
                // dialog, which would press the default button instead.
                if (b->isEnabled())
                    b->click();
                return true;
            }
        }
        return false;
    }
};

} // namespace

void InstalaTeclaEnter()
{
    static QPointer<FiltroTeclaEnter> filtro;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || (filtro && filtro->parent() == app))
        return;
    filtro = new FiltroTeclaEnter(app);
    app->installEventFilter(filtro);
}

// Every application object, the program's and each test's, gets it when made.
// The build keeps this file in every program that links the windows (see
// platform/CMakeLists.txt).
extern "C" void vek_tecla_enter_instalada()
{
}
Q_COREAPP_STARTUP_FUNCTION(InstalaTeclaEnter)
