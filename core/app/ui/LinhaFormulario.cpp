/*
 * Builders for settings-window controls: rows whose text boxes and lists share the spare width,
 * labels kept enabled with their field by an event filter, and named check boxes, spin boxes and
 * lists.
 */
#include "LinhaFormulario.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// Keeps a label's enabled state on its field's.
class SegueCampo : public QObject {
public:
    // Parented to the label, so the filter is deleted with it; the label starts with the field's
    // current state.
    SegueCampo(QWidget* Campo, QLabel* Rotulo) : QObject(Rotulo), campo_(Campo), rotulo_(Rotulo)
    {
        Campo->installEventFilter(this);
        Rotulo->setEnabled(Campo->isEnabled());
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (objeto == campo_ && evento->type() == QEvent::EnabledChange)
            rotulo_->setEnabled(campo_->isEnabled());
        // Returns false so the field still receives every event.
        return false;
    }

private:
    QWidget* campo_;
    QLabel* rotulo_;
};

} // namespace

QWidget* LinhaFormulario(QWidget* pai, std::initializer_list<QWidget*> itens)
{
    auto* w = new QWidget(pai);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    bool estica = false;
    for (QWidget* i : itens) {
        // Only line edits and combo boxes get stretch 1: a label, a line edit and a check box give
        // all spare width to the line edit.
        const bool campo = qobject_cast<QLineEdit*>(i) || qobject_cast<QComboBox*>(i);
        l->addWidget(i, campo ? 1 : 0);
        estica = estica || campo;
    }
    // With nothing to stretch, a trailing stretch packs the items on the left.
    if (!estica)
        l->addStretch();
    return w;
}

QLabel* RotuloDe(QWidget* Campo, const QString& Texto)
{
    auto* rotulo = new QLabel(Texto, Campo->parentWidget());
    rotulo->setBuddy(Campo);
    new SegueCampo(Campo, rotulo);
    return rotulo;
}

QCheckBox* CaixaOpcao(QWidget* pai, const QString& nome, const QString& texto)
{
    auto* c = new QCheckBox(texto, pai);
    c->setObjectName(nome);
    return c;
}

QSpinBox* SpinOpcao(QWidget* pai, const QString& nome, int minimo, int maximo, int passo)
{
    auto* s = new QSpinBox(pai);
    s->setObjectName(nome);
    s->setRange(minimo, maximo);
    s->setSingleStep(passo);
    return s;
}

QComboBox* ListaOpcao(QWidget* pai, const QString& nome, const QStringList& itens)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(nome);
    c->addItems(itens);
    return c;
}

QLabel* RotuloOpcao(const QString& texto)
{
    return new QLabel(texto);
}
