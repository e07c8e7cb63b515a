#pragma once
#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class TCFTV;
class TConfigCFTV;

// "Configurações das Cameras": every camera by flat index, edited in place;
// "Salvar" writes "CFTV.ini".
class TfrmCameras : public QDialog {
    Q_OBJECT
public:
    TfrmCameras(TCFTV& Cftv, TConfigCFTV& Config, QWidget* parent = nullptr);

    QListWidget* lsCameras;
    QLineEdit* eNome;
    QLineEdit* eURL;
    QLineEdit* eEquipamento;
    QLineEdit* eCanal;
    QLineEdit* eRamal;
    QComboBox* cmbTempoCamera;
    QCheckBox* ckbGravar;
    QPushButton* btnSalvar;
    QPushButton* btnSair;

    // The extension numbering of the PBX in use (the programming's by default).
    std::function<QString(quint16)> RamalFlexivel;
    std::function<quint16(const QString&)> RamalFisico;

    void Recarrega();

private:
    void mostraCamera();
    void ramalEditado();
    void marcasClicadas();

    TCFTV& cftv_;
    TConfigCFTV& config_;
    bool carregando_ = false;
};

void MostraTelaCameras();
