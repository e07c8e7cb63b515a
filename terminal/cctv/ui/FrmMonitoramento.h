#pragma once
#include <QDialog>
#include <QList>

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
    bool TelaCheia() const { return telaCheia_; }
    void AlternaTelaCheia();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void ativarClicado();

    QList<QWidget*> controles_;   // hidden in full screen
    bool telaCheia_ = false;
    TCFTV& cftv_;
    TCicloCameras* ciclo_;
};

void MostraTelaMonitoramento();
// Shows the local video's preview in Painel, filling it.
void MostraVideoEm(QWidget* Painel);
