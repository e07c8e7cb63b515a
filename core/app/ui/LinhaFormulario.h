#pragma once
#include <QWidget>
#include <initializer_list>

class QLabel;

// A row of controls for the settings windows: text boxes and lists take the
// room; a row without them keeps to the left.
QWidget* LinhaFormulario(QWidget* pai, std::initializer_list<QWidget*> itens);

// The label of a field, enabled and disabled with it, so that a field that
// cannot be used does not sit beside a label that looks usable.
QLabel* RotuloDe(QWidget* Campo, const QString& Texto);
