#pragma once
#include <QDialog>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSlider;
class TMisturadorSom;

// "Configuração de Volume": the sound card, its playback volume, the
// loudspeaker (microphone monitor) level and the recording input, kept as
// mixer indexes in the "\Voz" settings.
class TfrmVolume : public QDialog {
    Q_OBJECT
public:
    explicit TfrmVolume(std::unique_ptr<TMisturadorSom> Misturador, QWidget* parent = nullptr);
    ~TfrmVolume() override;

    QComboBox* cmbMixer;
    QSlider* tkbVolume;
    QSlider* tkbAltaVoz;
    QSlider* tkbGravacao;
    QCheckBox* ckbVolume;
    QCheckBox* ckbAltaVoz;
    QCheckBox* ckbGravacao;
    QLabel* lbSemVolume;
    QLabel* lbSemAltaVoz;
    QLabel* lbSemGravacao;
    QComboBox* cmbVolume;
    QComboBox* cmbAltaVoz;
    QComboBox* cmbGravacao;
    QPushButton* bbtnOK;
    QPushButton* bbtnFechar;
    TMisturadorSom& AudioMixer;

    void LeDispositivos();
    void AtualizaControles();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void leVolume(int Destino, int Conexao, QLabel* Rotulo, QCheckBox* Caixa, QSlider* Barra);
    void escreve(int Destino, int Conexao, QCheckBox* Caixa, QSlider* Barra);

    std::unique_ptr<TMisturadorSom> misturador_;
    bool guarda_ = false;
};

// "Placa de Som - Informações": the listing of every sound card's lines,
// built once, which can be saved as text.
class TfrmPlacaSom : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPlacaSom(const QStringList& Listagem, QWidget* parent = nullptr);

    QListWidget* lstLista;
    QPushButton* btnSalvar;
    QPushButton* btnFechar;

    // Writes every line, in order, to the file; VekError on failure.
    void Salva(const QString& Arquivo) const;
};

// Both windows are created on first use and shown without blocking.
void MostraTelaVolume();
void MostraTelaPlacaSom();
