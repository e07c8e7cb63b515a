#pragma once
#include <QDialog>

class QCheckBox;
class QLabel;
class QSpinBox;
class QWidget;
class TCFTV;
class TCicloCameras;

// "Monitoramento de video": the local video when it is on, and the active
// CCTV cameras' snapshots in turn.
class TfrmMonitoramento : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMonitoramento(TCFTV& Cftv, QWidget* parent = nullptr);

    QCheckBox* ckbAtivar;
    QSpinBox* speFrames;
    QLabel* Image1;
    QWidget* pnVideo;
    QLabel* lbNota;
    // The last failure (a camera that does not answer, no video device).
    QLabel* lbStatus;

    TCicloCameras& Ciclo() { return *ciclo_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ativarClicado();

    TCFTV& cftv_;
    TCicloCameras* ciclo_;
};

void MostraTelaMonitoramento();
// Shows the local video's preview in Painel, filling it.
void MostraVideoEm(QWidget* Painel);
