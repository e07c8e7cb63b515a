#include "programming/ui/SomenteConsulta.h"

#include "core/users/Permissoes.h"
#include "platform/Messages.h"
#include "platform/VekError.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWidget>

namespace {

const char* const PropriedadeConsulta = "somenteConsulta";

// The control and those it belongs to, up to its window; a drop-down list
// belongs to its control.
template <typename Teste>
bool NaCadeia(const QWidget* w, Teste&& Condicao)
{
    for (; w; w = w->parentWidget()) {
        if (Condicao(w))
            return true;
        if (w->isWindow() && w->windowType() != Qt::Popup)
            return false;
    }
    return false;
}

bool MarcadoConsulta(const QWidget* w)
{
    return NaCadeia(w, [](const QWidget* c) { return c->property(PropriedadeConsulta).toBool(); });
}

// Controls whose click, choice or wheel changes a value.
bool ControleDeEdicao(const QWidget* w)
{
    return NaCadeia(w, [](const QWidget* c) {
        return qobject_cast<const QAbstractButton*>(c) || qobject_cast<const QComboBox*>(c) ||
               qobject_cast<const QAbstractSpinBox*>(c);
    });
}

// The press lands on an item of a list or grid that the user ticks (a
// camera switched on or off).
bool ItemMarcavel(const QWidget* w, const QEvent* Evento)
{
    const auto* v = w ? qobject_cast<const QAbstractItemView*>(w->parentWidget()) : nullptr;
    if (!v || v->viewport() != w)
        return false;
    const QModelIndex i = v->indexAt(static_cast<const QMouseEvent*>(Evento)->position().toPoint());
    return i.isValid() && i.flags().testFlag(Qt::ItemIsUserCheckable);
}

}

bool PodeAlterarProgramacao()
{
    try {
        return VerificaPermissao(DireitoProgramacao, AcaoAlterar);
    } catch (const VekError&) {
        return false;
    }
}

bool RecusaAlteracao()
{
    try {
        NegaAcao();
    } catch (const VekError& e) {
        Mensagens().error(e.message());
    }
    return false;
}

bool AlteracaoPermitida(const QWidget* Controle)
{
    return TSomenteConsulta::Consulta(Controle) || PodeAlterarProgramacao() || RecusaAlteracao();
}

TSomenteConsulta::TSomenteConsulta(QWidget* Janela, std::function<bool()> Ativo)
    : QObject(Janela), janela_(Janela), ativo_(std::move(Ativo))
{
    // On the application: the controls a grid or a list creates later are
    // reached as well as those of today.
    qApp->installEventFilter(this);
}

TSomenteConsulta::~TSomenteConsulta()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

void TSomenteConsulta::MarcaConsulta(QWidget* Controle)
{
    Controle->setProperty(PropriedadeConsulta, true);
}

bool TSomenteConsulta::Consulta(const QWidget* Controle)
{
    return Controle->property(PropriedadeConsulta).toBool();
}

bool TSomenteConsulta::dentro(const QWidget* w) const
{
    // Drop-down lists and context menus are windows of their own that belong
    // to their control; a dialog opened over the window (the refusal's own
    // box) does not.
    return NaCadeia(w, [this](const QWidget* c) { return c == janela_; });
}

bool TSomenteConsulta::eventFilter(QObject* Objeto, QEvent* Evento)
{
    switch (Evento->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::Drop:
    case QEvent::InputMethod:
        break;
    default:
        return false;
    }
    if (!Objeto->isWidgetType() || !ativo_ || !ativo_())
        return false;
    const auto* w = static_cast<QWidget*>(Objeto);
    if (!dentro(w))
        return false;
    switch (Evento->type()) {
    case QEvent::KeyPress: {
        // Leaving, closing and the navigation keys (no text) go on.
        const auto* k = static_cast<QKeyEvent*>(Evento);
        if (k->text().isEmpty() || k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab ||
            k->key() == Qt::Key_Escape)
            return false;
        RecusaAlteracao();
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (MarcadoConsulta(w) || !(ControleDeEdicao(w) || ItemMarcavel(w, Evento)))
            return false;
        RecusaAlteracao();
        return true;
    case QEvent::Wheel:
        // A list under the wheel would change its item: the wheel is dropped.
        return ControleDeEdicao(w) && !MarcadoConsulta(w);
    case QEvent::ContextMenu:
        // Paste, cut and delete of a field's menu.
        if (!qobject_cast<const QLineEdit*>(w) && !ControleDeEdicao(w))
            return false;
        RecusaAlteracao();
        return true;
    default:
        return true;
    }
}
