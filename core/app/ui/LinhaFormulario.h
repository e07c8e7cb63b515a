#pragma once
#include <QWidget>
#include <initializer_list>

// A row of controls for the settings windows: text boxes and lists take the
// room; a row without them keeps to the left.
QWidget* LinhaFormulario(QWidget* pai, std::initializer_list<QWidget*> itens);
