/*
 * A key-press filter that, as a child of the field it watches, swallows any press whose text holds
 * a character the filter function maps to a null QChar; every other event goes on to the field.
 */
#include "core/users/ui/FiltroTeclas.h"

#include <QKeyEvent>
#include <QWidget>

TFiltroTeclas::TFiltroTeclas(QWidget* Campo, Filtro filtro)
    : QObject(Campo)
    , filtro_(std::move(filtro))
{
    Campo->installEventFilter(this);
}

bool TFiltroTeclas::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        // Keys without text (arrows, Delete) always pass.
        for (const QChar c : tecla->text()) {
            if (filtro_(c).isNull()) {
                // A single refused character swallows the whole press, so the press's other
                // characters are dropped with it.
                return true;
            }
        }
    }
    return QObject::eventFilter(objeto, evento);
}
