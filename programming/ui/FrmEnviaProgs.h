#pragma once
#include "programming/EnvioProgramacoes.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

// "Enviar Programações": sends the change list one packet per acknowledgement
// and receives the PBX's programming back, with progress and times.
class TfrmEnviaProgs : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEnviaProgs(TEnlaceProgramacao& Enlace, QWidget* parent = nullptr);

    // 1 send, 2 receive; set before showing.
    int Modo = TEnvioProgramacoes::ModoEnvio;
    TEnvioProgramacoes Envio;

    QLabel* lbEnvio;
    QProgressBar* pbEnvio;
    QLabel* lbTotalEnviado;
    QLabel* lbTempoEnvio;
    QLabel* lbRecebimento;
    QProgressBar* pbRecebimento;
    QLabel* lbTotalRecebido;
    QLabel* lbTempoRecebimento;
    QLabel* lbTempoTotal;
    QPushButton* btnOk;
    QPushButton* btnCancelar;

    void btnCancelarClick();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void done(int r) override;

private:
    void mostra();
};

// Opens the window modally to send the change list, then frees it.
void AbreEnvioProgramacoes();
// Opens the window to receive (kept between showings until a sending).
void AbreRecebimentoProgramacoes();
