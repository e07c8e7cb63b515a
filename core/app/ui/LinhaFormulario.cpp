#include "LinhaFormulario.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>

QWidget* LinhaFormulario(QWidget* pai, std::initializer_list<QWidget*> itens)
{
    auto* w = new QWidget(pai);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    bool estica = false;
    for (QWidget* i : itens) {
        const bool campo = qobject_cast<QLineEdit*>(i) || qobject_cast<QComboBox*>(i);
        l->addWidget(i, campo ? 1 : 0);
        estica = estica || campo;
    }
    if (!estica)
        l->addStretch();
    return w;
}
