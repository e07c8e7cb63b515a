#pragma once
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;
struct TRConfVideo;

// The options window's "Vídeo" page: the local capture device, its source,
// size, rate and compressor, with its live picture. A choice is applied to
// the capture as it is made.
class TPaginaVideo : public QWidget {
    Q_OBJECT
public:
    explicit TPaginaVideo(QWidget* parent = nullptr);

    QCheckBox *ckbVideo, *ckbVideoGravarArquivo;
    QComboBox *cmbDispositivo, *cmbFonte, *cmbResolucao, *cmbCodec;
    QLabel* lbFonte;
    QSpinBox* eFrames;
    QWidget* pnVideo;

    // The capture's devices and compressors, the live picture, then the
    // stored choice.
    void Carrega(const TRConfVideo& Conf);
    // The typed rate; empty when it is valid.
    QString Valida() const;
    void Salva(TRConfVideo& Conf) const;

private:
    // The source list of a device (-1: the default one).
    void preencheFontes(int Dispositivo);
    void aplica();
    void ckbVideoClick();
};

// The page in the options window.
void RegistraPaginaVideo();
