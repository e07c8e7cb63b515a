#pragma once
#include <QSpinBox>
#include <QStringList>
#include <QWidget>
#include <initializer_list>

class QCheckBox;
class QComboBox;
class QLabel;

// A row of controls for the settings windows: text boxes and lists take the
// room; a row without them keeps to the left.
QWidget* LinhaFormulario(QWidget* pai, std::initializer_list<QWidget*> itens);

// The label of a field, enabled and disabled with it, so that a field that
// cannot be used does not sit beside a label that looks usable.
QLabel* RotuloDe(QWidget* Campo, const QString& Texto);

// The settings pages' controls, named as the page's parts.
QCheckBox* CaixaOpcao(QWidget* Pai, const QString& Nome, const QString& Texto);
QSpinBox* SpinOpcao(QWidget* Pai, const QString& Nome, int Minimo, int Maximo, int Passo = 1);
QComboBox* ListaOpcao(QWidget* Pai, const QString& Nome, const QStringList& Itens);
QLabel* RotuloOpcao(const QString& Texto);

// An up-down that writes its number with two digits ("05").
class SpinDoisDigitos : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

protected:
    QString textFromValue(int valor) const override { return QString::asprintf("%2.2d", valor); }
};
