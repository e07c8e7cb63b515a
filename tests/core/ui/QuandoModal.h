#pragma once
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

// Runs acao on the modal window once it is up. A window still open after the
// deadline is closed, so that a broken dialog fails the test instead of hanging it.
class QuandoModal {
public:
    explicit QuandoModal(std::function<void(QWidget*)> acao) : acao_(std::move(acao))
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            if (!feito_) {
                feito_ = true;
                acao_(modal);
            } else if (++esperas_ > 3000) {
                fechadoAForca_ = true;
                modal->close();
            }
        });
        timer_.start(10);
    }
    bool feito() const { return feito_; }
    bool fechadoAForca() const { return fechadoAForca_; }

private:
    std::function<void(QWidget*)> acao_;
    QTimer timer_;
    bool feito_ = false;
    bool fechadoAForca_ = false;
    int esperas_ = 0;
};
