#pragma once
#include "programming/ui/PaginaProgramacao.h"

class QListWidget;

// "Acessórios": the optional boards and the video boards with their cameras.
class TPaginaAcessorios : public TPaginaProgramacao {
    Q_OBJECT
public:
    TPaginaAcessorios(TContextoComandos& C, bool& Preenchimento, QWidget* parent = nullptr);
    void Mostra() override;

    QGroupBox* gpbAcessorios;
    QCheckBox* ckbPlacaVoz;
    QCheckBox* ckbPlacaServicos;
    QCheckBox* ckbChipVoz;
    QCheckBox* ckbPlacaExtEnlaces;
    QCheckBox* ckbPlacaInversora;
    QGroupBox* gpbVideo;
    QLineEdit* leNumPlacasVideo;
    QLineEdit* leNumSaidasVideo;
    QLineEdit* leTempoChaveamento;
    QLineEdit* leTempoAmostragem;
    QComboBox* cmbCameras;
    QTableWidget* stgCameras;
    QListWidget* lwCameras;

signals:
    // The link-extender board was unticked: the trunks' automatic answering
    // and answering machine go off with it.
    void ExtensoraDesmarcada();

protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
    void MostraVideo();
    // Enter moves to the description below, Backspace in an empty one to the
    // one above; true when it moved.
    bool PassaCamera(int Tecla, const QString& Texto);
    void leNumSaidasVideoExit();
};
