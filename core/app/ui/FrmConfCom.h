#pragma once
#include "core/app/ConfiguracaoComunicacao.h"
#include "core/link/FormComunicacao.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

// "Configurações de Comunicação": how the program reaches the PBX (serial
// port, IP, modem) and the IoT polling. A value the PBX cannot be reached
// with is stored as typed: the connection says what failed.
class TfrmConfCom : public QDialog {
    Q_OBJECT
public:
    // Comunicacao: the link whose connections a change restarts and whose
    // PBX detection and modem this window drives; none, nothing of it.
    explicit TfrmConfCom(TfrmComunicacao* Comunicacao = nullptr, QWidget* parent = nullptr);

    QTabWidget* pgcConfiguracoes;
    QCheckBox* ckbPabxIP;
    // Serial.
    QComboBox* cmbPorta;
    QComboBox* cmbVelocidade;
    QComboBox* cmbBitsParada;
    QComboBox* cmbBitsDados;
    QComboBox* cmbParidade;
    QSpinBox* spnSerial;
    QSpinBox* spnTentativas;
    QCheckBox* ckbAutoReconecta;
    QCheckBox* ckbSincronizarHora;
    QCheckBox* ckbModoEscuta;
    QPushButton* btnPadraoSerial;
    // Network.
    QComboBox* cmbIPMaquina;
    QCheckBox* ckbIPDinamicoLocal;
    QLineEdit* eIpServidor;
    QCheckBox* ckbIPDinamicoServidor;
    QSpinBox* spePortaUDP;
    QLineEdit* eIPBroadCast;
    QSpinBox* speUDP;
    QSpinBox* speEnvioUDP;
    QCheckBox* ckbForcarBroadCast;
    QSpinBox* spePortaShocket;
    QComboBox* cmbIPPabx;
    QSpinBox* spePortaPabx;
    QSpinBox* spePortaPabxTCP;
    QCheckBox* ckbUsarTCP;
    QPushButton* btnDetectarPabx;
    QPushButton* btnPadraoRede;
    // Modem.
    QCheckBox* ckbModem;
    QLineEdit* eNumero;
    QPlainTextEdit* memComandos;
    QCheckBox* ckbMonitorar;
    QComboBox* cmbPortaModem;
    QPushButton* bbtnLog;
    // IoT.
    QCheckBox* ckbAtivarIOT;
    QCheckBox* ckbIoTPonto;
    QLineEdit* eCanalPonto;
    QCheckBox* ckbIoTFecho;
    QLineEdit* eCanalFecho;
    QLineEdit* eIoTIntervalo;
    QPushButton* btnPontoIoT;
    QPushButton* speBuscaPontos;
    // Buttons.
    QPushButton* bbtnOK;
    QPushButton* bbtnCancelar;
    QPushButton* bbtnFechar;
    QPushButton* bbtnAjuda;

    QTimer tmDetectaPabx;

    // The controls' values, and the reverse.
    TValoresComunicacao LeControles() const;
    void Preenche(const TValoresComunicacao& Valores);
    // "&OK": true when stored (the dialog then closes).
    bool bbtnOKClick();
    void btnDetectarPabxClick();

    // Asks whether to restart; the main window's restart by default.
    std::function<bool()> Reinicia;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void serialHabilitada(bool Habilitada);
    void tcpHabilitado(bool Tcp);
    void ckbUsarTCPClick();
    void ckbAtivarIOTClick();
    void btnPontoIoTClick();
    void speBuscaPontosClick();
    void aplicaIoT(const TValoresComunicacao& Valores);
    // The IoT page's values of the screen over v (the page's own buttons).
    void copiaIoT(TValoresComunicacao& v) const;
    QString primeiraPorta() const;
    TSequenciaModem* modemLink() const;
    bool preenchendo_ = false;
    // The values last shown: those without a field go back as they came.
    TValoresComunicacao mostrados_;
    QPointer<TfrmComunicacao> comunicacao_;
};

// "Log": a small text viewer (the modem dialogue).
class TfrmLog : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLog(QWidget* parent = nullptr);
    QPlainTextEdit* memLog;
};

// Configuração / "Co&municação": needs right 1 to open.
void MostraConfiguracoesComunicacao();
void MostraLog(const QString& Texto);
