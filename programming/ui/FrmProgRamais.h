#pragma once
#include "programming/commands/EdicaoProgramacoes.h"
#include "programming/ui/FrmProgramacoes.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTimer;
class QToolButton;
class TEnlaceProgramacao;
struct TContextoComandos;

// "Programações de Ramal": the everyday features of one extension at a time
// over the program's working copy, each change queued at once; the list can
// be sent from here, and closing offers to keep the changes.
class TfrmProgRamais : public QDialog {
    Q_OBJECT
public:
    TfrmProgRamais(TContextoComandos& C, TEnlaceProgramacao& Enlace, TfrmProgramacoes::Servicos S = {},
                   QWidget* parent = nullptr);

    quint16 RamalAtual = 0;

    QLineEdit* lbeNavegacao;
    QLineEdit* lbeFixo;
    QToolButton* btnAnterior;
    QToolButton* btnProximo;
    QCheckBox* ckbNaoPerturbe;
    QCheckBox* ckbNoturno;
    QCheckBox* ckbCadeado;
    QLineEdit* lbeSenha;
    QLineEdit* lbeConfirma;
    QComboBox* cmbDesvio;
    QLineEdit* eDesvio;
    QComboBox* cmbDespertador;
    QLineEdit* meDespertador;
    QComboBox* cmbToques;
    QPushButton* bbtnEnviar;
    QPushButton* bbtnVisualizar;
    QPushButton* bbtnCancelar;
    QPushButton* bbtnOK;
    QPushButton* bbtnSair;
    QPushButton* bbtnAjuda;
    QTimer* TimerProg;

    // VisualizaProgRamais.
    void Visualiza(quint16 Indice);
    void Navega(bool Proximo);
    void TimerProgTimer();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void done(int r) override;

private:
    bool podeFechar();
    void senhaSaiu();
    void confirmaSaiu();
    TContextoComandos& C;
    TEnlaceProgramacao& enlace_;
    TfrmProgramacoes::Servicos s_;
    TEdicaoProgramacoes edicao_;
    class QLabel* lbConfirma_;
    bool preenchendo_ = false;
    bool fechando_ = false;
    bool semDireito_ = false;   // the user logged on may look, not change
};

// The operator terminal's command: the window opens for anyone; its changes
// and "&Enviar" ask the right to program.
void MostraProgramacoesRamal(TContextoComandos& C, TEnlaceProgramacao& Enlace, QWidget* Pai);
