#pragma once
#include <QObject>
#include <functional>

class QGridLayout;
class QLineEdit;
class QWidget;

// The dial field of the terminal window and of the virtual keypad: Backspace
// edits the field only, Enter sends the keypad buffer, "#", "*", "/" and the
// digits go to the buffer as well as to the field, any other key is refused.
class TFiltroDiscagem : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
};

// The dial field (at most 40 characters, filtered) on the first row of Grade
// and the twelve keys "1" to "9", "*", "0", "#" below it; Tecla gets each key.
QLineEdit* MontaTeclado(QGridLayout* Grade, QWidget* Pai, const std::function<void(QChar)>& Tecla);
