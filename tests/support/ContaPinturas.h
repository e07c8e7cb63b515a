#pragma once
// Counts the paint events of the widgets it is installed on, so that a test
// or a benchmark can tell whether (and until when) a widget painted.
#include <QEvent>
#include <QObject>

class ContaPinturas : public QObject {
public:
    int Pinturas = 0;
    bool eventFilter(QObject*, QEvent* Evento) override
    {
        if (Evento->type() == QEvent::Paint)
            ++Pinturas;
        return false;
    }
};
