#pragma once
#include <QDialog>
#include <QPointer>

class QLabel;
class QProgressBar;
class QTimer;

// A running bar while the program waits on the network. It closes itself
// after four full sweeps (about 40 s), whatever the wait.
class TfrmVerificacao : public QDialog {
    Q_OBJECT
public:
    TfrmVerificacao();

    QLabel* lTexto;
    QProgressBar* pgbStatus;
    QTimer* tmBarra;
    int Posicao = 0;  // of the bar
    int Voltas = 0;   // full sweeps done

public slots:
    void tmBarraTimer();
};

extern QPointer<TfrmVerificacao> frmVerificacao;

void MostraVerificacao(const QString& Texto);
void FechaVerificacao();
