#pragma once
#include <QDialog>
#include <QPointer>

class QLabel;
class QProgressBar;

// Progress of a long database or import job.
class TfrmAtualizacao : public QDialog {
    Q_OBJECT
public:
    TfrmAtualizacao();

    QLabel* lTexto;
    QProgressBar* pgbStatus;
};

extern QPointer<TfrmAtualizacao> frmAtualizacao;

// Shows the progress window (one for every call) with Texto as its caption and
// text and the bar at Posicao (0-100).
void MostraAtualizacao(const QString& Texto, int Posicao);
void FechaAtualizacao();
