#pragma once
#include <QDialog>
#include <QPointer>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QProcess;
class QPushButton;
class TEnlaceProgramacao;

// "Atualização de Firmware": a wizard that writes a new firmware file into
// the PBX or another device on the serial port. The file is checked first;
// the link is stopped (the main window shows it) and stays stopped when the
// wizard closes; the flashing program runs with its output shown.
class TfrmAtualizaFirmWare : public QDialog {
    Q_OBJECT
public:
    struct Servicos {
        // The firmware version of the connected PBX as a number and its model.
        int Versao = 0;
        quint8 Modelo = 0;
        // The serial device the flashing program talks to.
        QString Porta;
        // Where the chosen file is copied as "FIRMWARE.HEX".
        QString Pasta;
        // The file dialog: the chosen file or empty.
        std::function<QString(const QString& PastaInicial)> EscolheArquivo;
        // The boot-loader command; false without a link.
        std::function<bool()> EnviaBootLoader;
        // Folder of the flashing programs; empty: the system's PATH.
        QString PastaProgramas;
    };

    TfrmAtualizaFirmWare(TEnlaceProgramacao& Enlace, Servicos S, QWidget* parent = nullptr);
    ~TfrmAtualizaFirmWare() override;

    QComboBox* cmbTipoFirmware;
    QPlainTextEdit* mmOperacao;
    QCheckBox* ckbBaixaVelocidade;
    QPlainTextEdit* mmSaida;
    QLabel* lbResultado;
    QPushButton* btnVoltar;
    QPushButton* btnAvancar;
    QPushButton* btnAjuda;

    int Passo() const { return passo_; }
    bool Automatico() const { return automatico_; }
    QString Arquivo() const { return arquivo_; }
    bool Gravando() const;

    void AvancaOperacao(bool Avancar);
    void VerificaBootLoader();

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;
    void closeEvent(QCloseEvent* e) override;

private:
    bool copia();
    void inicia();
    // The flashing ended: empty Falha for success.
    void fimGravacao(const QString& Falha);
    bool podeFechar();
    TEnlaceProgramacao& enlace_;
    Servicos s_;
    int passo_ = 0;
    bool automatico_ = false;
    bool linkParado_ = false;
    bool verificando_ = false;
    QString arquivo_;
    QPointer<QProcess> processo_;
};

// The main window's command: under the programming right, modally.
void MostraAtualizaFirmware(QWidget* Pai = nullptr);
