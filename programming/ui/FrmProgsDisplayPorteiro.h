#pragma once
#include <QDialog>
#include <functional>
#include <memory>

class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;
class TEnvioPorteiro;
struct TContextoComandos;

// "Display Porteiro": the two lines and the directory of one door phone,
// kept in the working copy and keyed into a call to the door phone.
class TfrmProgsDisplayPorteiro : public QDialog {
    Q_OBJECT
public:
    // ComandoTerminal is the operator extension's terminal command.
    TfrmProgsDisplayPorteiro(TContextoComandos& C, std::function<bool(quint8, const QString&)> ComandoTerminal,
                             QWidget* parent = nullptr);
    ~TfrmProgsDisplayPorteiro() override;

    void MostraProgPorteiro();
    void SalvaProgsDisplay();
    void Navega(bool Proximo);
    TEnvioPorteiro& Envio() { return *envio_; }

    QLineEdit* lePorteiro;
    QLineEdit* leRamal;
    QLineEdit* leBloco;
    QLineEdit* leDisplayLinha1;
    QLineEdit* leDisplayLinha2;
    QTableWidget* stgNumeracao;
    QToolButton* udAnterior;
    QToolButton* udProximo;
    QPushButton* btnEnviar;
    QPushButton* btnOK;
    QPushButton* btnCancelar;
    QPushButton* btnSair;

protected:
    void showEvent(QShowEvent* e) override;
    void reject() override;

private:
    TContextoComandos& C;
    std::unique_ptr<TEnvioPorteiro> envio_;
};

// The editor's button: under the programming right, modally.
void MostraDisplayPorteiro(TContextoComandos& C, std::function<bool(quint8, const QString&)> ComandoTerminal,
                           QWidget* Pai);
