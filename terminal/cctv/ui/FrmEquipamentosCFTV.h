#pragma once
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class TBaixaUrl;
class TCFTV;
class TConfigCFTV;

// "Cadastro de Equipamentos de CFTV": the devices and the automatic display,
// edited in place in the model; "Salvar" writes "CFTV.ini".
class TfrmEquipamentosCFTV : public QDialog {
    Q_OBJECT
public:
    TfrmEquipamentosCFTV(TCFTV& Cftv, TConfigCFTV& Config, QWidget* parent = nullptr);

    // Cameras a device may be given here; the model holds up to 32.
    static constexpr int CamerasAtivasNaJanela = 20;

    QListWidget* lsEquipamentos;
    QComboBox* cmbModelo;
    QLineEdit* eNome;
    QLineEdit* eIP;
    QLineEdit* eUsuario;
    QLineEdit* eSenha;
    QLineEdit* ePortaHTTP;
    QSpinBox* speCameras;
    QCheckBox* ckbGravar;
    QLabel* imgTeste;
    QPushButton* btnAdicionar;
    QPushButton* btnRemover;
    QCheckBox* ckbAtivar;
    QCheckBox* ckbSomenteFotos;
    QSpinBox* udFrames;
    QSpinBox* udTempoChaveamento;
    QPushButton* btnSalvar;
    QPushButton* btnSair;
    QPushButton* btnTeste;

    // Fills the window from the model (each time it is opened).
    void Recarrega();
    TBaixaUrl& Baixador() { return *baixa_; }

private:
    class TEquipamento* selecionado() const;
    void mostraEquipamento();
    void habilita();
    void marcasClicadas();
    void adiciona();
    void remove();
    void salva();
    void testa();

    TCFTV& cftv_;
    TConfigCFTV& config_;
    TBaixaUrl* baixa_;
    bool carregando_ = false;
};

// Opens the device window (right 1 to open; to change, right 1 action 1).
void MostraTelaEquipamentosCFTV();
