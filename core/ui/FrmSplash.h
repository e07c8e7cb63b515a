#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;

// The start-up window: the splash picture and the step being done.
class TfrmSplash : public QWidget {
    Q_OBJECT
public:
    TfrmSplash();

    QLabel* imSplash;
    QLabel* lbAcao;

protected:
    void resizeEvent(QResizeEvent* event) override;
};

extern QPointer<TfrmSplash> frmSplash;

// Creates the splash window when there is none and shows it at once.
void MostraSplash();
// "Inicializando " + Acao + "..." on the splash window; nothing without one.
void MostraAcaoSplash(const QString& Acao);
void FechaSplash();
