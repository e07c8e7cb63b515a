#pragma once
#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;
struct TRConfVoz;

// The options window's "Voz" page: which calls are recorded, for how long
// and in what quality (with the room a minute takes), and the sound cards.
class TPaginaVoz : public QWidget {
    Q_OBJECT
public:
    explicit TPaginaVoz(QWidget* parent = nullptr);

    QCheckBox *ckbGEfetuadas, *ckbGRecebidas, *ckbGInternas, *ckbGConsultas, *ckbGravarArquivo, *ckbVoiceMail;
    QGroupBox* gbVoiceMail;
    QSpinBox *speDuracao, *speToques, *speDuracaoVM;
    QComboBox* cmbQualidade;
    QLabel* lbTamanho;
    QPushButton* btnConfigurar;

    void Carrega(const TRConfVoz& Conf);
    void Salva(TRConfVoz& Conf) const;

private:
    void atualizaTamanho();
};

// The page in the options window.
void RegistraPaginaVoz();
