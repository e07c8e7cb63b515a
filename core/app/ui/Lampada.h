#pragma once
#include <QColor>
#include <QWidget>

// A small round lamp of the status bar (transmit and receive of the link).
class TLampada : public QWidget {
    Q_OBJECT
public:
    TLampada(const QColor& Acesa, const QColor& Apagada, QWidget* parent = nullptr);

    bool Acesa() const { return acesa_; }
    void Acende(bool Valor);
    QSize sizeHint() const override { return {14, 14}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor corAcesa_;
    QColor corApagada_;
    bool acesa_ = false;
};
